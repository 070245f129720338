/*
 * Makes a FAT image file, formats it and mounts it on a folder beside it, each step depending on
 * the one before. A failing step leaves its reason in m_whyNot and m_mounted false, so the
 * destructor unmounts only what was really mounted.
 */
#include "FatMount.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vornexa::test {

namespace {

// Whether the mount table of this process lists point as a FUSE FAT mount.
bool listedAsFat(const QString &point)
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // The mount table holds resolved paths, so a temporary folder reached through a symbolic link
    // would not match without this.
    const QByteArray where = QFile::encodeName(QFileInfo(point).canonicalFilePath());
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The fields are device, mount point and type; the size check also skips the empty piece
        // after the last newline.
        if (fields.size() > 2 && fields.at(1) == where && fields.at(2) == "fuse.fusefat")
            return true;
    }
    return false;
}

} // namespace

FatMount::FatMount()
{
    m_point = m_folder.filePath(QStringLiteral("fat"));
    const QString image = m_folder.filePath(QStringLiteral("fat.img"));
    QFile file(image);
    // The file gets its full 16 MiB here because mkfs.vfat takes the size of the file system from
    // it.
    if (!QDir().mkpath(m_point) || !file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024)) {
        m_whyNot = QStringLiteral("the image could not be made");
        return;
    }
    file.close();
    // /sbin is often not in an ordinary user's PATH, so the full path is tried before the bare
    // name.
    const QString mkfs = QFileInfo::exists(QStringLiteral("/sbin/mkfs.vfat")) ? QStringLiteral("/sbin/mkfs.vfat")
                                                                              : QStringLiteral("mkfs.vfat");
    const ProcessResult made = runProcess(mkfs, {image}, {}, vornexa::test::waitBoundMs());
    if (made.exitCode != 0) {
        m_whyNot = QStringLiteral("mkfs.vfat failed (dosfstools): ") + QString::fromLocal8Bit(made.standardError);
        return;
    }
    // fusefat returns once the file system is mounted, then serves it from
    // the background.
    const ProcessResult mounting =
        runProcess(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, m_point}, {}, vornexa::test::waitBoundMs());
    // A zero exit code alone is not enough: the mount must also show up in the table.
    m_mounted = mounting.exitCode == 0 && listedAsFat(m_point);
    if (!m_mounted)
        m_whyNot = QStringLiteral("fusefat could not mount the image (needs /dev/fuse and the right to mount): ")
                   + QString::fromLocal8Bit(mounting.standardError);
}

FatMount::~FatMount()
{
    if (!m_mounted)
        return;
    // This runs before m_folder is destroyed, so the temporary folder is removed after the
    // unmount. If the normal unmount fails, the lazy one detaches the mount even while files on it
    // are open.
    if (runProcess(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_point}, {}, 30000).exitCode != 0)
        runProcess(QStringLiteral("umount"), {QStringLiteral("-l"), m_point}, {}, vornexa::test::waitBoundMs());
}

} // namespace vornexa::test
