// Receipts and A4 pages through a real print system: a private cupsd with
// raw queues whose jobs land in files, read back as PDFs.

#include "LogRecorder.h"
#include "ModalScript.h"
#include "PdfInspection.h"
#include "PrintSystemFixture.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/BodyReportSummary.h"
#include "report/PrintJobCanceller.h"
#include "report/PrintJobFollower.h"
#include "report/PrintSystem.h"
#include "report/ReceiptPrinting.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "report/VornBodyReportWidget.h"
#include "workspace/WorkspaceContext.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using vornexa::test::RecordingContext;
using vornexa::test::RecordingMessagePresenter;
using namespace reportfixtures;
using vornexa::test::child;
using vornexa::test::runProcess;

namespace {

const QString kTool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-body-report");

double pageWidthPoints(const QString &path)
{
    const auto result = runProcess(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"))
                                              .match(QString::fromUtf8(result.standardOutput));
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

// The print paths an operator has, each reduced to what the operator reads:
// success or not, the message and its detail.
enum class PrintPath {
    Receipt58,
    Receipt80,
    SetupTestReceipt,
    SummaryDialog,
    BodyReportReceipt,
    A4Widget,
    A4Tool,
    ReceiptTool
};

// The queue a row prints on, as the print system has it, and what happens
// to the print system meanwhile.
enum class QueueKind {
    Ready,
    FailsAtOnce,
    FailsAfterASecond,
    Stopped,
    Rejecting,
    Removed,
    SchedulerGone,
    // The scheduler is killed while the device works on the job, and
    // started again once the device has delivered it.
    SchedulerKilled,
    // The scheduler is stopped while the device works on the job (it stops
    // the device) and is back a second later, with the job in its spool.
    SchedulerRestarted,
    // The device takes part of the job and exits 7: the print system starts
    // the job again at once.
    DeviceRetries,
    // The device takes part of the job and fails on a queue whose error
    // policy is retry-current-job.
    RetryCurrentJobQueue
};

// What became of a row's job, as the operator is to be told.
enum class Fate { Printed, Failed, Unknown, Waiting };

// Long enough for a job on a busy machine; a decided job ends in about a
// second.
constexpr int kOutcomeMs = 90000;

// The device of the scheduler rows: long enough for the scheduler to go
// while it works, and for an owed cancel to get there first when the
// scheduler is back.
constexpr int kBriefDeviceSeconds = 3;

struct Outcome
{
    bool ok = false;
    QString message;
    QString detail;
    // How it is shown: the message box's kind and title, the setup status
    // line's kind, the tool's exit status, the library's fate.
    QString shownAs;
    // The tool's third line, about a cancel owed to a print system that went
    // away.
    QString note;
};

bool isToolPath(PrintPath path)
{
    return path == PrintPath::A4Tool || path == PrintPath::ReceiptTool;
}

// How each path shows each fate.
QString expectedShownAs(PrintPath path, Fate fate)
{
    const int column = int(fate);
    // Printed, failed, unknown, waiting.
    switch (path) {
    case PrintPath::Receipt58:
    case PrintPath::Receipt80:
        return QStringList{QStringLiteral("printed"), QStringLiteral("failed"), QStringLiteral("unknown"),
                           QStringLiteral("waiting")}
            .at(column);
    case PrintPath::SetupTestReceipt:
        return QStringList{QStringLiteral("success"), QStringLiteral("error"), QStringLiteral("warning"),
                           QStringLiteral("warning")}
            .at(column);
    case PrintPath::SummaryDialog:
        return QStringList{
            QStringLiteral("information|Receipt printing"), QStringLiteral("warning|58 mm printing unavailable"),
            QStringLiteral("warning|Receipt may still print"), QStringLiteral("warning|Receipt waiting at the printer")}
            .at(column);
    case PrintPath::BodyReportReceipt:
        return QStringList{QStringLiteral("information|Receipt printing"), QStringLiteral("warning|Receipt printing"),
                           QStringLiteral("warning|Receipt printing"),
                           QStringLiteral("warning|Receipt waiting at the printer")}
            .at(column);
    case PrintPath::A4Widget:
        return QStringList{QStringLiteral("information|Report printing"), QStringLiteral("warning|Report printing"),
                           QStringLiteral("warning|Report printing"),
                           QStringLiteral("warning|Report waiting at the printer")}
            .at(column);
    case PrintPath::A4Tool:
    case PrintPath::ReceiptTool:
        return QStringList{QStringLiteral("exit 0"), QStringLiteral("exit 1"), QStringLiteral("exit 3"),
                           QStringLiteral("exit 4")}
            .at(column);
    }
    return QString();
}

QString shownAs(const RecordingMessagePresenter::Message &message)
{
    return (message.kind == MessagePresenter::Kind::Information ? QStringLiteral("information|")
            : message.kind == MessagePresenter::Kind::Warning   ? QStringLiteral("warning|")
                                                                : QStringLiteral("critical|"))
           + message.title;
}

// A job's number is the print system's: "Print job Brief-12" reads
// "Print job Brief-N".
QString withoutJobNumber(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("(Print job \\S+-)\\d+")), QStringLiteral("\\1N"));
}

// Stands between the queue check and the submission: the scheduler goes
// away there, as when it is killed at the moment of submission.
class SchedulerGoneAtSubmission : public PrintSystem
{
public:
    explicit SchedulerGoneAtSubmission(vornexa::test::PrintSystemFixture &print)
        : m_print(print)
    {
        PrintSystem::setCurrent(this);
    }
    ~SchedulerGoneAtSubmission() override { PrintSystem::setCurrent(nullptr); }
    int submitFile(const QString &queue, const QString &path, const QString &title, const PrintJobOptions &options,
                   QString *error) override
    {
        m_print.stopScheduler();
        return PrintSystem::submitFile(queue, path, title, options, error);
    }

private:
    vornexa::test::PrintSystemFixture &m_print;
};

// Stands between the queue check and the submission: the queue is removed
// there, as when an administrator deletes it at that moment.
class QueueRemovedAtSubmission : public PrintSystem
{
public:
    explicit QueueRemovedAtSubmission(vornexa::test::PrintSystemFixture &print)
        : m_print(print)
    {
        PrintSystem::setCurrent(this);
    }
    ~QueueRemovedAtSubmission() override { PrintSystem::setCurrent(nullptr); }
    int submitFile(const QString &queue, const QString &path, const QString &title, const PrintJobOptions &options,
                   QString *error) override
    {
        m_print.runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        return PrintSystem::submitFile(queue, path, title, options, error);
    }

private:
    vornexa::test::PrintSystemFixture &m_print;
};

// A print system whose job stays pending on a working queue: it never
// prints and never fails. Cancellations are noted.
class JobThatWaits : public PrintSystem
{
public:
    JobThatWaits() { PrintSystem::setCurrent(this); }
    ~JobThatWaits() override { PrintSystem::setCurrent(nullptr); }
    PrintQueueStatus queueStatus(const QString &) const override
    {
        PrintQueueStatus status;
        status.reached = status.known = status.accepting = true;
        return status;
    }
    PrintJobStatus jobStatus(int, QString *) const override
    {
        PrintJobStatus status;
        status.state = state;
        status.processingSince = state == 5 ? 1797000000 : 0;
        return status;
    }
    bool cancelJob(const QString &, int jobId, QString *) override
    {
        cancelled << jobId;
        return true;
    }
    QList<int> cancelled;
    int state = 3; // IPP pending
    // The job is created here, never in the print system.
    int submitFile(const QString &, const QString &, const QString &, const PrintJobOptions &, QString *) override
    {
        return 42;
    }
    int jobWaitMs() const override { return 300; }
};

// Stands at the submission: the queue stops just before the job is created,
// or the job is created held, so the job exists but cannot print now.
class JobThatCannotPrint : public PrintSystem
{
public:
    JobThatCannotPrint(vornexa::test::PrintSystemFixture &print, bool hold)
        : m_print(print)
        , m_hold(hold)
    {
        PrintSystem::setCurrent(this);
    }
    ~JobThatCannotPrint() override { PrintSystem::setCurrent(nullptr); }
    int submitFile(const QString &queue, const QString &path, const QString &title, const PrintJobOptions &options,
                   QString *error) override
    {
        PrintJobOptions submitted = options;
        if (m_hold)
            submitted.append(qMakePair(QByteArray("job-hold-until"), QByteArray("indefinite")));
        else if (!m_print.stopQueue(queue, error, QStringLiteral("jam")))
            return 0;
        jobId = PrintSystem::submitFile(queue, path, title, submitted, error);
        return jobId;
    }
    int jobId = 0;

private:
    vornexa::test::PrintSystemFixture &m_print;
    bool m_hold = false;
};

} // namespace

class ReportPrintSystemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printersAreListedWithThePrintSystemsStateAndKind();
    void receiptsArriveAsPdfsAsWideAsThePaper();
    void anA4SectionArrivesFromTheTool();
    void aStoppedQueueIsRefusedBeforeAnyJobIsCreated();
    void everyPrintPathReportsWhatThePrintSystemDid_data();
    void everyPrintPathReportsWhatThePrintSystemDid();
    void aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter_data();
    void aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter();
    void everyWindowTitlesAJobLeftWaitingAsWaiting_data();
    void everyWindowTitlesAJobLeftWaitingAsWaiting();
    void theToolSaysSoWhenItExitsOwingACancel();
    void theToolExitsWithFourForAJobLeftWaitingAtThePrinter();
    void setupShowsARefusingQueueWithTheReasonAndRefreshesTheCurrentPrinter();
    void aCreatedJobThatCannotPrintIsCancelledAndNeverComesOut_data();
    void aCreatedJobThatCannotPrintIsCancelledAndNeverComesOut();
    void aJobLeftWithASchedulerThatDiedIsCancelledWhenItComesBack();
    void anUnknownPrinterIsRefusedByTheTool();
    void namesWithBlanksReachTheQueue();
    void aPrintSystemThatIsDownListsNoPrinters();
    void badArgumentsAndBadJsonExitWithTwo_data();
    void badArgumentsAndBadJsonExitWithTwo();

private:
    Outcome printThrough(PrintPath path, const QString &queue);
    // A fresh queue of the kind for one row.
    QString queueFor(QueueKind kind, QString *error);
    int m_rowQueues = 0;
    // Queues that several rows print on, once made.
    QSet<QString> m_sharedQueues;

    vornexa::test::PrintSystemFixture m_print;
    QTemporaryDir m_dir;
    QString m_scanPath;
};

void ReportPrintSystemTest::initTestCase()
{
    QString error;
    QVERIFY2(m_print.start(&error), qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Receipt58"), QStringLiteral("Thermal receipt 58 mm"),
                              QStringLiteral("Front desk"), &error),
             qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Office"), QStringLiteral("Office laser"), QStringLiteral("Back office"),
                              &error),
             qPrintable(error));
    QVERIFY2(
        m_print.addQueue(QStringLiteral("CounterPrinter"), QStringLiteral("Counter Thermal unit"), QString(), &error),
        qPrintable(error));
    QVERIFY2(m_print.stopQueue(QStringLiteral("Office"), &error), qPrintable(error));
    for (const char *queue : {"Ready", "Rejecting", "Stopped"}) {
        QVERIFY2(m_print.addQueue(QString::fromLatin1(queue), QStringLiteral("Thermal receipt 80 mm"),
                                  QStringLiteral("Counter"), &error),
                 qPrintable(error));
    }
    QVERIFY2(m_print.rejectQueue(QStringLiteral("Rejecting"), QStringLiteral("paper out"), &error), qPrintable(error));
    QVERIFY2(m_print.stopQueue(QStringLiteral("Stopped"), &error, QStringLiteral("cover open")), qPrintable(error));

    m_scanPath = m_dir.filePath(QStringLiteral("scan.json"));
    QFile scan(m_scanPath);
    QVERIFY(scan.open(QIODevice::WriteOnly));
    scan.write(QJsonDocument(completedScan()).toJson());
}

