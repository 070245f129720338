#pragma once

#include <QString>

class QLockFile;

// The single-instance lock in the data root. Only a lock that another
// running instance holds means "already running": a full disk, a folder
// that cannot be written or is missing, or something that is not a file at
// the lock's name is a storage failure, told with the data folder or the
// lock file and the system's reason.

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
    CannotCreate, // the data root is missing and cannot be made
    CannotLock,   // takeInstanceLock would fail, with the same words
};

// What start-up would meet making the data root and taking the lock in it,
// read only (the self-check): a data root that cannot be made, something
// that is not a file at the lock's name, a folder that cannot be written,
// or a file system without room for the lock file. A lock that a running
// instance holds is usable. Creates nothing.
DataFolderState inspectDataFolder(const QString &dataRoot, QString *error);
