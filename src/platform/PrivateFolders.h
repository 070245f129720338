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

// Whether a file made in folder (an existing folder) can be kept private to
// this user, tried as a save makes its file (UnfinishedFile: an unnamed
// file, or one under the program's own name, narrowed before its first
// byte, then dropped): empty when it can, or when making it fails for
// another reason (no room, no right to write), which the caller tells
// otherwise. On a file system without modes (FAT, some FUSE file systems)
// the cause: "this file system cannot keep files private to one user" and
// the system's reason.
QString whyFilesCannotBePrivate(const QString &folder);

// A secret file (the key, the knowledge base, the settings) found with a
// second name elsewhere (a hard link, st_nlink > 1) is never shared through
// it: unshareFile gives path a file of its own with the same bytes,
// owner-only, put in place in one step, so the other name keeps the old
// file as it was (neither narrowed nor written any more). False with the
// system's reason, path then as it was. inode (when given) receives the
// number of the file the other name still has.
bool unshareFile(const QString &path, quint64 *inode, QString *reason);

// Where the other name of file number inode is, as far as the program can
// say without searching the disk: the operator's words.
QString otherNameText(quint64 inode);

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