void ReportPrintSystemTest::printersAreListedWithThePrintSystemsStateAndKind()
{
    const auto result = runProcess(kTool, {QStringLiteral("printers")}, m_print.environment());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QStringLiteral("CounterPrinter\tReady / idle\treceipt\nOffice\tStopped \u00b7 Paused\tsystem\n"
                            "Ready\tReady / idle\treceipt\nReceipt58\tReady / idle\treceipt\n"
                            "Rejecting\tNot accepting jobs \u00b7 paper out\treceipt\n"
                            "Stopped\tStopped \u00b7 cover open\treceipt\n"));
    // The same list in this process, sorted without case.
    QCOMPARE(availablePrinterNames(),
             (QStringList{QStringLiteral("CounterPrinter"), QStringLiteral("Office"), QStringLiteral("Ready"),
                          QStringLiteral("Receipt58"), QStringLiteral("Rejecting"), QStringLiteral("Stopped")}));
    QVERIFY(isAvailablePrinter(QStringLiteral("  receipt58 ")));
    QVERIFY(looksLikeReceiptPrinter(QStringLiteral("CounterPrinter")));
    QVERIFY(!looksLikeReceiptPrinter(QStringLiteral("Office")));
}

void ReportPrintSystemTest::receiptsArriveAsPdfsAsWideAsThePaper()
{
    const QString summary = buildConsultationSummaryText(completedScan());
    const ReceiptJobResult narrow = followPrintJob(printReceipt58(QStringLiteral("Receipt58"), summary));
    QVERIFY2(narrow.ok, qPrintable(narrow.message));
    QCOMPARE(narrow.message, QStringLiteral("Receipt sent to the printer driver."));
    QCOMPARE(narrow.detail, QStringLiteral("Confirm paper output at the printer."));
    const ReceiptJobResult wide =
        followPrintJob(printReceipt80(QStringLiteral("Receipt58"), QStringLiteral("VORNEXA\nShort test")));
    QVERIFY2(wide.ok, qPrintable(wide.message));

    const QStringList jobs = m_print.waitForJobs(QStringLiteral("Receipt58"), 2);
    QCOMPARE(jobs.size(), 2);
    QVERIFY2(std::abs(pageWidthPoints(jobs.at(0)) - 164.409) <= 0.5, qPrintable(jobs.at(0)));
    QVERIFY2(std::abs(pageWidthPoints(jobs.at(1)) - 226.772) <= 0.5, qPrintable(jobs.at(1)));
    QVERIFY(vornexa::test::pdfText(jobs.at(0)).simplified().contains(QStringLiteral("Ramon Dela Cruz")));
}

void ReportPrintSystemTest::anA4SectionArrivesFromTheTool()
{
    const auto result = runProcess(
        kTool, {QStringLiteral("print-a4"), m_scanPath, QStringLiteral("7"), QStringLiteral("CounterPrinter")},
        m_print.environment());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QStringLiteral("Report sent to the printer driver.\nCounterPrinter\n"));
    const QStringList jobs = m_print.waitForJobs(QStringLiteral("CounterPrinter"), 1);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(vornexa::test::pdfPageSize(jobs.first(), 1), QStringLiteral("595x842"));
    QVERIFY(vornexa::test::pdfText(jobs.first()).simplified().contains(QStringLiteral("07 Lung function")));
}

void ReportPrintSystemTest::aStoppedQueueIsRefusedBeforeAnyJobIsCreated()
{
    const ReceiptJobResult job = printReceipt80(QStringLiteral("Office"), QStringLiteral("VORNEXA\nTest"));
    QVERIFY(!job.ok);
    QCOMPARE(job.message, QStringLiteral("The selected printer is unavailable."));
    // The print system's own reason for a queue stopped without one.
    QCOMPARE(job.detail, QStringLiteral("Paused"));

    const auto result =
        runProcess(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("58"), QStringLiteral("Office")},
                   m_print.environment());
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.standardOutput.isEmpty());
    // Plain lines only: no quotes, no log tags.
    QCOMPARE(QString::fromUtf8(result.standardError), QStringLiteral("The selected printer is unavailable.\nPaused\n"));
    QCOMPARE(m_print.pendingJobs(QStringLiteral("Office")), 0);
}

