/*
 * Walks the device folders under a sysfs root and turns each into a display name and an instance
 * id. Folders are filtered first by name, then by their vendor and product ids, then by device
 * class and finally by the display name, so a folder dropped early costs few file reads. A missing
 * root gives an empty list, and an attribute that cannot be read counts as empty text.
 */
#include "platform/UsbDeviceList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Attribute files of one USB device folder in sysfs.
const QString vendorFile = QStringLiteral("idVendor");
const QString productIdFile = QStringLiteral("idProduct");
const QString productFile = QStringLiteral("product");
const QString manufacturerFile = QStringLiteral("manufacturer");
const QString serialFile = QStringLiteral("serial");
const QString devpathFile = QStringLiteral("devpath");
const QString deviceClassFile = QStringLiteral("bDeviceClass");
// Compared as text with the trimmed attribute, so the leading zero matters.
const QString hubDeviceClass = QStringLiteral("09");

QString readAttribute(const QDir &device, const QString &name)
{
    QFile file(device.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Attributes are short single lines; cap the read in case of odd files.
    return QString::fromUtf8(file.read(4096)).trimmed();
}

// Exactly four hex digits in either case: "04A9" passes, while "4A9" and the empty text of a
// missing attribute do not.
bool isHexId(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// Root hubs appear as usbN folders; every other device folder is named
// <bus>-<port>[.<port>...] and interface folders carry a ':'.
bool isRootHubFolder(const QString &folderName)
{
    // "usb1" goes on to the digit check; a bare "usb" has no number and is refused here.
    if (!folderName.startsWith(QLatin1String("usb")) || folderName.size() == 3)
        return false;
    for (int i = 3; i < folderName.size(); ++i) {
        if (!folderName.at(i).isDigit())
            return false;
    }
    return true;
}

// Falls back to the ids when there is no product text: "USB device 1234:ABCD", with the
// manufacturer in front if known.
QString displayName(const QString &manufacturer, const QString &product, const QString &vid, const QString &pid)
{
    if (product.isEmpty()) {
        const QString generic = QStringLiteral("USB device %1:%2").arg(vid, pid);
        return manufacturer.isEmpty() ? generic : manufacturer + QLatin1Char(' ') + generic;
    }
    // A product text that already holds the manufacturer, in any case, is not given it twice:
    // "Acme" and "ACME Reader" give "ACME Reader".
    if (manufacturer.isEmpty() || product.contains(manufacturer, Qt::CaseInsensitive))
        return product;
    return manufacturer + QLatin1Char(' ') + product;
}

} // namespace

QVector<UsbDeviceEntry> listPresentUsbDevices(const QString &sysfsRoot)
{
    QVector<UsbDeviceEntry> devices;
    const QDir root(sysfsRoot);
    if (!root.exists())
        return devices;

    // sysfs lists devices as symbolic links to their folders; QDir follows them.
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folderName : folders) {
        if (folderName.contains(QLatin1Char(':')) || isRootHubFolder(folderName))
            continue;
        const QDir device(root.filePath(folderName));
        const QString vid = readAttribute(device, vendorFile).toUpper();
        const QString pid = readAttribute(device, productIdFile).toUpper();
        if (!isHexId(vid) || !isHexId(pid))
            continue;
        const QString devpath = readAttribute(device, devpathFile);
        // Only a hub without a port path, or with path "0", is dropped here; a hub plugged into a
        // port, say with devpath "1.2", stays in the list.
        if (readAttribute(device, deviceClassFile) == hubDeviceClass
            && (devpath.isEmpty() || devpath == QLatin1String("0")))
            continue;

        const QString name =
            displayName(readAttribute(device, manufacturerFile), readAttribute(device, productFile), vid, pid);
        const QString lowered = name.toLower();
        if (lowered.contains(QLatin1String("root hub")) || lowered.contains(QLatin1String("host controller")))
            continue;

        // Without a serial number the port path (the folder name, e.g. 1-1.2)
        // identifies the device, as a port-based instance suffix would.
        QString suffix = readAttribute(device, serialFile);
        if (suffix.isEmpty())
            suffix = folderName;
        // All three values go in by one arg() call, so a serial number that contains "%1" is not
        // itself filled in. Ids 1234 and abcd in folder 1-1.2 without a serial give
        // USB\VID_1234&PID_ABCD\1-1.2.
        const QString instanceId = QStringLiteral("USB\\VID_%1&PID_%2\\%3").arg(vid, pid, suffix);
        devices.append(UsbDeviceEntry(name, instanceId));
    }

    // Stable, so devices with equal names keep the folder order of the listing.
    std::stable_sort(devices.begin(), devices.end(), [](const UsbDeviceEntry &a, const UsbDeviceEntry &b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    return devices;
}
