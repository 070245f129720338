/*
 * Tests VornHidDevice against a fake hidapi library that is steered and inspected through
 * FakeHidControl. A test sets up fake interfaces, starts a monitor on the fake's directory, then
 * compares the connectionChanged reports and received packets with the fake's counts of scans,
 * opens and open handles. The fake's state lives for the whole run, so init() resets it before
 * each test and expects the previous one to have closed its handles. Retries and reads need a
 * running event loop, so nothing changes between two plain statements, and waits watch a counter
 * or state instead of sleeping for a fixed time.
 */
#include "TestSupport.h"

#include "FakeHidControl.h"
#include "device/VornHidDevice.h"

#include <QPointer>
#include <QSignalSpy>

namespace {

// The expected report texts spell these ids out as 5608:0808, so they must change together.
const quint16 kVendor = 0x5608;
const quint16 kProduct = 0x0808;
// Must name the file the device picks from FAKE_HID_DIR: ranking() compares it with
// libraryFileName().
const QString kFakeLibrary = QStringLiteral(FAKE_HID_DIR "/libhidapi-hidraw.so.0");
const QString kNotVisible = QStringLiteral(
    "VORN 5608:0808 is not visible to the operating system. Check device power, use a data-capable USB cable, "
    "try another port, then reconnect it.");

// Turns each emission into "T message" or "F message", so that flag, text and order are checked in
// one comparison. Both values go into a single arg() call, so a percent sign in a message is not
// taken for a placeholder.
QStringList reports(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << QStringLiteral("%1 %2").arg(args.at(0).toBool() ? "T" : "F", args.at(1).toString());
    return out;
}

// Waits while one reconnect interval passes: a second monitor, looking for
// a device that is never there, has retried once. A retry armed before it
// would have come first.
bool oneRetryIntervalPassed(FakeHidControl *fake)
{
    VornHidDevice witness(nullptr, QStringLiteral(FAKE_HID_DIR));
    // Callers must not plug in 1234:5678, or the witness would open it instead of retrying.
    witness.start(0x1234, 0x5678);
    // Read after start(), which scans once itself, so only a later scan can end the wait. A
    // timeout gives false.
    const int scans = fake->enumerateCalls();
    return QTest::qWaitFor([fake, scans] { return fake->enumerateCalls() > scans; }, vornexa::test::waitBoundMs());
}

} // namespace

// Qt Test runs the private slots in this order: initTestCase() once, init() before every test and
// data row. A _data slot supplies the rows of the test it is named after.
class VornHidDeviceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void ranking_data();
    void ranking();
    void lastOpenedInterfaceIsPreferredAfterReconnect();
    void newIdForgetsPreferredInterface();
    void absentDeviceReportsOnceThenOpensWhenPlugged();
    void unplugReportsOnceAndReconnects();
    void restartWithSameIdsIsSilent();
    void invalidIds_data();
    void invalidIds();
    void libraryMissingASymbolIsSkipped();
    void libraryWhoseInitFailsIsSkipped();
    void slotMayStopOrRestart_data();
    void slotMayStopOrRestart();
    void slotMayStopFromConnectionChanged();
    void slotMayStartOtherIdsFromStopReport();
    void slotMayDeleteLater();
    void destructionClosesQuietly();

private:
    FakeHidControl *m_fake = nullptr;
};

void VornHidDeviceTest::initTestCase()
{
    m_fake = new FakeHidControl(kFakeLibrary);
    // A failure here ends the run before any test, with the library path as the message.
    QVERIFY2(m_fake->isValid(), qPrintable(kFakeLibrary));
}

void VornHidDeviceTest::init()
{
    // Checked before reset(), so that a handle left over from the previous test is seen before the
    // state changes.
    QCOMPARE(m_fake->openHandles(), 0); // every test closes what it opened
    m_fake->reset();
}

