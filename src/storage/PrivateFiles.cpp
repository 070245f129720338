#include "storage/PrivateFiles.h"

#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"

#include "platform/UnfinishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Callers keep their own failure text and often have no place for the
// system's reason: the log keeps it, with the file's name.
void logFailedWrite(const QString &path, const QString &reason)
{
    qCWarning(lcPrivateFiles).noquote() << QStringLiteral("Could not write %1 (%2); the previous file is kept.")
                                               .arg(QFileInfo(path).fileName(), reason);
}

// The file a save to path replaces: the target of a symbolic link at
// path, as an atomic save has always written through one.
QString replacedFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// Writes all of size bytes; false with errno set when a write failed.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

QString refusedFileText(const QString &text, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 %2: %3.").arg(text, QDir::toNativeSeparators(path), reason);
}

PrivateCommitResult commitPrivateFile(const QString &path, const QByteArray &bytes, QString *errorString)
{
    return commitPrivateFileWith(
        path, [&bytes](const PrivateFileAppend &append) { return append(bytes.constData(), bytes.size()); }, {},
        errorString);
}

PrivateCommitResult commitPrivateFileWith(const QString &path,
                                          const std::function<bool(const PrivateFileAppend &append)> &produce,
                                          const std::function<bool()> &beforeCommit, QString *errorString)
{
    const auto openFailed = [&](int systemErrno) {
        const QString reason = QString::fromLocal8Bit(std::strerror(systemErrno));
        logFailedWrite(path, reason);
        if (errorString)
            *errorString = reason;
        return PrivateCommitResult::OpenFailed;
    };
    const QString target = replacedFile(path);
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat existing;
    if (::stat(nativeTarget.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return openFailed(EISDIR);
        // Another user's file is that user's: never replaced by one of this
        // user's, even where the system would allow it (a program run as
        // root).
        if (existing.st_uid != ::geteuid())
            return openFailed(EPERM);
        // Asked as the save file always asked it (with the real user's
        // rights): a file its owner made read-only is not replaced.
        if (::access(nativeTarget.constData(), W_OK) != 0)
            return openFailed(errno);
    }
    // The new content is written under no name, or one only this program
    // makes, and replaces the target only when whole: a killed save leaves
    // the previous file, and nothing a person could take for a copy of it.
    UnfinishedFile file;
    int systemErrno = 0;
    if (!file.open(target, &systemErrno))
        return openFailed(systemErrno);
    bool writeFailed = false;
    const PrivateFileAppend append = [&](const char *data, qint64 size) {
        if (writeFailed)
            return false;
        if (!writeAll(file.descriptor(), data, size)) {
            writeFailed = true;
            systemErrno = errno;
        }
        return !writeFailed;
    };
    bool declined = !produce(append) && !writeFailed;
    bool ok = !declined && !writeFailed;
    // On the disk before it takes the file's name, so a power loss never
    // leaves the name on a file without its content. A file system that
    // cannot sync (EINVAL) has nothing to lose here.
    if (ok && ::fdatasync(file.descriptor()) != 0 && errno != EINVAL) {
        systemErrno = errno;
        ok = false;
    }
    if (ok && beforeCommit && !beforeCommit()) {
        declined = true;
        ok = false;
    }
    if (ok)
        ok = file.replace(target, &systemErrno);
    if (!ok) {
        if (!declined) {
            const QString reason = systemErrno != 0 ? QString::fromLocal8Bit(std::strerror(systemErrno))
                                                    : QString::fromUtf8(storage::kMsgIncompleteWrite);
            logFailedWrite(path, reason);
            if (errorString)
                *errorString = reason;
        }
        file.discard();
        return PrivateCommitResult::WriteFailed;
    }
    return PrivateCommitResult::Committed;
}

bool makePrivateFile(const QString &path, QString *notice)
{
    if (path.isEmpty() || !makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
        ::close(fd);
        // A second name elsewhere: narrowing or filling this file would
        // narrow or fill that one too. The name gets a file of its own.
        quint64 inode = 0;
        QString reason;
        if (!unshareFile(path, &inode, &reason)) {
            if (notice)
                *notice = QString::fromUtf8("%1 has another name elsewhere (%2) and could not be given a file of its "
                                            "own (%3); it was left as it is and is not used.")
                              .arg(path, otherNameText(inode), reason);
            return false;
        }
        if (notice)
            *notice = QString::fromUtf8("%1 had another name elsewhere (%2). It was given a file of its own with the "
                                        "same content, so the other copy is neither narrowed nor written any more; "
                                        "it stays where it is.")
                          .arg(path, otherNameText(inode));
        return true;
    }
    const bool ok = S_ISREG(st.st_mode) && ((st.st_mode & 07777) == 0600 || ::fchmod(fd, 0600) == 0);
    ::close(fd);
    return ok;
}
