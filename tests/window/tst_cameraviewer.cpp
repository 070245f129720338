// The main window under the offscreen platform: its structure, controls by
// device mode, shortcuts, console status, client context after an intake
// save, the link refresh rules on a real loopback TCP device and the client
// summary grid by column width.

#include "RecordingContext.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "charts/FlowLayout.h"
#include "charts/VornFrequencyBars.h"
#include "device/DeviceSetupDialog.h"
#include "device/VornConnection.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"
#include "storage/Branding.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ActivityConsole.h"
#include "workspace/BoxMessagePresenter.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/ClientSummaryCard.h"
#include "workspace/DisclaimerDialog.h"
#include "workspace/HeaderClockStrip.h"
#include "workspace/LayoutRules.h"
#include "workspace/WorkflowStepper.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/ScannerStatus.h"

#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Qt Test runs each private slot as a test, once per row of the slot with the same name and the
// ending _data. The tests share global state (the workstation settings, the clinic name and
// QSettings), so they set what they need first and build their own CameraViewer afterwards,
// because much of what is checked is decided while the window is constructed. Widgets are found by
// object name or text, which makes those names part of the contract with the window.
class TestCameraViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test knows this slot by its name and calls it before every test function and every data
    // row, not as a test of its own.
    void init();

    void objectNamesArePresent_data();
    void objectNamesArePresent();
    void windowTitleNamesClinicProductAndVersion();
    void splitterSizes_data();
    void splitterSizes();
    void deviceActionPlacement_data();
    void deviceActionPlacement();
    void shortcuts_data();
    void shortcuts();
    void whatARunningScanRefusesLooksDisabledAndItsShortcutStillAnswers();
    void elideText_data();
    void elideText();
    void activityLogLineFormat_data();
    void activityLogLineFormat();
    void activityLogKeepsEightyLines();
    void consoleReportsFirstStateThenOnlyChanges();
    void progressPercent_data();
    void progressPercent();
    void clientInitials_data();
    void clientInitials();
    void clientCardAfterIntakeSave();
    void emptyClientFieldsShowNotAvailable();
    void linkRefreshesFollowTransitionsNotPackets();
    void clientGridFollowsColumnWidth();
    void headerClockFormatByStripWidth();
    void exitCancelledKeepsWindowOpen();
    void newClientNeedsConsent();
    void prepareDeviceGuards_data();
    void prepareDeviceGuards();
    void checkDeviceWithoutEndpoint();
    void scanStepLeavesDisabledStartAlone();
    void toolsMenuEntries();
    void toolsMenuByDeviceMode_data();
    void toolsMenuByDeviceMode();
    void toolsMenuHoverSound();
    void scanSoundSettingAtStart_data();
    void scanSoundSettingAtStart();
    void narrationCardBeforeAndAfterGuideCheck();
    void titlesAsTheOperatorReadsThem_data();
    void titlesAsTheOperatorReadsThem();
    void voiceCardShowsStoredStateFromTheFirstPaint_data();
    void voiceCardShowsStoredStateFromTheFirstPaint();
    void demoScanDrivesTheWorkspace();
    void openResultsWithoutScanAsksForOne();
    void functionElevenTogglesFullScreen();
    void scannerWidthLimits_data();
    void scannerWidthLimits();
    void missingLogoHidesTheLogo();
    void rightClickOpensNoMenu();

private:
    // Kept out of the slots section, otherwise Qt Test would run it as a test.
    void resetSettings();
};

void TestCameraViewer::resetSettings()
{
    // The reference points at the shared object, so assigning a fresh WorkstationSettings puts
    // every field back to its default in place, and code that already holds a reference sees the
    // defaults as well.
    WorkstationSettings &settings = workstationSettings();
    settings = WorkstationSettings();
    // clinicName() gives a reference that can be assigned to. The fixed name is what the window
    // title and brand label tests expect to read back.
    clinicName() = QStringLiteral("Harbour Wellness Studio");
}

void TestCameraViewer::init()
{
    // A mode, endpoint or packet that one row stored would otherwise decide how the next row's
    // window is built. Keys written to QSettings are a separate matter: the tests that write them
    // remove them again themselves.
    resetSettings();
    ActiveClient none;
    clearActiveClient(&none);
}

// ---- Structure ---------------------------------------------------------------

void TestCameraViewer::objectNamesArePresent_data()
{
    QTest::addColumn<QString>("name");
    // Each name becomes a row of its own, so a missing widget is reported by name and the
    // remaining names are still checked. A widget that is renamed in the window has to be renamed
    // here too.
    for (const char *name : {"mainWorkspaceSplitter",
                             "leftWorkspaceColumn",
                             "workspaceBrandIdentity",
                             "workspaceBrandLogo",
                             "workspaceBrandProduct",
                             "workspaceBrandTitle",
                             "workspaceBrandTagline",
                             "workspaceBrandAddress",
                             "workspaceBrandContact",
                             "workspaceMenuButton",
                             "vornExitButton",
                             "workspaceDateTimeStrip",
                             "workspaceDateTimeCaption",
                             "workspaceDateTimeValue",
                             "workspaceFooter",
                             "workspaceFooterIcon",
                             "workspaceFooterBrand",
                             "primaryActionsCard",
                             "primaryActionsTitle",
                             "primaryActionsHint",
                             "startVornSessionButton",
                             "deviceReviewButton",
                             "patientSummaryCard",
                             "patientRecordAvatar",
                             "patientSummaryTitle",
                             "patientSummarySubtitle",
                             "patientRecordStatus",
                             "patientQuickEditButton",
                             "patientSummaryDivider",
                             "patientPrimaryName",
                             "vornActivityConsole",
                             "vornActivityTitle",
                             "vornActivityStateLabel",
                             "vornActivityLog",
                             "vornActivityScope",
                             "vornLiveTelemetry",
                             "cameraCard",
                             "vornMainWorkspace",
                             "vornWorkspaceEyebrow",
                             "vornWorkspaceTitle",
                             "vornWorkspaceHelp",
                             "vornClientContextLabel",
                             "vornNarrationCard",
                             "vornNarrationStatusLabel",
                             "vornNarrationButton",
                             "vornNarrationLanguageCombo",
                             "vornTimerCard",
                             "vornTimerCaption",
                             "vornCountdownLabel",
                             "vornControlDeck",
                             "vornProgressCard",
                             "vornProgressCaption",
                             "vornProgressValueLabel",
                             "vornPhaseBadge",
                             "vornMainProgress",
                             "vornMainStatusLabel",
                             "vornMainResultLabel",
                             "vornActionCard",
                             "vornStartScanButton",
                             "vornShowResultButton",
                             "vornSoundButton",
                             "vornGenderProfileCard",
                             "vornGenderAvatarLabel",
                             "vornGenderCardCaption",
                             "vornGenderCardValue",
                             "wellnessClipsBox",
                             "morphologyNotePanel",
                             "morphologyNoteLabel",
                             "explainSessionButton",
                             "clearMarkersButton",
                             "microscopePage"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestCameraViewer::objectNamesArePresent()
{
    QFETCH(QString, name);
    CameraViewer window;
    // findChild looks at descendants and does not return the object it is called on, so the
    // window's own name needs this separate check.
    QCOMPARE(window.objectName(), QStringLiteral("clinicWorkspace"));
    // The search goes down through all levels and asks for a plain QWidget, so a row holds
    // whatever the widget's class is and wherever the layout puts it.
    QVERIFY2(window.findChild<QWidget *>(name), qPrintable(name));
    // The stepper and the scanner chart are part of the layout too.
    QVERIFY(window.findChild<WorkflowStepper *>());
    QVERIFY(window.findChild<VornFrequencyBars *>());
}

void TestCameraViewer::windowTitleNamesClinicProductAndVersion()
{
    CameraViewer window;
    // The title carries the clinic name that init() set, between the fixed brand and the product
    // with its version.
    QCOMPARE(window.windowTitle(),
             QStringLiteral("VORNEXA — Harbour Wellness Studio — Wellness Consultation Workspace v10.0.0"));
    QCOMPARE(labelText(window, "workspaceBrandTitle"), QStringLiteral("Harbour Wellness Studio"));
    QCOMPARE(labelText(window, "workspaceBrandProduct"), QStringLiteral("WELLNESS CONSULTATION WORKSPACE"));

    // A name of blanks counts as no name. A second window is built after the change, and its brand
    // title falls back to the brand and product text.
    clinicName() = QStringLiteral("   ");
    CameraViewer unnamed;
    QCOMPARE(labelText(unnamed, "workspaceBrandTitle"), QStringLiteral("VORNEXA Wellness Consultation Workspace"));
}

void TestCameraViewer::splitterSizes_data()
{
    // The rows follow one rule: the screen width less 40, but at least 900, is shared 40 to 60.
    // For 1200 that is 1160, so 464 and 696; for 1920 it is 1880, so 752 and 1128. The value -1
    // means that there is no screen and gives 1240 in total, 496 and 744.
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("no screen") << -1 << 496 << 744;
    QTest::newRow("1200 px") << 1200 << 464 << 696;
    // 800 less 40 is 760, which is raised to 900 and then split into 360 and 540. The sum is wider
    // than the screen itself.
    QTest::newRow("800 px keeps 900") << 800 << 360 << 540;
    QTest::newRow("940 px is exactly 900") << 940 << 360 << 540;
    QTest::newRow("1920 px") << 1920 << 752 << 1128;
    // 1326 does not divide evenly: 40 percent is 530.4, so the left side gets 530 and the right
    // side 796, and together they still make 1326.
    QTest::newRow("1366 px") << 1366 << 530 << 796;
}

void TestCameraViewer::splitterSizes()
{
    QFETCH(int, screenWidth);
    QFETCH(int, left);
    QFETCH(int, right);
    // The parentheses keep the braces in one macro argument; without them the preprocessor would
    // split the list at its comma.
    QCOMPARE(LayoutRules::splitterSizesFor(screenWidth), (QList<int>{left, right}));
}

// ---- Controls by device mode ----------------------------------------------------

void TestCameraViewer::deviceActionPlacement_data()
{
    QTest::addColumn<QString>("deviceMode");
    QTest::addColumn<QString>("connectionMode");
    QTest::addColumn<QStringList>("rowTexts");
    QTest::addColumn<QString>("deviceText");
    // One flag serves three expectations: the device button stands in the row, it is visible, and
    // Ctrl+Shift+A clicks it. They hold together or not at all.
    QTest::addColumn<bool>("shortcutClicks");

    // Of the combinations here, only the sensor with a live USB link takes the device button out
    // of the row. The button still exists and has its text, so the text is checked for this row as
    // well.
    QTest::newRow("vorn usb_live: hidden")
        << "vorn"
        << "usb_live" << QStringList{"New Client", "Prepare Device", "Edit Client", "Wellness Result"}
        << "Check VORN Device" << false;
    QTest::newRow("vorn serial: import") << "vorn"
                                         << "serial"
                                         << QStringList{"New Client", "Prepare Device", "Import VORN Report",
                                                        "Edit Client", "Wellness Result"}
                                         << "Import VORN Report" << true;
    QTest::newRow("vorn tcp: import") << "vorn"
                                      << "tcp"
                                      << QStringList{"New Client", "Prepare Device", "Import VORN Report",
                                                     "Edit Client", "Wellness Result"}
                                      << "Import VORN Report" << true;
    // The connection mode is usb_live here too, which shows that it hides the button only together
    // with the vorn device mode.
    QTest::newRow("other workflow: image review")
        << "microscope"
        << "usb_live"
        << QStringList{"New Client", "Prepare Device", "AI Image Review", "Edit Client", "Wellness Result"}
        << "AI Image Review" << true;
}

void TestCameraViewer::deviceActionPlacement()
{
    QFETCH(QString, deviceMode);
    QFETCH(QString, connectionMode);
    QFETCH(QStringList, rowTexts);
    QFETCH(QString, deviceText);
    QFETCH(bool, shortcutClicks);

    // Both settings must be in place before the window exists, because the button row is looked at
    // as the window first shows it.
    workstationSettings().deviceMode = deviceMode;
    workstationSettings().connectionMode = connectionMode;
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    auto *card = window.findChild<QWidget *>(QStringLiteral("primaryActionsCard"));
    QVERIFY(card);
    // The loop keeps the last flow layout it finds in the card, and the check after it stops the
    // test before a null row is used.
    FlowLayout *row = nullptr;
    for (FlowLayout *flow : card->findChildren<FlowLayout *>())
        row = flow;
    QVERIFY(row);
    QStringList texts;
    // The buttons are read in the order of the layout items, which is the order the operator sees;
    // the order of child objects could differ. Items that hold no push button are skipped.
    for (int i = 0; i < row->count(); ++i) {
        if (auto *button = qobject_cast<QPushButton *>(row->itemAt(i)->widget()))
            texts << button->text();
    }
    QCOMPARE(texts, rowTexts);

    // Searched from the window and not from the card, since the button is outside the card when it
    // is hidden.
    auto *device = window.findChild<QPushButton *>(QStringLiteral("deviceReviewButton"));
    QVERIFY(device);
    QCOMPARE(device->text(), deviceText);
    QCOMPARE(device->isVisible(), shortcutClicks);
    // The inner comparison gives a bool that must be the opposite of the flag: a button taken out
    // of the row is a direct child of the window, and one in the row has another parent.
    QCOMPARE(device->parentWidget() == &window, !shortcutClicks);

    // Edit Client starts disabled; New Client and Prepare Device are live.
    QVERIFY(!buttonWithText(card, QStringLiteral("Edit Client"))->isEnabled());
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("intakeWellnessResultButton"))->isEnabled());
    QVERIFY(buttonWithText(card, QStringLiteral("New Client"))->isEnabled());

    // The spy must exist before the key is pressed, or it would miss the click.
    QSignalSpy clicks(device, &QPushButton::clicked);
    // A button's shortcut works only while its window is the active one, so the key is sent after
    // the activation has been confirmed.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, vornexa::test::waitBoundMs()));
    // Armed before the key press: the click may open a modal box that runs its own event loop, and
    // the polling timer then answers it from inside that loop.
    if (shortcutClicks)
        closeNextModal(QMessageBox::Ok);
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // A shortcut clicks with the button's short press animation.
    // Without one, no click may come; time-based on purpose: the press
    // animation a click would come after is 100 ms.
    if (shortcutClicks)
        QTRY_COMPARE(clicks.count(), 1);
    else
        QTest::qWait(400);
    // Checked once more after the wait. The button must also have kept its visibility, so the
    // action itself does not bring a hidden button back into view.
    QCOMPARE(clicks.count(), shortcutClicks ? 1 : 0);
    QCOMPARE(device->isVisible(), shortcutClicks);
}

void TestCameraViewer::shortcuts_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    // The state expected in a new window with no client and no device, which is why the scan and
    // result buttons are off while the others are on.
    QTest::addColumn<bool>("enabled");
    QTest::newRow("start scan") << "vornStartScanButton"
                                << "Start 60-sec Scan"
                                << "F5" << false;
    QTest::newRow("open results") << "vornShowResultButton"
                                  << "Open Results"
                                  << "Ctrl+R" << false;
    QTest::newRow("menu") << "workspaceMenuButton"
                          << "Menu"
                          << "Alt+M" << true;
    QTest::newRow("new client") << ""
                                << "New Client"
                                << "Ctrl+N" << true;
    QTest::newRow("exit") << "vornExitButton"
                          << "Exit"
                          << "" << true;
    QTest::newRow("prepare device") << "startVornSessionButton"
                                    << "Prepare Device"
                                    << "" << true;
}

