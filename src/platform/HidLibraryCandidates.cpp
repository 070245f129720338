/*
 * Builds a list of names only; nothing here checks that a file exists or loads it.
 */
#include "platform/HidLibraryCandidates.h"

#include <QDir>

namespace {
const QString hidrawLibraryName = QStringLiteral("libhidapi-hidraw.so.0");
const QString libusbLibraryName = QStringLiteral("libhidapi-libusb.so.0");
} // namespace

QStringList hidLibraryCandidates(const QString &applicationFolder)
{
    QStringList candidates;
    // QDir takes an empty path as the current directory, so without a folder only the bare names
    // are listed.
    if (!applicationFolder.isEmpty()) {
        const QDir folder(applicationFolder);
        candidates << folder.absoluteFilePath(hidrawLibraryName) << folder.absoluteFilePath(libusbLibraryName);
    }
    // Bare names go through the dynamic loader's own search path.
    candidates << hidrawLibraryName << libusbLibraryName;
    return candidates;
}