// Interfaces are "path:usagepage[:fail]" with fail "open" or "nonblocking".
void VornHidDeviceTest::ranking_data()
{
    // An entry may have a fourth field, the product string, as in "/a:0001:open:Second"; without
    // it the product is empty. An empty "opened" value means that start() must return false.
    QTest::addColumn<QStringList>("interfaces");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("report");
    const QString connected = QStringLiteral("T VORN connected.");
    // /a is listed first and sorts first by path, so only the usage page can put /b ahead.
    QTest::newRow("vendor-defined page first") << QStringList{"/a:0001", "/b:FF00"} << "/b" << connected;
    // FF80 and FF00 rank the same, so the path decides: /c beats /d although /d was added first.
    QTest::newRow("equal ranks by path") << QStringList{"/d:FF80", "/c:FF00", "/e:0001"} << "/c" << connected;
    QTest::newRow("open failure falls through") << QStringList{"/b:FF00:open", "/a:0001"} << "/a" << connected;
    QTest::newRow("non-blocking failure closes and falls through")
        << QStringList{"/b:FF00:nonblocking", "/a:0001"} << "/a" << connected;
    // /b is tried first and /a last, so the report names "Second", the product of /a.
    QTest::newRow("nothing opens: last ranked product and the library error")
        << QStringList{"/b:FF00:open:VORN Sensor", "/a:0001:open:Second"} << ""
        << "F VORN detected as 5608:0808 \u00B7 Second, but its HID stream cannot be opened (Permission denied).";
    QTest::newRow("nothing opens, no product string")
        << QStringList{"/b:FF00:nonblocking"} << ""
        << "F VORN detected as 5608:0808, but its HID stream cannot be opened (permission denied or device busy).";
}

// The decoy /0-other has a vendor-defined page and the lowest path, so it would win if the product
// id were not compared.
void VornHidDeviceTest::ranking()
{
    QFETCH(QStringList, interfaces);
    QFETCH(QString, opened);
    QFETCH(QString, report);

    // Another product of the same vendor is never considered.
    m_fake->add("/0-other", kVendor, 0x0909, 0xFF00, "Other");
    for (const QString &entry : interfaces) {
        // "/a:0001:open:Second" splits into path /a, page 0x0001, failure "open" and product
        // "Second".
        const QStringList f = entry.split(QLatin1Char(':'));
        const QByteArray path = f.at(0).toUtf8();
        m_fake->add(path.constData(), kVendor, kProduct, ushort(f.at(1).toUInt(nullptr, 16)),
                    f.size() > 3 ? f.at(3).toUtf8().constData() : "");
        // Code 1 makes the open fail; code 2 lets it succeed and fails the switch to non-blocking
        // mode, which leaves a handle the device has to close.
        if (f.size() > 2)
            m_fake->fail(path.constData(), f.at(2) == QLatin1String("open") ? 1 : 2);
    }
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    QSignalSpy spy(&device, &VornHidDevice::connectionChanged);
    const bool ok = device.start(kVendor, kProduct);
    QCOMPARE(ok, !opened.isEmpty());
    QCOMPARE(device.libraryFileName(), kFakeLibrary);
    // Only the last report counts, because a first start() also emits "VORN monitoring stopped."
    // before its result.
    QCOMPARE(reports(spy).last(), report);
    QCOMPARE(QString::fromUtf8(device.lastOpenedPath()), opened);
    // In the "nonblocking" rows this also proves that the half-opened handle was closed again.
    QCOMPARE(m_fake->openHandles(), opened.isEmpty() ? 0 : 1);
    QCOMPARE(m_fake->opens("/0-other"), 0);
}

