#pragma once

#include <QString>

// Owner-only folders for client data, settings and keys.

// Creates path with every missing parent, each new folder mode 0700 whatever
// the umask, and narrows path itself to 0700 even when it existed before.
// Parents that existed keep the mode their owner gave them. A folder of
// another user is never narrowed, even where the system would allow it (a
// program run as root): it is refused with EPERM, as the system refuses
// anyone else. False when a folder cannot be created, path is not a folder,
// it belongs to another user or cannot be narrowed; systemError (when
// given) then receives the system's error number.
bool makePrivateFolder(const QString &path, int *systemError = nullptr);

// What makePrivateFolder would meet, read only: empty when path is a folder
// of this user, or is missing and can be made; else why not: the system's
// reason (after the name of the file or folder in the way, when that is not
// path itself), or "it belongs to" and the user.
QString whyNoPrivateFolder(const QString &path);

// Who a user id is, as the operator reads it: "ana (user id 1000)", or
// "user id 4242" for a user this system has no name for.
QString userDescription(unsigned int userId);

// For a folder the operator chose (an export target): creates path with
// every missing parent, each new folder 0700 whatever the umask, and leaves
// folders that existed as they are. False when a folder cannot be created
// or path is not a folder.
bool makeMissingFoldersPrivate(const QString &path);

// Makes every file and folder this process creates from now on owner-only
// (umask 077), whatever umask it was started with: client text reaches
// files through many writers (settings, locks, caches, databases, exports),
// and none of them may depend on the caller's umask.
void keepNewFilesPrivate();

// Flushes a folder's entries (a new or renamed name in it) to the disk, so
// the name survives a power loss. False when the folder cannot be synced.
bool syncFolder(const QString &path);
