#pragma once

#include <QString>

#include <sys/stat.h>

class QFile;

// Data files are regular files: a named pipe, a socket, a device or a
// symbolic link at a data file's name is never opened in a way that could
// block, never followed and never written through.

// The operator's words for an entry at a data file's name that is not a
// regular file (mode says what it is).
QString notARegularFile(const QString &path, mode_t mode);

enum class StoredOpen { Opened, Missing, NotRegular, Failed };

// Opens a stored file for reading, only when it is a regular file: a named
// pipe, a socket, a device or a symbolic link at its name is never opened
// in a way that could block, nor followed. error receives the reason for
// NotRegular (naming the file and what it is) and the system's reason for
// Failed; st (when given) the opened file's status.
StoredOpen openRegularFile(const QString &path, QFile *file, QString *error, struct stat *st = nullptr);

// Refuses a save to a name that holds anything but a regular file (or
// nothing): the new file would be written through a link, or replace what
// is not client data.
bool mayReplaceAt(const QString &path, QString *error);
