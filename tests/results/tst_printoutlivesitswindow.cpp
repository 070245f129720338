// A print outlives the window that started it. Every on-screen print path
// runs against a real print system behind a relay that answers late, and
// its window is closed at awkward moments: the workstation stays up, says
// nothing garbled, and the job prints, never cancelled by the close.
// "Stop waiting" leaves the job the print system took to print, a job whose
// record was lost right after its submission is told by its own outcome,
// a print that fails after its window was closed is told over the
// workstation, and a print killed at its submission leaves nothing of the
// client in the temporary folder.

#include "LogRecorder.h"
#include "ModalScript.h"
#include "PrintSystemFixture.h"
#include "PrintSystemRelay.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "report/BodyReportSummary.h"
#include "report/PrintJobCanceller.h"
#include "report/PrintRun.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "report/VornBodyReportWidget.h"
#include "results/ResultPrintActions.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <memory>

#include <unistd.h>

using namespace vornexa::test;

namespace {

const QString kTool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-body-report");

// Long enough for a job on a busy machine behind a relay that answers late.
const int kOutcomeMs = vornexa::test::waitBoundMs();

const QString kWaiting = QStringLiteral("Waiting for the print system\u2026");
const QString kPrinting = QStringLiteral("Printing\u2026");
const QString kStopWaiting = QStringLiteral("Stop waiting");

// The on-screen print paths.
enum class Path { A4Consultation, BodyA4, BodyReceipt, SummaryDialog, SetupTest };

const char *pathName(Path path)
{
    switch (path) {
    case Path::A4Consultation: return "A4 consultation";
    case Path::BodyA4: return "body report A4";
    case Path::BodyReceipt: return "body report receipt";
    case Path::SummaryDialog: return "58 mm dialog";
    case Path::SetupTest: return "setup test receipt";
    }
    return "";
}

// The first visible print window of that name, when one shows.
QProgressDialog *shownPrintWindow(const char *name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *shown = qobject_cast<QProgressDialog *>(window);
        if (shown && shown->objectName() == QLatin1String(name) && shown->isVisible())
            return shown;
    }
    return nullptr;
}

// Its "Stop waiting" button, when the window waits for the print system.
QPushButton *stopWaitingIn(QProgressDialog *shown)
{
    if (!shown || shown->labelText() != kWaiting)
        return nullptr;
    auto *stop = shown->findChild<QPushButton *>();
    return stop && stop->isVisible() && stop->text() == kStopWaiting ? stop : nullptr;
}

int printsUnderWay()
{
    return QCoreApplication::instance()->findChildren<PrintRun *>().size();
}

// Text fit to show: no replacement characters, no control characters but
// line breaks.
bool cleanText(const QString &text)
{
    for (const QChar c : text) {
        if (c == QChar::ReplacementCharacter || (c.category() == QChar::Other_Control && c != QLatin1Char('\n')))
            return false;
    }
    return true;
}

// One print started as an operator starts it on a path, with its windows.
// The body report's receipt dialog is modal: its handler presses Print and
// closes it once closeNow says so.
class OperatorPrint
{
public:
    OperatorPrint(Path path, RecordingContext &context, const QString &queue)
        : m_path(path)
        , m_context(context)
        , m_queue(queue)
    {
        context.itemAnswer = queue;
        context.printAnswer = [queue](PrintChoice *choice) {
            choice->printer = queue;
            return true;
        };
    }