void TestCameraViewer::shortcuts()
{
    QFETCH(QString, objectName);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    CameraViewer window;
    // A row without an object name finds its button by the visible text; the others use the object
    // name, and the text is then compared separately.
    QPushButton *button =
        objectName.isEmpty() ? buttonWithText(&window, text) : window.findChild<QPushButton *>(objectName);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    // Both sides are QKeySequence values, so the key combination is compared and not the way its
    // text is written.
    QCOMPARE(button->shortcut(), QKeySequence(shortcut));
    // Without a client and a device nothing can be scanned or opened yet.
    QCOMPARE(button->isEnabled(), enabled);

    // The scan changes the start button's text; its key stays.
    Q_EMIT window.scanSession()->startButtonTextChanged(QStringLiteral("Scan in Progress…"));
    // QAbstractButton::setText replaces the shortcut with the one marked in the text, or clears it
    // when the text marks none. The window therefore has to set F5 again after a text change, and
    // this line fails if that step is lost.
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("vornStartScanButton"))->shortcut(),
             QKeySequence(Qt::Key_F5));
}

// During a scan New Client, Edit Client, Prepare Device and Wellness Result
// look disabled; Ctrl+N still reaches the flow that explains the refusal.
void TestCameraViewer::whatARunningScanRefusesLooksDisabledAndItsShortcutStillAnswers()
{
    CameraViewer window;
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    ScanSession *session = window.scanSession();
    // Demo mode lets the scan be requested without a device, so the test needs no link.
    session->setDemoMode(true);
    // The name is written straight into the window's client, which does not tell the window
    // anything; the call that follows makes it work out the buttons again.
    window.activeClient()->name = QStringLiteral("ANA REYES");
    window.updateWorkflowStatus();

    const QStringList refused{QStringLiteral("New Client"), QStringLiteral("Edit Client"),
                              QStringLiteral("Prepare Device"), QStringLiteral("Wellness Result")};
    // The buttons are looked up by text on every call, and one that cannot be found counts as
    // disabled. The first comparison expects four times true, so it also proves that all four
    // texts exist.
    const auto enabledStates = [&window, &refused] {
        QList<bool> states;
        for (const QString &text : refused) {
            QPushButton *button = buttonWithText(&window, text);
            states << (button && button->isEnabled());
        }
        return states;
    };
    QCOMPARE(enabledStates(), (QList<bool>{true, true, true, true}));

    // The scan is pending as soon as it is requested, before any acquisition starts, and the four
    // buttons are refused from that moment.
    session->requestScan();
    QVERIFY(session->scanPending());
    QCOMPARE(enabledStates(), (QList<bool>{false, false, false, false}));

    {
        // The answerer lives in this block only, so its timer stops polling before the rest of the
        // test runs. It closes the box that explains the refusal and keeps a note of it.
        ModalAnswerer answerer;
        window.activateWindow();
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        // One entry means that the shortcut reached the flow although the button looks disabled.
        // More than one would mean that another dialog followed the refusal.
        QTRY_COMPARE(answerer.seen.size(), 1);
    }
    // The flow leaves the buttons as the running scan wants them.
    QVERIFY(session->scanPending());
    QCOMPARE(enabledStates(), (QList<bool>{false, false, false, false}));

    // Stopping the scan must give back all four buttons, since the client set above is still
    // there.
    session->stopScan(QStringLiteral("Stopped by the operator."));
    QCOMPARE(enabledStates(), (QList<bool>{true, true, true, true}));
}

// ---- Pure helpers -------------------------------------------------------------------

void TestCameraViewer::elideText_data()
{
    // The limit includes the ellipsis: with 38, a text of 38 characters stays whole, and one of 50
    // becomes 37 characters and the ellipsis. Runs of blanks are made one blank, and the ends are
    // trimmed before the length is measured.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty stays empty") << "" << 38 << "";
    QTest::newRow("blanks only stay empty") << " \t\n " << 38 << "";
    QTest::newRow("short kept, blanks collapsed") << "  Ana   de la  Cruz " << 38 << "Ana de la Cruz";
    QTest::newRow("exactly the limit") << QString(38, QLatin1Char('A')) << 38 << QString(38, QLatin1Char('A'));
    QTest::newRow("fifty characters cut to 37 + ellipsis")
        << QString(50, QLatin1Char('B')) << 38 << QString(37, QLatin1Char('B')) + QStringLiteral("…");
    // With limit 6 the first five characters are "abcd " with a blank at the end. The blank is
    // dropped before the ellipsis is added, so the result has five characters and not six.
    QTest::newRow("cut lands on a blank: trimmed") << "abcd efgh" << 6 << "abcd…";
    // One character is kept even where the ellipsis alone would use up the limit, so this result
    // is one longer than the limit.
    QTest::newRow("limit one keeps one character") << "xyz" << 1 << "x…";
    // This emoji takes two QChar units, so the input is 100 units long. Characters are counted and
    // not units: 37 emojis stay, and no pair is split in the middle.
    QTest::newRow("an emoji is one character, never cut")
        << QString::fromUtf8("\U0001F4A7").repeated(50) << 38 << QString::fromUtf8("\U0001F4A7").repeated(37) + "…";
}

