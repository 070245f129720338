/*
 * Checks the device link's decisions in a core application without any widget, by comparing
 * returned outcomes, captions and recorded log lines with fixed text. The caption test passes in
 * its own settings object. The session tests go through the global workstation settings, which are
 * put back to defaults before each test. One test opens a real UDP listener on the loopback
 * address, but no datagram is sent to it.
 */
#include "LogRecorder.h"
#include "TestSupport.h"

#include "device/DeviceLinkController.h"
#include "device/VornConnection.h"
#include "storage/WorkstationSettings.h"

#include <QCoreApplication>
#include <QUdpSocket>

// The main window's device link without a window: the device action's
// caption rules, the check and session start outcomes, and the log lines of
// opening a link.
class DeviceLinkControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Without it, the endpoint
    // that the live session test writes to the global settings would still be there for the next
    // test.
    void init() { workstationSettings() = WorkstationSettings(); }

    void deviceActionFollowsWorkflowAndConnectionMode_data()
    {
        QTest::addColumn<QString>("deviceMode");
        QTest::addColumn<QString>("connectionMode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("live USB sensor") << "vorn"
                                         << "usb_live"
                                         << "Check VORN Device"
                                         << "Verify that the configured VORN USB sensor is connected";
        QTest::newRow("report import") << "vorn"
                                       << "report_import"
                                       << "Import VORN Report"
                                       << "Import a local VORN text, CSV, or JSON export for operator review";
        // This row has the same usb_live mode as the first one and still gives another caption, so
        // the device mode has to be looked at before the connection mode.
        QTest::newRow("microscope workflow, whatever the connection")
            << "microscope"
            << "usb_live"
            << "AI Image Review"
            << "Review the current microscope field with AI; operator approval is required";
    }

    void deviceActionFollowsWorkflowAndConnectionMode()
    {
        QFETCH(QString, deviceMode);
        QFETCH(QString, connectionMode);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        WorkstationSettings settings;
        settings.deviceMode = deviceMode;
        settings.connectionMode = connectionMode;
        const auto action = DeviceLinkController::deviceActionFor(settings);
        QCOMPARE(DeviceLinkController::deviceActionCaption(action), caption);
        QCOMPARE(DeviceLinkController::deviceActionToolTip(action), toolTip);
    }

    void checkWithoutEndpointAsksForSetup()
    {
        DeviceLinkController link{QString()};
        const DeviceLinkController::Outcome outcome = link.checkConfiguredDevice();
        QCOMPARE(outcome.step, DeviceLinkController::Outcome::Step::NeedsSetup);
        QVERIFY(!outcome.connected);
        QCOMPARE(outcome.statusText, QStringLiteral("Configured VORN sensor is disconnected"));
        QCOMPARE(outcome.kind, MessagePresenter::Kind::Warning);
        QCOMPARE(outcome.title, QStringLiteral("VORN device not detected"));
    }

    void sessionNeedsAClientThenAnEndpoint()
    {
        DeviceLinkController link{QString()};
        // Client and endpoint are both absent here, and NeedsClient wins, which fixes the order of
        // the two checks. The later calls use the same controller, so a refused attempt must leave
        // nothing behind that changes the next answer.
        QCOMPARE(link.prepareSession(false).step, DeviceLinkController::Outcome::Step::NeedsClient);
        QCOMPARE(link.prepareSession(true).step, DeviceLinkController::Outcome::Step::NeedsSetup);
        QCOMPARE(link.prepareSession(true).title, QStringLiteral("VORN setup required"));
    }

    void liveSessionOpensTheLinkAfterResettingTheState()
    {
        // Binding to port 0 lets the system pick a free port. The number is read before close()
        // and the port is released so that the link can bind it.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
        const quint16 port = probe.localPort();
        probe.close();
        workstationSettings().connectionMode = QStringLiteral("usb_live");
        workstationSettings().configuredDeviceEndpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);

        DeviceLinkController link{QString()};
        int resets = 0;
        // Connected before prepareSession(), because the signal is emitted during that call. The
        // count is compared with exactly one, so a second reset would fail too.
        connect(&link, &DeviceLinkController::programmedStateResetNeeded, this, [&resets] { ++resets; });
        vornexa::test::LogRecorder log;
        const DeviceLinkController::Outcome outcome = link.prepareSession(true);
        QCOMPARE(resets, 1);
        // A bound UDP endpoint counts as connected only once data arrives.
        QCOMPARE(outcome.step, DeviceLinkController::Outcome::Step::Done);
        QVERIFY(!outcome.connected);
        QVERIFY2(log.lines.contains(QStringLiteral("[Device link] Transport chosen: UDP")),
                 qPrintable(log.lines.join(QLatin1Char('\n'))));
        QVERIFY(!log.lines.filter(QStringLiteral("[Device link] Not connected:")).isEmpty());
    }

    void unusableEndpointIsLoggedAsAWarning()
    {
        DeviceLinkController link{QString()};
        vornexa::test::LogRecorder log;
        // The endpoint goes straight to the controller's connection, so neither the settings nor
        // prepareSession() take part. An unknown scheme has to give false and a log entry at
        // warning level.
        QVERIFY(!link.connection()->openFromSettings(QStringLiteral("bogus://nowhere")));
        QVERIFY2(!log.warnings.filter(QStringLiteral("[Device link] Endpoint not usable:")).isEmpty(),
                 qPrintable(log.lines.join(QLatin1Char('\n'))));
    }
};

VORNEXA_TEST_MAIN_CORE(DeviceLinkControllerTest)
#include "tst_devicelinkcontroller.moc"
