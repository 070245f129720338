#pragma once

#include <QString>

#include <sys/stat.h>

class QFile;

// Data files are regular files: a named pipe, a socket, a device or a
// symbolic link at a data file's name is never opened in a way that could
// block, never followed and never written through.

// What a file system entry that is not a regular file is, as the operator
// reads it ("a named pipe", "a folder").
QString kindOfEntry(mode_t mode);

// The operator's words for an entry at a data file's name that is not a
// regular file (mode says what it is).
QString notARegularFile(const QString &path, mode_t mode);

enum class StoredOpen { Opened, Missing, NotRegular, Failed };

// Opens a stored file for reading, only when it is a regular file: a named
// pipe, a socket, a device or a symbolic link at its name is never opened
// in a way that could block, nor followed. error receives the reason for
// NotRegular (naming the file and what it is) and the system's reason for
// Failed; st (when given) the opened file's status, or for NotRegular the
// status of what is at the name.
StoredOpen openRegularFile(const QString &path, QFile *file, QString *error, struct stat *st = nullptr);

// A data file (<data root>/<name>) is one file of the store's own: besides
// its name it may only have the names of its backups in the data root's
// backups folder (a backup is kept as a second name of the data file until
// the next save replaces it). Any other name is a hard link to a file
// elsewhere, which a backup would narrow and keep as the store's own.
// True when st (the data file's status) has no such other name.
bool hasOnlyItsOwnNames(const QString &path, const struct stat &st);

// The operator's words for a data file that has another name elsewhere.
QString linkedElsewhere(const QString &path);

// openRegularFile for a data file: a file with another name elsewhere
// (hasOnlyItsOwnNames) is refused as NotRegular too, naming it.
StoredOpen openDataFile(const QString &path, QFile *file, QString *error, struct stat *st = nullptr);

// Refuses a save to a data file's name that holds anything but a regular
// file with only its own names (or nothing): the new file would be written
// through a link, or replace what is not client data.
bool mayReplaceAt(const QString &path, QString *error);