Outcome ReportPrintSystemTest::printThrough(PrintPath path, const QString &queue)
{
    const QString summary = buildConsultationSummaryText(completedScan());
    switch (path) {
    case PrintPath::Receipt58:
    case PrintPath::Receipt80: {
        const ReceiptJobResult job = followPrintJob(path == PrintPath::Receipt58 ? printReceipt58(queue, summary)
                                                                                 : printReceipt80(queue, summary));
        const QString fate = job.ok                        ? QStringLiteral("printed")
                             : printJobOutcomeUnknown(job) ? QStringLiteral("unknown")
                             : printJobStillWaiting(job)   ? QStringLiteral("waiting")
                                                           : QStringLiteral("failed");
        return {job.ok, job.message, job.detail, fate, QString()};
    }
    case PrintPath::SetupTestReceipt: {
        RecordingContext context;
        ThermalPrinterSetupDialog dialog(context, systemPrinterDirectory(), QStringLiteral("Clinic"), queue);
        dialog.show();
        auto *test = child<QPushButton>(&dialog, "thermalPrinterTest");
        test->click();
        auto *status = child<QLabel>(&dialog, "thermalPrinterStatus");
        // "Printing…" while the job is followed; the window keeps answering.
        if (!QTest::qWaitFor([test] { return test->isEnabled(); }, kOutcomeMs))
            return {false, QStringLiteral("still printing"), status->text(), QString(), QString()};
        const QString kind = status->property("printerStatusKind").toString();
        // The status line is the message, a blank and the detail.
        const QString text = status->text();
        const int split = text.indexOf(QLatin1String(". ")) + 1;
        return {kind == QLatin1String("success"), split > 0 ? text.left(split) : text,
                split > 0 ? text.mid(split + 1) : QString(), kind, QString()};
    }
    case PrintPath::SummaryDialog: {
        RecordingContext context;
        ThermalSummaryDialog dialog(context, systemPrinterDirectory(), queue, [summary](bool) { return summary; });
        dialog.show();
        child<QPushButton>(&dialog, "vornReceiptPrint")->click();
        if (!QTest::qWaitFor([&context] { return !context.presenter.shown.isEmpty(); }, kOutcomeMs))
            return {false, QStringLiteral("no outcome told"), QString(), QString(), QString()};
        if (context.presenter.shown.size() != 1)
            return {false, QStringLiteral("%1 messages").arg(context.presenter.shown.size()), QString(), QString(),
                    QString()};
        const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        // Like the A4 print: the outcome is told, and success closes.
        if (dialog.result() == QDialog::Accepted)
            return {true, message.text.section(QLatin1Char('\n'), 0, 0), message.text.section(QLatin1Char('\n'), 1),
                    shownAs(message), QString()};
        return {false, message.text, message.informativeText, shownAs(message), QString()};
    }
    case PrintPath::BodyReportReceipt: {
        RecordingContext context;
        // The operator picks the queue from the installed printers.
        context.itemAnswer = queue;
        VornBodyReportWidget page(completedScan(), context);
        // The receipt dialog: print, and close it once the outcome is told.
        vornexa::test::ModalScript script({[&context](QWidget *modal) {
            QMetaObject::invokeMethod(child<QPushButton>(modal, "bodyReportReceiptPrint"), "click",
                                      Qt::QueuedConnection);
            auto *poll = new QTimer(modal);
            QObject::connect(poll, &QTimer::timeout, modal, [modal, &context] {
                if (!context.presenter.shown.isEmpty())
                    modal->close();
            });
            poll->start(50);
        }});
        page.showThermalReceiptDialog();
        if (context.presenter.shown.size() != 1)
            return {false, QStringLiteral("%1 messages").arg(context.presenter.shown.size()),
                    script.seen.join(QLatin1Char(',')), QString(), QString()};
        const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        return {message.text.startsWith(QLatin1String("Receipt sent to the printer driver.")),
                message.text.section(QLatin1Char('\n'), 0, 0), message.text.section(QLatin1Char('\n'), 1),
                shownAs(message), QString()};
    }
    case PrintPath::A4Widget: {
        // The window's context, whose print dialog the operator answers; its
        // messages are recorded.
        WorkspaceContext context(nullptr, nullptr);
        RecordingMessagePresenter presenter;
        context.setMessagePresenter(&presenter);
        VornBodyReportWidget page(completedScan(), context);
        // The operator picks the queue in the print dialog and prints.
        vornexa::test::ModalScript script({vornexa::test::printOnQueue(queue)});
        page.printA4();
        if (!QTest::qWaitFor([&presenter] { return !presenter.shown.isEmpty(); }, kOutcomeMs))
            return {false, QStringLiteral("no outcome told"), QString(), QString(), QString()};
        if (presenter.shown.size() != 1)
            return {false, QStringLiteral("%1 messages").arg(presenter.shown.size()),
                    script.seen.join(QLatin1Char(',')), QString(), QString()};
        const RecordingMessagePresenter::Message &message = presenter.shown.first();
        return {message.text.startsWith(QLatin1String("Report sent to the printer.")),
                message.text.section(QLatin1Char('\n'), 0, 0), message.text.section(QLatin1Char('\n'), 1),
                shownAs(message), QString()};
    }
    case PrintPath::A4Tool:
    case PrintPath::ReceiptTool: {
        const QStringList arguments =
            path == PrintPath::A4Tool
                ? QStringList{QStringLiteral("print-a4"), m_scanPath, QStringLiteral("-1"), queue}
                : QStringList{QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), queue};
        const auto result = runProcess(kTool, arguments, m_print.environment(), kOutcomeMs);
        const QStringList lines = QString::fromUtf8(result.exitCode == 0 ? result.standardOutput : result.standardError)
                                      .split(QLatin1Char('\n'));
        // The message and the detail, each a plain line, and a line about a
        // cancel owed to a print system that went away.
        if (lines.size() < 3 || lines.size() > 4 || !lines.last().isEmpty())
            return {false, QStringLiteral("unexpected output"), lines.join(QLatin1Char('|')), QString(), QString()};
        return {result.exitCode == 0, lines.at(0), lines.at(1), QStringLiteral("exit %1").arg(result.exitCode),
                lines.size() == 4 ? lines.at(2) : QString()};
    }
    }
    return {};
}

QString ReportPrintSystemTest::queueFor(QueueKind kind, QString *error)
{
    switch (kind) {
    case QueueKind::Ready:
    case QueueKind::SchedulerGone: return QStringLiteral("Ready");
    case QueueKind::Stopped: return QStringLiteral("Stopped");
    case QueueKind::Rejecting: return QStringLiteral("Rejecting");
    case QueueKind::FailsAtOnce:
    case QueueKind::FailsAfterASecond: {
        const QString name = QStringLiteral("Failing%1").arg(++m_rowQueues);
        // At once: the job fails and is held for a retry. After a second: the
        // device stops its queue, which keeps the job.
        const bool atOnce = kind == QueueKind::FailsAtOnce;
        if (!m_print.addFailingQueue(name, atOnce ? 0 : 1, atOnce ? 1 : 4, error))
            return QString();
        return name;
    }
    case QueueKind::Removed: {
        const QString name = QStringLiteral("Removed%1").arg(++m_rowQueues);
        if (!m_print.addQueue(name, QStringLiteral("Thermal receipt 80 mm"), QString(), error))
            return QString();
        return name;
    }
    case QueueKind::SchedulerKilled:
    case QueueKind::SchedulerRestarted: {
        // One device for these rows, slow enough for the scheduler to go
        // while it works on the job.
        const QString name = QStringLiteral("Brief");
        if (!m_sharedQueues.contains(name) && !m_print.addSlowQueue(name, kBriefDeviceSeconds, error))
            return QString();
        m_sharedQueues.insert(name);
        return name;
    }
    case QueueKind::DeviceRetries:
    case QueueKind::RetryCurrentJobQueue: {
        const bool policy = kind == QueueKind::RetryCurrentJobQueue;
        const QString name = policy ? QStringLiteral("RetryCurrent") : QStringLiteral("Retries");
        if (!m_sharedQueues.contains(name) && !m_print.addPartialQueue(name, policy ? 1 : 7, policy, error))
            return QString();
        m_sharedQueues.insert(name);
        return name;
    }
    }
    return QString();
}

