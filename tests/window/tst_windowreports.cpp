// Printing, receipts and the device report import as the main window opens
// them: the tools menu entry and its key open Thermal Printer Setup on a
// printer list the test writes, the 58 mm summary runs on the window's
// current result, the import answers its file dialog and writes real files
// in an isolated data root, and every message goes through the window's
// shared context (here a recorder), never a box of its own.
//
// With VORNEXA_WINDOW_SHOTS=<folder> the menu and dialogs are also saved as
// PNG files there, for a look under a real X display.

#include "ModalScript.h"
#include "PdfInspection.h"
#include "PrintSystemFixture.h"
#include "RecordingContext.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "ReportTestDoubles.h"

#include "storage/AppConfigStore.h"
#include "storage/Branding.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"
#include "storage/VornSessionStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraView.h"
#include "workspace/CameraViewer.h"
#include "workspace/VornReportImport.h"
#include "workspace/session/ScanSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

using vornexa::test::chooseFile;
using vornexa::test::ModalScript;
using vornexa::test::RecordingMessagePresenter;

namespace {

const QByteArray kCsv("Parameter,Value,Unit,Reference\nHeart rate,72,bpm,60-100\nSpO2,98,%,95-100\n");

// Saves a picture of the widget when the run asks for pictures.
void shot(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("VORNEXA_WINDOW_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    QApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QMenu *openToolsMenu(CameraViewer &window)
{
    window.findChild<QPushButton *>(QStringLiteral("workspaceMenuButton"))->click();
    QMenu *menu = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                menu = window.findChild<QMenu *>(QStringLiteral("workspaceToolsMenu"));
                return menu && menu->isVisible();
            },
            vornexa::test::waitBoundMs()))
        return nullptr;
    return menu;
}

// What the setup dialog showed when it came up; the handler then cancels.
struct SetupSeen
{
    QString objectName;
    QString title;
    QStringList printers;
    QString selected;
    QString current;
    QString status;
};

ModalScript::Handler readSetupAndCancel(SetupSeen *seen)
{
    return [seen](QWidget *modal) {
        seen->objectName = modal->objectName();
        seen->title = modal->windowTitle();
        if (auto *list = modal->findChild<QComboBox *>(QStringLiteral("thermalPrinterList"))) {
            seen->printers = itemTexts(list);
            seen->selected = list->currentText();
        }
        if (auto *current = modal->findChild<QLabel *>(QStringLiteral("thermalPrinterCurrent")))
            seen->current = current->text();
        if (auto *status = modal->findChild<QLabel *>(QStringLiteral("thermalPrinterStatus")))
            seen->status = status->text();
        shot(modal, "thermal-printer-setup");
        if (auto *cancel = modal->findChild<QPushButton *>(QStringLiteral("thermalPrinterCancel")))
            cancel->click();
        else
            modal->close();
    };
}

// The import's session save held on the worker's thread until the test lets
// it go; the real save runs then. Whatever happens to the test, the hold
// opens before the window goes, whose close waits for the save.
class HeldImportSave
{
public:
    HeldImportSave()
        : m_state(std::make_shared<State>())
    { }
    ~HeldImportSave()
    {
        m_state->closing.release();
        m_state->latch.release();
        if (m_opener.joinable())
            m_opener.join();
    }
    HeldImportSave(const HeldImportSave &) = delete;
    HeldImportSave &operator=(const HeldImportSave &) = delete;

    VornImportWorker::SaveFunction function() const
    {
        return [state = m_state](const QJsonObject &record, QString *error) {
            state->entered.store(true);
            state->latch.acquire();
            const bool ok = VornSessionStore::saveVornSession(record, error);
            state->saved.store(ok);
            return ok;
        };
    }

    bool entered() const { return m_state->entered.load(); }
    bool saved() const { return m_state->saved.load(); }
    void open() { m_state->latch.release(); }

    // Opens the hold from another thread once closeStarts() says the
    // window's thread is on its way into the close (which blocks it).
    void openWhenTheCloseStarts()
    {
        m_opener = std::thread([state = m_state] {
            state->closing.acquire();
            state->latch.release();
        });
    }
    void closeStarts() { m_state->closing.release(); }

private:
    struct State
    {
        QSemaphore latch;
        QSemaphore closing;
        std::atomic<bool> entered{false};
        std::atomic<bool> saved{false};
    };
    std::shared_ptr<State> m_state;
    std::thread m_opener;
};

} // namespace

class TestWindowReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void testReceiptFromTheWindowReachesThePrintSystem();

    void toolsMenuEntryIsEnabledAndOpensPrinterSetup();
    void keyPOpensPrinterSetupFromTheOpenMenu();
    void savedPrinterIsTheConfiguredPrinterNextTime();
    void receiptSelectorPreselectsTheConfiguredPrinter();
    void thermalSummaryRunsOnTheCurrentResultAndReportsThePrintSystemsReasonThroughTheContext();
    void importFromTheWindowWritesTheSessionAndOpensTheReview();
    void importWithoutAClientSaysSoAndAsksForNoFile();
    void failedImportCheckIsAMessageOfTheContext();
    void closeWaitsForAnImportStillBeingSaved();
    void closeRefusedWhileAnImportSaveIsHeld();

private:
    QString dataFile(const QString &name) const { return m_root->path() + QStringLiteral("/data/") + name; }

    QScopedPointer<QTemporaryDir> m_root;
    FakePrinterDirectory m_printers;
    vornexa::test::PrintSystemFixture m_printSystem;
};

void TestWindowReports::initTestCase()
{
    // The print system is named before anything asks it for printers.
    QString error;
    QVERIFY2(m_printSystem.start(&error), qPrintable(error));
    QVERIFY2(m_printSystem.addQueue(QStringLiteral("FrontDesk58"), QStringLiteral("Thermal receipt 58 mm"),
                                    QStringLiteral("Front desk"), &error),
             qPrintable(error));
}

void TestWindowReports::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    qputenv("HALCYRENTIX_DATA_ROOT", (m_root->path() + QStringLiteral("/data")).toLocal8Bit());
    QFile::remove(appConfigFilePath());
    QVERIFY(vornexa::test::writeBytes(m_root->filePath(QStringLiteral("installed-config.json")), "{}"));
    QString configError;
    QVERIFY2(
        loadAppConfigFrom(appConfigFilePath(), m_root->filePath(QStringLiteral("installed-config.json")), &configError),
        qPrintable(configError));

    WorkstationSettings &settings = workstationSettings();
    settings = WorkstationSettings();
    settings.deviceMode = QStringLiteral("vorn");
    settings.connectionMode = QStringLiteral("report_import");
    clinicName() = QStringLiteral("Harbour Wellness Studio");
    ActiveClient none;
    clearActiveClient(&none);
    activeClientConcern() = QStringLiteral("Poor sleep");
    activeClientGoal() = QStringLiteral("Sleep better");

    m_printers = FakePrinterDirectory();
    m_printers.add(QStringLiteral("Receipt58"), QStringLiteral("Thermal receipt 58 mm"), PrinterState::Idle,
                   QStringLiteral("Generic ESC/POS"), QStringLiteral("Front desk"));
    m_printers.add(QStringLiteral("Office"), QStringLiteral("Office laser"), PrinterState::Error);
    m_printers.systemDefault = QStringLiteral("Office");
}

void TestWindowReports::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    m_root.reset();
}