    // Presses Print; done when the press was made (a modal path returns
    // once its dialog closed). The modal dialog asks closeNow every 20 ms
    // from the press on and closes once it is true (without close, once the
    // outcome is told too).
    bool press(const std::function<bool()> &closeNow, bool close)
    {
        const QJsonObject record = resultFixture(QStringLiteral("full"));
        const QString summary = buildConsultationSummaryText(reportfixtures::completedScan());
        switch (m_path) {
        case Path::A4Consultation: {
            m_workspace = new QDialog;
            m_workspace->setAttribute(Qt::WA_DeleteOnClose);
            m_workspace->resize(400, 300);
            m_workspace->show();
            m_window = m_workspace;
            auto *actions = new ResultPrintActions(
                m_context, m_workspace, [record] { return record; },
                record.value(QStringLiteral("wellness_consultation")).toObject(), QStringLiteral("en"), m_workspace);
            actions->previewA4Consultation();
            // The preview's pages are drawn off the window's thread; the
            // print starts when Print is pressed in the preview, which the
            // context answers as soon as it opens.
            const QPointer<ResultPrintActions> preparing(actions);
            if (!QTest::qWaitFor([preparing] { return !preparing || !preparing->isPreparingPreview(); },
                                 vornexa::test::waitBoundMs()))
                return false;
            m_pressed.start();
            return true;
        }
        case Path::BodyA4: {
            auto *page = new VornBodyReportWidget(reportfixtures::completedScan(), m_context);
            page->setAttribute(Qt::WA_DeleteOnClose);
            page->show();
            m_window = page;
            m_pressed.start();
            page->printA4();
            return true;
        }
        case Path::BodyReceipt: {
            m_page = std::make_unique<VornBodyReportWidget>(reportfixtures::completedScan(), m_context);
            ModalScript script({[this, closeNow, close](QWidget *modal) {
                m_window = modal;
                m_pressed.start();
                QMetaObject::invokeMethod(child<QPushButton>(modal, "bodyReportReceiptPrint"), "click",
                                          Qt::QueuedConnection);
                // Closed once closeNow says so, or else once the outcome
                // is told.
                auto *poll = new QTimer(modal);
                QObject::connect(poll, &QTimer::timeout, modal, [this, modal, closeNow, close, poll] {
                    m_modalTimedOut = m_pressed.elapsed() > kOutcomeMs;
                    if (!m_modalTimedOut && (!closeNow() || (!close && m_context.presenter.shown.isEmpty())))
                        return;
                    poll->stop();
                    modal->close();
                });
                poll->start(20);
            }});
            m_page->showThermalReceiptDialog();
            return m_pressed.isValid() && !m_modalTimedOut;
        }
        case Path::SummaryDialog: {
            auto *dialog = new ThermalSummaryDialog(m_context, systemPrinterDirectory(), m_queue,
                                                    [summary](bool) { return summary; });
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
            m_window = dialog;
            auto *print = child<QPushButton>(dialog, "vornReceiptPrint");
            if (!QTest::qWaitFor([print] { return print->isEnabled(); }, vornexa::test::waitBoundMs()))
                return false;
            m_pressed.start();
            print->click();
            return true;
        }
        case Path::SetupTest: {
            auto *dialog =
                new ThermalPrinterSetupDialog(m_context, systemPrinterDirectory(), QStringLiteral("Clinic"), m_queue);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
            m_window = dialog;
            m_status = child<QLabel>(dialog, "thermalPrinterStatus");
            auto *test = child<QPushButton>(dialog, "thermalPrinterTest");
            if (!QTest::qWaitFor([test] { return test->isEnabled(); }, vornexa::test::waitBoundMs()))
                return false;
            m_pressed.start();
            test->click();
            return true;
        }
        }
        return false;
    }

    qint64 sincePress() const { return m_pressed.isValid() ? m_pressed.elapsed() : 0; }
    // "Printing…" shows: the job is followed.
    bool printingShows() const
    {
        if (m_path == Path::SetupTest)
            return m_status && m_status->text() == kPrinting;
        return shownPrintWindow("printJobProgress") != nullptr;
    }
    // The window that printed, closed as the operator closes it (and
    // destroyed with it); the modal one closes itself.
    void closeWindow()
    {
        if (m_window && m_path != Path::BodyReceipt)
            m_window->close();
    }
    bool windowGone() const { return !m_window || !m_window->isVisible(); }
    // The page that shows the body report's receipt outcome.
    void closePage() { m_page.reset(); }

private:
    Path m_path;
    RecordingContext &m_context;
    QString m_queue;
    QElapsedTimer m_pressed;
    bool m_modalTimedOut = false;
    QPointer<QWidget> m_window;
    QPointer<QDialog> m_workspace;
    QPointer<QLabel> m_status;
    std::unique_ptr<VornBodyReportWidget> m_page;
};

} // namespace

class PrintOutlivesItsWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void closingTheWindowNeverEndsThePrint_data();
    void closingTheWindowNeverEndsThePrint();
    void stoppingTheWaitLeavesTheJobToPrint_data();
    void stoppingTheWaitLeavesTheJobToPrint();
    void aJobWhoseFirstRecordIsLostIsToldByItsOwnOutcome_data();
    void aJobWhoseFirstRecordIsLostIsToldByItsOwnOutcome();
    void aFailureAfterItsWindowClosedIsToldOverTheWorkstation_data();
    void aFailureAfterItsWindowClosedIsToldOverTheWorkstation();
    void aPrintKilledAtItsSubmissionLeavesNothingOfTheClient();

