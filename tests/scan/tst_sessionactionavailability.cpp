#include "TestSupport.h"

#include "workspace/session/SessionActionAvailability.h"

// The main window's session actions as a table over the active client and a
// running scan: what a scan refuses looks disabled while it runs.
class SessionActionAvailabilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRunningScanDisablesWhatItRefuses_data()
    {
        QTest::addColumn<bool>("hasClient");
        QTest::addColumn<bool>("scanRunning");
        QTest::addColumn<bool>("newClient");
        QTest::addColumn<bool>("editClient");
        QTest::addColumn<bool>("prepareDevice");
        QTest::addColumn<bool>("deviceAction");
        QTest::addColumn<bool>("wellnessResult");
        QTest::addColumn<bool>("shortcutRefused");

        // Without a client the device action still answers: an import asks
        // for a client first.
        QTest::newRow("no client, idle") << false << false << true << false << true << true << false << false;
        QTest::newRow("client, idle") << true << false << true << true << true << true << true << false;
        QTest::newRow("client, scan running") << true << true << false << false << false << false << false << true;
        // A reset during a scan clears the client before the scan stops.
        QTest::newRow("no client, scan running") << false << true << false << false << false << false << false << true;
    }

    void aRunningScanDisablesWhatItRefuses()
    {
        QFETCH(bool, hasClient);
        QFETCH(bool, scanRunning);
        const SessionActionAvailability availability = SessionActionAvailability::decide(hasClient, scanRunning);
        QTEST(availability.newClient, "newClient");
        QTEST(availability.editClient, "editClient");
        QTEST(availability.prepareDevice, "prepareDevice");
        QTEST(availability.deviceAction, "deviceAction");
        QTEST(availability.wellnessResult, "wellnessResult");
        QTEST(availability.newClientShortcutRefused, "shortcutRefused");
    }
};

VORNEXA_TEST_MAIN_CORE(SessionActionAvailabilityTest)
#include "tst_sessionactionavailability.moc"