void TestCameraViewer::elideText()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    // The same row drives both helpers. They differ only where the shortened text is empty, for
    // which the second one gives N/A.
    QCOMPARE(ClientSummaryCard::elideText(text, maxLength), expected);
    QCOMPARE(ClientSummaryCard::valueOrNotAvailable(text, maxLength),
             expected.isEmpty() ? QStringLiteral("N/A") : expected);
}

void TestCameraViewer::activityLogLineFormat_data()
{
    // A line is the time in brackets, two blanks, the tag in capitals at a fixed width of eight,
    // two more blanks and the message. The fixed width is what keeps the messages aligned below
    // one another.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ten letters cut to eight") << "connection"
                                              << "up"
                                              << "[09:05:07]  CONNECTI  up";
    // OK is filled with six blanks to reach eight and two more separate it from the message. The
    // blanks around "done" are trimmed.
    QTest::newRow("two letters padded") << "ok"
                                        << " done "
                                        << "[09:05:07]  OK        done";
    QTest::newRow("eight letters exact") << " complete "
                                         << "x"
                                         << "[09:05:07]  COMPLETE  x";
    // A name cannot forge a second event line.
    QTest::newRow("line separator in a name becomes a blank")
        << "client" << QString::fromUtf8("Ana\u2028[09:05:08]  STORE     Forged")
        << QString::fromUtf8("[09:05:07]  CLIENT    Ana [09:05:08]  STORE     Forged");
    // Six separators stand between the seven letters, and each becomes one blank. In the last
    // piece the escape ends before g, which is not a hexadecimal digit, so the text holds the
    // character 0x1b followed by g.
    QTest::newRow("paragraph separator, line feed, return and tab become blanks")
        << "client" << QString::fromUtf8("a\u2029b\nc\rd\te") + QChar(0x85) + QStringLiteral("f\x1bg")
        << "[09:05:07]  CLIENT    a b c d e f g";
    // The line feed is replaced before the width is applied: "AB CD" has five characters, gets
    // three blanks to reach eight, and then the two that separate it from the message.
    QTest::newRow("control characters in the tag become blanks") << "ab\ncd"
                                                                 << "x"
                                                                 << "[09:05:07]  AB CD     x";
}

void TestCameraViewer::activityLogLineFormat()
{
    QFETCH(QString, tag);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    // The fixed time has one-digit hours, minutes and seconds, so a missing leading zero would
    // show.
    QCOMPARE(ActivityConsole::activityLogLine(QTime(9, 5, 7), tag, message), expected);
}

void TestCameraViewer::activityLogKeepsEightyLines()
{
    CameraViewer window;
    window.appendActivityLog(QStringLiteral("SYSTEM"), QStringLiteral("   "));
    const int before = logLines(window).size();
    // One hundred events are more than the console holds. Whatever stood there before is pushed
    // out, followed by events 1 to 20, so event 21 is the first of the 80 lines left.
    for (int i = 1; i <= 100; ++i)
        window.appendActivityLog(QStringLiteral("SCAN"), QStringLiteral("event %1").arg(i));
    const QStringList lines = logLines(window);
    QVERIFY(before >= 4); // the first console report
    QCOMPARE(lines.size(), 80);
    QVERIFY2(lines.first().endsWith(QStringLiteral("SCAN      event 21")), qPrintable(lines.first()));
    QVERIFY(lines.last().endsWith(QStringLiteral("SCAN      event 100")));
    // The real clock stamps these lines, so the time is matched as a pattern. The anchors at both
    // ends make sure that nothing else is in the line.
    QVERIFY(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\]  SCAN      event 100$"))
                .match(lines.last())
                .hasMatch());
}

void TestCameraViewer::consoleReportsFirstStateThenOnlyChanges()
{
    // With both packets stored the mapping counts as configured, so the first DEVICE line gives
    // the state of the device and not a missing mapping.
    workstationSettings().configuredOnPacketHex = QStringLiteral("AA01");
    workstationSettings().configuredOffPacketHex = QStringLiteral("AA00");
    CameraViewer window;
    QStringList lines = logLines(window);
    // The first report is one line each for the system, the link, the device and the client, in
    // this order. The counts further down build on these four.
    QCOMPARE(lines.size(), 4);
    QVERIFY(
        lines.at(0).endsWith(QStringLiteral("SYSTEM    Wellness workstation ready; operational monitoring active")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("LINK      Waiting for the configured VORN USB device")));
    QVERIFY(lines.at(2).endsWith(QStringLiteral("DEVICE    Programmed device state: UNKNOWN")));
    QVERIFY(lines.at(3).endsWith(QStringLiteral("CLIENT    No client selected; session is standing by")));
    QCOMPARE(labelText(window, "vornActivityStateLabel"), QStringLiteral("OFFLINE"));

    // An unchanged report writes nothing.
    window.updateConsoleStatus(false, true, QStringLiteral("attention"));
    window.refreshClientContext();
    // Both calls repeat what the window has reported already, so the count must not move.
    QCOMPARE(logLines(window).size(), 4);

    // The mapping flips twice within 1.5 s: one DEVICE line now for the first
    // change; the settled state follows when the quiet time ends.
    window.updateConsoleStatus(false, false, QStringLiteral("attention"));
    window.updateConsoleStatus(false, true, QStringLiteral("attention"));
    lines = logLines(window);
    // Two changes have been reported but only one line was added, and it describes the first of
    // them.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.last().endsWith(QStringLiteral("DEVICE    ON/OFF packet mapping is not configured")));

    // A connected link changes the label with the phase, and logs once.
    window.updateConsoleStatus(true, true, QStringLiteral("ready"));
    // While the link was down the label read OFFLINE with the phase "attention". With the link up
    // the phase picks the word: ready gives READY, running gives LIVE, and a phase it does not
    // know gives STANDBY.
    QCOMPARE(labelText(window, "vornActivityStateLabel"), QStringLiteral("READY"));
    // The phase is also kept as a property on the label, in its own spelling and apart from the
    // text shown.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("vornActivityStateLabel"))->property("consoleState"),
             QVariant(QStringLiteral("ready")));
    QVERIFY(logLines(window).last().endsWith(QStringLiteral("LINK      VORN USB connection established")));
    window.updateConsoleStatus(true, true, QStringLiteral("running"));
    QCOMPARE(labelText(window, "vornActivityStateLabel"), QStringLiteral("LIVE"));
    window.updateConsoleStatus(true, true, QStringLiteral("whatever"));
    QCOMPARE(labelText(window, "vornActivityStateLabel"), QStringLiteral("STANDBY"));
    // Six lines are the four of the first report, one for the mapping and one for the link. The
    // later changes of phase alter the label and write nothing.
    QCOMPARE(logLines(window).size(), 6);
}

void TestCameraViewer::progressPercent_data()
{
    // The share of 60 seconds is rounded, not cut: 1 s is 1.67 percent and gives 2, and 59 s is
    // 98.33 and gives 98. Values outside the minute are held at its ends, so -5 gives 0 and 75
    // gives 100.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("percent");
    QTest::newRow("1 s") << 1 << 2;
    QTest::newRow("30 s") << 30 << 50;
    QTest::newRow("59 s") << 59 << 98;
    QTest::newRow("below range") << -5 << 0;
    QTest::newRow("above range") << 75 << 100;
}

void TestCameraViewer::progressPercent()
{
    QFETCH(int, seconds);
    QFETCH(int, percent);
    QCOMPARE(ScannerStatus::progressPercent(seconds), percent);
    CameraViewer window;
    window.setScanProgress(seconds, false);
    QCOMPARE(labelText(window, "vornProgressValueLabel"), QStringLiteral("%1%").arg(percent));
    // The bar counts seconds from 0 to 60 while the label next to it shows percent, so for 30 s
    // the bar holds 30 and the label reads 50%.
    QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("vornMainProgress"))->value(), qBound(0, seconds, 60));
}

void TestCameraViewer::clientInitials_data()
{
    // The initials are the first character of the first word and of the last word, in capitals:
    // juan and cruz give JC, and the words between them are passed over. A single word gives a
    // single letter.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::newRow("none") << "  "
                          << "—";
    QTest::newRow("one word") << "maria"
                              << "M";
    QTest::newRow("four words with extra blanks") << "  juan  de   la    cruz "
                                                  << "JC";
    // A character here is what the reader sees as one. The accent is a separate code point after
    // the e, and it must stay with its letter when that is made a capital.
    QTest::newRow("an emoji and a letter with its accent") << QString::fromUtf8("\U0001F60A e\u0301mile")
                                                           << QString::fromUtf8("\U0001F60AE\u0301");
}

void TestCameraViewer::clientInitials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(ClientSummaryCard::clientInitials(name), initials);
}

// ---- Client context -------------------------------------------------------------------