void VornHidDeviceTest::lastOpenedInterfaceIsPreferredAfterReconnect()
{
    m_fake->add("/a", kVendor, kProduct, 0x0001, "VORN");
    m_fake->add("/b", kVendor, kProduct, 0xFF00, "VORN");
    // /b would rank first by its page; failing it makes the device open and remember /a.
    m_fake->fail("/b", 1);
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    QVERIFY(device.start(kVendor, kProduct));
    QCOMPARE(device.lastOpenedPath(), QByteArray("/a"));

    // /b becomes openable, /a is unplugged and comes back.
    m_fake->fail("/b", 0);
    m_fake->unplug("/a");
    QTRY_VERIFY_WITH_TIMEOUT(!device.isOpen(), vornexa::test::waitBoundMs());
    // Removed before the event loop runs again, since a retry that found /b alone would open it.
    m_fake->unplug("/b");
    // A retry finds neither.
    const int scans = m_fake->enumerateCalls();
    QTRY_VERIFY_WITH_TIMEOUT(m_fake->enumerateCalls() > scans, vornexa::test::waitBoundMs());
    // Both return with no event loop run in between, so the next retry sees them together and must
    // choose. By rank it would take /b; the remembered path makes it /a.
    m_fake->plug("/a");
    m_fake->plug("/b");
    QTRY_VERIFY_WITH_TIMEOUT(device.isOpen(), vornexa::test::waitBoundMs());
    QCOMPARE(device.lastOpenedPath(), QByteArray("/a"));
    // The failed attempt in start() is not counted, so zero means /b was never opened
    // successfully.
    QCOMPARE(m_fake->opens("/b"), 0);
}

void VornHidDeviceTest::newIdForgetsPreferredInterface()
{
    m_fake->add("/a", kVendor, kProduct, 0x0001, "VORN");
    m_fake->add("/b", kVendor, kProduct, 0xFF00, "VORN");
    m_fake->fail("/b", 1);
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    QVERIFY(device.start(kVendor, kProduct));
    QCOMPARE(device.lastOpenedPath(), QByteArray("/a"));
    // With both interfaces openable, the final start() shows whether /a is still remembered: if so
    // it opens /a, if not the ranking gives /b.
    m_fake->fail("/b", 0);

    QSignalSpy spy(&device, &VornHidDevice::connectionChanged);
    QVERIFY(!device.start(0x1111, 0x2222)); // closes /a first
    QCOMPARE(m_fake->openHandles(), 0);
    // Checks first() because the start with the new ids goes on to report its own result.
    QCOMPARE(reports(spy).first(), QStringLiteral("F VORN monitoring stopped."));
    QVERIFY(device.lastOpenedPath().isEmpty());
    QVERIFY(device.start(kVendor, kProduct));
    QCOMPARE(device.lastOpenedPath(), QByteArray("/b"));
}

void VornHidDeviceTest::absentDeviceReportsOnceThenOpensWhenPlugged()
{
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    QSignalSpy spy(&device, &VornHidDevice::connectionChanged);
    // Taken before start(), whose own scan counts: one scan plus two retries makes the 3 awaited
    // below.
    const int scansAtStart = m_fake->enumerateCalls();
    QVERIFY(!device.start(kVendor, kProduct));
    // Two retries, both silent.
    QTRY_VERIFY_WITH_TIMEOUT(m_fake->enumerateCalls() >= scansAtStart + 3, vornexa::test::waitBoundMs());
    QCOMPARE(reports(spy), (QStringList{"F VORN monitoring stopped.", "F " + kNotVisible}));

    m_fake->add("/dev/hidraw3", kVendor, kProduct, 0xFF00, "VORN");
    // No events run between add() and this read, so no retry can slip in and the opening scan is
    // exactly one more.
    const int scansAtPlug = m_fake->enumerateCalls();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, vornexa::test::waitBoundMs());
    // The next retry opens it, however long the machine takes to get there.
    QCOMPARE(m_fake->enumerateCalls(), scansAtPlug + 1);
    QCOMPARE(reports(spy).last(), QStringLiteral("T VORN connected."));
    QVERIFY(device.isConnected());
}

