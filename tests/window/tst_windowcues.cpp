// The main window's guidance cues, heard through a guide over a small
// narration pack in a temporary folder and a scripted player: which cue
// plays at which workflow point, automatic against forced cues, the "Play
// Current Guide" context rule, the language selector and the spoken result.
#include "BodySystemIds.h"
#include "FakeClock.h"
#include "FakeNarrationPlayer.h"
#include "NarrationPackFixture.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "device/VornConnection.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/ResultNarration.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/WorkflowStepper.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanSession.h"

#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

#include <memory>

namespace {

// Every key gets an entry in the fixture's pack, and GuidedWindow only reports ok when the guide
// accepts that pack. A cue that a test expects to hear has to be listed here.
QStringList allCueKeys()
{
    QStringList keys{"app_ready",
                     "device_connected",
                     "device_disconnected",
                     "scan_preparing",
                     "scan_started",
                     "scan_halfway",
                     "scan_complete",
                     "scan_interrupted",
                     "scan_ready",
                     "results_overview_intro",
                     "results_all_systems_intro",
                     "results_no_focus",
                     "results_lifestyle",
                     "results_closing",
                     "status_priority",
                     "status_support",
                     "status_monitor",
                     "status_baseline",
                     "device_setup_guide",
                     "voice_settings_guide",
                     "printer_setup_guide"};
    // The spoken result reads "system_" followed by each id of the
    // document's body systems.
    for (const QString &id : vornexa::test::bodySystemIds())
        keys << QStringLiteral("system_") + id;
    return keys;
}

// A window whose guide plays the pack through a scripted player. The
// welcome cue has played and ended when the constructor returns.
struct GuidedWindow
{
    // A check that fails inside a constructor cannot end the test function that builds the window,
    // so each step folds its outcome into ok. Once ok is false the && chain skips the later waits
    // instead of running each into its time limit.
    GuidedWindow()
    {
        for (const QString &key : allCueKeys())
            pack.addCue(key);
        ok = pack.write();
        window = std::make_unique<CameraViewer>();
        // Neither raw pointer is deleted by this struct: the player is handed to the guide, and
        // the guide, created without a parent, to the window. The struct keeps both only to steer
        // and inspect them.
        player = new FakeNarrationPlayer;
        guide = new OfflineNarrationGuide(nullptr, pack.folder(), player);
        guide->setLanguage(QStringLiteral("en"));
        ok = ok && guide->isPackValid() && window->adoptNarrationGuide(guide);
        ok = ok && QTest::qWaitForWindowExposed(window.get(), vornexa::test::waitBoundMs());
        // The welcome cue comes 1200 ms after start-up.
        ok = ok && QTest::qWaitFor([this] { return !player->sources.isEmpty(); }, vornexa::test::waitBoundMs());
        // The played cues are copied before the list is cleared. Ending the clip leaves the guide
        // idle, since an automatic cue would be dropped while the welcome still plays, and
        // clearing makes cues() report only what the test itself causes.
        welcome = cues();
        player->finish();
        player->sources.clear();
    }

    // The cue keys the player was given, in order.
    QStringList cues() const
    {
        // Only the file name counts here, without folder and last suffix: a path ending in
        // "scan_started.wav" gives "scan_started". Which language was played has to be checked on
        // the full path.
        QStringList keys;
        for (const QString &path : player->sources)
            keys << QFileInfo(path).completeBaseName();
        return keys;
    }
    ScanSession *session() const { return window->scanSession(); }
    // The button is a toggle: with the guide idle it starts the cue that fits the current
    // situation, and while a cue plays it stops it. A test has to know which of the two its press
    // will be.
    void pressNarration() const { window->findChild<QToolButton *>(QStringLiteral("vornNarrationButton"))->click(); }
    void setClient(const QString &name) const
    {
        // The name is written straight into the client record, so the workflow status is refreshed
        // by hand afterwards for the window to take it into account.
        window->activeClient()->name = name;
        window->updateWorkflowStatus();
    }