void TestCameraViewer::clientCardAfterIntakeSave()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    ClientIntakeAnswers answers;
    // The blanks at both ends and the mixed case are deliberate input: the stored name is expected
    // trimmed and in capitals.
    answers.setValue("name", QStringLiteral("  Maria Lourdes Santos-Villanueva de la Paz Reyes  "));
    answers.setValue("age", QStringLiteral(" 47 "));
    answers.setValue("height", QStringLiteral("158"));
    answers.setValue("weight", QStringLiteral("61"));
    answers.male = false;
    answers.concerns = QStringLiteral("Low energy in the afternoons and interrupted sleep after late meals, "
                                      "especially during busy weeks at work");
    answers.goal = QString();
    QString error;
    QVERIFY2(saveClientIntakeRecord(buildClientIntakeRecord(answers), &error), qPrintable(error));
    // The answers go into the window's own client first, because the two calls after it show what
    // that client holds.
    applyActiveClient(answers, window.activeClient());
    window.showClientSummary();
    window.updateWorkflowStatus();

    // What was saved is what the card shows.
    const QJsonObject stored = loadClientIntakeRecord();
    // The expected name is read back from the stored record, so the card is compared with what was
    // really saved and not with what was typed.
    const QString name = stored.value(QStringLiteral("name")).toString();
    QCOMPARE(name, QStringLiteral("MARIA LOURDES SANTOS-VILLANUEVA DE LA PAZ REYES"));
    QCOMPARE(window.activeClientName(), name);

    auto *nameLabel = window.findChild<QLabel *>(QStringLiteral("patientPrimaryName"));
    // The name has 47 characters. Its first 37 end exactly after "DE LA", so the card's text is
    // "MARIA LOURDES SANTOS-VILLANUEVA DE LA…". The fullText property holds this cut, which does
    // not depend on the width of the label.
    QCOMPARE(nameLabel->property("fullText").toString(), name.left(37) + QStringLiteral("…"));
    QVERIFY(nameLabel->text().endsWith(QStringLiteral("…")));
    // The label may show even less than fullText when it is narrow. Without its ellipsis, the text
    // must still be the beginning of the name.
    QVERIFY(name.startsWith(nameLabel->text().chopped(1).trimmed()));
    QCOMPARE(nameLabel->toolTip(), name);
    // The card's value labels are told from the other labels by a property, so the test does not
    // depend on their order or their names.
    const QList<QLabel *> values = [&] {
        QList<QLabel *> found;
        for (QLabel *label : window.findChildren<QLabel *>()) {
            if (label->property("patientFieldValue").toBool())
                found << label;
        }
        return found;
    }();
    QStringList texts;
    for (QLabel *label : values)
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("47")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("Female")));
    QVERIFY(texts.contains(QStringLiteral("N/A"))); // no goal
    // The concern is cut to 84 characters, and to the lines its cell holds.
    const QString concern = answers.concerns.simplified();
    // The first 83 characters end inside the word "during", so the expected text closes with
    // "especially dur…". The ellipsis makes it 84.
    const QString concernCut = concern.left(83).trimmed() + QStringLiteral("…");
    QLabel *concernLabel = nullptr;
    for (QLabel *label : values) {
        // The shown text may be cut, but the tooltip keeps the whole concern, which makes it the
        // sure way to find this label.
        if (label->toolTip() == answers.concerns)
            concernLabel = label;
    }
    QVERIFY(concernLabel);
    QCOMPARE(concernLabel->property("fullText").toString(), concernCut);
    // Measures the shown text wrapped to the label's width. The height of 100000 is only there so
    // that the measuring box never limits the result, which is then compared with the height the
    // label may take.
    const auto fitsItsCell = [concernLabel] {
        const QFontMetrics metrics(concernLabel->font());
        return metrics
                   .boundingRect(QRect(0, 0, concernLabel->contentsRect().width(), 100000), Qt::TextWordWrap,
                                 concernLabel->text())
                   .height()
               <= concernLabel->maximumHeight();
    };
    // Retried because the text is fitted to the cell once the layout has given the label its
    // width.
    QTRY_VERIFY(fitsItsCell());
    // Its lines read as one text (the card shows it in two lines).
    const QString shownConcern = QString(concernLabel->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Two outcomes are right: the cell holds the whole 84-character cut, or it shows a shorter
    // piece that ends in an ellipsis and is otherwise the beginning of that cut.
    QVERIFY(shownConcern == concernCut
            || (shownConcern.endsWith(QStringLiteral("…")) && concernCut.startsWith(shownConcern.chopped(1))));

    // First and last word of the name, MARIA and REYES.
    QCOMPARE(labelText(window, "patientRecordAvatar"), QStringLiteral("MR"));
    QCOMPARE(labelText(window, "patientRecordStatus"), QStringLiteral("ACTIVE"));
    QCOMPARE(labelText(window, "patientSummarySubtitle"), QStringLiteral("Consultation profile ready"));
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("patientQuickEditButton"))->isEnabled());
    QVERIFY(buttonWithText(&window, QStringLiteral("Edit Client"))->isEnabled());
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("intakeWellnessResultButton"))->isEnabled());
    QCOMPARE(labelText(window, "primaryActionsHint"), QStringLiteral("NEXT  ·  PREPARE DEVICE"));
    // The steps count from 0. Across these tests 0 asks for a client, 1 for the device, 2 for the
    // scan and 3 for the results.
    QCOMPARE(window.findChild<WorkflowStepper *>()->currentStep(), 1);

    // The scanner workspace follows the client's sex.
    QCOMPARE(labelText(window, "vornClientContextLabel"),
             QStringLiteral("CLIENT · MARIA LOURDES SANTOS-VILLANUEVA DE LA PAZ…    •    FEMALE PROFILE"));
    // The name the banner cuts is read whole in its tooltip.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("vornClientContextLabel"))->toolTip(),
             QStringLiteral("MARIA LOURDES SANTOS-VILLANUEVA DE LA PAZ REYES"));
    QCOMPARE(labelText(window, "vornGenderCardValue"), QStringLiteral("FEMALE"));
    QCOMPARE(labelText(window, "vornGenderCardCaption"), QStringLiteral("ANATOMY PROFILE"));
    // The card carries the profile twice: in capitals as text, and in lower case as a property.
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("vornGenderProfileCard"))->property("profileKind"),
             QVariant(QStringLiteral("female")));
    // The client is there but no device is linked, so the status line asks for the device next.
    QCOMPARE(labelText(window, "vornMainStatusLabel"), QStringLiteral("Connect the configured VORN USB device."));
    // The console writes the whole name; the cuts made for the card and the banner do not apply to
    // it.
    QVERIFY(logLines(window).last().endsWith(QStringLiteral(
        "CLIENT    Client profile loaded: MARIA LOURDES SANTOS-VILLANUEVA DE LA PAZ REYES · female profile")));

    // A reset for a new session clears the card again.
    window.resetScanForNewSession();
    QCOMPARE(labelText(window, "patientRecordStatus"), QStringLiteral("SELECT CLIENT"));
    QCOMPARE(labelText(window, "patientRecordAvatar"), QStringLiteral("—"));
    // This is the label that was found before the reset. The reset puts N/A back into it, so the
    // pointer must still be valid at this point.
    QCOMPARE(nameLabel->text(), QStringLiteral("N/A"));
    QCOMPARE(labelText(window, "vornClientContextLabel"), QStringLiteral("NO CLIENT SELECTED · NEUTRAL VISUALS"));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("vornClientContextLabel"))->toolTip().isEmpty());
    QCOMPARE(labelText(window, "vornGenderCardValue"), QStringLiteral("NOT SET"));
    QVERIFY(!buttonWithText(&window, QStringLiteral("Edit Client"))->isEnabled());
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("intakeWellnessResultButton"))->isEnabled());
}

void TestCameraViewer::emptyClientFieldsShowNotAvailable()
{
    CameraViewer window;
    // The labels are counted because a loop that finds no label would pass without checking
    // anything.
    int notAvailable = 0;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->property("patientFieldValue").toBool()) {
            QCOMPARE(label->text(), QStringLiteral("N/A"));
            ++notAvailable;
        }
    }
    // A field added to the card or taken from it changes this number.
    QCOMPARE(notAvailable, 5);
    QCOMPARE(labelText(window, "vornMainStatusLabel"), QStringLiteral("Create or select a client before scanning."));
    QCOMPARE(labelText(window, "vornPhaseBadge"), QStringLiteral("SETUP"));
    QCOMPARE(labelText(window, "primaryActionsHint"), QStringLiteral("NEXT  ·  CREATE CLIENT"));
    // The hint carries its urgency as a property, separate from the wording.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("primaryActionsHint"))->property("workflowState"),
             QVariant(QStringLiteral("attention")));
    QCOMPARE(window.findChild<WorkflowStepper *>()->currentStep(), 0);
}

// ---- Device link ----------------------------------------------------------------------------

