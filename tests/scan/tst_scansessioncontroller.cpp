/*
 * Checks a ScanSessionController with a client record and a link callback in place of a window.
 * Both belong to the test object, and init() puts them and the shared settings back to defaults
 * before a test builds its controller. Client name and packet texts reach the session through
 * syncSessionInputs(), while the link is asked for through the callback, so flipping linkUp shows
 * at the next query.
 */
#include "TestSupport.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/ScanSessionController.h"

#include <QCoreApplication>

// The window's side of the scan session without a window: the inputs it
// keeps in step, the state the scanner workspace follows, demo mode and a
// saved setup.
class ScanSessionControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The settings live outside this object, so packets written by one test would otherwise
        // reach the next.
        workstationSettings() = WorkstationSettings();
        client = ActiveClient();
        linkUp = false;
    }

    void inputsFollowTheClientAndTheSettings()
    {
        // The lambda captures this rather than a copy of linkUp, so later changes to the member
        // are seen.
        ScanSessionController controller(&client, [this] { return linkUp; });
        client.name = QStringLiteral("ANA REYES");
        workstationSettings().configuredOnPacketHex = QStringLiteral("AA01");
        workstationSettings().configuredOffPacketHex = QStringLiteral("AA00");
        controller.syncSessionInputs();
        QCOMPARE(controller.session()->activeClientName(), QStringLiteral("ANA REYES"));
        QCOMPARE(controller.session()->onPacketHex(), QStringLiteral("AA01"));
        QCOMPARE(controller.session()->offPacketHex(), QStringLiteral("AA00"));
    }

    void scannerStateNeedsTheSessionFlagAndTheLiveLink()
    {
        ScanSessionController controller(&client, [this] { return linkUp; });
        client.name = QStringLiteral("ANA REYES");
        controller.session()->setDeviceConnected(true);
        QVERIFY(!controller.linkConnected());
        ScannerState state = controller.scannerState(false);
        // syncSessionInputs() has not run here: the name in the client record is enough for
        // hasClient.
        QVERIFY(state.hasClient);
        QVERIFY(!state.connected);
        QVERIFY(state.deviceReady);
        QVERIFY(!state.mappingConfigured);

        linkUp = true;
        QVERIFY(controller.linkConnected());
        QVERIFY(controller.scannerState(false).connected);

        // linkUp is still true, so only the session flag can take deviceReady away.
        controller.session()->setDeviceConnected(false);
        QVERIFY(!controller.scannerState(false).deviceReady);
        // An imported report stands in for the device.
        QVERIFY(controller.scannerState(true).deviceReady);
    }

    void resetEmptiesTheClientAndTheSession()
    {
        ScanSessionController controller(&client, [this] { return linkUp; });
        client.name = QStringLiteral("ANA REYES");
        client.age = QStringLiteral("38");
        // Sync first, or the session name would be empty before the reset as well and the check
        // below would prove nothing.
        controller.syncSessionInputs();
        controller.resetForNewSession();
        QVERIFY(client.name.isEmpty());
        QVERIFY(client.age.isEmpty());
        QVERIFY(controller.session()->activeClientName().isEmpty());
        QVERIFY(!controller.scanInProgress());
    }

    void demoModeAndASavedSetupClearTheResult()
    {
        ScanSessionController controller(&client, [this] { return linkUp; });
        controller.applyDemoMode(true);
        QVERIFY(controller.session()->demoMode());
        QVERIFY(controller.scannerState(false).demoMode);
        // Demo mode is still on here, so the saved setup has to switch it off itself.
        controller.applySavedSetup();
        QVERIFY(!controller.session()->demoMode());
        QCOMPARE(controller.session()->programmedState(), QStringLiteral("unknown"));
        QVERIFY(!controller.session()->scanCompleted());
    }

private:
    ActiveClient client;
    bool linkUp = false;
};

VORNEXA_TEST_MAIN_CORE(ScanSessionControllerTest)
#include "tst_scansessioncontroller.moc"
