#include "platform/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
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