void TestCameraViewer::linkRefreshesFollowTransitionsNotPackets()
{
    QTcpServer server;
    // No port is given, so the system picks a free one and tests that run side by side do not
    // collide. serverPort() below tells which one it is.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    WorkstationSettings &settings = workstationSettings();
    // frame=2 sets the packet length to two bytes, the same length as the AA01 and AA00 packets
    // configured next. TCP keeps no message borders, so the length is what divides the stream.
    settings.configuredDeviceEndpoint = QStringLiteral("tcp://127.0.0.1:%1?frame=2").arg(server.serverPort());
    settings.configuredOnPacketHex = QStringLiteral("AA01");
    settings.configuredOffPacketHex = QStringLiteral("AA00");

    CameraViewer window;
    // Client and sex are set before the link is up, so the device state alone decides later
    // whether a scan can start.
    ActiveClient *client = window.activeClient();
    client->name = QStringLiteral("ANA REYES");
    client->sex = QStringLiteral("Female");
    // The workspace mode opens the configured device 100 ms after start.
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), vornexa::test::waitBoundMs());
    // The server is the parent of the socket it returns. The pointer is declared after the server
    // and is destroyed before it, so the socket is deleted once.
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    QTRY_VERIFY_WITH_TIMEOUT(window.isDeviceConnected(), vornexa::test::waitBoundMs());
    // The link is up but no ON has come yet, so the label has left OFFLINE and does not say READY.
    QTRY_COMPARE(labelText(window, "vornActivityStateLabel"), QStringLiteral("STANDBY"));
    // The status line follows the link in the window's next refresh.
    QTRY_COMPARE_WITH_TIMEOUT(labelText(window, "vornMainStatusLabel"),
                              QStringLiteral("Waiting for a stable programmed ON/OFF signal from the VORN device."),
                              vornexa::test::waitBoundMs());

    // Spy and counters start here, after the status has settled, so the refreshes that the
    // connection itself caused are not counted.
    QSignalSpy packets(window.deviceConnection(), &VornConnection::packetReceived);
    const int contextBefore = window.clientContextRefreshCount();
    const int workflowBefore = window.workflowRefreshCount();
    const int linesBefore = logLines(window).size();

    // Forty packets that are neither ON nor OFF change nothing on screen.
    QByteArray burst;
    // Forty packets of two bytes go out as one write of 80 bytes. They may arrive in pieces of
    // other sizes and must still be counted as forty.
    for (int i = 0; i < 40; ++i)
        burst += QByteArray::fromHex("BB02");
    peer->write(burst);
    QVERIFY(peer->waitForBytesWritten(2000));
    // Every packet has been handled when the count says so.
    QTRY_COMPARE_WITH_TIMEOUT(packets.count(), 40, vornexa::test::waitBoundMs());
    QCOMPARE(window.clientContextRefreshCount(), contextBefore);
    QCOMPARE(window.workflowRefreshCount(), workflowBefore);
    QCOMPARE(logLines(window).size(), linesBefore);

    // The first ON is taken at once: exactly one refresh, and the scan can start.
    peer->write(QByteArray::fromHex("AA01AA01"));
    QVERIFY(peer->waitForBytesWritten(2000));
    // 40 earlier packets and the two ON packets make 42. The second ON repeats the state, so it
    // must not cause another refresh.
    QTRY_COMPARE_WITH_TIMEOUT(packets.count(), 42, vornexa::test::waitBoundMs());
    QTRY_COMPARE_WITH_TIMEOUT(window.programmedState(), QStringLiteral("on"), vornexa::test::waitBoundMs());
    // An exact count: the change to ON gives one refresh of the client context, and the workflow
    // count stays where it was.
    QTRY_COMPARE_WITH_TIMEOUT(window.clientContextRefreshCount(), contextBefore + 1, vornexa::test::waitBoundMs());
    QCOMPARE(window.workflowRefreshCount(), workflowBefore);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(window, "vornMainStatusLabel"),
                              QStringLiteral("Ready for scanning. Press F5 or select Start 60-sec Scan."),
                              vornexa::test::waitBoundMs());
    QCOMPARE(labelText(window, "vornPhaseBadge"), QStringLiteral("READY"));
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("vornStartScanButton"))->isEnabled());
    QCOMPARE(labelText(window, "primaryActionsHint"), QStringLiteral("NEXT  ·  START 60-SEC SCAN"));
    // Client, link and ON signal are all there, so the stepper moves on to the scan.
    QCOMPARE(window.findChild<WorkflowStepper *>()->currentStep(), 2);
    QVERIFY(logLines(window).last().endsWith(QStringLiteral("DEVICE    Programmed device state changed to ON")));

    // Losing the link is one transition: the workflow and context follow once.
    const int contextAtOn = window.clientContextRefreshCount();
    peer->disconnectFromHost();
    // Deletes the socket after the disconnect was asked for, so that nothing is left open on the
    // test's side.
    peer.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isDeviceConnected(), vornexa::test::waitBoundMs());
    QTRY_VERIFY_WITH_TIMEOUT(window.workflowRefreshCount() >= workflowBefore + 1, vornexa::test::waitBoundMs());
    QTRY_COMPARE_WITH_TIMEOUT(labelText(window, "vornActivityStateLabel"), QStringLiteral("OFFLINE"),
                              vornexa::test::waitBoundMs());
    // The wait above ends at the first refresh. A second one is allowed and a third is not, which
    // keeps the loss of the link from setting off a row of refreshes.
    QVERIFY(window.workflowRefreshCount() <= workflowBefore + 2);
    QVERIFY(window.clientContextRefreshCount() > contextAtOn);
    QCOMPARE(labelText(window, "vornActivityStateLabel"), QStringLiteral("OFFLINE"));
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("vornStartScanButton"))->isEnabled());
    // The endpoint names a port that goes away with this test's server, so the shared settings
    // drop it at the end.
    settings = WorkstationSettings();
}

// ---- Responsive layout -------------------------------------------------------------------

void TestCameraViewer::clientGridFollowsColumnWidth()
{
    CameraViewer window;
    window.showNormal();
    // Wide enough for the 950 px column of the first step and still some room for the scanner on
    // the right.
    window.resize(1700, 900);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *splitter = window.findChild<QSplitter *>(QStringLiteral("mainWorkspaceSplitter"));
    auto *column = window.findChild<QWidget *>(QStringLiteral("leftWorkspaceColumn"));
    auto *card = window.findChild<QWidget *>(QStringLiteral("patientSummaryCard"));
    QVERIFY(splitter && column && card);

    // Looks the caption up anew each time, since a change of size class replaces the labels. The
    // property tells a caption from a value with the same text.
    const auto captionAt = [card](const QString &text) -> QLabel * {
        for (QLabel *label : card->findChildren<QLabel *>()) {
            if (label->text() == text && label->property("patientFieldLabel").toBool())
                return label;
        }
        return nullptr;
    };
    // Gives row, column and column span of a widget. A widget that is not in the grid gives -1, -1
    // and 0, which matches no step.
    const auto cellOf = [card](QWidget *widget) {
        auto *grid = card->findChild<QGridLayout *>();
        int row = -1, col = -1, rowSpan = 0, colSpan = 0;
        const int index = grid->indexOf(widget);
        if (index >= 0)
            grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        return QVector<int>{row, col, colSpan};
    };
    struct Step
    {
        int columnWidth;
        int sizeClass;
        QVector<int> concernCell;
        QVector<int> goalCell;
    };
    // Each step gives the column width, the size class and the cells as row, column and span. In
    // the two wider classes concern and goal stand in row 0 after the short fields; in class 0
    // they move to row 2 and take two columns each.
    const Step steps[] = {
        {950, 2, {0, 5, 3}, {0, 8, 3}},
        {700, 1, {0, 4, 2}, {0, 6, 2}},
        {600, 0, {2, 0, 2}, {2, 2, 2}},
    };
    for (const Step &step : steps) {
        // The handle belongs to neither side. Sizes that do not add up to the space left would be
        // scaled by the splitter, and the column would miss its exact width.
        const int total = splitter->width() - splitter->handleWidth();
        splitter->setSizes({step.columnWidth, total - step.columnWidth});
        // The message names the right side's minimum width, because a right side that cannot
        // shrink far enough is one reason for the column not reaching its size.
        QTRY_VERIFY2(column->width() == step.columnWidth,
                     qPrintable(QStringLiteral("column %1 window %2 splitter %3 right minimum %4")
                                    .arg(column->width())
                                    .arg(window.width())
                                    .arg(splitter->width())
                                    .arg(splitter->widget(1)->minimumSizeHint().width())));
        QTRY_COMPARE(window.clientSizeClass(), step.sizeClass);
        QLabel *concernCaption = captionAt(QStringLiteral("PRESENTING CONCERN"));
        QVERIFY(concernCaption);
        QCOMPARE(cellOf(concernCaption), step.concernCell);
        QCOMPARE(cellOf(captionAt(QStringLiteral("WELLNESS GOAL"))), step.goalCell);
    }

    // Within a class the captions stay; crossing a limit rebuilds them once.
    QPointer<QLabel> caption = captionAt(QStringLiteral("AGE"));
    // The steps ended at 600 px in class 0. 640 px is still class 0 and 660 px is class 1, so the
    // limit lies between the two.
    splitter->setSizes({640, splitter->width() - splitter->handleWidth() - 640});
    QTRY_COMPARE(column->width(), 640);
    // Gives a rebuild that the resize may have queued the chance to run before the caption is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(caption);
    splitter->setSizes({660, splitter->width() - splitter->handleWidth() - 660});
    QTRY_COMPARE(window.clientSizeClass(), 1);
    // The pointer turns null when the label is deleted, which proves that the old caption is gone
    // and not just hidden.
    QTRY_VERIFY(caption.isNull());

    // Narrow columns hide the long captions of the left column.
    auto *contact = window.findChild<QWidget *>(QStringLiteral("workspaceBrandContact"));
    auto *tagline = window.findChild<QWidget *>(QStringLiteral("workspaceBrandTagline"));
    auto *hint = window.findChild<QWidget *>(QStringLiteral("primaryActionsHint"));
    // At 660 px all three are still shown, so what is missing at 530 px was hidden by the narrower
    // column.
    QVERIFY(contact->isVisible() && tagline->isVisible() && hint->isVisible());
    splitter->setSizes({530, splitter->width() - splitter->handleWidth() - 530});
    QTRY_COMPARE(column->width(), 530);
    QTRY_VERIFY(!contact->isVisible());
    QVERIFY(!hint->isVisible());
    // The tagline stays at this width, and the logo has the size checked below.
    QVERIFY(tagline->isVisible());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("workspaceBrandLogo"))->size(), QSize(96, 68));
}

void TestCameraViewer::headerClockFormatByStripWidth()
{
    // The 1st of March 2026 is a Sunday, which the long form spells out.
    const QDateTime when(QDate(2026, 3, 1), QTime(8, 15, 30));
    // The limit is 470 px: one pixel less gives the short month without the weekday, and from 470
    // on the full form is used.
    QCOMPARE(HeaderClockStrip::clockText(when, 469), QStringLiteral("Mar 1, 2026  •  08:15:30 AM"));
    QCOMPARE(HeaderClockStrip::clockText(when, 470), QStringLiteral("Sunday  ·  March 1, 2026    •    08:15:30 AM"));
    CameraViewer window;
    // The window shows the current time, so the test can ask only for some text and not for a
    // certain one.
    QVERIFY(!labelText(window, "workspaceDateTimeValue").isEmpty());
}

void TestCameraViewer::exitCancelledKeepsWindowOpen()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *exit = window.findChild<QPushButton *>(QStringLiteral("vornExitButton"));
    // Armed before the click, because click() returns only after the modal box has been answered.
    closeNextModal(QMessageBox::Cancel);
    exit->click();
    QVERIFY(window.isVisible());
    closeNextModal(QMessageBox::Yes);
    // The same button again, this time answered with Yes. The first click must have left the
    // window fully usable for this to work.
    exit->click();
    QTRY_VERIFY(!window.isVisible());
}