void VornHidDeviceTest::unplugReportsOnceAndReconnects()
{
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    QSignalSpy packets(&device, &VornHidDevice::packetReceived);
    QVERIFY(device.start(kVendor, kProduct));
    // Created after start(), so the "connected" report is not in the list compared below.
    QSignalSpy spy(&device, &VornHidDevice::connectionChanged);

    // One report is one packet; more than 16 queued reports take two ticks.
    for (int i = 0; i < 20; ++i)
        m_fake->feed("/dev/hidraw0", QByteArray(1 + i, char(i)));
    // Report i holds i + 1 bytes of value i, so the last one is 20 bytes of 19. Merged, cut or
    // reordered reports would show up in its size or content.
    QTRY_COMPARE_WITH_TIMEOUT(packets.count(), 20, vornexa::test::waitBoundMs());
    QCOMPARE(packets.at(19).at(0).toByteArray(), QByteArray(20, char(19)));

    m_fake->unplug("/dev/hidraw0");
    const QStringList lost{"F VORN disconnected (Input/output error). Reconnecting automatically.", "F " + kNotVisible};
    // The failed read gives the first report and the first retry that finds nothing gives the
    // second.
    QTRY_COMPARE_WITH_TIMEOUT(reports(spy), lost, vornexa::test::waitBoundMs());
    // A further retry says nothing more.
    const int scans = m_fake->enumerateCalls();
    QTRY_VERIFY_WITH_TIMEOUT(m_fake->enumerateCalls() > scans, vornexa::test::waitBoundMs());
    QCOMPARE(reports(spy), lost);
    m_fake->plug("/dev/hidraw0");
    QTRY_VERIFY_WITH_TIMEOUT(device.isOpen(), vornexa::test::waitBoundMs());
    QCOMPARE(reports(spy).last(), QStringLiteral("T VORN connected."));
    // A reopened device must also be read again: 20 earlier packets plus this one make 21.
    m_fake->feed("/dev/hidraw0", QByteArray("again"));
    QTRY_COMPARE_WITH_TIMEOUT(packets.count(), 21, vornexa::test::waitBoundMs());
    QCOMPARE(packets.last().at(0).toByteArray(), QByteArray("again"));
}

void VornHidDeviceTest::restartWithSameIdsIsSilent()
{
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    QVERIFY(device.start(kVendor, kProduct));
    QSignalSpy spy(&device, &VornHidDevice::connectionChanged);
    QVERIFY(device.start(kVendor, kProduct));
    // The VID and PID are read as hexadecimal and the rest of the string is ignored, so this names
    // the same ids as the start() above.
    QVERIFY(device.startWithHardwareId(QStringLiteral("USB\\VID_5608&PID_0808\\1")));
    QCOMPARE(spy.count(), 0);
    // A single open shows that the handle was kept, not closed and reopened without a report.
    QCOMPARE(m_fake->opens("/dev/hidraw0"), 1);
}

void VornHidDeviceTest::invalidIds_data()
{
    QTest::addColumn<QString>("hardwareId");
    QTest::addColumn<QString>("report");
    // Zero is well formed but refused; hidapi treats a zero id as a wildcard that matches any
    // device.
    QTest::newRow("zero vendor") << "VID_0000&PID_0808"
                                 << "F Select a specific, nonzero VORN VID/PID.";
    QTest::newRow("zero product") << "VID_5608&PID_0000"
                                  << "F Select a specific, nonzero VORN VID/PID.";
    QTest::newRow("no pair") << "COM3"
                             << "F The configured VORN hardware ID has no valid VID/PID.";
}

void VornHidDeviceTest::invalidIds()
{
    QFETCH(QString, hardwareId);
    QFETCH(QString, report);
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    // A valid device runs first, so that the bad id has something to stop: hence two reports, the
    // stop and the reason.
    QVERIFY(device.start(kVendor, kProduct));
    QSignalSpy spy(&device, &VornHidDevice::connectionChanged);
    QVERIFY(!device.startWithHardwareId(hardwareId));
    QCOMPARE(reports(spy), (QStringList{"F VORN monitoring stopped.", report}));
    QVERIFY(!device.isMonitoring());
    QCOMPARE(m_fake->openHandles(), 0);
    QVERIFY(oneRetryIntervalPassed(m_fake));
    QCOMPARE(spy.count(), 2); // idle: no retry
}