    // Members are destroyed in reverse order, so the pack, declared first, outlives the window and
    // the guide that plays from its folder.
    NarrationPackFixture pack;
    std::unique_ptr<CameraViewer> window;
    FakeNarrationPlayer *player = nullptr;
    OfflineNarrationGuide *guide = nullptr;
    QStringList welcome;
    // False until the constructor has gone through; each test checks it before touching the window
    // or the guide.
    bool ok = false;
};

} // namespace

// Each test builds its own GuidedWindow. What outlives a window, such as the workstation settings,
// is reset in init(), so the tests do not depend on their order.
class TestWindowCues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    void init();
    void welcomeCueAfterStartUp();
    void scanCues_data();
    void scanCues();
    void connectionCuesFollowTransitions();
    void playCurrentGuide_data();
    void playCurrentGuide();
    void languageChoiceSpeaksAtOnce();
    void playerErrorTwiceEndsTheCueOnce();
    void toolsMenuDialogsSpeakTheirGuide_data();
    void toolsMenuDialogsSpeakTheirGuide();
    void spokenLiveResult();
};

void TestWindowCues::init()
{
    // These settings are shared by the whole process, and some tests write ON and OFF packets or a
    // device endpoint into them. Without the reset a later row would start with a configured
    // device.
    workstationSettings() = WorkstationSettings();
    QSettings().clear();
    ActiveClient none;
    clearActiveClient(&none);
}