void TestCameraViewer::rightClickOpensNoMenu()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // The event is made by hand and sent straight to the window, which answers before sendEvent
    // returns. QWidget's own handler ignores a context menu event, so an accepted one shows that
    // the window took it itself.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20));
    QApplication::sendEvent(&window, &event);
    QVERIFY(event.isAccepted());
    QVERIFY(!QApplication::activePopupWidget());
}

void TestCameraViewer::newClientNeedsConsent()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    QPushButton *newClient = buttonWithText(&window, QStringLiteral("New Client"));
    {
        ModalAnswerer answerer;
        // The click returns after the checklist has been closed, so the list can be read at once.
        // A client dialog opened after it would add a second entry.
        newClient->click();
        // The checklist was closed without confirming: no client dialog follows.
        QCOMPARE(answerer.seen.size(), 1);
        // An entry has the form "class: title", so its beginning tells which dialog was shown.
        QVERIFY2(answerer.seen.first().startsWith(QStringLiteral("DisclaimerDialog")),
                 qPrintable(answerer.seen.first()));
    }
    // The flow must give the button back after a refusal, and no client may have been set by it.
    QVERIFY(newClient->isEnabled());
    QVERIFY(window.activeClientName().isEmpty());
    QVERIFY(!buttonWithText(&window, QStringLiteral("Edit Client"))->isEnabled());
}

void TestCameraViewer::prepareDeviceGuards_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("box");
    QTest::newRow("no client") << false << ""
                               << "tcp://127.0.0.1:9"
                               << "QMessageBox: Client required";
    // The endpoint consists of two blanks, and it is treated as if none were configured.
    QTest::newRow("no endpoint") << false << "ANA"
                                 << "  "
                                 << "QMessageBox: VORN setup required";
    QTest::newRow("demo needs nothing") << true << ""
                                        << ""
                                        << "";
}

void TestCameraViewer::prepareDeviceGuards()
{
    QFETCH(bool, demo);
    QFETCH(QString, client);
    QFETCH(QString, endpoint);
    QFETCH(QString, box);
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // Changed after the window has been built, so the guard must read the endpoint when the button
    // is clicked and not keep an earlier one.
    workstationSettings().configuredDeviceEndpoint = endpoint;
    window.activeClient()->name = client;
    window.scanSession()->setDemoMode(demo);
    ModalAnswerer answerer(QMessageBox::Ok);
    window.findChild<QPushButton *>(QStringLiteral("startVornSessionButton"))->click();
    // The whole list is compared: a row that names a box expects that one box and no second, and a
    // row that names none expects no modal window.
    QCOMPARE(answerer.seen, box.isEmpty() ? QStringList() : QStringList{box});
    // Demo mode passes both guards and moves on to its own setup phase, which is marked as a demo
    // in the badge and in the status line.
    if (demo) {
        QCOMPARE(labelText(window, "vornPhaseBadge"), QStringLiteral("DEMO · SETUP"));
        QVERIFY(labelText(window, "vornMainStatusLabel").startsWith(QStringLiteral("DEMO MODE · Simulated scan")));
    }
}

void TestCameraViewer::checkDeviceWithoutEndpoint()
{
    workstationSettings().connectionMode = QStringLiteral("usb_live");
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // The window's start-up work (the workspace mode, 100 ms after it is
    // made; later on a busy machine) sets the status first.
    QTRY_COMPARE_WITH_TIMEOUT(window.deviceStatusText(), QStringLiteral("VORN USB sensor is not configured"),
                              vornexa::test::waitBoundMs());
    auto *device = window.findChild<QPushButton *>(QStringLiteral("deviceReviewButton"));
    ModalAnswerer answerer(QMessageBox::Ok);
    device->click(); // hidden from the row, but the action still runs when asked
    // Of the check's three results, this is the box. The status text also changes from "not
    // configured" to "disconnected", and the link stays down.
    QCOMPARE(answerer.seen, QStringList{QStringLiteral("QMessageBox: VORN device not detected")});
    QCOMPARE(window.deviceStatusText(), QStringLiteral("Configured VORN sensor is disconnected"));
    QVERIFY(!window.isDeviceConnected());
}

void TestCameraViewer::scanStepLeavesDisabledStartAlone()
{
    CameraViewer window;
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, vornexa::test::waitBoundMs()));
    auto *start = window.findChild<QPushButton *>(QStringLiteral("vornStartScanButton"));
    QVERIFY(!start->isEnabled());
    auto *stepper = window.findChild<WorkflowStepper *>();
    // Counts clicks on the start button itself, however they are caused.
    QSignalSpy requests(start, &QPushButton::clicked);
    // Step 2 on the stepper: the disabled start button only takes the focus.
    stepper->setFocus();
    stepper->setCurrentStep(2);
    // -1 means that the step has not been found yet, and it is also what ends the outer loop.
    QPoint scanStep(-1, -1);
    // Searches for the step instead of assuming a position, so the test does not depend on the
    // stepper's size. It tries each pixel column at every fourth pixel of height, and moves six
    // pixels in from the first hit to stay clear of the edge.
    for (int x = 0; x < stepper->width() && scanStep.x() < 0; ++x) {
        for (int y = 0; y < stepper->height(); y += 4) {
            if (stepper->stepAt(QPoint(x, y)) == 2) {
                scanStep = QPoint(x + 6, y + 6);
                break;
            }
        }
    }
    QVERIFY(scanStep.x() >= 0);
    // The shifted point is tested again, because six pixels could already lead out of a small
    // step.
    QCOMPARE(stepper->stepAt(scanStep), 2);
    // Taken right before the click, so the increase waited for below belongs to the click.
    const int refreshes = window.clientContextRefreshCount();
    QTest::mouseClick(stepper, Qt::LeftButton, Qt::NoModifier, scanStep);
    // The step refreshed the workspace; a disabled button cannot take the
    // focus in Qt, and no scan is requested.
    QTRY_VERIFY(window.clientContextRefreshCount() > refreshes);
    // Time-based on purpose: after the refresh no click may follow.
    QTest::qWait(200);
    QCOMPARE(requests.count(), 0);
    QCOMPARE(window.scanSession()->scanPending(), false);
}

void TestCameraViewer::toolsMenuEntries()
{
    CameraViewer window;
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, vornexa::test::waitBoundMs()));
    window.findChild<QPushButton *>(QStringLiteral("workspaceMenuButton"))->click();
    QMenu *menu = nullptr;
    // The menu is looked up again on each try, since it may not exist yet when the first try runs.
    // The assignment stands in its own parentheses and is tested for null before the menu is used.
    QTRY_VERIFY((menu = window.findChild<QMenu *>(QStringLiteral("workspaceToolsMenu"))) && menu->isVisible());
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Texts, order and separators are compared at once. The part after the tab is the key that the
    // menu shows at the right of the entry.
    QCOMPARE(texts,
             (QStringList{"Thermal Printer Setup\tP", "-", "Wellness Device Setup\tM", "Retry Camera Connection\tT",
                          "-", "Offline Voice Guide", "-", "Exit Application\tE"}));
    // Separators count as actions, so the entries are at 0, 2, 3, 5 and 7. An entry put in between
    // moves these numbers here and in the other menu tests.
    QAction *retry = menu->actions().at(3);
    QVERIFY(!retry->isEnabled());
    QCOMPARE(retry->toolTip(), QStringLiteral("Camera reconnection is available in Live Blood Microscopy mode."));
    // A plain key runs its entry while the menu is open; a disabled one does nothing.
    QTest::keyClick(menu, Qt::Key_T);
    QVERIFY(menu->isVisible());
    // The menu is deleted after it has closed, so from here on the guarded pointer is used and not
    // the plain one.
    QPointer<QMenu> guard(menu);
    QTest::keyClick(menu, Qt::Key_E);
    // No answer for a modal box is prepared here, unlike in the test of the Exit button.
    QTRY_VERIFY(!window.isVisible());
    QTRY_VERIFY(guard.isNull());
}

void TestCameraViewer::toolsMenuByDeviceMode_data()
{
    QTest::addColumn<QString>("deviceMode");
    QTest::addColumn<bool>("retryEnabled");

    QTest::newRow("sensor") << "vorn" << false;
    QTest::newRow("live-blood microscope") << "microscope" << true;
    // A camera mode other than the microscope must leave the entry off, so the rule is one certain
    // mode and not simply "no sensor".
    QTest::newRow("other camera mode") << "camera" << false;
}

void TestCameraViewer::toolsMenuByDeviceMode()
{
    QFETCH(QString, deviceMode);
    QFETCH(bool, retryEnabled);

    workstationSettings().deviceMode = deviceMode;
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.findChild<QPushButton *>(QStringLiteral("workspaceMenuButton"))->click();
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = window.findChild<QMenu *>(QStringLiteral("workspaceToolsMenu"))) && menu->isVisible());
    const QList<QAction *> actions = menu->actions();
    // Five entries and three separators; the fixed positions used below depend on this number.
    QCOMPARE(actions.size(), 8);
    // Printer setup is open in every device mode, without an excuse tooltip.
    QVERIFY(actions.at(0)->isEnabled());
    QVERIFY(!actions.at(0)->toolTip().contains(QStringLiteral("not available")));
    QVERIFY(actions.at(2)->isEnabled());
    QCOMPARE(actions.at(3)->isEnabled(), retryEnabled);
    // Compares two bools: the explaining tooltip must be there when the entry is disabled and must
    // be gone when it is enabled.
    QCOMPARE(actions.at(3)->toolTip()
                 == QStringLiteral("Camera reconnection is available in Live Blood Microscopy mode."),
             !retryEnabled);
    QVERIFY(actions.at(5)->isEnabled());
    QCOMPARE(actions.at(5)->toolTip(), QStringLiteral("Choose the saved guide language, volume, and narration state."));
    QVERIFY(actions.at(7)->isEnabled());
    // The file icons come from the installed pictures; this test folder has
    // none, and the voice entry keeps the style's speaker icon.
    QVERIFY(actions.at(0)->icon().isNull());
    QVERIFY(!actions.at(5)->icon().isNull());
    menu->close();
}