void VornHidDeviceTest::libraryMissingASymbolIsSkipped()
{
    const QString incomplete = QStringLiteral(FAKE_HID_INCOMPLETE_DIR "/libhidapi-hidraw.so.0");
    FakeHidControl control(incomplete);
    QVERIFY(control.isValid());
    // init() resets only m_fake; this control belongs to a different library file.
    control.reset();
    control.add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    {
        VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_INCOMPLETE_DIR));
        QSignalSpy spy(&device, &VornHidDevice::connectionChanged);
        // The result is not checked, because it depends on what hidapi the machine has installed.
        device.start(kVendor, kProduct);
        // The incomplete file was given up before hid_init; whatever loaded
        // instead (a system hidapi, or nothing) is not it.
        QCOMPARE(control.initCalls(), 0);
        QVERIFY(device.libraryFileName() != incomplete);
        QCOMPARE(control.openHandles(), 0);
        if (device.libraryFileName().isEmpty())
            QCOMPARE(reports(spy).last(),
                     QStringLiteral("F VORN disconnected. HIDAPI is unavailable; install the HIDAPI runtime."));
    }
    // Read after the inner scope, so that the device's destructor has run: hid_exit must not be
    // called where hid_init was not.
    QCOMPARE(control.exitCalls(), 0);
}

void VornHidDeviceTest::libraryWhoseInitFailsIsSkipped()
{
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    m_fake->failInit(1);
    {
        VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
        device.start(kVendor, kProduct);
        // Unlike the library with a missing symbol, this one gets as far as hid_init, once, and is
        // then given up.
        QCOMPARE(m_fake->initCalls(), 1);
        QVERIFY(device.libraryFileName() != kFakeLibrary);
        QCOMPARE(m_fake->opens("/dev/hidraw0"), 0);
    }
    // A library that never started is not told to exit.
    QCOMPARE(m_fake->exitCalls(), 0);
    // Later tests need hid_init to succeed again.
    m_fake->failInit(0);
}

void VornHidDeviceTest::slotMayStopOrRestart_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("packetsSeen");
    QTest::newRow("stop") << false << 1;
    // Reports still queued in the fake survive the reopen, so the first packet and the four after
    // it all arrive.
    QTest::newRow("stop and start again") << true << 5;
}

void VornHidDeviceTest::slotMayStopOrRestart()
{
    QFETCH(bool, restart);
    QFETCH(int, packetsSeen);
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    QVERIFY(device.start(kVendor, kProduct));
    int seen = 0;
    // The slot runs inside the device's read, so stop() closes the handle under the code that is
    // emitting. Only the first packet triggers it; otherwise every packet would restart the
    // device.
    connect(&device, &VornHidDevice::packetReceived, this, [&](const QByteArray &) {
        if (++seen == 1) {
            device.stop();
            if (restart)
                QVERIFY(device.start(kVendor, kProduct));
        }
    });
    for (int i = 0; i < 5; ++i)
        m_fake->feed("/dev/hidraw0", QByteArray(1, char(i)));
    // Reports are read on the window's thread: once the count is reached, the
    // read that stopped the device has returned and nothing more can come.
    QTRY_COMPARE_WITH_TIMEOUT(seen, packetsSeen, vornexa::test::waitBoundMs());
    QCOMPARE(device.isOpen(), restart);
    QCOMPARE(m_fake->openHandles(), restart ? 1 : 0);
    // Five reports were fed and one was read before stop(); the read must not go on to take the
    // others.
    if (!restart)
        QCOMPARE(m_fake->pendingReports("/dev/hidraw0"), 4);
}

void VornHidDeviceTest::slotMayStopFromConnectionChanged()
{
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    // Acts only on a "connected" report, since stop() emits a report of its own that would call
    // the slot again.
    connect(&device, &VornHidDevice::connectionChanged, this, [&](bool connected, const QString &) {
        if (connected)
            device.stop();
    });
    // The slot stops the monitor from inside the open.
    device.start(kVendor, kProduct);
    QVERIFY(!device.isMonitoring());
    QVERIFY(!device.isOpen());
    QCOMPARE(m_fake->openHandles(), 0);
    QVERIFY(oneRetryIntervalPassed(m_fake)); // and nothing retries
    // The one open is from start(); a retry after the stop would make it 2.
    QCOMPARE(m_fake->opens("/dev/hidraw0"), 1);
}

