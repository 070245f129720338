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
#include "report/PrintJobFollower.h"
#include "report/PrintSystem.h"
#include "report/ReceiptPrinting.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "report/VornBodyReportWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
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
enum class PrintPath { Receipt58, Receipt80, SetupTestReceipt, SummaryDialog, BodyReportReceipt, A4Widget, A4Tool };

// The queue a row prints on, as the print system has it.
enum class QueueKind { Ready, FailsAtOnce, FailsAfterASecond, Stopped, Rejecting, Removed, SchedulerGone };

// Long enough for a job on a busy machine; a decided job ends in about a
// second.
constexpr int kOutcomeMs = 90000;

struct Outcome
{
    bool ok = false;
    QString message;
    QString detail;
};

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
    int jobState(int, QString *, QString *) const override { return 3; }
    bool cancelJob(const QString &, int jobId, QString *) override
    {
        cancelled << jobId;
        return true;
    }
    QList<int> cancelled;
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
    void aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter();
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
        return {job.ok, job.message, job.detail};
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
            return {false, QStringLiteral("still printing"), status->text()};
        const bool ok = status->property("printerStatusKind").toString() == QLatin1String("success");
        // The status line is the message, a blank and the detail.
        const QString text = status->text();
        const int split = text.indexOf(QLatin1String(". ")) + 1;
        return {ok, split > 0 ? text.left(split) : text, split > 0 ? text.mid(split + 1) : QString()};
    }
    case PrintPath::SummaryDialog: {
        RecordingContext context;
        ThermalSummaryDialog dialog(context, systemPrinterDirectory(), queue, [summary](bool) { return summary; });
        dialog.show();
        child<QPushButton>(&dialog, "vornReceiptPrint")->click();
        if (!QTest::qWaitFor([&context] { return !context.presenter.shown.isEmpty(); }, kOutcomeMs))
            return {false, QStringLiteral("no outcome told"), QString()};
        if (context.presenter.shown.size() != 1)
            return {false, QStringLiteral("%1 messages").arg(context.presenter.shown.size()), QString()};
        const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        // Like the A4 print: the outcome is told, and success closes.
        if (message.title == QLatin1String("Receipt printing") && dialog.result() == QDialog::Accepted)
            return {true, message.text.section(QLatin1Char('\n'), 0, 0), message.text.section(QLatin1Char('\n'), 1)};
        return {false, message.text, message.informativeText};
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
                    script.seen.join(QLatin1Char(','))};
        const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        return {message.text.startsWith(QLatin1String("Receipt sent to the printer driver.")),
                message.text.section(QLatin1Char('\n'), 0, 0), message.text.section(QLatin1Char('\n'), 1)};
    }
    case PrintPath::A4Widget: {
        RecordingContext context;
        VornBodyReportWidget page(completedScan(), context);
        // The operator picks the queue in the print dialog and prints.
        vornexa::test::ModalScript script({vornexa::test::printOnQueue(queue)});
        page.printA4();
        if (!QTest::qWaitFor([&context] { return !context.presenter.shown.isEmpty(); }, kOutcomeMs))
            return {false, QStringLiteral("no outcome told"), QString()};
        if (context.presenter.shown.size() != 1)
            return {false, QStringLiteral("%1 messages").arg(context.presenter.shown.size()),
                    script.seen.join(QLatin1Char(','))};
        const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        if (message.title != QLatin1String("Report printing"))
            return {false, message.title, message.text};
        return {message.text.startsWith(QLatin1String("Report sent to the printer.")),
                message.text.section(QLatin1Char('\n'), 0, 0), message.text.section(QLatin1Char('\n'), 1)};
    }
    case PrintPath::A4Tool: {
        const auto result = runProcess(kTool, {QStringLiteral("print-a4"), m_scanPath, QStringLiteral("-1"), queue},
                                       m_print.environment(), kOutcomeMs);
        const QStringList lines = QString::fromUtf8(result.exitCode == 0 ? result.standardOutput : result.standardError)
                                      .split(QLatin1Char('\n'));
        // Exactly the message and the detail, each a plain line; 1 for any
        // failure.
        if (lines.size() != 3 || !lines.last().isEmpty() || (result.exitCode != 0 && result.exitCode != 1))
            return {false, QStringLiteral("unexpected output"), lines.join(QLatin1Char('|'))};
        return {result.exitCode == 0, lines.at(0), lines.at(1)};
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
    }
    return QString();
}