void TestCameraViewer::toolsMenuHoverSound()
{
    // The hover sound lives in the application folder; this test writes one.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/sounds");
    QVERIFY(QDir().mkpath(folder));
    QFile wav(folder + QStringLiteral("/hover.wav"));
    QVERIFY(wav.open(QIODevice::WriteOnly));
    QByteArray data;
    {
        // A short mono 16-bit silence.
        const int samples = 2205;
        QDataStream out(&data, QIODevice::WriteOnly);
        // WAV numbers are little-endian, while QDataStream writes big-endian unless told
        // otherwise.
        out.setByteOrder(QDataStream::LittleEndian);
        // writeRawData writes just the four letters; the stream operator would put a length in
        // front of them.
        out.writeRawData("RIFF", 4);
        // The size of everything after the first eight bytes: 36 bytes of header remain and 2205
        // samples take 4410 bytes, 4446 together.
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        // The format block in order: its length 16, PCM, one channel, 22050 samples a second,
        // 44100 bytes a second, two bytes per sample and 16 bits. The 2205 samples last a tenth of
        // a second.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        for (int i = 0; i < samples; ++i)
            out << qint16(0);
    }
    // The header of 44 bytes and the 4410 bytes of sound make 4454; a short write fails here and
    // not later as a missing sound.
    QCOMPARE(wav.write(data), qint64(data.size()));
    wav.close();
    // A check that fails leaves the function early, and the destructor still removes the folder
    // then. It is declared before the window and so runs after the window is gone.
    struct Cleanup
    {
        QString path;
        // Takes away the sounds folder with all it holds, so later tests find the application
        // folder without a hover sound again.
        ~Cleanup() { QDir(path).removeRecursively(); }
    } cleanup{QFileInfo(folder).absolutePath() + QStringLiteral("/sounds")};

    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.findChild<QPushButton *>(QStringLiteral("workspaceMenuButton"))->click();
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = window.findChild<QMenu *>(QStringLiteral("workspaceToolsMenu"))) && menu->isVisible());
    const QList<QAction *> actions = menu->actions();
    QAction *device = actions.at(2);
    QAction *voice = actions.at(5);

    // Opening the menu alone must not play the sound.
    QCOMPARE(window.hoverSoundPlays(), 0);
    menu->setActiveAction(device);
    // The entry is already active, so this second call is no change and plays nothing.
    menu->setActiveAction(device);
    QCOMPARE(window.hoverSoundPlays(), 1);
    menu->setActiveAction(voice);
    menu->setActiveAction(device);
    menu->setActiveAction(voice);
    // One play for the first entry and three for the changes to voice, to device and back to
    // voice.
    QCOMPARE(window.hoverSoundPlays(), 4);
    menu->close();
}

void TestCameraViewer::scanSoundSettingAtStart_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("enabled");

    // An invalid QVariant stands for a key that does not exist, and the sound is on by default in
    // that case.
    QTest::newRow("nothing stored") << QVariant() << true;
    QTest::newRow("stored on") << QVariant(true) << true;
    QTest::newRow("stored off") << QVariant(false) << false;
}

void TestCameraViewer::scanSoundSettingAtStart()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, enabled);

    // A value left from an earlier run would spoil the row for a missing key, so the key is
    // removed first and written only if the row has a value.
    QSettings().remove(QStringLiteral("vorn/scan_sound_enabled"));
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("vorn/scan_sound_enabled"), stored);
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("vornSoundButton"));
    // The stored value must reach three places: the button's state, its text and the scan session.
    QCOMPARE(button->isChecked(), enabled);
    QCOMPARE(button->text(), enabled ? QStringLiteral("Scanner Sound On") : QStringLiteral("Scanner Sound Muted"));
    QCOMPARE(window.scanSession()->scanSoundEnabled(), enabled);

    // The switch stores its new state at once.
    button->click();
    // Read back through a new QSettings object, so the value was really handed over to the
    // settings and not kept in the window alone.
    QCOMPARE(QSettings().value(QStringLiteral("vorn/scan_sound_enabled")).toBool(), !enabled);
    QCOMPARE(window.scanSession()->scanSoundEnabled(), !enabled);
    QSettings().remove(QStringLiteral("vorn/scan_sound_enabled"));
}

void TestCameraViewer::narrationCardBeforeAndAfterGuideCheck()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("vornNarrationLanguageCombo"));
    auto *button = window.findChild<QToolButton *>(QStringLiteral("vornNarrationButton"));
    QVERIFY(combo && button && button->menu());
    QStringList items;
    // Text and stored code are joined, so one comparison checks the names, the codes and the order
    // of the languages.
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
    QCOMPARE(items, (QStringList{"English=en", "Filipino=tl", "Cebuano=cb"}));

    // Before the guide is set up the card already shows what the guide will:
    // the missing pack, the voice switch (on by default) and the language.
    QVERIFY(!window.narrationGuide());
    QCOMPARE(combo->currentText(), QStringLiteral("Cebuano"));
    QCOMPARE(labelText(window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · PACK MISSING"));
    QAction *enable = nullptr;
    // The switch is found by its text because the menu's actions are plain QAction objects without
    // a name to search by here.
    for (QAction *action : button->menu()->actions()) {
        if (action->text() == QStringLiteral("Enable Voice Guide"))
            enable = action;
    }
    // Checked and disabled together: the switch shows the stored choice, while the missing pack
    // keeps the operator from changing it.
    QVERIFY(enable && enable->isCheckable() && enable->isChecked() && !enable->isEnabled());

    // The welcome cue sets the guide up; this test folder holds no pack.
    QTRY_VERIFY_WITH_TIMEOUT(window.narrationGuide(), vornexa::test::waitBoundMs());
    // The guide now exists and the card says the same as before, so the text does not jump when
    // the guide is set up.
    QCOMPARE(labelText(window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · PACK MISSING"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("vornNarrationStatusLabel"))->property("voiceState"),
             QVariant(QStringLiteral("missing")));
    // Without a pack there is no language to choose from, so the selector is off as well.
    QVERIFY(!combo->isEnabled());
    QVERIFY(!enable->isEnabled());
    QCOMPARE(button->toolTip(), QStringLiteral("The verified offline narration pack is unavailable or incomplete."));
    // The first start without a stored language takes the Cebuano default.
    QCOMPARE(window.narrationGuide()->language(), QStringLiteral("cb"));
    QCOMPARE(combo->currentText(), QStringLiteral("Cebuano"));
}

void TestCameraViewer::titlesAsTheOperatorReadsThem_data()
{
    // No display name is set, so the toolkit appends nothing: each window
    // carries its whole title itself.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    // %1: the clinic name the branding set at start-up.
    QTest::newRow("main window") << "main"
                                 << QString::fromUtf8("VORNEXA — %1 — Wellness Consultation Workspace v10.0.0");
    QTest::newRow("new client record") << "new client"
                                       << "New wellness consultation";
    QTest::newRow("edit client record") << "edit client"
                                        << "Edit client record";
    QTest::newRow("consent checklist") << "consent"
                                       << "Client Wellness Consent Checklist";
    QTest::newRow("device setup") << "device"
                                  << "Wellness device setup";
    QTest::newRow("voice guide") << "voice"
                                 << "Offline Voice Guide";
    QTest::newRow("message box") << "box"
                                 << "Scan in progress";
}

void TestCameraViewer::titlesAsTheOperatorReadsThem()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    // Qt returns the application name as the display name while none is set, so equal values show
    // that no display name was given.
    QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
    CameraViewer main;
    ActiveClient client;
    QString shown;
    if (window == QLatin1String("main")) {
        // Only the main window's title has the %1 mark, and it is filled with the clinic name as
        // it stands during this test.
        title = title.arg(clinicName());
        shown = main.windowTitle();
    } else if (window == QLatin1String("new client") || window == QLatin1String("edit client")) {
        // The dialogs are built and never shown: the title is set by the constructor, so no answer
        // to a modal window is needed.
        ClientRecordDialog dialog(window == QLatin1String("new client") ? ClientRecordDialog::Mode::NewRecord
                                                                        : ClientRecordDialog::Mode::Edit,
                                  &client);
        shown = dialog.windowTitle();
    } else if (window == QLatin1String("consent")) {
        shown = DisclaimerDialog().windowTitle();
    } else if (window == QLatin1String("device")) {
        // Link and context are declared before the dialog that uses them, so both outlive it.
        VornConnection link;
        vornexa::test::RecordingContext context;
        shown = DeviceSetupDialog(&link, context).windowTitle();
    } else if (window == QLatin1String("voice")) {
        OfflineNarrationGuide guide;
        shown = OfflineVoiceGuideDialog(&guide).windowTitle();
    } else {
        // A message box can be read only while it is up, so this row does show one. The answerer
        // notes its title and closes it with Ok.
        ModalAnswerer answerer(QMessageBox::Ok);
        BoxMessagePresenter boxes;
        boxes.showMessage(MessagePresenter::Kind::Information, title, QStringLiteral("Finish the scan."), &main);
        QCOMPARE(answerer.seen.size(), 1);
        // An entry reads "QMessageBox: Scan in progress"; the part after the first colon and blank
        // is the title, even if it held another colon.
        shown = answerer.seen.first().section(QStringLiteral(": "), 1);
    }
    QCOMPARE(shown, title);
}

void TestCameraViewer::voiceCardShowsStoredStateFromTheFirstPaint_data()
{
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<bool>("storedEnabled");
    QTest::addColumn<QString>("shownLanguage");
    // The stored value is "tagalog", while the selector's own code for Filipino is "tl". The
    // window must understand both spellings.
    QTest::newRow("Filipino, on") << "tagalog" << true << "Filipino";
    QTest::newRow("English, muted") << "en" << false << "English";
    QTest::newRow("Cebuano, muted") << "cb" << false << "Cebuano";
}

void TestCameraViewer::voiceCardShowsStoredStateFromTheFirstPaint()
{
    QFETCH(QString, storedLanguage);
    QFETCH(bool, storedEnabled);
    QFETCH(QString, shownLanguage);
    // Written before the window is built, because the card is expected to be right from the start.
    QSettings().setValue(QStringLiteral("narration/language"), storedLanguage);
    QSettings().setValue(QStringLiteral("narration/enabled"), storedEnabled);
    {
        // The block ends the window's life before the keys are removed, so whatever it may store
        // while closing is removed with them.
        CameraViewer window;
        // The guide does not exist yet, so what the card shows cannot have come from it.
        QVERIFY(!window.narrationGuide());
        auto *combo = window.findChild<QComboBox *>(QStringLiteral("vornNarrationLanguageCombo"));
        auto *button = window.findChild<QToolButton *>(QStringLiteral("vornNarrationButton"));
        QCOMPARE(combo->currentText(), shownLanguage);
        QCOMPARE(labelText(window, "vornNarrationStatusLabel"), QStringLiteral("AI VOICE · PACK MISSING"));
        for (QAction *action : button->menu()->actions()) {
            if (action->text() == QStringLiteral("Enable Voice Guide"))
                QCOMPARE(action->isChecked(), storedEnabled);
        }
    }
    QSettings().remove(QStringLiteral("narration/language"));
    QSettings().remove(QStringLiteral("narration/enabled"));
}

void TestCameraViewer::demoScanDrivesTheWorkspace()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    ScanSession *session = window.scanSession();
    // The demo needs a client but no device, so the start button is enabled with no link at all.
    session->setDemoMode(true);
    window.activeClient()->name = QStringLiteral("ANA REYES");
    window.updateWorkflowStatus();
    auto *start = window.findChild<QPushButton *>(QStringLiteral("vornStartScanButton"));
    auto *open = window.findChild<QPushButton *>(QStringLiteral("vornShowResultButton"));
    auto *progress = window.findChild<QProgressBar *>(QStringLiteral("vornMainProgress"));
    QVERIFY(start->isEnabled());
    QCOMPARE(labelText(window, "primaryActionsHint"), QStringLiteral("NEXT  ·  START 60-SEC SCAN"));

    start->click();
    QVERIFY(session->scanPending());
    QCOMPARE(labelText(window, "vornPhaseBadge"), QStringLiteral("DEMO · INITIALIZING"));
    QCOMPARE(start->text(), QStringLiteral("Initializing Scanner…"));
    // The text has just changed, which would clear the button's key if the window did not set it
    // again.
    QCOMPARE(start->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(!start->isEnabled());
    QCOMPARE(labelText(window, "vornCountdownLabel"), QStringLiteral("READY"));
    QCOMPARE(labelText(window, "primaryActionsHint"), QStringLiteral("STATUS  ·  INITIALIZING DEVICE"));
    QVERIFY(logLines(window).last().endsWith(
        QStringLiteral("SESSION   DEMO requested; simulated timer, no hardware acquisition")));

    // Called directly to leave out the waiting time of the initialising phase.
    session->startAcquisition();
    QCOMPARE(labelText(window, "vornPhaseBadge"), QStringLiteral("DEMO · SCANNING"));
    // A demo scan is no link: the console goes on saying OFFLINE while the badge says that it is
    // scanning.
    QCOMPARE(labelText(window, "vornActivityStateLabel"), QStringLiteral("OFFLINE"));
    // Each call stands for one second, so the test does not have to wait for the clock. After 30
    // of 60 the countdown shows 00:30 and the progress 50%.
    for (int tick = 0; tick < 30; ++tick)
        session->onScanTick();
    QCOMPARE(labelText(window, "vornCountdownLabel"), QStringLiteral("00:30"));
    QCOMPARE(labelText(window, "vornProgressValueLabel"), QStringLiteral("50%"));
    QCOMPARE(progress->format(), QStringLiteral("50%  ·  00:30 remaining"));
    // The text is right at once, but the bar may need a moment to reach its value, so this one is
    // retried.
    QTRY_COMPARE(progress->value(), 30);
    QVERIFY(logLines(window).last().endsWith(QStringLiteral("SCAN      30 seconds elapsed · DEMO simulation")));

    // The second half brings the count to 60, which completes the scan without a further call.
    for (int tick = 0; tick < 30; ++tick)
        session->onScanTick();
    QVERIFY(session->scanCompleted());
    QCOMPARE(labelText(window, "vornPhaseBadge"), QStringLiteral("DEMO · COMPLETE"));
    QCOMPARE(labelText(window, "vornCountdownLabel"), QStringLiteral("DEMO COMPLETE"));
    QCOMPARE(start->text(), QStringLiteral("Run Demo Again"));
    QCOMPARE(start->shortcut(), QKeySequence(Qt::Key_F5));
    // After the end the same button offers another run, and the result button is enabled next to
    // it.
    QVERIFY(start->isEnabled());
    QVERIFY(open->isEnabled());
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("vornMainResultLabel"))->isVisible());
    QCOMPARE(window.findChild<WorkflowStepper *>()->currentStep(), 3);
    QCOMPARE(labelText(window, "primaryActionsHint"), QStringLiteral("NEXT  ·  OPEN RESULTS"));

    // A demo result passes the gate; the workspace answers with its demo box.
    ModalAnswerer answerer(QMessageBox::Ok);
    open->click();
    // The box has been answered when click() returns. Any further window would show up as a second
    // entry.
    QCOMPARE(answerer.seen, QStringList{QStringLiteral("QMessageBox: DEMO scan result")});
}

