// USB listing over a small sysfs-shaped tree: device folders live elsewhere
// and the devices folder holds symbolic links to them, as in /sys.

#include "TestSupport.h"
#include "platform/UsbDeviceList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One device as the test states it: the name of its folder, and the text of each attribute file
// keyed by file name.
struct FakeDevice
{
    QString folder;
    QMap<QString, QString> attributes;
};

// Lays a device out in two places: a real folder with one file per attribute, and a link of the
// same name in the folder that is listed. linkRoot must exist already, since making a link does
// not make its folder; the real folder is made here with its parents.
void writeDevice(const QString &realRoot, const QString &linkRoot, const FakeDevice &device)
{
    const QString real = realRoot + QLatin1Char('/') + device.folder;
    QVERIFY(QDir().mkpath(real));
    for (auto it = device.attributes.cbegin(); it != device.attributes.cend(); ++it) {
        QFile file(real + QLatin1Char('/') + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Attributes in sysfs end with a newline, so the listing has to strip it before it joins
        // or compares values. The file is closed, and its text written out, when it leaves scope
        // at the end of each pass.
        file.write(it.value().toUtf8() + '\n');
    }
    QVERIFY(QFile::link(real, linkRoot + QLatin1Char('/') + device.folder));
}

// Lets the device table give attributes as nested braces. A name given twice keeps its last value.
QMap<QString, QString> attrs(std::initializer_list<std::pair<QString, QString>> list)
{
    QMap<QString, QString> map;
    for (const auto &pair : list)
        map.insert(pair.first, pair.second);
    return map;
}

} // namespace

// Both tests hand listPresentUsbDevices a root folder of their own, so the result does not depend
// on what is plugged into the machine.
class TestUsbDeviceList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsDevicesFromSysfs();
    void missingRootGivesEmptyList();
};

void TestUsbDeviceList::listsDevicesFromSysfs()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    // The folder to be listed holds links and no real folders, so a listing that passed over links
    // would come back empty.
    const QString real = tree.filePath(QStringLiteral("devices/pci0000:00"));
    const QString links = tree.filePath(QStringLiteral("bus/usb/devices"));
    QVERIFY(QDir().mkpath(links));

    // Eleven folders, of which five are to be listed. The other six are two root hubs, one
    // interface, two entries dropped for their names and one without valid ids.
    const QList<FakeDevice> devices = {
        // Root hubs: usbN folders, hub class, devpath 0.
        {QStringLiteral("usb1"), attrs({{"idVendor", "1d6b"},
                                        {"idProduct", "0002"},
                                        {"bDeviceClass", "09"},
                                        {"devpath", "0"},
                                        {"product", "EHCI Host Controller"},
                                        {"manufacturer", "Linux 6.1.0 ehci_hcd"},
                                        {"serial", "0000:00:1d.0"}})},
        {QStringLiteral("usb2"), attrs({{"idVendor", "1d6b"},
                                        {"idProduct", "0003"},
                                        {"bDeviceClass", "09"},
                                        {"devpath", "0"},
                                        {"product", "xHCI Controller"},
                                        {"manufacturer", "Linux 6.1.0 xhci-hcd"}})},
        // Interface folder of the sensor: never a device of its own.
        {QStringLiteral("1-1.2:1.0"),
         attrs({{"idVendor", "5608"}, {"idProduct", "0808"}, {"bInterfaceClass", "03"}, {"product", "Interface"}})},
        // An external hub is a real device and stays.
        {QStringLiteral("1-1"), attrs({{"idVendor", "05e3"},
                                       {"idProduct", "0610"},
                                       {"bDeviceClass", "09"},
                                       {"devpath", "1"},
                                       {"product", "USB2.0 Hub"},
                                       {"manufacturer", "GenesysLogic"}})},
        {QStringLiteral("1-1.2"), attrs({{"idVendor", "5608"},
                                         {"idProduct", "0808"},
                                         {"bDeviceClass", "00"},
                                         {"devpath", "1.2"},
                                         {"product", "VORN Sensor"},
                                         {"manufacturer", "Halcyrentix"},
                                         {"serial", "VN0001"}})},
        // No serial: the port path identifies it; upper-case hex in the id.
        {QStringLiteral("1-1.3"), attrs({{"idVendor", "04d8"},
                                         {"idProduct", "00dd"},
                                         {"bDeviceClass", "00"},
                                         {"devpath", "1.3"},
                                         {"product", "MCP2221 USB-I2C/UART Combo"},
                                         {"manufacturer", "Microchip Technology Inc."}})},
        // The product already names its maker.
        {QStringLiteral("2-1"), attrs({{"idVendor", "046d"},
                                       {"idProduct", "c52b"},
                                       {"devpath", "1"},
                                       {"product", "Logitech USB Receiver"},
                                       {"manufacturer", "Logitech"}})},
        // No strings at all.
        {QStringLiteral("2-2"), attrs({{"idVendor", "0bda"}, {"idProduct", "8153"}, {"devpath", "2"}})},
        // Dropped by name even though it is not in a hub folder.
        {QStringLiteral("3-1"),
         attrs({{"idVendor", "80ee"}, {"idProduct", "0021"}, {"devpath", "1"}, {"product", "Virtual Root Hub"}})},
        {QStringLiteral("3-2"), attrs({{"idVendor", "8086"},
                                       {"idProduct", "1e31"},
                                       {"devpath", "2"},
                                       {"product", "USB 3.0 eXtensible Host Controller"}})},
        // Not a USB device folder: no valid ids.
        {QStringLiteral("3-3"), attrs({{"product", "Half-enumerated"}, {"idVendor", "zz"}})},
    };
    for (const FakeDevice &device : devices)
        writeDevice(real, links, device);

    const QVector<UsbDeviceEntry> listed = listPresentUsbDevices(links);
    // The name is maker and product, the product alone when it already names the maker (2-1), or
    // the ids when there are no strings (2-2). The id ends in the serial, or else in the folder
    // name: 1-1.3 and not its devpath 1.3. Hex digits come out in upper case, so 0bda becomes
    // 0BDA. Entries stand in order of name, which puts 2-1 before 1-1.3.
    const QVector<UsbDeviceEntry> expected = {
        {QStringLiteral("GenesysLogic USB2.0 Hub"), QStringLiteral("USB\\VID_05E3&PID_0610\\1-1")},
        {QStringLiteral("Halcyrentix VORN Sensor"), QStringLiteral("USB\\VID_5608&PID_0808\\VN0001")},
        {QStringLiteral("Logitech USB Receiver"), QStringLiteral("USB\\VID_046D&PID_C52B\\2-1")},
        {QStringLiteral("Microchip Technology Inc. MCP2221 USB-I2C/UART Combo"),
         QStringLiteral("USB\\VID_04D8&PID_00DD\\1-1.3")},
        {QStringLiteral("USB device 0BDA:8153"), QStringLiteral("USB\\VID_0BDA&PID_8153\\2-2")},
    };
    QCOMPARE(listed, expected);
}

void TestUsbDeviceList::missingRootGivesEmptyList()
{
    QTemporaryDir tree;
    // filePath only joins the names and creates nothing, so this root does not exist.
    QVERIFY(listPresentUsbDevices(tree.filePath(QStringLiteral("no/such/bus"))).isEmpty());
    // The second case is a root that exists but holds no devices; it gives the same empty list.
    QVERIFY(listPresentUsbDevices(tree.path()).isEmpty());
}

VORNEXA_TEST_MAIN_CORE(TestUsbDeviceList)
#include "tst_usbdevicelist.moc"
