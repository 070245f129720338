#pragma once

#include <QByteArray>
#include <QString>

// Owner-only folders and files. Folders are created mode 0700; files are
// committed through a save file whose temporary file is made owner-only
// before a single byte is written, so neither the temporary nor the
// committed file is ever readable by anyone else.

// Creates path with every missing parent, each new folder mode 0700;
// folders that exist already are left as they are.
bool makePrivateFolder(const QString &path);

enum class PrivateCommitResult { Committed, OpenFailed, WriteFailed };

// Atomically replaces path with bytes (0600). On failure the previous file
// stays and errorString receives the save file's error text.
PrivateCommitResult commitPrivateFile(const QString &path, const QByteArray &bytes,
                                      QString *errorString = nullptr);