void ReportPrintSystemTest::everyPrintPathReportsWhatThePrintSystemDid_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    // The copies the device receives, at least and at most; -1: the rows
    // that mend the printer count themselves.
    QTest::addColumn<int>("fewestCopies");
    QTest::addColumn<int>("mostCopies");

    const QString unavailable = QStringLiteral("The selected printer is unavailable.");
    const QString failed = QStringLiteral("The printer driver reported a failed or cancelled job.");
    // The failing device's own error line, as the print system passes it on.
    const QString deviceError = QStringLiteral("The receipt printer does not answer.");
    const QString mayStillPrint = QStringLiteral("Print job Brief-N may still print when the print system is back.");
    const QString stoppedAnswering =
        QStringLiteral("The print system stopped answering after it took the job. Check the printer before printing "
                       "again.");
    const QString stoppedDuringJob =
        QStringLiteral("The printer stopped during the job; check the paper before printing again.");
    const QString startedAgain = QStringLiteral("The print system started the job again after the printer took part "
                                                "of it. The printer cut the receipt.");
    const std::pair<PrintPath, const char *> paths[] = {{PrintPath::Receipt58, "receipt 58"},
                                                        {PrintPath::Receipt80, "receipt 80"},
                                                        {PrintPath::SetupTestReceipt, "setup test"},
                                                        {PrintPath::SummaryDialog, "58 mm dialog"},
                                                        {PrintPath::BodyReportReceipt, "body report receipt"},
                                                        {PrintPath::A4Widget, "A4 page"},
                                                        {PrintPath::A4Tool, "A4 tool"},
                                                        {PrintPath::ReceiptTool, "receipt tool"}};
    const auto failedFate = int(Fate::Failed);
    for (const auto &path : paths) {
        const int id = int(path.first);
        const QByteArray name(path.second);
        const QString sent = path.first == PrintPath::A4Widget ? QStringLiteral("Report sent to the printer.")
                             : path.first == PrintPath::A4Tool ? QStringLiteral("Report sent to the printer driver.")
                                                               : QStringLiteral("Receipt sent to the printer driver.");
        QTest::newRow(name + " ready") << id << int(QueueKind::Ready) << int(Fate::Printed) << sent << QString() << 1
                                       << 1;
        QTest::newRow(name + " device fails at once")
            << id << int(QueueKind::FailsAtOnce) << failedFate << failed << deviceError << -1 << -1;
        QTest::newRow(name + " device fails after a second")
            << id << int(QueueKind::FailsAfterASecond) << failedFate << failed << deviceError << -1 << -1;
        QTest::newRow(name + " rejecting")
            << id << int(QueueKind::Rejecting) << failedFate << unavailable << QStringLiteral("paper out") << 0 << 0;
        QTest::newRow(name + " stopped") << id << int(QueueKind::Stopped) << failedFate << unavailable
                                         << QStringLiteral("cover open") << 0 << 0;
        // A child process has no seam between its check and its submission.
        if (!isToolPath(path.first)) {
            QTest::newRow(name + " removed at submission")
                << id << int(QueueKind::Removed) << failedFate << failed
                << QStringLiteral("The printer or class does not exist.") << 0 << 0;
            QTest::newRow(name + " scheduler gone at submission")
                << id << int(QueueKind::SchedulerGone) << failedFate << failed
                << QStringLiteral("The print system cannot be reached.") << 0 << 0;
        }
        // The device delivers the job it had when the scheduler died; the
        // scheduler, back, would start it again: the owed cancel stops that.
        QTest::newRow(name + " scheduler killed mid-job") << id << int(QueueKind::SchedulerKilled) << int(Fate::Unknown)
                                                          << mayStillPrint << stoppedAnswering << 1 << 1;
        // The scheduler stopped the device; back, it would start the job at
        // once: the owed cancel gets there before the device prints.
        QTest::newRow(name + " scheduler restarted mid-job")
            << id << int(QueueKind::SchedulerRestarted) << int(Fate::Unknown) << mayStillPrint << stoppedAnswering << 0
            << 0;
        // A cut piece from the first round, at most two more before the
        // cancel; never the loop.
        QTest::newRow(name + " device takes part and exits 7")
            << id << int(QueueKind::DeviceRetries) << failedFate << stoppedDuringJob << startedAgain << 1 << 3;
        QTest::newRow(name + " retry-current-job queue")
            << id << int(QueueKind::RetryCurrentJobQueue) << failedFate << stoppedDuringJob << startedAgain << 1 << 3;
    }
}

