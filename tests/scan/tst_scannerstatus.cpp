/*
 * Checks how ScannerStatus turns a ScannerState, or a link flag and a phase, into the wording and
 * state names the scanner workspace displays. Three pairs of slots do the work: Qt Test runs each
 * _data slot first to fill a table, then calls the slot of the same name once per row. The first
 * two pairs build a ScannerStatus from the row's state, while the third calls its static console
 * functions. Rows copy an earlier state and change little, so a failing row points at the field
 * that decided the outcome. No state is shared between the tables.
 */
#include "TestSupport.h"

#include "workspace/session/ScannerStatus.h"

#include <QCoreApplication>

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so the struct has to be
// declared to it, at global scope and before the first use below.
Q_DECLARE_METATYPE(ScannerState)

// The scanner workspace's texts as a table over the session and device
// state, without a window.
class ScannerStatusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusFollowsTheSessionAndDevice_data()
    {
        // Each row must stream its values in this column order and with these types, since Qt Test
        // checks them at run time. A plain string literal is stored as a QString, which is why the
        // text columns can take one directly.
        QTest::addColumn<ScannerState>("state");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("status");

        // Baseline for the device rows: client, link, packet mapping and an "on" signal are all
        // present. Each setup row below takes away or alters one of these, so its message can only
        // come from that field.
        ScannerState ready;
        ready.hasClient = true;
        ready.connected = true;
        ready.mappingConfigured = true;
        ready.programmedState = QStringLiteral("on");

        ScannerState noClient;
        QTest::newRow("no client") << noClient << "attention"
                                   << "SETUP"
                                   << "Create or select a client before scanning.";
        ScannerState offline = ready;
        offline.connected = false;
        QTest::newRow("client but no device") << offline << "attention"
                                              << "SETUP"
                                              << "Connect the configured VORN USB device.";
        ScannerState unmapped = ready;
        unmapped.mappingConfigured = false;
        QTest::newRow("no ON/OFF packets") << unmapped << "attention"
                                           << "SETUP"
                                           << "Configure the ON and OFF packets in Wellness Device Setup.";
        ScannerState unknown = ready;
        unknown.programmedState = QStringLiteral("unknown");
        QTest::newRow("state not yet stable") << unknown << "attention"
                                              << "SETUP"
                                              << "Waiting for a stable programmed ON/OFF signal from the VORN device.";
        ScannerState off = ready;
        off.programmedState = QStringLiteral("off");
        QTest::newRow("device off") << off << "attention"
                                    << "SETUP"
                                    << "Turn the VORN device ON to enable scanning.";
        QTest::newRow("device on") << ready << "ready"
                                   << "READY"
                                   << "Ready for scanning. Press F5 or select Start 60-sec Scan.";
        // Everything needed for READY is still set here, so the row holds only if the stop reason
        // is looked at before readiness. The reason is expected back word for word as the status.
        ScannerState stopped = ready;
        stopped.lastStopReason = QStringLiteral("Scan stopped: no packet for 5 seconds.");
        QTest::newRow("stop reason wins over readiness") << stopped << "attention"
                                                         << "SETUP"
                                                         << "Scan stopped: no packet for 5 seconds.";
        ScannerState pending = ready;
        pending.scanPending = true;
        QTest::newRow("starting") << pending << "preparing"
                                  << "INITIALIZING"
                                  << "Initializing scanner audio… Keep the sensor connected and ON.";
        ScannerState running = ready;
        running.scanActive = true;
        QTest::newRow("running") << running << "running"
                                 << "SCANNING"
                                 << "Scanning… Keep the sensor connected and in the programmed ON state.";
        // The device fields still say ready, so completion has to outrank readiness for this row
        // to pass.
        ScannerState complete = ready;
        complete.scanCompleted = true;
        QTest::newRow("complete") << complete << "complete"
                                  << "COMPLETE"
                                  << "One-minute scan complete. The result is ready below.";
        // Starts from a default state instead of the ready one, so the demo rows never set the
        // link, the mapping or the programmed signal. Only the client moves the phase from
        // "attention" to "ready".
        ScannerState demo;
        demo.demoMode = true;
        QTest::newRow("demo without client")
            << demo << "attention"
            << "DEMO · SETUP"
            << "DEMO MODE · Simulated scan · No USB measurement · Select a client to test";
        ScannerState demoReady = demo;
        demoReady.hasClient = true;
        QTest::newRow("demo with client needs no device") << demoReady << "ready"
                                                          << "DEMO · READY"
                                                          << "DEMO MODE · Simulated scan · No USB measurement";
        // Running changes the phase and the badge, but the demo status text stays the same as in
        // the row before.
        ScannerState demoRunning = demoReady;
        demoRunning.scanActive = true;
        QTest::newRow("demo running") << demoRunning << "running"
                                      << "DEMO · SCANNING"
                                      << "DEMO MODE · Simulated scan · No USB measurement";
    }

    // The expected phase is held as a name, so a failed row prints readable text. The name is
    // compared in both directions, which keeps phaseName and phaseFromName inverse for each phase
    // in the table. A failed QCOMPARE leaves the function, so the later comparisons of that row
    // are not run.
    void statusFollowsTheSessionAndDevice()
    {
        QFETCH(ScannerState, state);
        QFETCH(QString, phase);
        QFETCH(QString, badge);
        QFETCH(QString, status);
        const ScannerStatus scanner(state);
        QCOMPARE(ScannerStatus::phaseName(scanner.phase()), phase);
        QCOMPARE(ScannerStatus::phaseFromName(phase), scanner.phase());
        QCOMPARE(scanner.badgeText(), badge);
        QCOMPARE(scanner.statusText(), status);
    }

    // These rows set deviceReady and readyToScan directly, not the connection, mapping and signal
    // fields of the first table. The expected steps run from 0 to 3.
    void nextStepFollowsTheWorkflow_data()
    {
        QTest::addColumn<ScannerState>("state");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("hintState");

        ScannerState none;
        QTest::newRow("no client") << none << 0 << "NEXT  ·  CREATE CLIENT"
                                   << "attention";
        ScannerState client;
        client.hasClient = true;
        QTest::newRow("client, no device") << client << 1 << "NEXT  ·  PREPARE DEVICE"
                                           << "attention";
        ScannerState device = client;
        device.deviceReady = true;
        QTest::newRow("device not yet on") << device << 2 << "NEXT  ·  CONFIRM DEVICE IS ON"
                                           << "attention";
        // Step 2 covers both this row and the one before; readyToScan changes only the hint and
        // its state, from "attention" to "ready".
        ScannerState ready = device;
        ready.readyToScan = true;
        QTest::newRow("ready") << ready << 2 << "NEXT  ·  START 60-SEC SCAN"
                               << "ready";
        // Compared with the "client, no device" row, demo mode moves the step from 1 to 2 and
        // leaves the hint unchanged.
        ScannerState demo = client;
        demo.demoMode = true;
        QTest::newRow("demo is the scan step") << demo << 2 << "NEXT  ·  PREPARE DEVICE"
                                               << "attention";
        // Neither device flag is set, so a pending scan alone must give step 2 and the "active"
        // state.
        ScannerState pending = client;
        pending.scanPending = true;
        QTest::newRow("starting") << pending << 2 << "STATUS  ·  INITIALIZING DEVICE"
                                  << "active";
        ScannerState running = client;
        running.scanActive = true;
        QTest::newRow("running") << running << 2 << "STATUS  ·  SCAN IN PROGRESS"
                                 << "active";
        ScannerState complete = ready;
        complete.scanCompleted = true;
        QTest::newRow("complete") << complete << 3 << "NEXT  ·  OPEN RESULTS"
                                  << "complete";
        // Keeps both device flags and drops only the client, which must bring the step back from 2
        // to 0.
        ScannerState readyNoClient = ready;
        readyNoClient.hasClient = false;
        QTest::newRow("a ready device without a client asks for the client")
            << readyNoClient << 0 << "NEXT  ·  CREATE CLIENT"
            << "attention";
    }

    void nextStepFollowsTheWorkflow()
    {
        QFETCH(ScannerState, state);
        QFETCH(int, step);
        QFETCH(QString, hint);
        QFETCH(QString, hintState);
        const ScannerStatus scanner(state);
        QCOMPARE(scanner.workflowStep(), step);
        QCOMPARE(scanner.nextStepHint(), hint);
        QCOMPARE(scanner.nextStepState(), hintState);
    }

    void consoleStateFollowsLinkAndPhase_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("state");
        // With the link up, "running" would read LIVE, so OFFLINE here shows that the link is
        // tested before the phase.
        QTest::newRow("offline wins over every phase") << false << "running"
                                                       << "OFFLINE"
                                                       << "offline";
        QTest::newRow("attention is standby") << true << "attention"
                                              << "STANDBY"
                                              << "standby";
        // "paused" is not a phase name used by the other tables. It must pass through
        // phaseFromName and end up with the same console text as "attention".
        QTest::newRow("an unknown phase is standby") << true << "paused"
                                                     << "STANDBY"
                                                     << "standby";
        QTest::newRow("preparing") << true << "preparing"
                                   << "INITIALIZING"
                                   << "preparing";
        QTest::newRow("running") << true << "running"
                                 << "LIVE"
                                 << "running";
        QTest::newRow("complete") << true << "complete"
                                  << "COMPLETE"
                                  << "complete";
        QTest::newRow("ready") << true << "ready"
                               << "READY"
                               << "ready";
    }

    // The name is converted first because the console functions take a ScanPhase, so these rows
    // also depend on phaseFromName.
    void consoleStateFollowsLinkAndPhase()
    {
        QFETCH(bool, connected);
        QFETCH(QString, phase);
        QFETCH(QString, text);
        QFETCH(QString, state);
        const ScanPhase scanPhase = ScannerStatus::phaseFromName(phase);
        QCOMPARE(ScannerStatus::consoleText(connected, scanPhase), text);
        QCOMPARE(ScannerStatus::consoleState(connected, scanPhase), state);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// the class; without it the meta-object code the test slots rely on would be missing.
VORNEXA_TEST_MAIN_CORE(ScannerStatusTest)
#include "tst_scannerstatus.moc"
