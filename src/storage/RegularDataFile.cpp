#include "storage/RegularDataFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// What a file system entry that is not a regular file is, as the operator
// reads it.
QString kindOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFIFO: return QStringLiteral("a named pipe");
    case S_IFSOCK: return QStringLiteral("a socket");
    case S_IFLNK: return QStringLiteral("a symbolic link");
    case S_IFCHR:
    case S_IFBLK: return QStringLiteral("a device");
    case S_IFDIR: return QStringLiteral("a folder");
    default: return QStringLiteral("not a regular file");
    }
}

} // namespace

QString notARegularFile(const QString &path, mode_t mode)
{
    return QString::fromUtf8("The data file %1 is %2, not a regular file. It was neither read nor changed; move it out "
                             "of the data folder so that client data can be stored there.")
        .arg(path, kindOf(mode));
}


StoredOpen openRegularFile(const QString &path, QFile *file, QString *error, struct stat *st)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(encoded.constData(), &entry) != 0) {
        // A folder on the way that is a file: nothing can be there either.
        if (errno == ENOENT || errno == ENOTDIR)
            return StoredOpen::Missing;
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return StoredOpen::Failed;
    }
    if (!S_ISREG(entry.st_mode)) {
        setError(error, notARegularFile(path, entry.st_mode));
        return StoredOpen::NotRegular;
    }
    // Non-blocking and not through a link, in case something else took the
    // name since: what opened is checked again.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int reason = errno;
        if (reason == ELOOP || reason == ENXIO) {
            setError(error, notARegularFile(path, reason == ELOOP ? S_IFLNK : S_IFSOCK));
            return StoredOpen::NotRegular;
        }
        setError(error, QString::fromLocal8Bit(std::strerror(reason)));
        return StoredOpen::Failed;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const mode_t mode = opened.st_mode;
        ::close(fd);
        setError(error, notARegularFile(path, mode));
        return StoredOpen::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, file->errorString());
        return StoredOpen::Failed;
    }
    if (st)
        *st = opened;
    return StoredOpen::Opened;
}

bool mayReplaceAt(const QString &path, QString *error)
{
    struct stat entry;
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || S_ISREG(entry.st_mode))
        return true;
    setError(error, notARegularFile(path, entry.st_mode));
    return false;
}