void ReportPrintSystemTest::everyPrintPathReportsWhatThePrintSystemDid()
{
    QFETCH(int, path);
    QFETCH(int, kind);
    QFETCH(int, fate);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(int, fewestCopies);
    QFETCH(int, mostCopies);
    const QueueKind queueKind = QueueKind(kind);

    QString error;
    const QString queue = queueFor(queueKind, &error);
    QVERIFY2(!queue.isEmpty(), qPrintable(error));
    const int received = m_print.receivedJobs(queue);

    // The scheduler goes while the device works on the job; the print path
    // waits for its outcome meanwhile.
    const bool schedulerGoes = queueKind == QueueKind::SchedulerKilled || queueKind == QueueKind::SchedulerRestarted;
    if (schedulerGoes)
        m_print.loseSchedulerWhilePrinting(queue, queueKind == QueueKind::SchedulerKilled
                                                      ? vornexa::test::PrintSystemFixture::SchedulerLoss::Killed
                                                      : vornexa::test::PrintSystemFixture::SchedulerLoss::Restarted);

    Outcome outcome;
    {
        std::unique_ptr<PrintSystem> seam;
        if (queueKind == QueueKind::SchedulerGone)
            seam = std::make_unique<SchedulerGoneAtSubmission>(m_print);
        else if (queueKind == QueueKind::Removed)
            seam = std::make_unique<QueueRemovedAtSubmission>(m_print);
        outcome = printThrough(PrintPath(path), queue);
    }
    if (schedulerGoes)
        QVERIFY2(m_print.waitForSchedulerBack(&error, kOutcomeMs), qPrintable(error));
    if (queueKind == QueueKind::SchedulerGone)
        QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));

    const QString said = outcome.message + QLatin1Char('|') + outcome.detail + QLatin1Char('|') + outcome.note;
    QVERIFY2(outcome.ok == (Fate(fate) == Fate::Printed), qPrintable(said));
    QCOMPARE(withoutJobNumber(outcome.message), message);
    if (Fate(fate) == Fate::Printed) {
        // Success is said once the print system finished the job: it is
        // already out.
        QCOMPARE(m_print.receivedJobs(queue), received + 1);
    } else {
        QCOMPARE(outcome.detail, detail);
    }
    QCOMPARE(outcome.shownAs, expectedShownAs(PrintPath(path), Fate(fate)));
    // The tool says what became of a cancel it owed; a window keeps it in
    // the canceller, which writes to the log.
    QCOMPARE(withoutJobNumber(outcome.note),
             isToolPath(PrintPath(path)) && Fate(fate) == Fate::Unknown
                 ? QStringLiteral("Print job Brief-N was cancelled when the print system came back.")
                 : QString());

    // No job of ours is left to print later, on any queue: at once, or once
    // the print system that came back has taken the owed cancel.
    if (schedulerGoes) {
        QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), kOutcomeMs);
        QTRY_COMPARE_WITH_TIMEOUT(PrintJobCanceller::owed(), 0, kOutcomeMs);
    } else {
        QCOMPARE(m_print.queuedJobs(), QStringList());
        QCOMPARE(PrintJobCanceller::owed(), 0);
    }

    // The failing printer is mended and its queue enabled: a probe job that
    // goes after anything still kept is the only one that comes out.
    if (queueKind == QueueKind::FailsAtOnce || queueKind == QueueKind::FailsAfterASecond) {
        QVERIFY2(m_print.mendQueue(queue, &error), qPrintable(error));
        QVERIFY2(m_print.resumeQueue(queue, &error), qPrintable(error));
        QVERIFY2(m_print.runTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, m_scanPath}, &error),
                 qPrintable(error));
        QCOMPARE(m_print.waitForJobs(queue, 1, kOutcomeMs).size(), 1);
        QCOMPARE(m_print.receivedJobs(queue), 1);
        QCOMPARE(vornexa::test::readBytes(m_print.waitForJobs(queue, 1).first()), vornexa::test::readBytes(m_scanPath));
    } else {
        // Nothing of ours is queued any more, so nothing more can come out.
        const int copies = m_print.receivedJobs(queue) - received;
        QVERIFY2(copies >= fewestCopies && copies <= mostCopies,
                 qPrintable(QStringLiteral("%1 copies reached the device").arg(copies)));
    }
}

void ReportPrintSystemTest::aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("detail");
    QTest::newRow("never started") << 3
                                   << "Nothing has printed yet. Check the printer: the job prints when it takes it, "
                                      "or cancel it in the print queue.";
    // Part of it may be out: "nothing has printed" would be false.
    QTest::newRow("printing") << 5
                              << "The printer started the job and has not finished it. Check the printer before "
                                 "printing again: the job is left to the printer.";
}

void ReportPrintSystemTest::aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter()
{
    QFETCH(int, state);
    QFETCH(QString, detail);
    JobThatWaits system;
    system.state = state;
    const ReceiptJobResult submitted{false, QStringLiteral("Receipt sent to the printer driver."),
                                     QStringLiteral("Confirm paper output at the printer."), 42,
                                     QStringLiteral("Ready")};
    const ReceiptJobResult job = followPrintJob(submitted, 300);
    QVERIFY(!job.ok);
    QVERIFY(printJobStillWaiting(job));
    QVERIFY(!printJobOutcomeUnknown(job));
    QCOMPARE(job.message, QStringLiteral("The job is waiting at the printer."));
    QCOMPARE(job.detail, detail);
    // It is the printer's to print: told, not cancelled.
    QCOMPARE(system.cancelled, QList<int>());

    // A follower that goes before the end leaves nothing to print later.
    {
        PrintJobFollower follower(submitted);
        follower.start();
        QVERIFY(!follower.isFinished());
    }
    QCOMPARE(system.cancelled, QList<int>{42});
}

void ReportPrintSystemTest::everyWindowTitlesAJobLeftWaitingAsWaiting_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("receipt 58") << int(PrintPath::Receipt58);
    QTest::newRow("setup test") << int(PrintPath::SetupTestReceipt);
    QTest::newRow("58 mm dialog") << int(PrintPath::SummaryDialog);
    QTest::newRow("body report receipt") << int(PrintPath::BodyReportReceipt);
    QTest::newRow("A4 page") << int(PrintPath::A4Widget);
}

void ReportPrintSystemTest::everyWindowTitlesAJobLeftWaitingAsWaiting()
{
    QFETCH(int, path);
    JobThatWaits system;
    const Outcome outcome = printThrough(PrintPath(path), QStringLiteral("Ready"));
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("The job is waiting at the printer."));
    QCOMPARE(outcome.detail, QStringLiteral("Nothing has printed yet. Check the printer: the job prints when it takes "
                                            "it, or cancel it in the print queue."));
    // A warning titled as waiting, never as a failure or as unavailable.
    QCOMPARE(outcome.shownAs, expectedShownAs(PrintPath(path), Fate::Waiting));
    // Left to the printer.
    QCOMPARE(system.cancelled, QList<int>());
}

void ReportPrintSystemTest::theToolSaysSoWhenItExitsOwingACancel()
{
    QString error;
    const QString queue = queueFor(QueueKind::SchedulerKilled, &error);
    QVERIFY2(!queue.isEmpty(), qPrintable(error));
    const int received = m_print.receivedJobs(queue);
    // The scheduler dies while the device works and stays away for longer
    // than the tool waits for it.
    m_print.loseSchedulerWhilePrinting(queue, vornexa::test::PrintSystemFixture::SchedulerLoss::KilledAndLeftDown);
    const auto result = runProcess(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), queue},
                                   m_print.environment(), kOutcomeMs);
    QVERIFY2(m_print.waitForSchedulerBack(&error), qPrintable(error));
    QCOMPARE(result.exitCode, 3);
    const QStringList lines = QString::fromUtf8(result.standardError).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(withoutJobNumber(lines.at(0)),
             QStringLiteral("Print job Brief-N may still print when the print system is back."));
    QCOMPARE(withoutJobNumber(lines.at(2)),
             QStringLiteral("Print job Brief-N could not be cancelled: cancel it when the print system is back, or it "
                            "may print."));
    // The device delivers what it had.
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, kOutcomeMs);

    // Back, the print system holds the very job the tool named; cancelled
    // as the tool said, it does not come out again.
    QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));
    const QString job = lines.at(0).section(QLatin1Char(' '), 2, 2);
    QVERIFY2(m_print.queuedJobs().join(QLatin1Char('\n')).contains(job + QLatin1Char(' ')), qPrintable(job));
    QVERIFY2(m_print.runTool(QStringLiteral("cancel"), {job}, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), kOutcomeMs);
    QCOMPARE(m_print.receivedJobs(queue), received + 1);
}

