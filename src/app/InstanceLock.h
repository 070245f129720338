#pragma once

#include <QString>

class QLockFile;

// The data root and the single-instance lock in it. Only a lock that a
// running instance holds means "already running": a data root that cannot
// be made or made private, a full disk, a folder that cannot be written or
// is missing, something that is not a file at the lock's name, or a lock
// file left behind that cannot be taken over (another user's, one on a
// file system that cannot be written) is a storage failure, told with the
// data folder or the lock file and the system's reason, and for a lock
// left behind with its owner and what to do.

enum class InstanceLockResult {
    Taken,
    HeldByAnother, // a running instance holds it
    Failed,        // error says why, in the operator's words
};

// Takes the lock (made on lockPath, in the data root) within the attempt
// time.
// Anything but a regular file at the lock's name is refused before the
// lock is tried, so it is never opened in a way that could block, never
// followed and never taken for another instance's lock.
InstanceLockResult takeInstanceLock(QLockFile &lock, const QString &lockPath, QString *error);

enum class DataFolderState {
    Usable,
    CannotCreate,      // the data root is missing and cannot be made
    CannotMakePrivate, // it exists and cannot be narrowed to its owner alone, or its file system cannot keep a
                       // file private to one user (FAT)
    CannotLock,        // takeInstanceLock would fail, with the same words
};

// Start-up: makes the data root (each new folder owner-only) and narrows it
// to its owner alone. Usable, or the failure with error saying why in the
// words inspectDataFolder uses.
DataFolderState makeDataFolder(const QString &dataRoot, QString *error);

// What start-up would meet making the data root and taking the lock in it,
// read only (the self-check): a data root that cannot be made or made
// private, one whose file system cannot keep a file private to one user
// (tried as a save would, leaving nothing), a lock file left behind that cannot be taken over, something
// that is not a file at the lock's name, a folder that cannot be written,
// or a file system without room for the lock file. A lock that a running
// instance holds is usable. Creates nothing.
DataFolderState inspectDataFolder(const QString &dataRoot, QString *error);

// Whether the per-user folders are known: the folder variables are read as
// given (folderVariablesReadAsGiven), and with HOME unset, the data root,
// the settings and the data protection key each need their own variable
// (HALCYRENTIX_DATA_ROOT, XDG_CONFIG_HOME, XDG_DATA_HOME), or they would be
// made under the file system's root. False with error naming the variables.
bool homeFoldersAreKnown(QString *error);

// The operator's whole text for a data folder that cannot be used: the
// box's first line for state, two line breaks and error. The start-up box
// and the self-check say the same.
QString dataFolderFailureText(DataFolderState state, const QString &error);
