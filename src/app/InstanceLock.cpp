#include "app/InstanceLock.h"

#include "app/AppConstants.h"
#include "platform/PrivateFolders.h"
#include "storage/FolderVariables.h"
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
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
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

// Whether the system's lock table holds a lock on the file st describes.
// Without the table the lock counts as held, as the lock file said before.
bool lockedInSystemTable(const struct stat &st)
{
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return true;
    // The table names a file as major:minor:inode, the device in hex.
    const QByteArray file =
        QString::asprintf("%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev), static_cast<unsigned long>(st.st_ino))
            .toLatin1();
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.simplified().split(' ').contains(file))
            return true;
    }
    return false;
}

// Whether a running instance holds the lock file: the lock keeps a system
// lock on it for as long as it is held. A file this process may not read
// is looked up in the system's lock table instead.
bool lockFileIsHeld(const QByteArray &native, const struct stat &st)
{
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return lockedInSystemTable(st);
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    if (free)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return !free;
}

// Why the lock cannot take over a lock file that no one holds: it opens the
// file for writing to lock it, then removes it. Empty when both would work.
QString whyItCannotBeTakenOver(const QByteArray &native, const QString &lockPath)
{
    const int fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    ::close(fd);
    if (::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(lockPath).path()).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return systemReason(errno);
    return {};
}

QString leftBehind(const QString &lockPath, uid_t owner, const QString &reason)
{
    if (owner != ::geteuid())
        return QString::fromUtf8(
                   "The lock file %1 belongs to %2 and no running VORNEXA holds it: it was left behind by "
                   "a VORNEXA started as that user. VORNEXA cannot take it over (%3). Remove that file as "
                   "that user or with administrator rights, then start VORNEXA again.")
            .arg(lockPath, userDescription(owner), reason);
    return QString::fromUtf8("The lock file %1 was left behind by a VORNEXA that is no longer running, and VORNEXA "
                             "cannot take it over (%2). Once the data folder %3 can be written, remove that file and "
                             "start VORNEXA again.")
        .arg(lockPath, reason, QFileInfo(lockPath).path());
}

enum class LeftLock {
    None,           // no lock file
    Held,           // a running instance holds it
    MayTakeOver,    // no one holds it, and the lock can take it over
    CannotTakeOver, // no one holds it, and the lock cannot take it over (error says why)
};

LeftLock examineLockFile(const QString &lockPath, QString *error)
{
    const QByteArray native = QFile::encodeName(lockPath);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return LeftLock::None;
    if (lockFileIsHeld(native, st))
        return LeftLock::Held;
    const QString reason = whyItCannotBeTakenOver(native, lockPath);
    if (reason.isEmpty())
        return LeftLock::MayTakeOver;
    setError(error, leftBehind(lockPath, st.st_uid, reason));
    return LeftLock::CannotTakeOver;
}

QString cannotBeMade(const QString &dataRoot, const QString &folder, const QString &reason)
{
    return QString::fromUtf8("The data folder %1 cannot be made in %2: %3.").arg(dataRoot, folder, reason);
}

