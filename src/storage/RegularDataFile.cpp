#include "storage/RegularDataFile.h"

#include "storage/StorageConstants.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// NotRegular, with what was found at the name.
StoredOpen notRegular(const QString &path, struct stat found, mode_t mode, QString *error, struct stat *st)
{
    setError(error, notARegularFile(path, mode));
    if (st) {
        found.st_mode = (found.st_mode & ~mode_t(S_IFMT)) | (mode & S_IFMT);
        *st = found;
    }
    return StoredOpen::NotRegular;
}

} // namespace

QString kindOfEntry(mode_t mode)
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

QString notARegularFile(const QString &path, mode_t mode)
{
    return QString::fromUtf8("The data file %1 is %2, not a regular file. It was neither read nor changed; move it out "
                             "of the data folder so that client data can be stored there.")
        .arg(path, kindOfEntry(mode));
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
    if (!S_ISREG(entry.st_mode))
        return notRegular(path, entry, entry.st_mode, error, st);
    // Non-blocking and not through a link, in case something else took the
    // name since: what opened is checked again.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int reason = errno;
        if (reason == ELOOP || reason == ENXIO)
            return notRegular(path, entry, reason == ELOOP ? S_IFLNK : S_IFSOCK, error, st);
        setError(error, QString::fromLocal8Bit(std::strerror(reason)));
        return StoredOpen::Failed;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const mode_t mode = opened.st_mode;
        ::close(fd);
        return notRegular(path, opened, mode, error, st);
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

bool hasOnlyItsOwnNames(const QString &path, const struct stat &st)
{
    if (st.st_nlink <= 1)
        return true;
    // Rare (a save that failed after its backup): only then is the
    // backups folder looked through for the file's other names.
    const QString folder = QFileInfo(path).path() + QLatin1String(storage::kBackupsFolderName);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    nlink_t names = 1;
    while (const dirent *entry = ::readdir(dir)) {
        struct stat backup;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0
            && ::fstatat(::dirfd(dir), entry->d_name, &backup, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(backup.st_mode)
            && backup.st_dev == st.st_dev && backup.st_ino == st.st_ino)
            ++names;
    }
    ::closedir(dir);
    return names >= st.st_nlink;
}

QString linkedElsewhere(const QString &path)
{
    return QString::fromUtf8("The data file %1 is a hard link: the same file has another name outside the data "
                             "folder. It was neither read nor changed; move it out of the data folder so that client "
                             "data can be stored there.")
        .arg(path);
}

StoredOpen openDataFile(const QString &path, QFile *file, QString *error, struct stat *st)
{
    struct stat opened
    { };
    const StoredOpen result = openRegularFile(path, file, error, &opened);
    if (st)
        *st = opened;
    if (result != StoredOpen::Opened || hasOnlyItsOwnNames(path, opened))
        return result;
    file->close();
    setError(error, linkedElsewhere(path));
    return StoredOpen::NotRegular;
}

bool mayReplaceAt(const QString &path, QString *error)
{
    struct stat entry;
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return true;
    if (!S_ISREG(entry.st_mode)) {
        setError(error, notARegularFile(path, entry.st_mode));
        return false;
    }
    if (hasOnlyItsOwnNames(path, entry))
        return true;
    setError(error, linkedElsewhere(path));
    return false;
}
