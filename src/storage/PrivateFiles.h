#pragma once

#include "platform/PrivateFolders.h"

#include <QByteArray>
#include <QString>

// Owner-only folders and files. Folders come from makePrivateFolder (0700);
// files are committed through a save file whose temporary file is made
// owner-only before a single byte is written, so neither the temporary nor
// the committed file is ever readable by anyone else.

enum class PrivateCommitResult { Committed, OpenFailed, WriteFailed };

// Atomically replaces path with bytes (0600). On failure the previous file
// stays and errorString receives the system's reason ("File too large",
// "No space left on device").
PrivateCommitResult commitPrivateFile(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);

// Makes sure path exists as an owner-only file (0600) in a private folder:
// a missing file is created empty, an existing one is narrowed, its content
// untouched. For files that another component fills later (a database), so
// they are never readable by others, whatever the umask.
bool makePrivateFile(const QString &path);