// A data root that is a symbolic link to nothing: said as a link, with
// where it leads and why that is not there. Empty when it is no such link.
QString danglingLink(const QString &dataRoot, int reason)
{
    const QByteArray native = QFile::encodeName(dataRoot);
    struct stat entry;
    if (::lstat(native.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return {};
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(native.constData(), target.data(), std::size_t(target.size()));
    target.resize(length > 0 ? int(length) : 0);
    return QString::fromUtf8("The data folder %1 is a symbolic link to %2, which cannot be reached: %3. Make the "
                             "folder it leads to, or name the folder itself, then start VORNEXA again.")
        .arg(dataRoot, QFile::decodeName(target), systemReason(reason));
}

QString notAFolder(const QString &dataRoot, mode_t mode)
{
    return QString::fromUtf8("The data folder %1 is %2, not a folder.")
        .arg(dataRoot, S_ISREG(mode) ? QString::fromUtf8("a file") : kindOfEntry(mode));
}

// A data root of another user is left as it is: neither narrowed nor
// written into, whatever rights this process has.
QString anotherUsersFolder(const QString &dataRoot, uid_t owner)
{
    return QString::fromUtf8("The data folder %1 belongs to %2, not to the user who runs VORNEXA; it was left as it "
                             "is. VORNEXA keeps client data only in a folder of the user who runs it.")
        .arg(dataRoot, userDescription(owner));
}

QString cannotBePrivate(const QString &dataRoot, uid_t owner, const QString &reason)
{
    QString text =
        QString::fromUtf8("The data folder %1 cannot be made private to its owner alone: %2.").arg(dataRoot, reason);
    if (owner != ::geteuid())
        text += QString::fromUtf8(" It belongs to %1; VORNEXA keeps client data only in a folder of the user who runs "
                                  "it.")
                    .arg(userDescription(owner));
    return text;
}

// A data root on a file system that cannot keep a file private to its
// user (FAT, some FUSE file systems): every save would fail, so the start
// is refused with the cause.
QString cannotKeepPrivate(const QString &dataRoot, const QString &cause)
{
    return QString::fromUtf8("The data folder %1 cannot keep client data: %2. Choose a data folder on a disk with "
                             "file permissions (HALCYRENTIX_DATA_ROOT), then start VORNEXA again.")
        .arg(dataRoot, cause);
}

} // namespace

InstanceLockResult takeInstanceLock(QLockFile &lock, const QString &lockPath, QString *error)
{
    if (!lockNameIsFree(lockPath, error))
        return InstanceLockResult::Failed;
    if (lock.tryLock(app::lockAttemptMs))
        return InstanceLockResult::Taken;
    if (lock.error() == QLockFile::LockFailedError) {
        switch (examineLockFile(lockPath, error)) {
        case LeftLock::Held: return InstanceLockResult::HeldByAnother;
        case LeftLock::CannotTakeOver: return InstanceLockResult::Failed;
        case LeftLock::None:
        case LeftLock::MayTakeOver:
            // Its holder let go a moment ago, or another start was taking
            // it over: once more, as the lock would have.
            if (lock.tryLock(app::lockAttemptMs))
                return InstanceLockResult::Taken;
            if (lock.error() == QLockFile::LockFailedError)
                return InstanceLockResult::HeldByAnother;
            break;
        }
    }
    setError(error, cannotWrite(QFileInfo(lockPath).path(), whyTheLockFailed(lockPath)));
    return InstanceLockResult::Failed;
}

DataFolderState makeDataFolder(const QString &dataRoot, QString *error)
{
    const QByteArray native = QFile::encodeName(dataRoot);
    struct stat st;
    const bool existed = ::stat(native.constData(), &st) == 0;
    if (!existed) {
        const QString link = danglingLink(dataRoot, errno);
        if (!link.isEmpty()) {
            setError(error, link);
            return DataFolderState::CannotCreate;
        }
    }
    if (existed && !S_ISDIR(st.st_mode)) {
        setError(error, notAFolder(dataRoot, st.st_mode));
        return DataFolderState::CannotCreate;
    }
    if (existed && st.st_uid != ::geteuid()) {
        setError(error, anotherUsersFolder(dataRoot, st.st_uid));
        return DataFolderState::CannotMakePrivate;
    }
    // Tried as a save would, before anything is made: a file of its own,
    // owner-only, in the data root or the folder it would be made in.
    const QString nearest = existed ? dataRoot : nearestExisting(dataRoot);
    const QString cause = nearest.isEmpty() ? QString() : whyFilesCannotBePrivate(nearest);
    if (!cause.isEmpty()) {
        setError(error, cannotKeepPrivate(dataRoot, cause));
        return DataFolderState::CannotMakePrivate;
    }
    int reason = 0;
    if (makePrivateFolder(dataRoot, &reason))
        return DataFolderState::Usable;
    if (!existed) {
        const QString folder = nearestExisting(dataRoot);
        setError(error, cannotBeMade(dataRoot, folder.isEmpty() ? dataRoot : folder, systemReason(reason)));
        return DataFolderState::CannotCreate;
    }
    setError(error, cannotBePrivate(dataRoot, st.st_uid, systemReason(reason)));
    return DataFolderState::CannotMakePrivate;
}

bool homeFoldersAreKnown(QString *error)
{
    if (!folderVariablesReadAsGiven(error))
        return false;
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return true;
    struct Need
    {
        const char *variable;
        const char *what;
    };
    static constexpr Need needs[] = {{"HALCYRENTIX_DATA_ROOT", "its client data"},
                                     {"XDG_CONFIG_HOME", "its settings"},
                                     {"XDG_DATA_HOME", "its data protection key"}};
    for (const Need &need : needs) {
        if (!qEnvironmentVariableIsEmpty(need.variable))
            continue;
        setError(error, QString::fromUtf8("HOME is not set, and neither is %1, so VORNEXA has no folder for %2. Set "
                                          "HOME to the home folder of the user who runs VORNEXA, then start it again.")
                            .arg(QString::fromLatin1(need.variable), QString::fromUtf8(need.what)));
        return false;
    }
    return true;
}

QString dataFolderFailureText(DataFolderState state, const QString &error)
{
    const QString &first =
        state == DataFolderState::CannotCreate ? app::dataFolderCreateErrorText : app::dataFolderErrorText;
    return first + QStringLiteral("\n\n") + error;
}

DataFolderState inspectDataFolder(const QString &dataRoot, QString *error)
{
    const QString lockPath = QDir(dataRoot).filePath(app::lockFileName);
    struct stat st;
    if (::stat(QFile::encodeName(dataRoot).constData(), &st) != 0) {
        const QString link = danglingLink(dataRoot, errno);
        if (!link.isEmpty()) {
            setError(error, link);
            return DataFolderState::CannotCreate;
        }
        const QString folder = nearestExisting(dataRoot);
        const QString reason = folder.isEmpty() ? systemReason(ENOENT) : whyNoFileFits(folder);
        // The folder start-up would make it in, tried as a save would.
        const QString cause = reason.isEmpty() ? whyFilesCannotBePrivate(folder) : QString();
        if (!cause.isEmpty()) {
            setError(error, cannotKeepPrivate(dataRoot, cause));
            return DataFolderState::CannotMakePrivate;
        }
        if (reason.isEmpty())
            return DataFolderState::Usable;
        setError(error, cannotBeMade(dataRoot, folder, reason));
        return DataFolderState::CannotCreate;
    }
    if (!S_ISDIR(st.st_mode)) {
        setError(error, notAFolder(dataRoot, st.st_mode));
        return DataFolderState::CannotCreate;
    }
    if (st.st_uid != ::geteuid()) {
        setError(error, anotherUsersFolder(dataRoot, st.st_uid));
        return DataFolderState::CannotMakePrivate;
    }
    // Start-up narrows a folder with a wider mode: asked here with the mode
    // it has, which the system checks alike and changes nothing.
    if ((st.st_mode & 07777) != 0700 && ::chmod(QFile::encodeName(dataRoot).constData(), st.st_mode & 07777) != 0) {
        setError(error, cannotBePrivate(dataRoot, st.st_uid, systemReason(errno)));
        return DataFolderState::CannotMakePrivate;
    }
    if (!lockNameIsFree(lockPath, error))
        return DataFolderState::CannotLock;
    if (examineLockFile(lockPath, error) == LeftLock::CannotTakeOver)
        return DataFolderState::CannotLock;
    const QString reason = whyNoFileFits(dataRoot);
    if (!reason.isEmpty()) {
        setError(error, cannotWrite(dataRoot, reason));
        return DataFolderState::CannotLock;
    }
    const QString cause = whyFilesCannotBePrivate(dataRoot);
    if (cause.isEmpty())
        return DataFolderState::Usable;
    setError(error, cannotKeepPrivate(dataRoot, cause));
    return DataFolderState::CannotMakePrivate;
}
