/*
 * Opens a pack file in two looks: the name is examined first, then the opened descriptor, so the
 * type and size that count are those of the file that will be read. Refusals by type or size
 * report what was found, and system failures report a reason instead. After success the QFile owns
 * the descriptor.
 */
#include "narration/NarrationPackFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

PackFileOpen found(PackFileOpen outcome, const struct stat &st, PackFileEntry *entry)
{
    if (entry) {
        entry->mode = st.st_mode;
        entry->size = qint64(st.st_size);
    }
    return outcome;
}

PackFileOpen failed(int error, PackFileEntry *entry)
{
    if (entry)
        entry->reason = QString::fromLocal8Bit(std::strerror(error));
    return PackFileOpen::Failed;
}

} // namespace

PackFileOpen openNarrationPackFile(const QString &path, qint64 maxBytes, QFile *file, PackFileEntry *entry)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist there
        // either.
        if (errno == ENOENT || errno == ENOTDIR)
            return PackFileOpen::Missing;
        return failed(errno, entry);
    }
    if (!S_ISREG(st.st_mode))
        return found(PackFileOpen::NotRegular, st, entry);
    // The limit is inclusive: a file of exactly maxBytes passes.
    if (qint64(st.st_size) > maxBytes)
        return found(PackFileOpen::TooLarge, st, entry);

    // Non-blocking, in case something else took the name since the look
    // above: what opened is looked at again before it is read.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int reason = errno;
        if (reason == ENXIO) // a socket
            return found(PackFileOpen::NotRegular, st, entry);
        return failed(reason, entry);
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0) {
        // Saved first, because close may overwrite errno.
        const int reason = errno;
        ::close(fd);
        return failed(reason, entry);
    }
    if (!S_ISREG(opened.st_mode) || qint64(opened.st_size) > maxBytes) {
        ::close(fd);
        return found(S_ISREG(opened.st_mode) ? PackFileOpen::TooLarge : PackFileOpen::NotRegular, opened, entry);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle makes the QFile close the descriptor later; when this open fails, it still
    // has to be closed here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (entry)
            entry->reason = file->errorString();
        return PackFileOpen::Failed;
    }
    // Reports the opened file's mode and size, which may differ from those of the first look.
    return found(PackFileOpen::Opened, opened, entry);
}