void ReportPrintSystemTest::everyPrintPathReportsWhatThePrintSystemDid_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<QString>("detail");

    const QString unavailable = QStringLiteral("The selected printer is unavailable.");
    const QString failed = QStringLiteral("The printer driver reported a failed or cancelled job.");
    // The failing device's own error line, as the print system passes it on.
    const QString deviceError = QStringLiteral("The receipt printer does not answer.");
    const std::pair<PrintPath, const char *> paths[] = {{PrintPath::Receipt58, "receipt 58"},
                                                        {PrintPath::Receipt80, "receipt 80"},
                                                        {PrintPath::SetupTestReceipt, "setup test"},
                                                        {PrintPath::SummaryDialog, "58 mm dialog"},
                                                        {PrintPath::BodyReportReceipt, "body report receipt"},
                                                        {PrintPath::A4Widget, "A4 page"},
                                                        {PrintPath::A4Tool, "A4 tool"}};
    for (const auto &path : paths) {
        const int id = int(path.first);
        const QByteArray name(path.second);
        const QString sent = path.first == PrintPath::A4Widget ? QStringLiteral("Report sent to the printer.")
                             : path.first == PrintPath::A4Tool ? QStringLiteral("Report sent to the printer driver.")
                                                               : QStringLiteral("Receipt sent to the printer driver.");
        QTest::newRow(name + " ready") << id << int(QueueKind::Ready) << QString() << sent;
        QTest::newRow(name + " device fails at once") << id << int(QueueKind::FailsAtOnce) << failed << deviceError;
        QTest::newRow(name + " device fails after a second")
            << id << int(QueueKind::FailsAfterASecond) << failed << deviceError;
        QTest::newRow(name + " rejecting")
            << id << int(QueueKind::Rejecting) << unavailable << QStringLiteral("paper out");
        QTest::newRow(name + " stopped") << id << int(QueueKind::Stopped) << unavailable
                                         << QStringLiteral("cover open");
        // A child process has no seam between its check and its submission.
        if (path.first != PrintPath::A4Tool) {
            QTest::newRow(name + " removed at submission")
                << id << int(QueueKind::Removed) << failed << QStringLiteral("The printer or class does not exist.");
            QTest::newRow(name + " scheduler gone") << id << int(QueueKind::SchedulerGone) << failed
                                                    << QStringLiteral("The print system cannot be reached.");
        }
    }
}

void ReportPrintSystemTest::everyPrintPathReportsWhatThePrintSystemDid()
{
    QFETCH(int, path);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, detail);

    QString error;
    const QString queue = queueFor(QueueKind(kind), &error);
    QVERIFY2(!queue.isEmpty(), qPrintable(error));
    const int received = m_print.receivedJobs(queue);
    Outcome outcome;
    {
        std::unique_ptr<PrintSystem> seam;
        if (QueueKind(kind) == QueueKind::SchedulerGone)
            seam = std::make_unique<SchedulerGoneAtSubmission>(m_print);
        else if (QueueKind(kind) == QueueKind::Removed)
            seam = std::make_unique<QueueRemovedAtSubmission>(m_print);
        outcome = printThrough(PrintPath(path), queue);
    }
    if (QueueKind(kind) == QueueKind::SchedulerGone)
        QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));

    if (message.isEmpty()) {
        QVERIFY2(outcome.ok, qPrintable(outcome.message + QLatin1Char('|') + outcome.detail));
        QCOMPARE(outcome.message, detail);
        // Success is said once the print system finished the job: it is
        // already out.
        QCOMPARE(m_print.receivedJobs(queue), received + 1);
    } else {
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.detail, detail);
    }
    // No job of ours is left to print later, on any queue.
    QCOMPARE(m_print.queuedJobs(), QStringList());

    // The failing printer is mended and its queue enabled: a probe job that
    // goes after anything still kept is the only one that comes out.
    const QueueKind queueKind = QueueKind(kind);
    if (queueKind == QueueKind::FailsAtOnce || queueKind == QueueKind::FailsAfterASecond) {
        QVERIFY2(m_print.mendQueue(queue, &error), qPrintable(error));
        QVERIFY2(m_print.resumeQueue(queue, &error), qPrintable(error));
        QVERIFY2(m_print.runTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, m_scanPath}, &error),
                 qPrintable(error));
        QCOMPARE(m_print.waitForJobs(queue, 1, kOutcomeMs).size(), 1);
        QCOMPARE(m_print.receivedJobs(queue), 1);
        QCOMPARE(vornexa::test::readBytes(m_print.waitForJobs(queue, 1).first()), vornexa::test::readBytes(m_scanPath));
    } else if (!message.isEmpty()) {
        QCOMPARE(m_print.receivedJobs(queue), received);
    }
}

void ReportPrintSystemTest::aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter()
{
    JobThatWaits system;
    const ReceiptJobResult submitted{false, QStringLiteral("Receipt sent to the printer driver."),
                                     QStringLiteral("Confirm paper output at the printer."), 42,
                                     QStringLiteral("Ready")};
    const ReceiptJobResult job = followPrintJob(submitted, 300);
    QVERIFY(!job.ok);
    QVERIFY(printJobStillWaiting(job));
    QCOMPARE(job.message, QStringLiteral("The job is waiting at the printer."));
    QVERIFY(!job.detail.isEmpty());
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
    const auto stateOfJob = [&submitted] { return PrintSystem::current().jobState(submitted.jobId, nullptr, nullptr); };

    vornexa::test::LogRecorder log;
    PrintJobFollower follower(submitted, nullptr, kOutcomeMs);
    follower.start();
    // The device has the job; the scheduler dies while it works on it.
    QTRY_COMPARE_WITH_TIMEOUT(stateOfJob(), processing, kOutcomeMs);
    QVERIFY(!follower.isFinished());
    m_print.stopScheduler();
    QTRY_VERIFY_WITH_TIMEOUT(follower.isFinished(), kOutcomeMs);
    QVERIFY(!follower.outcome().ok);
    QCOMPARE(follower.outcome().message, QStringLiteral("The printer driver reported a failed or cancelled job."));
    QCOMPARE(follower.outcome().detail, QStringLiteral("The print system cannot be reached."));

    // Back on the same spool, the scheduler has the job again and would
    // print it: the cancel that could not get through gets through now.
    QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(stateOfJob(), cancelled, kOutcomeMs);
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