void TestWindowReports::testReceiptFromTheWindowReachesThePrintSystem()
{
    // No printer list of the test's own: the window asks the print system.
    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    QString status;
    QString printers;
    ModalScript script({[&](QWidget *modal) {
        auto *list = modal->findChild<QComboBox *>(QStringLiteral("thermalPrinterList"));
        QVERIFY(list);
        // The printers are read off the window's thread.
        QTRY_VERIFY_WITH_TIMEOUT(list->isEnabled(), vornexa::test::waitBoundMs());
        printers = itemTexts(list).join(QLatin1Char(','));
        list->setCurrentIndex(list->findData(QStringLiteral("FrontDesk58")));
        auto *test = modal->findChild<QPushButton *>(QStringLiteral("thermalPrinterTest"));
        test->click();
        // The test counts once the print system finished the job. A print
        // system slow to answer enables the button meanwhile, to stop
        // waiting.
        QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled() && test->text() == QStringLiteral("Print test receipt"), vornexa::test::waitBoundMs());
        status = modal->findChild<QLabel *>(QStringLiteral("thermalPrinterStatus"))->text();
        modal->findChild<QPushButton *>(QStringLiteral("thermalPrinterCancel"))->click();
    }});
    window.ThermalPrinterSetupDialog();

    QCOMPARE(printers, QStringLiteral("FrontDesk58"));
    QCOMPARE(status, QStringLiteral("Receipt sent to the printer driver."));
    const QStringList jobs = m_printSystem.waitForJobs(QStringLiteral("FrontDesk58"), 1);
    QCOMPARE(jobs.size(), 1);
    // The test receipt is 80 mm wide and names the clinic and the printer.
    QVERIFY2(std::abs(vornexa::test::pdfPageSize(jobs.first(), 1).section(QLatin1Char('x'), 0, 0).toDouble() - 227)
                 <= 1,
             qPrintable(vornexa::test::pdfPageSize(jobs.first(), 1)));
    const QString text = vornexa::test::pdfText(jobs.first()).simplified();
    QVERIFY2(text.contains(QStringLiteral("THERMAL PRINTER TEST"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Harbour Wellness Studio")));
    QVERIFY(text.contains(QStringLiteral("Printer: FrontDesk58")));
    QVERIFY(presenter.messages.isEmpty());
}

void TestWindowReports::toolsMenuEntryIsEnabledAndOpensPrinterSetup()
{
    workstationSettings().defaultPrinterName = QStringLiteral("Receipt58");
    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    window.setPrinterDirectory(&m_printers);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    QMenu *menu = openToolsMenu(window);
    QVERIFY(menu);
    QAction *printer = menu->actions().at(0);
    QCOMPARE(printer->text(), QStringLiteral("Thermal Printer Setup\tP"));
    QVERIFY(printer->isEnabled());
    QVERIFY(!printer->toolTip().contains(QStringLiteral("not available")));
    shot(menu, "tools-menu");

    SetupSeen seen;
    ModalScript script({readSetupAndCancel(&seen)});
    printer->trigger();

    QCOMPARE(script.seen, QStringList{QStringLiteral("ThermalPrinterSetupDialog: Thermal Printer Setup")});
    QCOMPARE(seen.objectName, QStringLiteral("thermalPrinterDialog"));
    // The window's printer list, its configured printer and its clinic.
    QCOMPARE(seen.printers, (QStringList{QStringLiteral("Receipt58"), QStringLiteral("Office")}));
    QCOMPARE(seen.selected, QStringLiteral("Receipt58"));
    QCOMPARE(seen.current, QStringLiteral("Receipt58 \u00b7 available"));
    QCOMPARE(seen.status, QStringLiteral("Thermal printer is available for a test receipt."));
    QVERIFY(presenter.messages.isEmpty());
    // Cancel changed nothing.
    QCOMPARE(workstationSettings().defaultPrinterName, QStringLiteral("Receipt58"));
}

void TestWindowReports::keyPOpensPrinterSetupFromTheOpenMenu()
{
    CameraViewer window;
    window.setPrinterDirectory(&m_printers);
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, vornexa::test::waitBoundMs()));

    QMenu *menu = openToolsMenu(window);
    QVERIFY(menu);
    SetupSeen seen;
    ModalScript script({readSetupAndCancel(&seen)});
    QTest::keyClick(menu, Qt::Key_P);

    QTRY_COMPARE(script.seen, QStringList{QStringLiteral("ThermalPrinterSetupDialog: Thermal Printer Setup")});
    // Nothing configured: the system default is selected and its error shown.
    QCOMPARE(seen.current, QStringLiteral("Not configured"));
    QCOMPARE(seen.selected, QStringLiteral("Office"));
    QCOMPARE(seen.status, QStringLiteral("The operating system reports a printer error."));
}

void TestWindowReports::savedPrinterIsTheConfiguredPrinterNextTime()
{
    CameraViewer window;
    window.setPrinterDirectory(&m_printers);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    {
        ModalScript save({[](QWidget *modal) {
            auto *list = modal->findChild<QComboBox *>(QStringLiteral("thermalPrinterList"));
            QVERIFY(list);
            list->setCurrentIndex(list->findData(QStringLiteral("Receipt58")));
            modal->findChild<QPushButton *>(QStringLiteral("thermalPrinterSave"))->click();
        }});
        window.ThermalPrinterSetupDialog();
        QCOMPARE(save.seen.size(), 1);
    }
    QCOMPARE(workstationSettings().defaultPrinterName, QStringLiteral("Receipt58"));
    QCOMPARE(readAppConfig().value(QStringLiteral("default_printer")).toString(), QStringLiteral("Receipt58"));

    SetupSeen seen;
    ModalScript again({readSetupAndCancel(&seen)});
    window.ThermalPrinterSetupDialog();
    QCOMPARE(seen.current, QStringLiteral("Receipt58 \u00b7 available"));
    QCOMPARE(seen.selected, QStringLiteral("Receipt58"));
}