private:
    PrintSystemFixture m_print;
    QTemporaryDir m_dir;
    QString m_scanPath;
};

void PrintOutlivesItsWindowTest::initTestCase()
{
    QString error;
    QVERIFY2(m_print.start(&error), qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Office"), QStringLiteral("Thermal receipt 80 mm"), QString(), &error),
             qPrintable(error));
    // A device that takes its time: a print is followed for a while.
    QVERIFY2(m_print.addSlowQueue(QStringLiteral("Slow"), 4, &error), qPrintable(error));
    // A device that takes the job and fails two seconds later (the job is
    // held for a retry).
    QVERIFY2(m_print.addFailingQueue(QStringLiteral("FailsLater"), 2, 1, &error), qPrintable(error));
    m_scanPath = m_dir.filePath(QStringLiteral("scan.json"));
    QFile scan(m_scanPath);
    QVERIFY(scan.open(QIODevice::WriteOnly));
    scan.write(QJsonDocument(reportfixtures::completedScan()).toJson());
}

void PrintOutlivesItsWindowTest::closingTheWindowNeverEndsThePrint_data()
{
    QTest::addColumn<int>("path");
    // ms after the press; -1: once "Printing…" shows.
    QTest::addColumn<int>("closeAfterMs");
    // The print system takes a job: every path but the body report's
    // receipt, whose printers are read and chosen first (a dialog closed
    // meanwhile leaves nothing to print).
    QTest::addColumn<bool>("jobMade");
    for (const Path path :
         {Path::A4Consultation, Path::BodyA4, Path::BodyReceipt, Path::SummaryDialog, Path::SetupTest}) {
        for (const int ms : {100, 900, 3000, -1}) {
            const bool early = path == Path::BodyReceipt && ms >= 0 && ms < 1000;
            if (ms < 0)
                QTest::addRow("%s, closed while printing shows", pathName(path)) << int(path) << ms << !early;
            else
                QTest::addRow("%s, closed %d ms into the print", pathName(path), ms) << int(path) << ms << !early;
        }
    }
}

void PrintOutlivesItsWindowTest::closingTheWindowNeverEndsThePrint()
{
    QFETCH(int, path);
    QFETCH(int, closeAfterMs);
    QFETCH(bool, jobMade);
    const QString queue = QStringLiteral("Slow");
    const int received = m_print.receivedJobs(queue);
    PrintSystemRelay relay;
    QString error;
    QVERIFY2(relay.start(PrintSystemRelay::Mode::AnswersLate, m_print.socketPath(), &error, 1200), qPrintable(error));
    const PrintSystemAt pointed(relay.address());
    LogRecorder log;
    RecordingContext context;

    OperatorPrint print(Path(path), context, queue);
    const auto closeNow = [&print, closeAfterMs] {
        return closeAfterMs >= 0 ? print.sincePress() >= closeAfterMs : print.printingShows();
    };
    QVERIFY(print.press(closeNow, true));
    if (Path(path) != Path::BodyReceipt) {
        QTRY_VERIFY_WITH_TIMEOUT(closeNow(), vornexa::test::waitBoundMs());
        print.closeWindow();
    }
    QTRY_VERIFY_WITH_TIMEOUT(print.windowGone(), vornexa::test::waitBoundMs());

    // The print goes on without its window, to the print system's last
    // word, and nothing is left of it.
    QTRY_COMPARE_WITH_TIMEOUT(printsUnderWay(), 0, vornexa::test::waitBoundMs());
    if (jobMade) {
        QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
        QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
    } else {
        QCOMPARE(m_print.receivedJobs(queue), received);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!shownPrintWindow("printJobProgress") && !shownPrintWindow("printSystemWait"),
                             vornexa::test::waitBoundMs());
    // Never cancelled: not by the close, not later.
    QCOMPARE(PrintJobCanceller::owed(), 0);
    QCOMPARE(log.linesMatching(QStringLiteral("[Cc]ancel")), QStringList());

    // Told as it was: the body report, still there, tells the receipt's
    // outcome; a window that went tells nothing, and nothing garbled shows
    // or is logged.
    if (Path(path) == Path::BodyReceipt && jobMade) {
        QTRY_COMPARE_WITH_TIMEOUT(context.presenter.shown.size(), 1, vornexa::test::waitBoundMs());
        const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        QCOMPARE(message.kind, MessagePresenter::Kind::Information);
        QCOMPARE(message.title, QStringLiteral("Receipt printing"));
        QCOMPARE(message.text,
                 QStringLiteral("Receipt sent to the printer driver.\nConfirm paper output at the printer."));
    } else {
        QCOMPARE(context.presenter.shown.size(), 0);
    }
    for (const QString &line : log.linesMatching(QStringLiteral(".")))
        QVERIFY2(cleanText(line), qPrintable(line));
    print.closePage();
}

