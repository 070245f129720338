#include "platform/PrivateFolders.h"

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