void TestWindowReports::receiptSelectorPreselectsTheConfiguredPrinter()
{
    CameraViewer window;
    window.setPrinterDirectory(&m_printers);
    QComboBox box;
    QPushButton print;

    window.fillReceiptPrinterList(&box, &print);
    QCOMPARE(itemTexts(&box), (QStringList{QStringLiteral("Select an installed 58 mm printer"),
                                           QStringLiteral("Office"), QStringLiteral("Receipt58")}));
    QCOMPARE(box.currentIndex(), 0);
    QVERIFY(!print.isEnabled());

    workstationSettings().defaultPrinterName = QStringLiteral("Receipt58");
    box.clear();
    window.fillReceiptPrinterList(&box, &print);
    QCOMPARE(box.currentText(), QStringLiteral("Receipt58"));
    QVERIFY(print.isEnabled());
}

void TestWindowReports::thermalSummaryRunsOnTheCurrentResultAndReportsThePrintSystemsReasonThroughTheContext()
{
    // The printer is on the window's list but not in the print system, which
    // has another printer as its default: the print fails rather than go to
    // that default, and the failure with the print system's reason reaches
    // the recorder instead of a box.
    workstationSettings().defaultPrinterName = QStringLiteral("Receipt58");
    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    window.setPrinterDirectory(&m_printers);
    window.activeClient()->name = QStringLiteral("MARIA SANTOS");
    window.scanSession()->adoptImportedResult(
        QJsonObject{{QStringLiteral("session_id"), QStringLiteral("VORN-1")},
                    {QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), QStringLiteral("MARIA SANTOS")}}}});
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    QString title;
    QString preview;
    QString printer;
    bool closedAfterFailure = true;
    ModalScript script({[&](QWidget *modal) {
        title = modal->windowTitle();
        if (auto *text = modal->findChild<QTextBrowser *>(QStringLiteral("vornReceiptText")))
            preview = text->toPlainText();
        const QList<QComboBox *> boxes = modal->findChildren<QComboBox *>();
        for (QComboBox *box : boxes) {
            if (box->accessibleName() == QStringLiteral("58 mm receipt printer"))
                printer = box->currentText();
        }
        shot(modal, "thermal-summary-58mm");
        buttonWithText(modal, QStringLiteral("Print 58 mm Summary"))->click();
        // The print system is asked off the window's thread.
        QTRY_VERIFY_WITH_TIMEOUT(!presenter.messages.isEmpty(), vornexa::test::waitBoundMs());
        closedAfterFailure = !modal->isVisible();
        modal->close();
    }});
    window.showThermalSummaryDialog(&window, QStringLiteral("en"));

    QCOMPARE(title, QStringLiteral("58 mm consultation summary"));
    QVERIFY2(preview.contains(QStringLiteral("MARIA SANTOS")), qPrintable(preview));
    QCOMPARE(printer, QStringLiteral("Receipt58"));
    QVERIFY(!closedAfterFailure);
    QCOMPARE(presenter.messages.size(), 1);
    QCOMPARE(presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
    QVERIFY2(presenter.messages.first().startsWith(QStringLiteral("58 mm printing unavailable|")),
             qPrintable(presenter.messages.first()));
    // The detail is the print system's own word on the unknown queue.
    QVERIFY2(
        presenter.messages.first().contains(QStringLiteral("The selected printer is unavailable.\n\nThe printer or "
                                                           "class does not exist.")),
        qPrintable(presenter.messages.first()));
    QCOMPARE(m_printSystem.pendingJobs(QStringLiteral("FrontDesk58")), 0);
    // Nothing beyond the earlier test receipt reached the default printer.
    QVERIFY(m_printSystem.waitForJobs(QStringLiteral("FrontDesk58"), 2, 1500).isEmpty());
}