void ReportPrintSystemTest::theToolExitsWithFourForAJobLeftWaitingAtThePrinter()
{
    // The device works on the job for longer than the tool waits for it.
    QString error;
    const QString queue = QStringLiteral("Lingering");
    QVERIFY2(m_print.addSlowQueue(queue, 25, &error), qPrintable(error));
    const auto result = runProcess(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("58"), queue},
                                   m_print.environment(), kOutcomeMs);
    // Neither done (0) nor failed (1): a script that prints again on 1
    // would print twice.
    QCOMPARE(result.exitCode, 4);
    QCOMPARE(QString::fromUtf8(result.standardError),
             QStringLiteral("The job is waiting at the printer.\nThe printer started the job and has not finished it. "
                            "Check the printer before printing again: the job is left to the printer.\n"));
    // Left to the printer, it comes out once.
    QCOMPARE(m_print.waitForJobs(queue, 1, kOutcomeMs).size(), 1);
    QCOMPARE(m_print.receivedJobs(queue), 1);

    // The statuses are in the tool's help.
    const auto help = runProcess(kTool, {QStringLiteral("help")});
    QCOMPARE(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.standardOutput);
    for (const char *status : {"  0  done", "  1  refused or failed", "  2  bad arguments", "  3  outcome unknown",
                               "  4  waiting at the printer"})
        QVERIFY2(text.contains(QLatin1String(status)), status);
}

void ReportPrintSystemTest::setupShowsARefusingQueueWithTheReasonAndRefreshesTheCurrentPrinter()
{
    RecordingContext context;
    ThermalPrinterSetupDialog dialog(context, systemPrinterDirectory(), QStringLiteral("Clinic"),
                                     QStringLiteral("LateQueue"));
    auto *current = child<QLabel>(&dialog, "thermalPrinterCurrent");
    QCOMPARE(current->text(), QStringLiteral("LateQueue \u00b7 unavailable"));

    auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
    auto *state = child<QLabel>(&dialog, "thermalPrinterState");
    auto *status = child<QLabel>(&dialog, "thermalPrinterStatus");
    list->setCurrentIndex(list->findData(QStringLiteral("Rejecting")));
    QCOMPARE(state->text(), QStringLiteral("Not accepting jobs \u00b7 paper out"));
    QCOMPARE(status->text(),
             QStringLiteral("The selected printer is unavailable. Not accepting jobs \u00b7 paper out"));
    QCOMPARE(status->property("printerStatusKind").toString(), QStringLiteral("error"));
    list->setCurrentIndex(list->findData(QStringLiteral("Stopped")));
    QCOMPARE(state->text(), QStringLiteral("Stopped \u00b7 cover open"));
    QCOMPARE(status->property("printerStatusKind").toString(), QStringLiteral("error"));
    // A refusing queue can still be tested: the test tells why it fails.
    QVERIFY(child<QPushButton>(&dialog, "thermalPrinterTest")->isEnabled());
    list->setCurrentIndex(list->findData(QStringLiteral("Ready")));
    QCOMPARE(state->text(), QStringLiteral("Ready / idle"));
    QCOMPARE(status->property("printerStatusKind").toString(), QStringLiteral("ready"));

    // The configured printer is installed while the dialog is open.
    QString error;
    QVERIFY2(m_print.addQueue(QStringLiteral("LateQueue"), QStringLiteral("Receipt"), QString(), &error),
             qPrintable(error));
    child<QPushButton>(&dialog, "thermalPrinterRefresh")->click();
    QCOMPARE(current->text(), QStringLiteral("LateQueue \u00b7 available"));
    QCOMPARE(current->property("role").toString(), QStringLiteral("statusSuccess"));
}

void ReportPrintSystemTest::aCreatedJobThatCannotPrintIsCancelledAndNeverComesOut_data()
{
    QTest::addColumn<bool>("hold");
    QTest::addColumn<QString>("detail");
    QTest::newRow("queue stopped meanwhile") << false << "jam";
    QTest::newRow("job held") << true << "The print system is holding the job.";
}

void ReportPrintSystemTest::aCreatedJobThatCannotPrintIsCancelledAndNeverComesOut()
{
    QFETCH(bool, hold);
    QFETCH(QString, detail);
    const QString queue = QStringLiteral("Ready");
    const int received = m_print.receivedJobs(queue);
    int jobId = 0;
    ReceiptJobResult job;
    {
        JobThatCannotPrint system(m_print, hold);
        job = followPrintJob(printReceipt80(queue, QStringLiteral("VORNEXA\nTest")));
        jobId = system.jobId;
    }
    QVERIFY(jobId > 0);
    QVERIFY(!job.ok);
    QCOMPARE(job.message, QStringLiteral("The printer driver reported a failed or cancelled job."));
    QCOMPARE(job.detail, detail);
    QCOMPARE(m_print.queuedJobs(), QStringList());

    // Resumed, the queue prints nothing of it: a probe job, which would
    // come out after anything still kept, is all that arrives.
    QString error;
    QVERIFY2(m_print.resumeQueue(queue, &error), qPrintable(error));
    QVERIFY2(m_print.runTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, m_scanPath}, &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), kOutcomeMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, kOutcomeMs);
    QString completed;
    m_print.runTool(
        QStringLiteral("lpstat"),
        {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-l"), QStringLiteral("-o"), queue},
        &completed);
    QVERIFY2(completed.contains(QStringLiteral("%1-%2").arg(queue).arg(jobId)), qPrintable(completed));
}

