#include "platform/PrivateFolders.h"

#include "platform/UnfinishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the missing folders of path, each 0700; true when path then is a
// folder, with its stat in st. systemError receives why not.
bool createMissingFolders(const QString &path, struct stat *st, int *systemError)
{
    if (path.isEmpty()) {
        *systemError = ENOENT;
        return false;
    }
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'));
    QString current;
    for (int i = 1; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            continue;
        current += QLatin1Char('/') + parts.at(i);
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) == 0) {
            // mkdir applies the umask; set the mode exactly.
            if (::chmod(native.constData(), 0700) != 0) {
                *systemError = errno;
                return false;
            }
        } else if (errno != EEXIST) {
            *systemError = errno;
            return false;
        }
    }
    if (::stat(QFile::encodeName(absolute).constData(), st) != 0) {
        *systemError = errno;
        return false;
    }
    if (!S_ISDIR(st->st_mode)) {
        *systemError = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace

bool makeMissingFoldersPrivate(const QString &path)
{
    struct stat st;
    int systemError = 0;
    return createMissingFolders(path, &st, &systemError);
}

void keepNewFilesPrivate()
{
    ::umask(077);
}

bool makePrivateFolder(const QString &path, int *systemError)
{
    struct stat st;
    int reason = 0;
    if (!createMissingFolders(path, &st, &reason)) {
        if (systemError)
            *systemError = reason;
        return false;
    }
    // Another user's folder is that user's to keep as it is.
    if (st.st_uid != ::geteuid()) {
        if (systemError)
            *systemError = EPERM;
        return false;
    }
    const QByteArray native = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // A folder that existed with group or other access is narrowed too:
    // what goes in it must not depend on how it was made.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        if (systemError)
            *systemError = errno;
        return false;
    }
    return true;
}

bool syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

QString userDescription(unsigned int userId)
{
    struct passwd entry;
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid_t(userId), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name
        && found->pw_name[0] != '\0')
        return QString::fromUtf8("%1 (user id %2)")
            .arg(QString::fromLocal8Bit(found->pw_name), QString::number(userId));
    return QString::fromUtf8("user id %1").arg(userId);
}

QString whyNoPrivateFolder(const QString &path)
{
    const auto reason = [](int code) { return QString::fromLocal8Bit(std::strerror(code)); };
    if (path.isEmpty())
        return reason(ENOENT);
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString folder = current;
    // The reason alone for the folder itself; another in the way is named.
    const auto named = [&folder](const QString &inTheWay, const QString &why) {
        return inTheWay == folder ? why : QString::fromUtf8("%1: %2").arg(inTheWay, why);
    };
    for (;;) {
        struct stat st;
        const QByteArray native = QFile::encodeName(current);
        if (::stat(native.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return named(current, reason(ENOTDIR));
            if (current == folder) {
                if (st.st_uid != ::geteuid())
                    return QString::fromUtf8("it belongs to %1").arg(userDescription(st.st_uid));
                return {};
            }
            // The nearest folder that exists takes the missing ones.
            if (::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) != 0)
                return named(current, reason(errno));
            return {};
        }
        // A file on the way (ENOTDIR) is found further up and named.
        if (errno != ENOENT && errno != ENOTDIR)
            return named(current, reason(errno));
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return named(current, reason(ENOENT));
        current = parent;
    }
}

QString whyFilesCannotBePrivate(const QString &folder)
{
    const QString cause = QString::fromUtf8("this file system cannot keep files private to one user");
    UnfinishedFile probe;
    int reason = 0;
    if (!probe.open(folder + QStringLiteral("/probe"), &reason)) {
        // Modes that cannot be set say so in one of these ways; anything
        // else (no room, a read-only folder) is not this check's to tell.
        if (reason == ENOSYS || reason == EPERM || reason == EOPNOTSUPP)
            return QString::fromUtf8("%1 (%2)").arg(cause, QString::fromLocal8Bit(std::strerror(reason)));
        return {};
    }
    // A file system that takes the mode without keeping it.
    struct stat st;
    if (::fstat(probe.descriptor(), &st) == 0 && (st.st_mode & 077) != 0)
        return QString::fromUtf8("%1 (a file made owner-only there is open to others: mode %2)")
            .arg(cause, QString::number(st.st_mode & 07777, 8));
    return {};
}

bool unshareFile(const QString &path, quint64 *inode, QString *reason)
{
    const auto fail = [reason](int code) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int code = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return fail(code);
    }
    if (inode)
        *inode = quint64(st.st_ino);
    UnfinishedFile copy;
    int code = 0;
    if (!copy.open(path, &code)) {
        ::close(fd);
        return fail(code);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            code = errno;
            ::close(fd);
            return fail(code);
        }
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(copy.descriptor(), buffer + done, std::size_t(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                code = written < 0 ? errno : ENOSPC;
                ::close(fd);
                return fail(code);
            }
            done += written;
        }
    }
    ::close(fd);
    // On the disk before it takes the name, and only in place of the file
    // read: one that took the name meanwhile is left as it is.
    struct stat now;
    if (::fsync(copy.descriptor()) != 0 && errno != EINVAL)
        return fail(errno);
    if (::lstat(native.constData(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        return fail(EBUSY);
    if (!copy.replace(path, &code))
        return fail(code);
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

QString otherNameText(quint64 inode)
{
    return QString::fromUtf8("file number %1 on the same disk; \"find / -xdev -inum %1\" lists where it is").arg(inode);
}