void TestWindowReports::importWithoutAClientSaysSoAndAsksForNoFile()
{
    // No active client (as every test starts) and the report-import mode.
    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *camera = window.findChild<CameraView *>();
    QVERIFY(camera);
    QTRY_VERIFY(camera->text().contains(QStringLiteral("VORN report workspace")));

    // A file dialog would be modal: the script notes and closes it.
    ModalScript script({});
    auto *action = window.findChild<QPushButton *>(QStringLiteral("deviceReviewButton"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Import VORN Report"));
    action->click();

    QCOMPARE(presenter.messages,
             QStringList{
                 QStringLiteral("VORN data not accepted|Create or select a client before starting a VORN session.")});
    QCOMPARE(presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
    QVERIFY2(script.seen.isEmpty(), qPrintable(script.seen.join(QLatin1Char('\n'))));
    QVERIFY(!window.findChild<QFileDialog *>());
}

void TestWindowReports::importFromTheWindowWritesTheSessionAndOpensTheReview()
{
    const QString report = m_root->filePath(QStringLiteral("exports/session-0412.csv"));
    QVERIFY(vornexa::test::writeBytes(report, kCsv));

    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    *window.activeClient() = ActiveClient{QStringLiteral("MARIA SANTOS"), QStringLiteral("47"),
                                          QStringLiteral("Female"), QStringLiteral("156"), QStringLiteral("64")};
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // The sensor workspace is set up shortly after start; an operator's
    // import comes after it.
    auto *camera = window.findChild<CameraView *>();
    QVERIFY(camera);
    QTRY_VERIFY(camera->text().contains(QStringLiteral("VORN report workspace")));
    const int refreshesBefore = window.workflowRefreshCount();

    QString reviewName;
    QString reviewText;
    ModalScript script({chooseFile(report), [&](QWidget *modal) {
                            reviewName = modal->objectName();
                            if (auto *source = modal->findChild<QTextBrowser *>())
                                reviewText = source->toPlainText();
                            shot(modal, "vorn-report-review");
                            modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
                        }});
    auto *action = window.findChild<QPushButton *>(QStringLiteral("deviceReviewButton"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Import VORN Report"));
    action->click();

    // The file is read and stored off the window's thread; the review
    // follows when that is done.
    QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 2, vornexa::test::waitBoundMs());
    QCOMPARE(script.seen.last(), QStringLiteral("VornReportDialog: VORN report review"));
    QCOMPARE(reviewName, QStringLiteral("vornReportDialog"));
    QCOMPARE(reviewText, QString::fromUtf8(kCsv).trimmed());
    QVERIFY2(presenter.messages.isEmpty(), qPrintable(presenter.messages.join(QLatin1Char('\n'))));

    // The session file, the PDF and the history, under the window's client.
    const QJsonArray sessions = loadProtectedJson(QStringLiteral("vorn_sessions.json")).array();
    QCOMPARE(sessions.size(), 1);
    const QJsonObject record = sessions.first().toObject();
    QCOMPARE(record.value(QStringLiteral("client")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("MARIA SANTOS"));
    const QString sessionId = record.value(QStringLiteral("session_id")).toString();
    QVERIFY(QFileInfo::exists(dataFile(QStringLiteral("reports/") + sessionId + QStringLiteral(".pdf"))));
    QCOMPARE(loadProtectedJson(QStringLiteral("report_logs.json")).array().size(), 1);
    QCOMPARE(readAppConfig().value(QStringLiteral("vorn_last_import")).toObject().value(QStringLiteral("file_name")),
             QJsonValue(QStringLiteral("session-0412.csv")));

    // Where each result lands in the window.
    QCOMPARE(window.scanSession()->currentResult(), record);
    const QStringList log = logLines(window);
    QVERIFY2(log.filter(QStringLiteral("Local device report selected: session-0412.csv")).size() == 1,
             qPrintable(log.join(QLatin1Char('\n'))));
    QCOMPARE(log.filter(QStringLiteral("Offline wellness report generated and saved locally")).size(), 1);
    QVERIFY(camera->text().contains(QStringLiteral("VORN report loaded")));
    QVERIFY(camera->text().contains(QStringLiteral("session-0412.csv")));
    camera->resize(640, 360);
    shot(camera, "camera-card-report-loaded");
    QVERIFY(window.workflowRefreshCount() > refreshesBefore);
}

void TestWindowReports::failedImportCheckIsAMessageOfTheContext()
{
    const QString report = m_root->filePath(QStringLiteral("exports/empty.csv"));
    QVERIFY(vornexa::test::writeBytes(report, QByteArray()));

    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    window.activeClient()->name = QStringLiteral("MARIA SANTOS");
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    ModalScript script({chooseFile(report)});
    window.findChild<QPushButton *>(QStringLiteral("deviceReviewButton"))->click();

    // Only the file dialog came up; the refusal went to the recorder.
    QTRY_COMPARE_WITH_TIMEOUT(presenter.kinds.size(), 1, vornexa::test::waitBoundMs());
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
    QCOMPARE(presenter.messages,
             QStringList{QStringLiteral("VORN import failed|Choose a non-empty report no larger than 2 MB.")});
    QVERIFY(!QFileInfo::exists(dataFile(QStringLiteral("vorn_sessions.json"))));
    QVERIFY(window.scanSession()->currentResult().isEmpty());
}

namespace {

// A session store of a hundred kilobytes: its real save, once let go, ends
// well inside the close's wait of 3.5 s also on a busy machine.
constexpr int kStoredSessions = 60;

bool writeStoredSessions()
{
    QJsonArray store;
    for (int i = 0; i < kStoredSessions; ++i) {
        store.append(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("stored-%1").arg(i)},
                                 {QStringLiteral("source_text"), QString(2000, QLatin1Char('x'))}});
    }
    return saveProtectedJson(QStringLiteral("vorn_sessions.json"), QJsonDocument(store), nullptr, false);
}

QJsonArray storedSessions()
{
    return loadProtectedJson(QStringLiteral("vorn_sessions.json")).array();
}

// The operator picks the device report in a shown window; its save is held
// in flight. The store holds the sessions written before.
void pickReportWithItsSaveHeld(const QString &report, CameraViewer &window, RecordingMessagePresenter &presenter,
                               HeldImportSave &held)
{
    QVERIFY(writeStoredSessions());
    QVERIFY(vornexa::test::writeBytes(report, kCsv));
    window.setMessagePresenter(&presenter);
    window.activeClient()->name = QStringLiteral("MARIA SANTOS");
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.reportImport()->setSaveFunction(held.function());

    ModalScript script({chooseFile(report)});
    window.findChild<QPushButton *>(QStringLiteral("deviceReviewButton"))->click();
    QCOMPARE(script.seen.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(held.entered(), vornexa::test::waitBoundMs());
    QCOMPARE(storedSessions().size(), kStoredSessions);
}

// After the close that went through: the held save had finished, the window
// is gone and the report's session heads the store.
void checkStoredOnClose(const HeldImportSave &held, const CameraViewer &window, const QString &sourceFile)
{
    QVERIFY(held.saved());
    QVERIFY(!window.isVisible());
    const QJsonArray sessions = storedSessions();
    QCOMPARE(sessions.size(), kStoredSessions + 1);
    QCOMPARE(sessions.first().toObject().value(QStringLiteral("source_file")).toString(), sourceFile);
}

} // namespace

void TestWindowReports::closeWaitsForAnImportStillBeingSaved()
{
    CameraViewer window;
    RecordingMessagePresenter presenter;
    HeldImportSave held;
    pickReportWithItsSaveHeld(m_root->filePath(QStringLiteral("exports/session-0412.csv")), window, presenter, held);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!held.saved());

    // The operator closes the window while the save is held; the hold opens
    // only once the close is under way.
    held.openWhenTheCloseStarts();
    held.closeStarts();
    QVERIFY(window.close());

    // The close came after the save: the session is in the store.
    checkStoredOnClose(held, window, QStringLiteral("session-0412.csv"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(presenter.messages.isEmpty(), qPrintable(presenter.messages.join(QLatin1Char('\n'))));
}

void TestWindowReports::closeRefusedWhileAnImportSaveIsHeld()
{
    CameraViewer window;
    RecordingMessagePresenter presenter;
    HeldImportSave held;
    pickReportWithItsSaveHeld(m_root->filePath(QStringLiteral("exports/session-0413.csv")), window, presenter, held);
    if (QTest::currentTestFailed())
        return;

    // While the save is held the close waits its time, then is refused: the
    // window stays, the operator hears why, nothing is stored yet.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(!held.saved());
    QCOMPARE(storedSessions().size(), kStoredSessions);
    QCOMPARE(presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
    QCOMPARE(presenter.messages,
             QStringList{QStringLiteral("Device report is still being saved|The imported device report did not "
                                        "finish saving to the protected session store within 3.5 seconds.\n\n"
                                        "Please wait a moment and close the application again.")});

    // Once the save is let go the next close waits for it to complete and
    // goes through with the session in the store.
    held.open();
    QVERIFY(window.close());
    checkStoredOnClose(held, window, QStringLiteral("session-0413.csv"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(presenter.messages.size(), 1);
}

VORNEXA_TEST_MAIN_WIDGETS(TestWindowReports)
#include "tst_windowreports.moc"