void TestWindowCues::welcomeCueAfterStartUp()
{
    GuidedWindow w;
    QVERIFY(w.ok);
    // The whole list is compared, so a welcome cue played twice fails here as well.
    QCOMPARE(w.welcome, QStringList{QStringLiteral("app_ready")});
    QCOMPARE(labelText(*w.window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · READY"));
}

void TestWindowCues::scanCues_data()
{
    QTest::addColumn<bool>("automatic");
    // Whether each clip is ended before the next workflow point is reached; false leaves the first
    // clip playing through the whole scan.
    QTest::addColumn<bool>("finishEach");
    QTest::addColumn<QStringList>("expected");

    // The fourth cue is scan_interrupted, not scan_complete, because the test resets the scan with
    // 30 seconds left.
    QTest::newRow("each cue at its point")
        << true << true << QStringList{"scan_preparing", "scan_started", "scan_halfway", "scan_interrupted"};
    // An automatic cue never interrupts: while the first still plays the
    // later ones are dropped.
    QTest::newRow("guide still speaking") << true << false << QStringList{"scan_preparing"};
    QTest::newRow("automatic guidance off") << false << true << QStringList{};
}

void TestWindowCues::scanCues()
{
    QFETCH(bool, automatic);
    QFETCH(bool, finishEach);
    QFETCH(QStringList, expected);

    GuidedWindow w;
    QVERIFY(w.ok);
    w.window->setAutomaticGuidance(automatic);
    // Demo mode is set before the client, because setClient() refreshes the workflow status and
    // that refresh should already see it.
    w.session()->setDemoMode(true);
    w.setClient(QStringLiteral("Maya Santos"));
    // Ends the playing clip, if there is one, so that the next automatic cue finds the guide idle.
    // With automatic guidance off no cue is playing and the player is left alone.
    const auto step = [&] {
        if (finishEach && w.guide->currentCue().size())
            w.player->finish();
    };

    // The click only begins the start delay: the scan is pending, not yet active.
    w.window->findChild<QPushButton *>(QStringLiteral("vornStartScanButton"))->click();
    QVERIFY(w.session()->scanPending());
    // A demo scan needs no device: the stepper shows the scan step.
    QCOMPARE(w.window->findChild<WorkflowStepper *>()->currentStep(), 2);
    step();
    // Called directly, so the test does not sit through the start delay.
    w.session()->startAcquisition();
    QVERIFY(w.session()->scanActive());
    step();
    // Each tick takes one second off the 60 second scan; 30 ticks leave 30, which is the halfway
    // point.
    for (int i = 0; i < 30; ++i)
        w.session()->onScanTick();
    QCOMPARE(w.session()->remainingSeconds(), 30);
    step();
    // Resetting while the scan is active is what counts as an interruption.
    w.window->resetScanForNewSession();
    QVERIFY(!w.session()->scanActive());
    step();
    QCOMPARE(w.cues(), expected);
}

void TestWindowCues::connectionCuesFollowTransitions()
{
    GuidedWindow w;
    QVERIFY(w.ok);
    // Start-up refreshes the workflow too, so the test compares against the count from here and
    // not against zero.
    const int refreshesBefore = w.window->workflowRefreshCount();
    // A datagram link reports "connected" with every datagram.
    for (int i = 0; i < 3; ++i) {
        // The first argument is the new link state, so despite its name this call also reports a
        // connection, and here no scan is running. Only the first of the three reports is a
        // change. Its clip is ended before the second, so the silence that follows comes from the
        // unchanged state and not from a busy guide.
        w.window->onDeviceDisconnectedDuringScan(true, QStringLiteral("UDP device data received."));
        if (w.guide->currentCue().size())
            w.player->finish();
    }
    QCOMPARE(w.cues(), QStringList{QStringLiteral("device_connected")});
    QCOMPARE(w.window->workflowRefreshCount(), refreshesBefore + 1);

    w.window->onDeviceDisconnectedDuringScan(false, QStringLiteral("Device disconnected."));
    // Ended for the same reason: a repeated "disconnected" must stay silent even though the guide
    // is free to speak.
    w.player->finish();
    w.window->onDeviceDisconnectedDuringScan(false, QStringLiteral("Device disconnected."));
    QCOMPARE(w.cues(), (QStringList{QStringLiteral("device_connected"), QStringLiteral("device_disconnected")}));
    // Five reports so far, but only two changes of state: one refresh for the connection and one
    // for the disconnection.
    QCOMPARE(w.window->workflowRefreshCount(), refreshesBefore + 2);

    // In demo mode the link changes nothing audible.
    w.session()->setDemoMode(true);
    // After the last "disconnected" this is a real change of state and the guide is idle, so only
    // demo mode can account for the unchanged count of two.
    w.window->onDeviceDisconnectedDuringScan(true, QStringLiteral("VORN connected."));
    QCOMPARE(w.cues().size(), 2);
}

void TestWindowCues::playCurrentGuide_data()
{
    // A keyword that the test function turns into set-up steps; a new row with a new keyword needs
    // its own branch there.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("cue");

    QTest::newRow("no client") << "none"
                               << "app_ready";
    QTest::newRow("client, no device") << "client"
                                       << "device_disconnected";
    QTest::newRow("device connected, state unknown") << "connected"
                                                     << "device_connected";
    QTest::newRow("device connected and ON") << "on"
                                             << "scan_ready";
    QTest::newRow("start delay") << "pending"
                                 << "scan_preparing";
    QTest::newRow("more than 30 s left") << "running40"
                                         << "scan_started";
    // The boundary itself: at exactly 30 seconds the halfway cue applies, while scan_started needs
    // more than 30.
    QTest::newRow("30 s left") << "running30"
                               << "scan_halfway";
    QTest::newRow("completed demo result") << "completed"
                                           << "results_overview_intro";
}

void TestWindowCues::playCurrentGuide()
{
    QFETCH(QString, situation);
    QFETCH(QString, cue);

    GuidedWindow w;
    QVERIFY(w.ok);
    // The context cues are forced: they play with automatic guidance off.
    w.window->setAutomaticGuidance(false);
    // The ON and OFF packets are configured before any packet is delivered, since the programmed
    // state comes from comparing the two.
    workstationSettings().configuredOnPacketHex = QStringLiteral("AA01");
    workstationSettings().configuredOffPacketHex = QStringLiteral("AA00");
    if (situation != QLatin1String("none"))
        w.setClient(QStringLiteral("Maya Santos"));
    if (situation == QLatin1String("connected") || situation == QLatin1String("on"))
        w.window->onDeviceDisconnectedDuringScan(true, QStringLiteral("VORN connected."));
    if (situation == QLatin1String("on")) {
        // The bytes equal the configured ON packet. It is delivered twice, and the state is
        // checked only after the second delivery.
        w.window->onDevicePacketState(QByteArray::fromHex("AA01"));
        w.window->onDevicePacketState(QByteArray::fromHex("AA01"));
        QCOMPARE(w.window->programmedState(), QStringLiteral("on"));
    }
    // These situations share one path, a demo scan begun with the start button, and differ only in
    // how far it is carried on: "pending" stops in the start delay, the others tick on.
    if (situation == QLatin1String("pending") || situation.startsWith(QLatin1String("running"))
        || situation == QLatin1String("completed")) {
        w.session()->setDemoMode(true);
        // The client was set before demo mode was switched on, so the status is refreshed once
        // more before the start button is clicked.
        w.window->updateWorkflowStatus();
        w.window->findChild<QPushButton *>(QStringLiteral("vornStartScanButton"))->click();
        QVERIFY(w.session()->scanPending());
        if (situation != QLatin1String("pending")) {
            w.session()->startAcquisition();
            // Counted from 60 seconds: 20 ticks leave 40, 30 leave 30, and 60 leave none, which
            // completes the scan.
            const int ticks = situation == QLatin1String("running40")   ? 20
                              : situation == QLatin1String("running30") ? 30
                                                                        : 60;
            for (int i = 0; i < ticks; ++i)
                w.session()->onScanTick();
        }
    }
    // The set-up passed several cue points in silence, so whatever is heard next comes from the
    // button.
    QVERIFY(w.player->sources.isEmpty());

    w.pressNarration();
    QCOMPARE(w.cues(), QStringList{cue});
    QCOMPARE(w.guide->currentCue(), cue);
    // The introduction is already playing and so is not in the queue; only the three cues after it
    // are.
    if (situation == QLatin1String("completed")) {
        // A demo result names no body system.
        QCOMPARE(w.guide->queuedCues(), (QStringList{"results_no_focus", "results_lifestyle", "results_closing"}));
    }
    QCOMPARE(labelText(*w.window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · SPEAKING"));

    // The second press stops it.
    w.pressNarration();
    QVERIFY(w.guide->currentCue().isEmpty());
    // Stopping has to drop the queue too, or the rest of a result would go on after the stop.
    QVERIFY(w.guide->queuedCues().isEmpty());
    // Still one clip: the second press handed nothing new to the player.
    QCOMPARE(w.cues().size(), 1);
    QCOMPARE(labelText(*w.window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · READY"));
}

void TestWindowCues::languageChoiceSpeaksAtOnce()
{
    GuidedWindow w;
    QVERIFY(w.ok);
    w.window->setAutomaticGuidance(false);
    w.setClient(QStringLiteral("Maya Santos"));
    // Gives the language change a playing cue to replace; with an idle guide the test could not
    // tell a forced cue from an automatic one.
    w.pressNarration();
    QCOMPARE(w.guide->currentCue(), QStringLiteral("device_disconnected"));

    auto *combo = w.window->findChild<QComboBox *>(QStringLiteral("vornNarrationLanguageCombo"));
    combo->setCurrentIndex(combo->findData(QStringLiteral("tl")));
    QCOMPARE(w.guide->language(), QStringLiteral("tl"));
    // Forced: it replaces what was playing, in the new language.
    QCOMPARE(w.guide->currentCue(), QStringLiteral("app_ready"));
    // The full path is compared because cues() drops the folder and would not show the language.
    QCOMPARE(w.player->sources.last(), w.pack.clipPath(QStringLiteral("app_ready"), QStringLiteral("tl")));

    // A disabled guide stays silent.
    w.player->finish();
    // The clip is ended first, so the guide is idle when it is disabled and the counts below only
    // concern new cues.
    w.guide->setEnabled(false);
    const int before = w.player->sources.size();
    combo->setCurrentIndex(combo->findData(QStringLiteral("cb")));
    // The choice is stored even while the guide is muted; only the spoken confirmation is left
    // out.
    QCOMPARE(w.guide->language(), QStringLiteral("cb"));
    QCOMPARE(w.player->sources.size(), before);
    w.pressNarration();
    QCOMPARE(w.player->sources.size(), before);
    QCOMPARE(labelText(*w.window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · MUTED"));
}

void TestWindowCues::playerErrorTwiceEndsTheCueOnce()
{
    GuidedWindow w;
    QVERIFY(w.ok);
    w.window->setAutomaticGuidance(false);
    w.setClient(QStringLiteral("Maya Santos"));
    w.pressNarration();
    QCOMPARE(labelText(*w.window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · SPEAKING"));

    // A failing clip is reported as invalid media and then as an error; the
    // cue ends once and the next press starts a new cue instead of stopping.
    w.player->invalidMedia();
    // By now the first report has ended the cue, so this one arrives with nothing playing and must
    // change nothing.
    w.player->fail(QStringLiteral("Could not open the audio device"));
    QVERIFY(w.guide->currentCue().isEmpty());
    QCOMPARE(labelText(*w.window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · READY"));
    w.pressNarration();
    QCOMPARE(w.guide->currentCue(), QStringLiteral("device_disconnected"));
    // One clip for each press: neither failure report started a clip of its own.
    QCOMPARE(w.cues().size(), 2);
}

void TestWindowCues::toolsMenuDialogsSpeakTheirGuide_data()
{
    QTest::addColumn<int>("entry"); // index in the tools menu
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("cue");

    // The number is the position in QMenu::actions(), which counts separators as well. Adding or
    // moving a menu entry shifts it, and the dialog column then shows the mismatch.
    QTest::newRow("Thermal Printer Setup") << 0 << "ThermalPrinterSetupDialog"
                                           << "printer_setup_guide";
    QTest::newRow("Wellness Device Setup") << 2 << "DeviceSetupDialog"
                                           << "device_setup_guide";
    QTest::newRow("Offline Voice Guide") << 5 << "OfflineVoiceGuideDialog"
                                         << "voice_settings_guide";
}

void TestWindowCues::toolsMenuDialogsSpeakTheirGuide()
{
    QFETCH(int, entry);
    QFETCH(QString, dialog);
    QFETCH(QString, cue);

    GuidedWindow w;
    QVERIFY(w.ok);
    w.window->findChild<QPushButton *>(QStringLiteral("workspaceMenuButton"))->click();
    QMenu *menu = nullptr;
    // The menu is looked up again on each try until it exists and is visible; the && keeps
    // isVisible() from being called on a null pointer.
    QTRY_VERIFY((menu = w.window->findChild<QMenu *>(QStringLiteral("workspaceToolsMenu"))) && menu->isVisible());
    QAction *action = menu->actions().at(entry);
    // It has to exist before the action is triggered: a modal dialog runs its own event loop, and
    // trigger() would not return until something closed it.
    ModalAnswerer answerer;
    action->trigger();
    QTRY_COMPARE(answerer.seen.size(), 1);
    // An entry holds more than the class name, so only its beginning is compared.
    QVERIFY2(answerer.seen.first().startsWith(dialog), qPrintable(answerer.seen.first()));
    QCOMPARE(w.cues(), QStringList{cue});
}

void TestWindowCues::spokenLiveResult()
{
    GuidedWindow w;
    QVERIFY(w.ok);
    w.window->setAutomaticGuidance(false);

    // A live scan through the window from a real loopback device, on a
    // clock the test moves.
    QTcpServer server;
    // No port is given, so the system picks a free one, which the endpoint below then reads from
    // the server.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    vornexa::test::FakeClock clock{0, QDateTime::currentDateTime()};
    // The session gets the clock before the device connects, so all packets and ticks are timed by
    // clock.advance() and not by the speed of the machine.
    w.session()->setClock(clock.as<ScanSession::Clock>());
    workstationSettings().configuredOnPacketHex = QStringLiteral("AA01");
    workstationSettings().configuredOffPacketHex = QStringLiteral("AA00");
    workstationSettings().configuredDeviceEndpoint =
        QStringLiteral("tcp://127.0.0.1:%1?frame=2").arg(server.serverPort());
    w.setClient(QStringLiteral("Maya Santos"));
    const QJsonObject intake{{"name", "Maya Santos"}, {"age", "46"},
                             {"sex", "Female"},       {"height", "162"},
                             {"weight", "71"},        {"concern", "Tired in the afternoon"},
                             {"goal", "More energy"}, {"conditions", QJsonArray{"Fatigue", "Poor sleep"}}};
    QVERIFY(saveProtectedJson(QString::fromLatin1(ScanConstants::kIntakeFile), QJsonDocument(intake), nullptr, false));

    // Answers message boxes with OK, so none can hold up the test from here on.
    ModalAnswerer answerer(QMessageBox::Ok);
    QVERIFY(w.window->deviceConnection()->openFromSettings(workstationSettings().configuredDeviceEndpoint));
    QTRY_VERIFY(server.hasPendingConnections());
    // The socket is a child of the server. Declared after it, the pointer deletes the socket
    // first, so it is not deleted twice.
    std::unique_ptr<QTcpSocket> device(server.nextPendingConnection());
    QTRY_VERIFY(w.window->isDeviceConnected());
    int sent = 0;
    // The flush pushes the two bytes out at once instead of leaving them for the next turn of the
    // event loop.
    const auto sendOn = [&] {
        device->write(QByteArray::fromHex("AA01"));
        device->flush();
        ++sent;
    };
    // Two ON packets, 100 ms apart on the test's clock, bring the programmed state to "on" before
    // the scan is started.
    sendOn();
    clock.advance(100);
    sendOn();
    QTRY_COMPARE(w.window->programmedState(), QStringLiteral("on"));
    QVERIFY(w.window->isReadyToScan());
    w.window->findChild<QPushButton *>(QStringLiteral("vornStartScanButton"))->click();
    QVERIFY(w.session()->scanPending());
    w.session()->startAcquisition();
    QVERIFY(w.session()->scanActive());
    // 120 steps of 500 ms make the 60 seconds of a scan, with a tick on every second step. The
    // wait for the packet count keeps the clock from moving on before the packet has arrived. The
    // count equals the step number, so the two packets sent before the scan are not in it.
    for (int half = 1; half <= 120; ++half) {
        clock.advance(500);
        sendOn();
        QTRY_COMPARE(w.session()->packetCount(), half);
        if (half % 2 == 0)
            w.session()->onScanTick();
    }
    QVERIFY(w.session()->scanCompleted());
    const QJsonObject record = w.session()->currentResult();
    const QJsonArray systems = record.value(QStringLiteral("wellness_consultation"))
                                   .toObject()
                                   .value(QStringLiteral("body_systems"))
                                   .toArray();

    // A body system whose clip is gone from the pack is left out; the rest
    // of the result is still read.
    QString missing;
    // The clip is removed in each language of the pack, so no other language can stand in for it.
    if (!systems.isEmpty()) {
        missing = QStringLiteral("system_") + systems.first().toObject().value(QStringLiteral("id")).toString();
        for (const QString &language : NarrationPackFixture::languages())
            QVERIFY(w.pack.removeClip(missing, language));
    }
    QStringList expected{QStringLiteral("results_overview_intro")};
    if (systems.isEmpty()) {
        expected << QStringLiteral("results_no_focus");
    } else {
        expected << QStringLiteral("results_all_systems_intro");
        // Starts at 1 because the first system lost its clip, and its status cue goes with it.
        // With two systems the expected list has six cues: two introductions, the second system
        // and its status, lifestyle and closing.
        for (int i = 1; i < systems.size(); ++i) {
            const QJsonObject system = systems.at(i).toObject();
            expected << QStringLiteral("system_") + system.value(QStringLiteral("id")).toString()
                     << bodySystemStatusCue(system.value(QStringLiteral("status")).toString());
        }
    }
    expected << QStringLiteral("results_lifestyle") << QStringLiteral("results_closing");

    // The automatic completion cue is off; the first press reads the result.
    QVERIFY(w.guide->currentCue().isEmpty());
    w.pressNarration();
    // The playing cue is not part of the queue, so it is put in front to get the whole reading in
    // order.
    QCOMPARE(QStringList{w.guide->currentCue()} + w.guide->queuedCues(), expected);
    // With no body systems in the result nothing was removed and the key is empty, so there is
    // nothing to look for.
    QVERIFY(!w.guide->queuedCues().contains(missing) || missing.isEmpty());
}

VORNEXA_TEST_MAIN_WIDGETS(TestWindowCues)
#include "tst_windowcues.moc"