void PrintOutlivesItsWindowTest::stoppingTheWaitLeavesTheJobToPrint_data()
{
    QTest::addColumn<int>("path");
    // Stopped while the job is sent, or while it is followed.
    QTest::addColumn<bool>("whileSending");
    QTest::addColumn<QString>("title");
    for (const Path path : {Path::A4Consultation, Path::BodyA4, Path::BodyReceipt, Path::SummaryDialog}) {
        const QString title = path == Path::SummaryDialog ? QStringLiteral("Receipt may still print")
                              : path == Path::BodyReceipt ? QStringLiteral("Receipt printing")
                                                          : QStringLiteral("Report printing");
        QTest::addRow("%s, stopped while the job is sent", pathName(path)) << int(path) << true << title;
        QTest::addRow("%s, stopped while the job is followed", pathName(path)) << int(path) << false << title;
    }
}

void PrintOutlivesItsWindowTest::stoppingTheWaitLeavesTheJobToPrint()
{
    QFETCH(int, path);
    QFETCH(bool, whileSending);
    QFETCH(QString, title);
    const QString queue = QStringLiteral("Slow");
    const int received = m_print.receivedJobs(queue);
    PrintSystemRelay relay;
    QString error;
    QVERIFY2(relay.start(PrintSystemRelay::Mode::AnswersLate, m_print.socketPath(), &error, 2500), qPrintable(error));
    const PrintSystemAt pointed(relay.address());
    LogRecorder log;
    RecordingContext context;

    OperatorPrint print(Path(path), context, queue);
    // The operator stops waiting once the wait shows: while the job is sent
    // (the print system has it, its answer is late) or while it is
    // followed.
    bool stopped = false;
    const auto stopWhenDue = [this, &stopped, whileSending, queue] {
        if (stopped)
            return true;
        QPushButton *stop = whileSending ? stopWaitingIn(shownPrintWindow("printSystemWait"))
                                         : stopWaitingIn(shownPrintWindow("printJobProgress"));
        if (!stop || (whileSending && m_print.pendingJobs(queue) == 0))
            return false;
        stopped = true;
        stop->click();
        return true;
    };
    QVERIFY(print.press(stopWhenDue, false));
    QTRY_VERIFY_WITH_TIMEOUT(stopWhenDue(), vornexa::test::waitBoundMs());

    // Told at once that it may still print, in the path's own words.
    QTRY_COMPARE_WITH_TIMEOUT(context.presenter.shown.size(), 1, vornexa::test::waitBoundMs());
    const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
    QCOMPARE(message.kind, MessagePresenter::Kind::Warning);
    QCOMPARE(message.title, title);
    const QString said = message.text + QLatin1Char('\n') + message.informativeText;
    const QRegularExpression expected(
        whileSending
            ? QStringLiteral("^Waiting for the print system stopped while the job was being sent: it may still "
                             "print\\.\\nCheck the printer before printing again\\.\\n?$")
            : QStringLiteral("^Print job Slow-\\d+ is left to the print system: it may still print\\.\\nYou "
                             "stopped waiting for the print system after it took the job\\. Check the "
                             "printer before printing again\\.\\n?$"));
    QVERIFY2(expected.match(said).hasMatch(), qPrintable(said));

    // And so it does: the whole job comes out once the print system gets
    // to it, and nothing cancels it.
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
    QTRY_COMPARE_WITH_TIMEOUT(printsUnderWay(), 0, vornexa::test::waitBoundMs());
    if (whileSending)
        QTRY_COMPARE_WITH_TIMEOUT(
            log.linesMatching(QStringLiteral("^\\[Receipt\\] Print job Slow-\\d+ was taken after the wait for it "
                                             "ended; it is left to print\\.$"))
                .size(),
            1, vornexa::test::waitBoundMs());
    QCOMPARE(PrintJobCanceller::owed(), 0);
    QCOMPARE(log.linesMatching(QStringLiteral("[Cc]ancel")), QStringList());
    QCOMPARE(context.presenter.shown.size(), 1);
    print.closeWindow();
    print.closePage();
}

