#pragma once

#include "platform/PrivateFolders.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Owner-only folders and files. Folders come from makePrivateFolder (0700);
// files are committed through an UnfinishedFile (platform/UnfinishedFile.h)
// made owner-only before a single byte is written, so neither the new
// content nor the committed file is ever readable by anyone else. Until it
// replaces its file the new content has no name, or one only this program
// makes, so a save killed half-way leaves nothing a person could take for
// a file of their own, and the start-up sweep removes only such names.

enum class PrivateCommitResult { Committed, OpenFailed, WriteFailed };

// Atomically replaces path with bytes (0600). On failure the previous file
// stays and errorString receives the system's reason ("File too large",
// "No space left on device"). A file of another user is never replaced
// ("Operation not permitted"), whatever rights this process has.
PrivateCommitResult commitPrivateFile(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);

// A refused save's words: the caller's own text, then the file it could not
// write and the system's reason ("Could not save the PDF safely.
// /home/ana/report.pdf: No space left on device.").
QString refusedFileText(const QString &text, const QString &path, const QString &reason);

// Appends bytes to the file being written; false once a write failed.
using PrivateFileAppend = std::function<bool(const char *data, qint64 size)>;

// commitPrivateFile for content made piece by piece, so that a large file is
// never held whole: produce writes the content through append, then
// beforeCommit (when given) runs just before the file is replaced. When
// either returns false, or a write failed, the previous file stays and the
// result is WriteFailed; errorString then receives the system's reason of
// a failed write and is left alone when produce or beforeCommit declined
// (they keep their own reason).
PrivateCommitResult commitPrivateFileWith(const QString &path,
                                          const std::function<bool(const PrivateFileAppend &append)> &produce,
                                          const std::function<bool()> &beforeCommit = {},
                                          QString *errorString = nullptr);

// Makes sure path exists as an owner-only file (0600) in a private folder:
// a missing file is created empty, an existing one is narrowed, its content
// untouched. For files that another component fills later (a database), so
// they are never readable by others, whatever the umask. A file with a
// second name elsewhere (a hard link) is never narrowed or filled through
// it: path gets a file of its own with the same content (unshareFile), and
// notice (when given) receives the operator's words naming it and where
// the other name is, also when that fails (false).
bool makePrivateFile(const QString &path, QString *notice = nullptr);
