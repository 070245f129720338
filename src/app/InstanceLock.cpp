#include "app/InstanceLock.h"

#include "app/AppConstants.h"
#include "storage/RegularDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString notAFile(const QString &lockPath, mode_t mode)
{
    return QString::fromUtf8("The lock file %1 is %2, not a regular file. It was neither read nor changed; move it "
                             "out of the data folder so that VORNEXA can start.")
        .arg(lockPath, kindOfEntry(mode));
}

QString cannotWrite(const QString &folder, const QString &reason)
{
    return QString::fromUtf8("The data folder %1 cannot take the lock file: %2.").arg(folder, reason);
}

// Something other than a regular file (or nothing) at the lock's name.
bool lockNameIsFree(const QString &lockPath, QString *error)
{
    struct stat entry;
    if (::lstat(QFile::encodeName(lockPath).constData(), &entry) != 0 || S_ISREG(entry.st_mode))
        return true;
    setError(error, notAFile(lockPath, entry.st_mode));
    return false;
}

// The lock keeps the system's reason to itself: its first step, creating
// the file at the free name and writing what it holds, is made again here
// to learn it, and undone.
QString whyTheLockFailed(const QString &lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemReason(errno);
    const QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                               + QCoreApplication::applicationName().toUtf8() + '\n'
                               + QSysInfo::machineHostName().toUtf8() + '\n';
    int reason = 0;
    const ssize_t written = ::write(fd, content.constData(), std::size_t(content.size()));
    if (written < 0)
        reason = errno;
    else if (written < content.size())
        reason = ENOSPC;
    if (::close(fd) != 0 && reason == 0)
        reason = errno;
    ::unlink(native.constData());
    return reason != 0 ? systemReason(reason) : QString::fromUtf8("the lock file could not be made");
}

// The nearest folder on the way to path that exists (path itself when it
// does), or an empty text when none is found.
QString nearestExisting(const QString &path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (;;) {
        struct stat st;
        if (::stat(QFile::encodeName(current).constData(), &st) == 0)
            return current;
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return {};
        current = parent;
    }
}

// Whether new files can be made in folder: the system's reason when not.
QString whyNoFileFits(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return systemReason(errno);
    if (!S_ISDIR(st.st_mode))
        return systemReason(ENOTDIR);
    if (::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return systemReason(errno);
    struct statvfs space;
    if (::statvfs(native.constData(), &space) == 0) {
        // Root may use the blocks kept back for it.
        const fsblkcnt_t blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
        const bool noInode = space.f_files > 0 && (::geteuid() == 0 ? space.f_ffree : space.f_favail) == 0;
        if (blocks == 0 || noInode)
            return systemReason(ENOSPC);
    }
    return {};
}

} // namespace

InstanceLockResult takeInstanceLock(QLockFile &lock, const QString &lockPath, QString *error)
{
    if (!lockNameIsFree(lockPath, error))
        return InstanceLockResult::Failed;
    if (lock.tryLock(app::lockAttemptMs))
        return InstanceLockResult::Taken;
    if (lock.error() == QLockFile::LockFailedError)
        return InstanceLockResult::HeldByAnother;
    setError(error, cannotWrite(QFileInfo(lockPath).path(), whyTheLockFailed(lockPath)));
    return InstanceLockResult::Failed;
}

DataFolderState inspectDataFolder(const QString &dataRoot, QString *error)
{
    const QString lockPath = QDir(dataRoot).filePath(app::lockFileName);
    struct stat st;
    if (::stat(QFile::encodeName(dataRoot).constData(), &st) != 0) {
        const QString folder = nearestExisting(dataRoot);
        const QString reason = folder.isEmpty() ? systemReason(ENOENT) : whyNoFileFits(folder);
        if (reason.isEmpty())
            return DataFolderState::Usable;
        setError(error,
                 QString::fromUtf8("The data folder %1 cannot be made in %2: %3.").arg(dataRoot, folder, reason));
        return DataFolderState::CannotCreate;
    }
    if (!lockNameIsFree(lockPath, error))
        return DataFolderState::CannotLock;
    const QString reason = whyNoFileFits(dataRoot);
    if (reason.isEmpty())
        return DataFolderState::Usable;
    setError(error, cannotWrite(dataRoot, reason));
    return DataFolderState::CannotLock;
}
