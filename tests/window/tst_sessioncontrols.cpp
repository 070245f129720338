// The main window's session controls as the operator meets them: in each
// state (no client, a client, a scan running) and each device workflow,
// every control that looks enabled answers a click with a window the
// operator sees (a dialog, a file choice or a box that says why not yet),
// and every control that looks disabled is one the state refuses.

#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/session/ScanSession.h"

#include <QPushButton>

using window_test::ModalAnswerer;

namespace {

// The controls, by object name, in the order the table lists them.
constexpr const char *kControls[] = {
    "newClientButton",        "startVornSessionButton",     "deviceReviewButton",  "editClientButton",
    "patientQuickEditButton", "intakeWellnessResultButton", "vornStartScanButton", "vornShowResultButton",
};

QPushButton *control(CameraViewer &window, const QString &name)
{
    // New Client and Edit Client carry no object name of their own.
    if (name == QLatin1String("newClientButton"))
        return window_test::buttonWithText(&window, QStringLiteral("New Client"));
    if (name == QLatin1String("editClientButton"))
        return window_test::buttonWithText(&window, QStringLiteral("Edit Client"));
    return window.findChild<QPushButton *>(name);
}

// The windows that came up after a click as the operator makes it (each
// answered: a box with Cancel, a dialog closed).
QStringList windowsAfterClicking(QPushButton *button)
{
    ModalAnswerer answerer;
    QTest::mouseClick(button, Qt::LeftButton);
    // A modal window runs (and is answered) inside the click; a click that
    // does nothing is given a while to show that it does nothing.
    (void)QTest::qWaitFor([&answerer] { return !answerer.seen.isEmpty(); }, 1500);
    return answerer.seen;
}

} // namespace

class SessionControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        workstationSettings() = WorkstationSettings();
        ActiveClient none;
        clearActiveClient(&none);
    }
    void everyControlThatLooksEnabledActs_data();
    void everyControlThatLooksEnabledActs();
};

void SessionControlsTest::everyControlThatLooksEnabledActs_data()
{
    QTest::addColumn<QString>("deviceMode");
    QTest::addColumn<QString>("connectionMode");
    QTest::addColumn<bool>("hasClient");
    QTest::addColumn<bool>("scanning");
    // Per control of kControls: 1 enabled, 0 disabled, -1 not shown.
    QTest::addColumn<QList<int>>("enabled");

    const struct
    {
        const char *name;
        const char *deviceMode;
        const char *connectionMode;
        int deviceAction; // -1 when the live USB sensor keeps it out of the row
        int scanner;      // -1 when the camera card shows the microscope
    } workflows[] = {
        {"live USB sensor", "vorn", "usb_live", -1, 0},
        {"report import", "vorn", "report_import", 1, 0},
        {"serial link", "vorn", "serial", 1, 0},
        {"image review", "microscope", "usb_live", 1, -1},
    };
    for (const auto &workflow : workflows) {
        const int device = workflow.deviceAction;
        // No device is configured: the start waits for one, and no scan has
        // a result to open.
        const int scanner = workflow.scanner;
        // New Client, Prepare Device, device action, Edit Client, card Edit,
        // Wellness Result, Start 60-sec Scan, Open Results.
        QTest::addRow("%s, no client", workflow.name) << workflow.deviceMode << workflow.connectionMode << false
                                                      << false << QList<int>{1, 1, device, 0, 0, 0, scanner, scanner};
        QTest::addRow("%s, client", workflow.name) << workflow.deviceMode << workflow.connectionMode << true << false
                                                   << QList<int>{1, 1, device, 1, 1, 1, scanner, scanner};
        QTest::addRow("%s, scanning", workflow.name)
            << workflow.deviceMode << workflow.connectionMode << true << true
            << QList<int>{0, 0, device < 0 ? -1 : 0, 0, 0, 0, scanner, scanner};
    }
}

void SessionControlsTest::everyControlThatLooksEnabledActs()
{
    QFETCH(QString, deviceMode);
    QFETCH(QString, connectionMode);
    QFETCH(bool, hasClient);
    QFETCH(bool, scanning);
    QFETCH(QList<int>, enabled);

    workstationSettings().deviceMode = deviceMode;
    workstationSettings().connectionMode = connectionMode;
    CameraViewer window;
    window.resize(1366, 768);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // The demo scan runs the session's timer without a device, so a scan
    // can run here; the controls follow the session as in a live scan.
    // Without a scan the window is live, with no device configured.
    ScanSession *session = window.scanSession();
    session->setDemoMode(scanning);
    if (hasClient) {
        window.activeClient()->name = QStringLiteral("ANA REYES");
        window.activeClient()->age = QStringLiteral("42");
        window.activeClient()->sex = QStringLiteral("Female");
    }
    window.updateWorkflowStatus();

    for (int i = 0; i < int(std::size(kControls)); ++i) {
        const QString name = QLatin1String(kControls[i]);
        if (scanning) {
            session->requestScan();
            QVERIFY(session->scanPending() || session->scanActive());
        }
        QPushButton *button = control(window, name);
        QVERIFY2(button, qPrintable(name));
        const int expected = enabled.at(i);
        if (expected < 0) {
            QVERIFY2(!button->isVisible(), qPrintable(name));
            continue;
        }
        QVERIFY2(button->isVisible(), qPrintable(name));
        QVERIFY2(button->isEnabled() == bool(expected),
                 qPrintable(QStringLiteral("%1 enabled: %2").arg(name).arg(button->isEnabled())));

        const QStringList windows = windowsAfterClicking(button);
        QVERIFY2(windows.isEmpty() != button->isEnabled(), qPrintable(QStringLiteral("%1 (enabled %2) answered: %3")
                                                                          .arg(name)
                                                                          .arg(button->isEnabled())
                                                                          .arg(windows.join(QStringLiteral(", ")))));
        if (scanning) {
            session->stopScan(QStringLiteral("Stopped by the operator."));
            QVERIFY(!session->scanPending() && !session->scanActive());
        }
    }
}

VORNEXA_TEST_MAIN_WIDGETS(SessionControlsTest)
#include "tst_sessioncontrols.moc"
