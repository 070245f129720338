/*
 * Lists a folder once, works out which of the caller's files each name was written for, and
 * deletes the leftovers the caller lets go. Names that lead to no such file go to passedOver,
 * while entries that fail the lstat test are skipped unreported. fileOf, mayGo and told are called
 * without a check, so set them before sweeping.
 */
#include "platform/UnfinishedWriteSweep.h"

#include "platform/UnfinishedFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

QStringList UnfinishedWriteSweep::clear(const QString &folder) const
{
    QStringList removed;
    // UnfinishedFile's names start with a dot, so without QDir::Hidden they would not be listed.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString written = writtenFor ? writtenFor(name) : UnfinishedFile::fileOfUnfinishedWrite(name);
        Leftover leftover{name, folder + QLatin1Char('/') + name, written.isEmpty() ? QString() : fileOf(written)};
        if (leftover.file.isEmpty()) {
            if (passedOver)
                passedOver(name, written);
            continue;
        }
        // Only a regular file of this user: a link is not followed, and
        // another user's file is not ours to remove.
        const QByteArray native = QFile::encodeName(leftover.path);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)
            || !(ownedByThisUser ? ownedByThisUser(st.st_uid) : st.st_uid == ::geteuid()))
            continue;
        // Filled in before mayGo, which may decide by size or link count.
        leftover.bytes = qint64(st.st_size);
        leftover.links = quint64(st.st_nlink);
        QString why;
        if (!mayGo(leftover, &why)) {
            told(leftover, Outcome::Kept, why);
            continue;
        }
        if (::unlink(native.constData()) != 0) {
            told(leftover, Outcome::NotRemoved, QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        told(leftover, Outcome::Removed, QString());
        removed.append(leftover.path);
    }
    return removed;
}
