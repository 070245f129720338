#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vornexa::test {

// A real FAT file system, made in an image file and mounted through FUSE
// (fusefat, dosfstools) in a temporary folder for as long as this lives:
// the kind of disk a data root may be put on that has no file modes, no
// hard links and no unnamed files (an unnamed file is refused with
// EOPNOTSUPP, a mode change with ENOSYS, a link with EPERM). Mounting needs
// /dev/fuse and the right to mount (root here); whyNot() says what was
// missing when it could not be mounted.
class FatMount
{
public:
    FatMount();
    ~FatMount();
    FatMount(const FatMount &) = delete;
    FatMount &operator=(const FatMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    // The mount point: the root folder of the FAT file system.
    QString path() const { return m_point; }

private:
    QTemporaryDir m_folder;
    QString m_point;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace vornexa::test
