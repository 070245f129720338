#include "storage/PrivateFiles.h"

#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"

#include <QFile>
#include <QSaveFile>

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The reason for a failed write. Qt reports a short write without any error
// and forgets a failed flush's reason once the file is closed ("Unknown
// error"), so the system's own error number is the better witness.
QString failureReason(const QFileDevice &file, int systemErrno)
{
    if (systemErrno != 0)
        return QString::fromLocal8Bit(std::strerror(systemErrno));
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString::fromUtf8(storage::kMsgIncompleteWrite);
}

// Callers keep their own failure text and often have no place for the
// system's reason: the log keeps it, with the file's name.
void logFailedWrite(const QString &path, const QString &reason)
{
    qCWarning(lcPrivateFiles).noquote() << QStringLiteral("Could not write %1 (%2); the previous file is kept.")
                                               .arg(QFileInfo(path).fileName(), reason);
}

} // namespace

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
    QSaveFile file(path);
    // Unbuffered: each piece goes to the system as it is, without a copy.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        logFailedWrite(path, file.errorString());
        if (errorString)
            *errorString = file.errorString();
        return PrivateCommitResult::OpenFailed;
    }
    // The temporary file is narrowed before any content reaches it.
    file.setPermissions(kOwnerReadWrite);
    bool writeFailed = false;
    int systemErrno = 0;
    const PrivateFileAppend append = [&](const char *data, qint64 size) {
        if (writeFailed)
            return false;
        errno = 0;
        if (file.write(data, size) != size) {
            writeFailed = true;
            systemErrno = errno;
        }
        return !writeFailed;
    };
    bool declined = !produce(append) && !writeFailed;
    bool ok = !declined && !writeFailed;
    // Qt's commit can miss an error from the last buffered bytes: flush first.
    if (ok) {
        errno = 0;
        ok = file.flush() && file.error() == QFileDevice::NoError;
        systemErrno = ok ? 0 : errno;
    }
    if (ok && beforeCommit && !beforeCommit()) {
        declined = true;
        ok = false;
    }
    if (ok) {
        errno = 0;
        ok = file.commit();
        systemErrno = ok ? 0 : errno;
    }
    if (!ok) {
        if (!declined) {
            const QString reason = failureReason(file, systemErrno);
            logFailedWrite(path, reason);
            if (errorString)
                *errorString = reason;
        }
        file.cancelWriting();
        return PrivateCommitResult::WriteFailed;
    }
    QFile::setPermissions(path, kOwnerReadWrite);
    return PrivateCommitResult::Committed;
}

bool makePrivateFile(const QString &path)
{
    if (path.isEmpty() || !makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    const bool ok =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ((st.st_mode & 07777) == 0600 || ::fchmod(fd, 0600) == 0);
    ::close(fd);
    return ok;
}