void VornHidDeviceTest::slotMayStartOtherIdsFromStopReport()
{
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    m_fake->add("/dev/hidraw9", 0x1234, 0x5678, 0xFF00, "Other");
    VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
    bool answered = false;
    connect(&device, &VornHidDevice::connectionChanged, this, [&](bool, const QString &message) {
        if (!answered && message == QLatin1String("VORN monitoring stopped.")) {
            // Set before the nested start(), which emits the same stop report and would otherwise
            // enter this branch again without end.
            answered = true;
            device.start(0x1234, 0x5678);
        }
    });
    // The start inside the slot wins; the outer one does not open its device
    // on top of it.
    QVERIFY(device.start(kVendor, kProduct));
    QCOMPARE(device.lastOpenedPath(), QByteArray("/dev/hidraw9"));
    QCOMPARE(m_fake->openHandles(), 1);
    QCOMPARE(m_fake->opens("/dev/hidraw0"), 0);
    m_fake->feed("/dev/hidraw9", QByteArray("x"));
    // May be created after feed(), because the report is not read until the wait below runs the
    // event loop.
    QSignalSpy packets(&device, &VornHidDevice::packetReceived);
    QTRY_COMPARE(packets.count(), 1);
}

void VornHidDeviceTest::slotMayDeleteLater()
{
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    const int exitsBefore = m_fake->exitCalls();
    QPointer<VornHidDevice> device = new VornHidDevice(nullptr, QStringLiteral(FAKE_HID_DIR));
    QVERIFY(device->start(kVendor, kProduct));
    int seen = 0;
    connect(device, &VornHidDevice::packetReceived, this, [&](const QByteArray &) {
        ++seen;
        // Deletion waits for the event loop, so the current read may still emit the other queued
        // reports. That is why the test accepts any count from 1 up.
        device->deleteLater();
    });
    for (int i = 0; i < 3; ++i)
        m_fake->feed("/dev/hidraw0", QByteArray(1, char(i)));
    // QPointer turns null when the object is destroyed, which makes the deletion itself the
    // condition to wait for.
    QTRY_VERIFY_WITH_TIMEOUT(device.isNull(), vornexa::test::waitBoundMs());
    QVERIFY(seen >= 1);
    QCOMPARE(m_fake->openHandles(), 0);
    // Compared with a count taken before the device existed, so exactly one hid_exit belongs to
    // it.
    QCOMPARE(m_fake->exitCalls(), exitsBefore + 1);
}

void VornHidDeviceTest::destructionClosesQuietly()
{
    m_fake->add("/dev/hidraw0", kVendor, kProduct, 0xFF00, "VORN");
    const int exitsBefore = m_fake->exitCalls();
    int reportsAfterStart = 0;
    // The receiver and the counter outlive the device, so a report emitted from its destructor
    // would still be counted.
    QObject receiver;
    {
        VornHidDevice device(nullptr, QStringLiteral(FAKE_HID_DIR));
        QVERIFY(device.start(kVendor, kProduct));
        // Connected after start(), so the "connected" report is left out and any count above zero
        // comes from the destruction.
        connect(&device, &VornHidDevice::connectionChanged, &receiver, [&] { ++reportsAfterStart; });
        QCOMPARE(m_fake->openHandles(), 1);
    }
    QCOMPARE(reportsAfterStart, 0);
    QCOMPARE(m_fake->openHandles(), 0);
    QCOMPARE(m_fake->exitCalls(), exitsBefore + 1);
}

// The class uses Q_OBJECT inside a .cpp, so the generated .moc has to be included after its
// definition.
VORNEXA_TEST_MAIN_CORE(VornHidDeviceTest)
#include "tst_vornhiddevice.moc"