void ReportPrintSystemTest::aJobLeftWithASchedulerThatDiedIsCancelledWhenItComesBack()
{
    // IPP job states.
    constexpr int processing = 5;
    constexpr int cancelled = 7;
    QString error;
    const QString queue = QStringLiteral("Slow");
    // Far longer than the scheduler's restart: the job could only come out
    // if nothing cancelled it.
    QVERIFY2(m_print.addSlowQueue(queue, 240, &error), qPrintable(error));
    const ReceiptJobResult submitted = printReceipt80(queue, QStringLiteral("VORNEXA\nTest"));
    QVERIFY2(submitted.jobId > 0, qPrintable(submitted.message + QLatin1Char('|') + submitted.detail));
    const auto stateOfJob = [&submitted] { return PrintSystem::current().jobStatus(submitted.jobId, nullptr).state; };

    vornexa::test::LogRecorder log;
    PrintJobFollower follower(submitted, nullptr, kOutcomeMs);
    follower.start();
    // The device has the job; the scheduler dies while it works on it.
    QTRY_COMPARE_WITH_TIMEOUT(stateOfJob(), processing, kOutcomeMs);
    QVERIFY(!follower.isFinished());
    m_print.stopScheduler();
    QTRY_VERIFY_WITH_TIMEOUT(follower.isFinished(), kOutcomeMs);
    // Nobody can know now whether the job will print: it is said so, with
    // the job's name, and the cancel is owed.
    QVERIFY(printJobOutcomeUnknown(follower.outcome()));
    QCOMPARE(follower.outcome().message,
             QStringLiteral("Print job %1-%2 may still print when the print system is back.")
                 .arg(queue)
                 .arg(submitted.jobId));
    QCOMPARE(follower.outcome().detail, QStringLiteral("The print system stopped answering after it took the job. "
                                                       "Check the printer before printing again."));
    QVERIFY(PrintJobCanceller::owes(queue, submitted.jobId));

    // Back on the same spool, the scheduler has the job again and would
    // print it: the cancel that could not get through gets through now.
    QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(stateOfJob(), cancelled, kOutcomeMs);
    QVERIFY(!PrintJobCanceller::owes(queue, submitted.jobId));
    QCOMPARE(m_print.queuedJobs(), QStringList());
    QCOMPARE(m_print.receivedJobs(queue), 0);
    // The log tells the cancel that did not get through and the try that
    // did.
    const QString job = QStringLiteral("%1-%2").arg(queue).arg(submitted.jobId);
    QCOMPARE(log.warningsMatching(QStringLiteral("^\\[Receipt\\] Print job %1 could not be cancelled \\(The print "
                                                 "system cannot be reached\\.\\); trying again")
                                      .arg(job)),
             1);
    QCOMPARE(log.linesMatching(QStringLiteral("^\\[Receipt\\] Print job %1 cancelled at try \\d+\\.$").arg(job)).size(),
             1);
}

void ReportPrintSystemTest::anUnknownPrinterIsRefusedByTheTool()
{
    const auto result = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), QStringLiteral("Nowhere")},
        m_print.environment());
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(QString::fromUtf8(result.standardError),
             QStringLiteral("Select an available receipt printer in Thermal Printer Setup.\nNowhere\n"));
    // An A4 printer is not a receipt printer.
    const auto a4 =
        runProcess(kTool, {QStringLiteral("print-a4"), m_scanPath, QStringLiteral("7"), QStringLiteral("Nowhere")},
                   m_print.environment());
    QCOMPARE(a4.exitCode, 1);
    QCOMPARE(QString::fromUtf8(a4.standardError), QStringLiteral("Select an available printer.\nNowhere\n"));
}

void ReportPrintSystemTest::namesWithBlanksReachTheQueue()
{
    const auto result = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), QStringLiteral("  CounterPrinter ")},
        m_print.environment());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QStringLiteral("Receipt sent to the printer driver.\nConfirm paper output at the printer.\n"));
    const QStringList jobs = m_print.waitForJobs(QStringLiteral("CounterPrinter"), 2);
    QCOMPARE(jobs.size(), 2);
    QVERIFY(std::abs(pageWidthPoints(jobs.last()) - 226.772) <= 0.5);
}

void ReportPrintSystemTest::aPrintSystemThatIsDownListsNoPrinters()
{
    const auto result = runProcess(kTool, {QStringLiteral("printers")},
                                   {QStringLiteral("CUPS_SERVER=") + m_dir.filePath(QStringLiteral("no-such.sock"))});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.standardOutput, QByteArray());
    const auto print = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("58"), QStringLiteral("Receipt58")},
        {QStringLiteral("CUPS_SERVER=") + m_dir.filePath(QStringLiteral("no-such.sock"))});
    QCOMPARE(print.exitCode, 1);
    QVERIFY(QString::fromUtf8(print.standardError).contains(QStringLiteral("Select an available receipt printer")));
}

void ReportPrintSystemTest::badArgumentsAndBadJsonExitWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("fax")};
    QTest::newRow("missing file") << QStringList{QStringLiteral("summary"), QStringLiteral("/nonexistent/scan.json")};
    QTest::newRow("width 70") << QStringList{QStringLiteral("receipt"), QStringLiteral("@scan"), QStringLiteral("70"),
                                             QStringLiteral("/tmp/x.pdf")};
    QTest::newRow("section not a number") << QStringList{QStringLiteral("pdf"), QStringLiteral("@scan"),
                                                         QStringLiteral("seven"), QStringLiteral("/tmp/x.pdf")};
    QTest::newRow("not JSON") << QStringList{QStringLiteral("summary"), QStringLiteral("@bad")};
}

void ReportPrintSystemTest::badArgumentsAndBadJsonExitWithTwo()
{
    QFETCH(QStringList, arguments);
    const QString bad = m_dir.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[1, 2");
    file.close();
    arguments.replaceInStrings(QStringLiteral("@scan"), m_scanPath);
    arguments.replaceInStrings(QStringLiteral("@bad"), bad);
    const auto result = runProcess(kTool, arguments, m_print.environment());
    QCOMPARE(result.exitCode, 2);
    QVERIFY(!result.standardError.isEmpty());
}

VORNEXA_TEST_MAIN_WIDGETS(ReportPrintSystemTest)
#include "tst_reportprintsystem.moc"