void TestCameraViewer::openResultsWithoutScanAsksForOne()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    ModalAnswerer answerer(QMessageBox::Ok);
    // Ctrl+R's button is disabled; the gate itself still refuses.
    QMetaObject::invokeMethod(window.scanSession(), "openResultRequested");
    // The request is made by name and skips the disabled button. One box and nothing after it
    // means that the refusal comes from the flow itself.
    QCOMPARE(answerer.seen, QStringList{QStringLiteral("QMessageBox: USB scan required")});
}

void TestCameraViewer::functionElevenTogglesFullScreen()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // Whether a new window starts in full screen is left open; the test compares with the state
    // found here.
    const bool before = window.isFullScreen();
    QTest::keyClick(&window, Qt::Key_F11);
    // The change of state may reach the window a little later, so it is retried.
    QTRY_COMPARE(window.isFullScreen(), !before);
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_COMPARE(window.isFullScreen(), before);
    // Other keys that reach the window do nothing.
    QTest::keyClick(&window, Qt::Key_Escape);
    // Escape in particular must neither close nor hide the window.
    QVERIFY(window.isVisible());
}

void TestCameraViewer::missingLogoHidesTheLogo()
{
    // This test program's folder has no installed pictures: the branding
    // logo falls back to the application folder's logo, which is missing too.
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *logo = window.findChild<QLabel *>(QStringLiteral("workspaceBrandLogo"));
    // The label keeps the path it tried as a property, even though no file was found there.
    QCOMPARE(logo->property("sourcePath").toString(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/assets/images/logo.png"));
    // isHidden() tells that the label itself was hidden; isVisible() would also be false because
    // of a hidden parent.
    QVERIFY(logo->isHidden());
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("workspaceBrandTitle"))->isVisible());
}

void TestCameraViewer::scannerWidthLimits_data()
{
    // Two limits are tested on both sides: at 610 px the page is not compact and at 609 px it is,
    // and at 540 px the profile card is still beside the buttons while at 539 px it is below them.
    // The help text goes away together with the change to compact.
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("helpShown");
    QTest::addColumn<bool>("profileCardUnderButtons");
    // The voice language selector, the sound button and the anatomy profile
    // card stay at every width (a 1366 x 768 screen at 125 % gives the page
    // about 590 px, 1920 x 1080 at 200 % about 515); below 540 px the card
    // goes under the scan buttons.
    QTest::newRow("720") << 720 << false << true << false;
    QTest::newRow("620") << 620 << false << true << false;
    QTest::newRow("610 is not compact") << 610 << false << true << false;
    QTest::newRow("609 is compact") << 609 << true << false << false;
    QTest::newRow("540") << 540 << true << false << false;
    QTest::newRow("539") << 539 << true << false << true;
    QTest::newRow("480") << 480 << true << false << true;
}

void TestCameraViewer::scannerWidthLimits()
{
    QFETCH(int, cardWidth);
    QFETCH(bool, compact);
    QFETCH(bool, helpShown);
    QFETCH(bool, profileCardUnderButtons);
    CameraViewer window;
    window.showNormal();
    window.resize(1600, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // The split below is worked out from the window's width, so the requested size must have
    // arrived first.
    QTRY_COMPARE(window.size(), QSize(1600, 1000));
    auto *splitter = window.findChild<QSplitter *>(QStringLiteral("mainWorkspaceSplitter"));
    auto *card = window.findChild<QWidget *>(QStringLiteral("cameraCard"));
    const int total = splitter->width() - splitter->handleWidth();
    // The scanner card is the right side; the left side gets the rest, so the two add up and the
    // splitter scales nothing.
    splitter->setSizes({total - cardWidth, cardWidth});
    QTRY_COMPARE(card->width(), cardWidth);
    auto *page = window.findChild<QWidget *>(QStringLiteral("vornMainWorkspace"));
    QTRY_COMPARE(page->property("compact").toBool(), compact);
    // Asks whether the widget itself was hidden, so a parent that is not shown does not matter.
    const auto shown = [&](const char *name) { return !window.findChild<QWidget *>(QLatin1String(name))->isHidden(); };
    QCOMPARE(shown("vornWorkspaceHelp"), helpShown);
    for (const char *name : {"vornGenderProfileCard", "vornSoundButton", "vornNarrationLanguageCombo",
                             "vornClientContextLabel", "vornStartScanButton", "vornShowResultButton"})
        QVERIFY2(shown(name), name);
    // Under the buttons: the card's top is below the last button's bottom.
    auto *profileCard = window.findChild<QWidget *>(QStringLiteral("vornGenderProfileCard"));
    auto *sound = window.findChild<QWidget *>(QStringLiteral("vornSoundButton"));
    // Both points are in the page's coordinates, otherwise widgets with different parents could
    // not be compared. Retried, since the move follows the change of width.
    QTRY_COMPARE(profileCard->mapTo(page, QPoint()).y() > sound->mapTo(page, QPoint(0, sound->height())).y(),
                 profileCardUnderButtons);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included at the end,
// after the declaration.
VORNEXA_TEST_MAIN_WIDGETS(TestCameraViewer)
#include "tst_cameraviewer.moc"