void PrintOutlivesItsWindowTest::aJobWhoseFirstRecordIsLostIsToldByItsOwnOutcome_data()
{
    QTest::addColumn<int>("path"); // -1: the tool's receipt, -2: the tool's A4 print
    QTest::addColumn<QString>("told");
    QTest::newRow("receipt tool") << -1
                                  << "Receipt sent to the printer driver.\nConfirm paper output at the printer.\n";
    QTest::newRow("A4 tool") << -2 << "Report sent to the printer driver.\nOffice\n";
    QTest::newRow("58 mm dialog") << int(Path::SummaryDialog)
                                  << "Receipt sent to the printer driver.\nConfirm paper output at the printer.";
    QTest::newRow("body report A4") << int(Path::BodyA4)
                                    << "Report sent to the printer.\nConfirm paper output at the printer.";
}

void PrintOutlivesItsWindowTest::aJobWhoseFirstRecordIsLostIsToldByItsOwnOutcome()
{
    QFETCH(int, path);
    QFETCH(QString, told);
    const QString queue = QStringLiteral("Office");
    const int received = m_print.receivedJobs(queue);
    // Only the job's record asked for right after the submission is lost.
    PrintSystemRelay relay;
    QString error;
    QVERIFY2(relay.start(PrintSystemRelay::Mode::LosesTheFirstFollowUpRequest, m_print.socketPath(), &error),
             qPrintable(error));

    if (path < 0) {
        const QStringList arguments =
            path == -1 ? QStringList{QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), queue}
                       : QStringList{QStringLiteral("print-a4"), m_scanPath, QStringLiteral("-1"), queue};
        const auto result = runProcess(kTool, arguments, relay.environment(), kOutcomeMs);
        QCOMPARE(QString::fromUtf8(result.standardError), QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.standardOutput), told);
    } else {
        const PrintSystemAt pointed(relay.address());
        RecordingContext context;
        OperatorPrint print(Path(path), context, queue);
        QVERIFY(print.press([] { return false; }, false));
        QTRY_COMPARE_WITH_TIMEOUT(context.presenter.shown.size(), 1, vornexa::test::waitBoundMs());
        const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        QCOMPARE(message.text, told);
        QCOMPARE(message.kind, MessagePresenter::Kind::Information);
        print.closeWindow();
    }
    // The record really was lost on its way, and the job printed once.
    QVERIFY(relay.requests() >= 3);
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
    QCOMPARE(m_print.queuedJobs(), QStringList());
}

void PrintOutlivesItsWindowTest::aFailureAfterItsWindowClosedIsToldOverTheWorkstation_data()
{
    QTest::addColumn<int>("path");
    // The workstation's teller is there (a window that lives), or went.
    QTest::addColumn<bool>("tellerLives");
    for (const Path path : {Path::A4Consultation, Path::BodyA4, Path::SummaryDialog, Path::SetupTest})
        QTest::addRow("%s", pathName(path)) << int(path) << true;
    QTest::newRow("58 mm dialog, the workstation gone") << int(Path::SummaryDialog) << false;
}

void PrintOutlivesItsWindowTest::aFailureAfterItsWindowClosedIsToldOverTheWorkstation()
{
    QFETCH(int, path);
    QFETCH(bool, tellerLives);
    RecordingContext context;
    RecordingContext workstation;
    auto guard = std::make_unique<QObject>();
    PrintRun::setUnheardFailureTeller(guard.get(), [&workstation](const ReceiptJobResult &job) {
        workstation.messages().showDetailedMessage(MessagePresenter::Kind::Warning, QStringLiteral("Closed"),
                                                   job.message, job.detail, nullptr);
    });
    const auto forget = qScopeGuard([] { PrintRun::setUnheardFailureTeller(nullptr, {}); });
    if (!tellerLives)
        guard.reset();

    // The window is closed while "Printing…" shows; the device fails after.
    OperatorPrint print(Path(path), context, QStringLiteral("FailsLater"));
    QVERIFY(print.press([] { return false; }, false));
    QTRY_VERIFY_WITH_TIMEOUT(print.printingShows(), vornexa::test::waitBoundMs());
    print.closeWindow();
    QTRY_VERIFY_WITH_TIMEOUT(print.windowGone(), vornexa::test::waitBoundMs());
    QTRY_COMPARE_WITH_TIMEOUT(printsUnderWay(), 0, vornexa::test::waitBoundMs());

    // The window that went tells nothing; the workstation tells the
    // failure, once, as the print system gave it.
    QCOMPARE(context.presenter.shown.size(), 0);
    if (!tellerLives) {
        QCOMPARE(workstation.presenter.shown.size(), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(workstation.presenter.shown.size(), 1, vornexa::test::waitBoundMs());
    const RecordingMessagePresenter::Message &message = workstation.presenter.shown.first();
    QCOMPARE(message.kind, MessagePresenter::Kind::Warning);
    QCOMPARE(message.text, QStringLiteral("The printer driver reported a failed or cancelled job."));
    QVERIFY2(!message.informativeText.isEmpty(), qPrintable(message.informativeText));
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
}

void PrintOutlivesItsWindowTest::aPrintKilledAtItsSubmissionLeavesNothingOfTheClient()
{
    const QString queue = QStringLiteral("Office");
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    PrintSystemRelay relay;
    QString error;
    QVERIFY2(relay.start(PrintSystemRelay::Mode::AnswersLate, m_print.socketPath(), &error, 3000), qPrintable(error));
    const int pending = m_print.pendingJobs(queue);
    const int received = m_print.receivedJobs(queue);

    // Killed once the print system has the job and its answer is still on
    // its way: the moment the pages were sent.
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), relay.address());
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    tool.setProcessEnvironment(environment);
    tool.start(kTool, {QStringLiteral("print-a4"), m_scanPath, QStringLiteral("-1"), queue});
    QVERIFY(tool.waitForStarted(vornexa::test::waitBoundMs()));
    QTRY_VERIFY_WITH_TIMEOUT(m_print.pendingJobs(queue) > pending || m_print.receivedJobs(queue) > received,
                             vornexa::test::waitBoundMs());
    ::kill(pid_t(tool.processId()), SIGKILL);
    QVERIFY(tool.waitForFinished(kOutcomeMs));
    QCOMPARE(tool.exitStatus(), QProcess::CrashExit);

    // Nothing of the client was ever named in the temporary folder.
    const QString client = reportfixtures::completedScan()
                               .value(QStringLiteral("client"))
                               .toObject()
                               .value(QStringLiteral("name"))
                               .toString();
    QVERIFY(!client.isEmpty());
    const auto holdsClient = [&temporary, &client] {
        QStringList found;
        const QDir folder(temporary.path());
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QByteArray bytes = readBytes(folder.filePath(name));
            if (bytes.startsWith("%PDF") || bytes.contains(client.toUtf8()))
                found << name;
        }
        return found;
    };
    QCOMPARE(holdsClient(), QStringList());

    // What a print of an earlier version left there goes at the next start,
    // by its own name only: a link named alike, what it points at, another
    // name and a near name all stay.
    const QDir folder(temporary.path());
    const auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(QStringLiteral("vornexa-print-Ab12Cd.pdf"), "%PDF-1.4 " + client.toUtf8()));
    QVERIFY(write(QStringLiteral("kept.pdf"), "%PDF-1.4 kept"));
    QVERIFY(write(QStringLiteral("vornexa-print-ab12.pdf"), "%PDF-1.4 near"));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("kept.pdf")),
                        folder.filePath(QStringLiteral("vornexa-print-Zz99Yy.pdf"))));
    const auto next = runProcess(
        kTool, {QStringLiteral("printers")},
        {QStringLiteral("TMPDIR=") + temporary.path(), QStringLiteral("CUPS_SERVER=") + m_print.socketPath()},
        kOutcomeMs);
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{QStringLiteral("kept.pdf"), QStringLiteral("vornexa-print-Zz99Yy.pdf"),
                          QStringLiteral("vornexa-print-ab12.pdf")}));
    QCOMPARE(readBytes(folder.filePath(QStringLiteral("kept.pdf"))), QByteArray("%PDF-1.4 kept"));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("vornexa-print-Zz99Yy.pdf"))).isSymLink());

    // The job the print system took before the kill is its own: it prints.
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
}

VORNEXA_TEST_MAIN_WIDGETS(PrintOutlivesItsWindowTest)
#include "tst_printoutlivesitswindow.moc"
