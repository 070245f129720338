// Receipts and A4 pages through a real print system: a private cupsd with
// raw queues whose jobs land in files, read back as PDFs.

#include "EventLoopGapProbe.h"
#include "LogRecorder.h"
#include "ModalScript.h"
#include "PdfInspection.h"
#include "PlainBaseline.h"
#include "PrintSystemFixture.h"
#include "PrintSystemRelay.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/A4PrintDialog.h"
#include "report/BodyReportSummary.h"
#include "report/PrintJobCanceller.h"
#include "report/PrintJobFollower.h"
#include "report/PrintJobs.h"
#include "report/PrintRun.h"
#include "report/PrintSystem.h"
#include "report/PrinterListing.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportPrinting.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "report/VornBodyReportWidget.h"
#include "storage/WorkstationSettings.h"
#include "workspace/WorkspaceContext.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <memory>
#include <optional>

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
    RetryCurrentJobQueue,
    // The device prints the whole job, its page is counted, then it fails.
    PrintsThenFails,
    // The scheduler is killed while the device works on the job and is
    // back a second later, the device still at work.
    SchedulerKilledBackSoon,
    // Right after the submission the scheduler is started again on an
    // emptied spool, and a job on another queue takes our number.
    SpoolEmptied
};

// What became of a row's job, as the operator is to be told.
enum class Fate { Printed, Failed, Unknown, Waiting };

// Long enough for a job on a busy machine; a decided job ends in about a
// second.
const int kOutcomeMs = vornexa::test::waitBoundMs();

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

// How each path shows each fate; jobTaken: the print system took the job
// before it failed.
QString expectedShownAs(PrintPath path, Fate fate, bool jobTaken = false)
{
    const int column = int(fate);
    // A failure after the printer took the job is not "unavailable".
    if (path == PrintPath::SummaryDialog && fate == Fate::Failed && jobTaken)
        return QStringLiteral("warning|Receipt printing");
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

// The word a window shows while the print system is away after it took the
// job; the job's real end replaces it once the print system answers again.
bool saysMayStillPrint(const QString &text)
{
    return text.contains(QLatin1String("may still print when the print system is back."));
}

// The messages a window told: at most one "may still print" and then the
// outcome, which is returned in last; false when they are otherwise.
bool endsWithOneOutcome(const QList<RecordingMessagePresenter::Message> &shown,
                        RecordingMessagePresenter::Message *last)
{
    if (shown.isEmpty() || shown.size() > 2 || (shown.size() == 2 && !saysMayStillPrint(shown.first().text)))
        return false;
    *last = shown.last();
    return true;
}

// A job's number is the print system's: "Print job Brief-12" reads
// "Print job Brief-N".
QString withoutJobNumber(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("(Print job \\S+-)\\d+")), QStringLiteral("\\1N"));
}

// Ends the print runs a row left under way (a row that failed half-way):
// each stops waiting, which leaves its job alone, and goes.
void endPrintRuns()
{
    const auto runs = [] { return qApp->findChildren<PrintRun *>(QString(), Qt::FindDirectChildrenOnly); };
    for (PrintRun *run : runs())
        run->stopWaiting();
    QTRY_VERIFY_WITH_TIMEOUT(runs().isEmpty(), kOutcomeMs);
}

// A row's print system, in place while this lives. It is shared, as the
// print system holds it: a request still running keeps it after the row let
// it go. The row's print runs end before it goes.
class InstalledPrintSystem
{
public:
    explicit InstalledPrintSystem(std::shared_ptr<PrintSystem> system) { PrintSystem::setCurrent(std::move(system)); }
    ~InstalledPrintSystem()
    {
        endPrintRuns();
        PrintSystem::setCurrent(nullptr);
    }
    InstalledPrintSystem(const InstalledPrintSystem &) = delete;
    InstalledPrintSystem &operator=(const InstalledPrintSystem &) = delete;
};

// Stands between the queue check and the submission: the scheduler goes
// away there, as when it is killed at the moment of submission.
class SchedulerGoneAtSubmission : public PrintSystem
{
public:
    explicit SchedulerGoneAtSubmission(vornexa::test::PrintSystemFixture &print)
        : m_print(print)
    { }
    PrintSubmission submitDocument(const QString &queue, const QByteArray &pdf, const QString &title,
                                   const PrintJobOptions &options) override
    {
        m_print.stopScheduler();
        return PrintSystem::submitDocument(queue, pdf, title, options);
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
    { }
    PrintSubmission submitDocument(const QString &queue, const QByteArray &pdf, const QString &title,
                                   const PrintJobOptions &options) override
    {
        m_print.runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        return PrintSystem::submitDocument(queue, pdf, title, options);
    }

private:
    vornexa::test::PrintSystemFixture &m_print;
};

// Stands right after the submission: the scheduler is started again on an
// emptied spool and a job sent from outside to another queue takes our
// number, before the first look at our job.
class SpoolEmptiedAfterSubmission : public PrintSystem
{
public:
    SpoolEmptiedAfterSubmission(vornexa::test::PrintSystemFixture &print, const QString &otherQueue,
                                const QString &otherFile)
        : m_print(print)
        , m_otherQueue(otherQueue)
        , m_otherFile(otherFile)
    { }
    PrintSubmission submitDocument(const QString &queue, const QByteArray &pdf, const QString &title,
                                   const PrintJobOptions &options) override
    {
        PrintSubmission submission = PrintSystem::submitDocument(queue, pdf, title, options);
        if (submission.jobId <= 0 || !m_print.restartSchedulerOnEmptySpool(submission.jobId, &problem))
            return submission;
        QString said;
        m_print.runTool(QStringLiteral("lp"), {QStringLiteral("-d"), m_otherQueue, m_otherFile}, &said);
        otherJob = said.section(QStringLiteral("request id is "), 1).section(QLatin1Char(' '), 0, 0);
        ourJob = QStringLiteral("%1-%2").arg(queue).arg(submission.jobId);
        return submission;
    }
    // The other job as the print system names it ("queue-id"), and ours.
    QString otherJob;
    QString ourJob;
    QString problem;

private:
    vornexa::test::PrintSystemFixture &m_print;
    QString m_otherQueue;
    QString m_otherFile;
};

// A print system whose job stays pending on a working queue: it never
// prints and never fails. Cancellations are noted.
class JobThatWaits : public PrintSystem
{
public:
    PrintQueueStatus queueStatus(const QString &) const override
    {
        PrintQueueStatus status;
        status.reached = status.known = status.accepting = true;
        return status;
    }
    PrintJobStatus jobStatus(int jobId, QString *) const override
    {
        PrintJobStatus status;
        status.state = state;
        status.processingSince = state == 5 ? 1797000000 : 0;
        status.identity = identity(jobId);
        return status;
    }
    PrintCancelResult cancelJob(const PrintJobIdentity &job, QString *) override
    {
        QMutexLocker locker(&m_lock);
        m_cancelled << job.jobId;
        return PrintCancelResult::Cancelled;
    }
    // The cancels, which come from the threads that ask the print system.
    QList<int> cancelled() const
    {
        QMutexLocker locker(&m_lock);
        return m_cancelled;
    }
    int state = 3; // IPP pending
    // The job is created here, never in the print system.
    PrintSubmission submitDocument(const QString &, const QByteArray &, const QString &,
                                   const PrintJobOptions &) override
    {
        PrintSubmission submission;
        submission.jobId = 42;
        submission.identity = identity(42);
        return submission;
    }
    static PrintJobIdentity identity(int jobId)
    {
        PrintJobIdentity identity;
        identity.jobId = jobId;
        identity.uuid = QStringLiteral("urn:uuid:0d3f6c1e-5b7a-4c52-9b1e-2f4a6d8c0e42");
        identity.queue = QStringLiteral("Ready");
        return identity;
    }
    int jobWaitMs() const override { return 300; }

private:
    mutable QMutex m_lock;
    QList<int> m_cancelled;
};

// A job that the print system answers for in steps: each look gets the next
// state of the list (the last one stays), the first answer may come late,
// and the queue carries a message of its own about another job.
class JobInSteps : public PrintSystem
{
public:
    JobInSteps(QList<int> states, int firstAnswerDelayMs)
        : m_states(std::move(states))
        , m_delayMs(firstAnswerDelayMs)
    { }
    PrintQueueStatus queueStatus(const QString &) const override
    {
        PrintQueueStatus status;
        status.reached = status.known = status.accepting = true;
        status.processing = true;
        status.reason = QStringLiteral("Printing slowly");
        return status;
    }
    PrintJobStatus jobStatus(int jobId, QString *) const override
    {
        int state = 0;
        int delayMs = 0;
        {
            QMutexLocker locker(&m_lock);
            state = m_states.size() > 1 ? m_states.takeFirst() : m_states.first();
            delayMs = m_delayMs;
            m_delayMs = 0;
        }
        if (delayMs > 0)
            QThread::msleep(ulong(delayMs));
        PrintJobStatus status;
        status.state = state;
        status.processingSince = state >= 5 ? 1797000000 : 0;
        status.identity = JobThatWaits::identity(jobId);
        return status;
    }
    PrintCancelResult cancelJob(const PrintJobIdentity &, QString *) override { return PrintCancelResult::Ended; }
    PrintSubmission submitDocument(const QString &, const QByteArray &, const QString &,
                                   const PrintJobOptions &) override
    {
        PrintSubmission submission;
        submission.jobId = 42;
        submission.identity = JobThatWaits::identity(42);
        return submission;
    }
    int jobWaitMs() const override { return 1000; }

private:
    mutable QMutex m_lock;
    mutable QList<int> m_states;
    mutable int m_delayMs = 0;
};

// What a print system slow to answer saw, kept apart from it so that it can
// be read after the print system went.
struct AnswerTrace
{
    QSemaphore asked;
    std::atomic<bool> gone{false};
    std::atomic<bool> returned{false};
    // The print system went while a request was still inside it.
    std::atomic<bool> goneWhileAsked{false};
};

// Takes its time over every look at a job, so the request that asks it is
// still running when the follower that started it, and the row's hold on
// the print system, are gone.
class SlowToAnswer : public PrintSystem
{
public:
    explicit SlowToAnswer(std::shared_ptr<AnswerTrace> trace)
        : m_trace(std::move(trace))
    { }
    ~SlowToAnswer() override { m_trace->gone = true; }
    PrintJobStatus jobStatus(int jobId, QString *) const override
    {
        const std::shared_ptr<AnswerTrace> trace = m_trace;
        trace->asked.release();
        // A print system that answers late, as a busy one does.
        QThread::msleep(500);
        trace->goneWhileAsked = trace->gone.load();
        PrintJobStatus status;
        status.state = 3; // IPP pending
        status.identity = JobThatWaits::identity(jobId);
        trace->returned = true;
        return status;
    }
    PrintQueueStatus queueStatus(const QString &) const override
    {
        PrintQueueStatus status;
        status.reached = status.known = status.accepting = true;
        return status;
    }
    int jobWaitMs() const override { return kOutcomeMs; }

private:
    std::shared_ptr<AnswerTrace> m_trace;
};

// The system's own print system, but a job may wait at the printer for as
// long as only a hang takes: a row whose job prints behind a colleague's
// and a restart of the scheduler is judged by how the job ended, not by how
// soon a busy machine printed it.
class PatientPrintSystem : public PrintSystem
{
public:
    int jobWaitMs() const override { return kOutcomeMs; }
};

// The same, owned by the test that puts it in place and takes it away.
class SlowToAnswerOnTheStack : public SlowToAnswer
{
public:
    explicit SlowToAnswerOnTheStack(std::shared_ptr<AnswerTrace> trace)
        : SlowToAnswer(std::move(trace))
    {
        PrintSystem::setCurrent(this);
    }
    ~SlowToAnswerOnTheStack() override { PrintSystem::setCurrent(nullptr); }
};

// Stands at the submission: the queue stops just before the job is created,
// or the job is created held, so the job exists but cannot print now.
class JobThatCannotPrint : public PrintSystem
{
public:
    JobThatCannotPrint(vornexa::test::PrintSystemFixture &print, bool hold)
        : m_print(print)
        , m_hold(hold)
    { }
    PrintSubmission submitDocument(const QString &queue, const QByteArray &pdf, const QString &title,
                                   const PrintJobOptions &options) override
    {
        PrintJobOptions submitted = options;
        if (m_hold)
            submitted.append(qMakePair(QByteArray("job-hold-until"), QByteArray("indefinite")));
        PrintSubmission refused;
        if (!m_hold && !m_print.stopQueue(queue, &refused.error, QStringLiteral("jam")))
            return refused;
        const PrintSubmission submission = PrintSystem::submitDocument(queue, pdf, title, submitted);
        jobId = submission.jobId;
        return submission;
    }
    int jobId = 0;

private:
    vornexa::test::PrintSystemFixture &m_print;
    bool m_hold = false;
};

// What goes wrong with the print system's answers after it took a job.
enum class Trouble {
    // The first look at the job is answered half-way and its connection
    // closed.
    CutLook,
    // The first two looks at the job go unanswered.
    TwoLooksLost,
    // The print system is restarted on its spool while our job waits
    // behind a colleague's.
    RestartedWithSpool
};

} // namespace

class ReportPrintSystemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void printersAreListedWithThePrintSystemsStateAndKind();
    void receiptsArriveAsPdfsAsWideAsThePaper();
    void anA4SectionArrivesFromTheTool();
    void aStoppedQueueIsRefusedBeforeAnyJobIsCreated();
    void everyPrintPathReportsWhatThePrintSystemDid_data();
    void everyPrintPathReportsWhatThePrintSystemDid();
    void aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter_data();
    void aJobStillPendingAfterTheWaitIsSaidToWaitAtThePrinter();
    void aRequestHoldsThePrintSystemItAsksUntilItReturns_data();
    void aRequestHoldsThePrintSystemItAsksUntilItReturns();
    void everyWindowTitlesAJobLeftWaitingAsWaiting_data();
    void everyWindowTitlesAJobLeftWaitingAsWaiting();
    void theToolSaysAJobMayStillPrintWhenThePrintSystemStaysAway();
    void anAnswerAfterAStallIsLookedAtOnceMore_data();
    void anAnswerAfterAStallIsLookedAtOnceMore();
    void aJobEndedFromOutsideIsToldInItsOwnWords_data();
    void aJobEndedFromOutsideIsToldInItsOwnWords();
    void theToolNeverTakesAnotherJobForItsOwn();
    void aSilentPrintSystemCostsSecondsNotMinutes();
    void theToolsA4PrintKeepsTheBoundItsHelpStates_data();
    void theToolsA4PrintKeepsTheBoundItsHelpStates();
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
    void aCancelThePrintSystemNeverTookIsNotClaimedAfterAnEmptySpoolRestart();
    void theA4DialogOffersTheSidesThePrintSystemLists();
    void anA4RangePastTheLastPageReachesNoQueue_data();
    void anA4RangePastTheLastPageReachesNoQueue();
    void anA4RangeKeepsTheWholeDocumentsPageNumbers_data();
    void anA4RangeKeepsTheWholeDocumentsPageNumbers();
    void aLostOrCutAnswerNeverCancelsTheJobAndItsRealEndIsTold_data();
    void aLostOrCutAnswerNeverCancelsTheJobAndItsRealEndIsTold();
    void sidesTheQueueNoLongerPrintsAreRefusedAtPrint();
    void aSecondPressOnTheTestReceiptNeverSavesThePrinter_data();
    void aSecondPressOnTheTestReceiptNeverSavesThePrinter();
    void endingRightAfterPrintFinishesSendingOrSaysNothingWasSent();

private:
    Outcome printThrough(PrintPath path, const QString &queue);
    // A fresh queue of the kind for one row.
    QString queueFor(QueueKind kind, QString *error);
    int m_rowQueues = 0;
    // The print system the tools reach, when not the fixture's own.
    QStringList m_toolEnvironment;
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

void ReportPrintSystemTest::cleanup()
{
    endPrintRuns();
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
    // The same list in this process, sorted without case, as the windows
    // read it: one reading of the system directory.
    const PrinterListing listing = systemPrinterDirectory().listing();
    QVERIFY2(listing.unreachable.isEmpty(), qPrintable(listing.unreachable));
    QCOMPARE(availablePrinterNames(listing),
             (QStringList{QStringLiteral("CounterPrinter"), QStringLiteral("Office"), QStringLiteral("Ready"),
                          QStringLiteral("Receipt58"), QStringLiteral("Rejecting"), QStringLiteral("Stopped")}));
    QVERIFY(isAvailablePrinter(listing, QStringLiteral("  receipt58 ")));
    QVERIFY(looksLikeReceiptPrinter(listing, QStringLiteral("CounterPrinter")));
    QVERIFY(!looksLikeReceiptPrinter(listing, QStringLiteral("Office")));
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
        // The printers are read off the window's thread first.
        if (!QTest::qWaitFor([test] { return test->isEnabled(); }, vornexa::test::waitBoundMs()))
            return {false, QStringLiteral("printers not read"), QString(), QString(), QString()};
        test->click();
        auto *status = child<QLabel>(&dialog, "thermalPrinterStatus");
        // "Printing…" while the job is sent and followed, the test button
        // stopping the wait when it is long; the window keeps answering.
        // A "may still print" that the job's end replaces while the print
        // system answers again.
        if (!QTest::qWaitFor(
                [test, status] {
                    return test->isEnabled() && test->text() == QStringLiteral("Print test receipt")
                           && !saysMayStillPrint(status->text());
                },
                vornexa::test::waitBoundMs()))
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
        auto *print = child<QPushButton>(&dialog, "vornReceiptPrint");
        // The printers are read off the window's thread first.
        if (!QTest::qWaitFor([print] { return print->isEnabled(); }, vornexa::test::waitBoundMs()))
            return {false, QStringLiteral("printers not read"), QString(), QString(), QString()};
        print->click();
        if (!QTest::qWaitFor(
                [&context] {
                    return !context.presenter.shown.isEmpty()
                           && !saysMayStillPrint(context.presenter.shown.last().text);
                },
                vornexa::test::waitBoundMs()))
            return {false, QStringLiteral("no outcome told"), QString(), QString(), QString()};
        RecordingMessagePresenter::Message message;
        if (!endsWithOneOutcome(context.presenter.shown, &message))
            return {false, QStringLiteral("%1 messages").arg(context.presenter.shown.size()), QString(), QString(),
                    QString()};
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
        // The page tells the job's end in place of a "may still print".
        (void)QTest::qWaitFor(
            [&context] {
                return !context.presenter.shown.isEmpty() && !saysMayStillPrint(context.presenter.shown.last().text);
            },
            kOutcomeMs);
        RecordingMessagePresenter::Message message;
        if (!endsWithOneOutcome(context.presenter.shown, &message))
            return {false, QStringLiteral("%1 messages").arg(context.presenter.shown.size()),
                    script.seen.join(QLatin1Char(',')), QString(), QString()};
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
        if (!QTest::qWaitFor(
                [&presenter] { return !presenter.shown.isEmpty() && !saysMayStillPrint(presenter.shown.last().text); },
                vornexa::test::waitBoundMs()))
            return {false, QStringLiteral("no outcome told"), QString(), QString(), QString()};
        RecordingMessagePresenter::Message message;
        if (!endsWithOneOutcome(presenter.shown, &message))
            return {false, QStringLiteral("%1 messages").arg(presenter.shown.size()),
                    script.seen.join(QLatin1Char(',')), QString(), QString()};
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
        const auto result = runProcess(
            kTool, arguments, m_toolEnvironment.isEmpty() ? m_print.environment() : m_toolEnvironment, kOutcomeMs);
        const QStringList lines = QString::fromUtf8(result.exitCode == 0 ? result.standardOutput : result.standardError)
                                      .split(QLatin1Char('\n'));
        // The message and the detail, each a plain line, and a line about a
        // cancel the job needed that the print system did not take at once.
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
    case QueueKind::PrintsThenFails: {
        const QString name = QStringLiteral("RunsOut");
        if (!m_sharedQueues.contains(name) && !m_print.addPrintsThenFailsQueue(name, error))
            return QString();
        m_sharedQueues.insert(name);
        return name;
    }
    case QueueKind::SchedulerKilled:
    case QueueKind::SchedulerKilledBackSoon:
    case QueueKind::SpoolEmptied:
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
    // A detail ending in "*" is compared up to it: the device's own word
    // may follow.
    const QString restartedAfterPart =
        QStringLiteral("The print system started the job again after the printer took part of it.*");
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
        // No job was made: no printer driver had a say, so the failure is
        // never told as the driver's.
        if (!isToolPath(path.first)) {
            QTest::newRow(name + " removed at submission")
                << id << int(QueueKind::Removed) << failedFate << unavailable
                << QStringLiteral("The printer or class does not exist.") << 0 << 0;
            QTest::newRow(name + " scheduler gone at submission")
                << id << int(QueueKind::SchedulerGone) << failedFate << unavailable
                << QStringLiteral("The print system cannot be reached.") << 0 << 0;
        }
        // The device delivers the job it had when the scheduler died; the
        // scheduler, back on its spool, starts it again from the start: that
        // decides the cancel, told as such once the print system answers.
        QTest::newRow(name + " scheduler killed mid-job")
            << id << int(QueueKind::SchedulerKilled) << failedFate << stoppedDuringJob << restartedAfterPart << 1 << 1;
        // The scheduler stopped the device; back, it puts the job back to
        // print from the start: cancelled before the device prints it.
        QTest::newRow(name + " scheduler restarted mid-job") << id << int(QueueKind::SchedulerRestarted) << failedFate
                                                             << stoppedDuringJob << restartedAfterPart << 0 << 0;
        // A cut piece from the first round, at most two more before the
        // cancel; never the loop.
        QTest::newRow(name + " device takes part and exits 7")
            << id << int(QueueKind::DeviceRetries) << failedFate << stoppedDuringJob << startedAgain << 1 << 3;
        QTest::newRow(name + " retry-current-job queue")
            << id << int(QueueKind::RetryCurrentJobQueue) << failedFate << stoppedDuringJob << startedAgain << 1 << 3;
        // Printed, and told with the device's error so nobody prints it
        // again; the held job is cancelled so it does not come out twice.
        QTest::newRow(name + " device prints and exits 1")
            << id << int(QueueKind::PrintsThenFails) << int(Fate::Printed) << sent
            << QStringLiteral("The printer reported an error after printing 1 page; check the paper before printing "
                              "again.")
            << 1 << 1;
        // The old device delivers while the scheduler that came back starts
        // the job again: the restart decides the cancel, and the old
        // device's copy is the only one.
        if (isToolPath(path.first) || path.first == PrintPath::SummaryDialog)
            QTest::newRow(name + " scheduler killed and back at once")
                << id << int(QueueKind::SchedulerKilledBackSoon) << failedFate << stoppedDuringJob << restartedAfterPart
                << 1 << 1;
        // Our job is gone with the spool and its number is another's: that
        // job's record is told as such, its success is not ours, and it is
        // not cancelled.
        if (!isToolPath(path.first))
            QTest::newRow(name + " spool emptied, number taken")
                << id << int(QueueKind::SpoolEmptied) << int(Fate::Unknown)
                << QStringLiteral("Print job Brief-N cannot be followed: the print system answers for its number "
                                  "with the record of another job.")
                << QStringLiteral("That job is left alone, and whether ours printed is unknown. Check the printer "
                                  "before printing again.")
                << 0 << 0;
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
    using Loss = vornexa::test::PrintSystemFixture::SchedulerLoss;
    const bool schedulerGoes = queueKind == QueueKind::SchedulerKilled || queueKind == QueueKind::SchedulerRestarted
                               || queueKind == QueueKind::SchedulerKilledBackSoon;
    if (schedulerGoes)
        m_print.loseSchedulerWhilePrinting(queue, queueKind == QueueKind::SchedulerKilled ? Loss::Killed
                                                  : queueKind == QueueKind::SchedulerRestarted
                                                      ? Loss::Restarted
                                                      : Loss::KilledAndBackSoon);
    // The job that takes our number goes to another queue.
    const QString otherQueue = QStringLiteral("Ready");
    const int otherReceived = m_print.receivedJobs(otherQueue);

    Outcome outcome;
    QString otherJob;
    QString ourJob;
    {
        std::shared_ptr<PrintSystem> seam;
        std::shared_ptr<SpoolEmptiedAfterSubmission> emptied;
        if (queueKind == QueueKind::SchedulerGone) {
            seam = std::make_shared<SchedulerGoneAtSubmission>(m_print);
        } else if (queueKind == QueueKind::Removed) {
            seam = std::make_shared<QueueRemovedAtSubmission>(m_print);
        } else if (queueKind == QueueKind::SpoolEmptied) {
            emptied = std::make_shared<SpoolEmptiedAfterSubmission>(m_print, otherQueue, m_scanPath);
            seam = emptied;
        }
        std::optional<InstalledPrintSystem> installed;
        if (seam)
            installed.emplace(seam);
        outcome = printThrough(PrintPath(path), queue);
        if (emptied) {
            QVERIFY2(emptied->problem.isEmpty(), qPrintable(emptied->problem));
            otherJob = emptied->otherJob;
            ourJob = emptied->ourJob;
        }
    }
    if (schedulerGoes)
        QVERIFY2(m_print.waitForSchedulerBack(&error, kOutcomeMs), qPrintable(error));
    if (queueKind == QueueKind::SchedulerGone)
        QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));

    const QString said = outcome.message + QLatin1Char('|') + outcome.detail + QLatin1Char('|') + outcome.note;
    QVERIFY2(outcome.ok == (Fate(fate) == Fate::Printed), qPrintable(said));
    QCOMPARE(withoutJobNumber(outcome.message), message);
    if (Fate(fate) == Fate::Printed) {
        // Success is said once the print system finished the job: the
        // device has sent it all. The listener that stands for the paper
        // writes it to its file a moment later on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
    }
    if (detail.endsWith(QLatin1Char('*')))
        QVERIFY2(outcome.detail.startsWith(detail.chopped(1)), qPrintable(outcome.detail));
    else if (Fate(fate) != Fate::Printed || !detail.isEmpty())
        QCOMPARE(outcome.detail, detail);
    const bool jobTaken = queueKind == QueueKind::FailsAtOnce || queueKind == QueueKind::FailsAfterASecond
                          || queueKind == QueueKind::DeviceRetries || queueKind == QueueKind::RetryCurrentJobQueue
                          || schedulerGoes;
    QCOMPARE(outcome.shownAs, expectedShownAs(PrintPath(path), Fate(fate), jobTaken));
    // A cancel the restart decided is taken by the print system that came
    // back: the tool has no third line to say.
    QCOMPARE(outcome.note, QString());

    if (queueKind == QueueKind::SpoolEmptied) {
        // The other job is left to print, once, and its number was ours.
        QVERIFY2(!otherJob.isEmpty(), "no job took the number");
        QCOMPARE(otherJob.section(QLatin1Char('-'), -1), ourJob.section(QLatin1Char('-'), -1));
        QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(otherQueue), otherReceived + 1, vornexa::test::waitBoundMs());
        QString completed;
        QTRY_VERIFY_WITH_TIMEOUT(
            (m_print.runTool(QStringLiteral("lpstat"),
                             {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), otherQueue},
                             &completed),
             completed.contains(otherJob + QLatin1Char(' '))),
            vornexa::test::waitBoundMs());
    }

    // No job of ours is left to print later, on any queue: at once, or once
    // the print system that came back has taken the owed cancel.
    if (schedulerGoes || queueKind == QueueKind::SpoolEmptied) {
        QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
        QTRY_COMPARE_WITH_TIMEOUT(PrintJobCanceller::owed(), 0, vornexa::test::waitBoundMs());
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
        // The device the dead scheduler started delivers what it had: the
        // "may still print" was true.
        if (queueKind == QueueKind::SchedulerKilledBackSoon)
            QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + fewestCopies,
                                      vornexa::test::waitBoundMs());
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
    const auto system = std::make_shared<JobThatWaits>();
    const InstalledPrintSystem installed(system);
    system->state = state;
    const ReceiptJobResult submitted = submitPrintJob(QStringLiteral("Ready"), QByteArray(), QString(), {},
                                                      QStringLiteral("Receipt sent to the printer driver."),
                                                      QStringLiteral("Confirm paper output at the printer."));
    QCOMPARE(submitted.jobId, 42);
    const ReceiptJobResult job = followPrintJob(submitted, 300);
    QVERIFY(!job.ok);
    QVERIFY(printJobStillWaiting(job));
    QVERIFY(!printJobOutcomeUnknown(job));
    QCOMPARE(job.message, QStringLiteral("The job is waiting at the printer."));
    QCOMPARE(job.detail, detail);
    // It is the printer's to print: told, not cancelled.
    QCOMPARE(system->cancelled(), QList<int>());

    // A follower goes before the end only with the program: the job the
    // print system took is left to it, never cut by a cancel.
    {
        vornexa::test::LogRecorder log;
        {
            PrintJobFollower follower(submitted);
            follower.start();
            QVERIFY(!follower.isFinished());
        }
        QCOMPARE(log.linesMatching(QStringLiteral("^\\[Receipt\\] Print job Ready-42 is left to the print system\\.$"))
                     .size(),
                 1);
    }
    QCOMPARE(PrintJobCanceller::owed(), 0);
    QCOMPARE(system->cancelled(), QList<int>());
}

void ReportPrintSystemTest::aRequestHoldsThePrintSystemItAsksUntilItReturns_data()
{
    QTest::addColumn<bool>("ownedByItsCaller");
    QTest::newRow("shared") << false;
    // Put in place and taken away by its owner, which destroys it right
    // after.
    QTest::newRow("owned by its caller") << true;
}

void ReportPrintSystemTest::aRequestHoldsThePrintSystemItAsksUntilItReturns()
{
    QFETCH(bool, ownedByItsCaller);
    auto trace = std::make_shared<AnswerTrace>();
    const ReceiptJobResult submitted{false, QStringLiteral("Receipt sent to the printer driver."), QString(), 42,
                                     QStringLiteral("Ready")};
    // The follower goes with its first look still asked, as at the
    // program's end: its answer is dropped.
    const auto lookAndGo = [&submitted, &trace] {
        PrintJobFollower follower(submitted);
        follower.start();
        return trace->asked.tryAcquire(1, kOutcomeMs);
    };
    if (ownedByItsCaller) {
        SlowToAnswerOnTheStack system(trace);
        QVERIFY(lookAndGo());
        // Taking it away waits for the request that still asks it.
    } else {
        auto system = std::make_shared<SlowToAnswer>(trace);
        PrintSystem::setCurrent(system);
        QVERIFY(lookAndGo());
        PrintSystem::setCurrent(nullptr);
        system.reset();
    }
    // The request ran to its end on a print system that was still there,
    // and the print system went after it.
    QTRY_VERIFY_WITH_TIMEOUT(trace->gone, kOutcomeMs);
    QVERIFY(trace->returned);
    QVERIFY(!trace->goneWhileAsked);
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
    const auto system = std::make_shared<JobThatWaits>();
    const InstalledPrintSystem installed(system);
    const Outcome outcome = printThrough(PrintPath(path), QStringLiteral("Ready"));
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("The job is waiting at the printer."));
    QCOMPARE(outcome.detail, QStringLiteral("Nothing has printed yet. Check the printer: the job prints when it takes "
                                            "it, or cancel it in the print queue."));
    // A warning titled as waiting, never as a failure or as unavailable.
    QCOMPARE(outcome.shownAs, expectedShownAs(PrintPath(path), Fate::Waiting));
    // Left to the printer.
    QCOMPARE(system->cancelled(), QList<int>());
}

void ReportPrintSystemTest::theToolSaysAJobMayStillPrintWhenThePrintSystemStaysAway()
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
    // Nothing was cancelled for a print system that did not answer, and
    // nothing is said to be.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(withoutJobNumber(lines.at(0)),
             QStringLiteral("Print job Brief-N may still print when the print system is back."));
    QCOMPARE(lines.at(1), QStringLiteral("The print system stopped answering after it took the job. Check the printer "
                                         "before printing again."));
    // The device delivers what it had.
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());

    // Back, the print system holds the very job the tool named; cancelled
    // as the tool said, it does not come out again.
    QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));
    const QString job = lines.at(0).section(QLatin1Char(' '), 2, 2);
    QVERIFY2(m_print.queuedJobs().join(QLatin1Char('\n')).contains(job + QLatin1Char(' ')), qPrintable(job));
    QVERIFY2(m_print.runTool(QStringLiteral("cancel"), {job}, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
    QCOMPARE(m_print.receivedJobs(queue), received + 1);
}

void ReportPrintSystemTest::anAnswerAfterAStallIsLookedAtOnceMore_data()
{
    QTest::addColumn<int>("answerDelayMs");
    QTest::addColumn<int>("threadStopMs");
    // The first answer says "printing" and comes later than the job may
    // wait; by then the job has printed.
    QTest::newRow("answer came late") << 3000 << 0;
    // The thread stops (a sleeping machine, a stopped process) with the
    // first answer on its way.
    QTest::newRow("thread stopped") << 0 << 3000;
}

void ReportPrintSystemTest::anAnswerAfterAStallIsLookedAtOnceMore()
{
    QFETCH(int, answerDelayMs);
    QFETCH(int, threadStopMs);
    // Processing at the first look, completed at the next.
    const InstalledPrintSystem installed(std::make_shared<JobInSteps>(QList<int>{5, 9}, answerDelayMs));
    const ReceiptJobResult submitted = submitPrintJob(QStringLiteral("Ready"), QByteArray(), QString(), {},
                                                      QStringLiteral("Receipt sent to the printer driver."),
                                                      QStringLiteral("Confirm paper output at the printer."));
    PrintJobFollower follower(submitted);
    follower.start();
    if (threadStopMs > 0)
        QThread::msleep(ulong(threadStopMs));
    QTRY_VERIFY_WITH_TIMEOUT(follower.isFinished(), vornexa::test::waitBoundMs());
    // Decided on the fresh answer: printed, not "waiting at the printer".
    QVERIFY2(follower.outcome().ok,
             qPrintable(follower.outcome().message + QLatin1Char('|') + follower.outcome().detail));
    QCOMPARE(follower.outcome().message, QStringLiteral("Receipt sent to the printer driver."));
}

void ReportPrintSystemTest::aJobEndedFromOutsideIsToldInItsOwnWords_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("detail");
    QTest::newRow("cancelled") << 7 << "The job was cancelled in the print system.";
    QTest::newRow("aborted") << 8 << "The print system stopped or cancelled the job.";
}

void ReportPrintSystemTest::aJobEndedFromOutsideIsToldInItsOwnWords()
{
    QFETCH(int, state);
    QFETCH(QString, detail);
    const InstalledPrintSystem installed(std::make_shared<JobInSteps>(QList<int>{state}, 0));
    const ReceiptJobResult job = followPrintJob(submitPrintJob(QStringLiteral("Ready"), QByteArray(), QString(), {},
                                                               QStringLiteral("Receipt sent to the printer driver."),
                                                               QStringLiteral("Confirm paper output at the printer.")));
    QVERIFY(!job.ok);
    QCOMPARE(job.message, QStringLiteral("The printer driver reported a failed or cancelled job."));
    // The queue's message is about another job: never shown as ours.
    QCOMPARE(job.detail, detail);
}

void ReportPrintSystemTest::theToolNeverTakesAnotherJobForItsOwn()
{
    QString error;
    const QString queue = QStringLiteral("Sleepy");
    const QString otherQueue = QStringLiteral("Ready");
    // Long enough that our job is still at the device when the print
    // system is started again without it.
    QVERIFY2(m_print.addSlowQueue(queue, 30, &error), qPrintable(error));
    const int otherReceived = m_print.receivedJobs(otherQueue);

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), m_print.socketPath());
    tool.setProcessEnvironment(environment);
    tool.start(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), queue});
    QVERIFY(tool.waitForStarted(vornexa::test::waitBoundMs()));
    QVERIFY(m_print.waitUntilPrinting(queue, kOutcomeMs));
    QString held;
    m_print.runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &held);
    const QString ourJob = held.section(QLatin1Char(' '), 0, 0).trimmed();
    const int ourNumber = ourJob.section(QLatin1Char('-'), -1).toInt();
    QVERIFY2(ourNumber > 0, qPrintable(held));

    // The workstation does not look (its process stopped, as a sleeping
    // laptop) while the print system starts again on an emptied spool and
    // a job from another program takes our number and completes.
    ::kill(pid_t(tool.processId()), SIGSTOP);
    const bool restarted = m_print.restartSchedulerOnEmptySpool(ourNumber, &error);
    QString said;
    m_print.runTool(QStringLiteral("lp"), {QStringLiteral("-d"), otherQueue, m_scanPath}, &said);
    const QString otherJob = said.section(QStringLiteral("request id is "), 1).section(QLatin1Char(' '), 0, 0);
    const bool otherPrinted = QTest::qWaitFor([&] { return m_print.receivedJobs(otherQueue) == otherReceived + 1; },
                                              vornexa::test::waitBoundMs());
    ::kill(pid_t(tool.processId()), SIGCONT);
    QVERIFY2(restarted, qPrintable(error));
    QCOMPARE(otherJob, QStringLiteral("%1-%2").arg(otherQueue).arg(ourNumber));
    QVERIFY(otherPrinted);

    QVERIFY(tool.waitForFinished(kOutcomeMs));
    // Not sent, not failed: unknown, and nothing was cancelled.
    QCOMPARE(tool.exitCode(), 3);
    QVERIFY(tool.readAllStandardOutput().isEmpty());
    QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
             QStringLiteral("Print job %1 cannot be followed: the print system answers for its number with the record "
                            "of another job.\nThat job is left alone, and whether ours printed is unknown. Check the "
                            "printer before printing again.\n")
                 .arg(ourJob));
    QString completed;
    m_print.runTool(QStringLiteral("lpstat"),
                    {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), otherQueue}, &completed);
    QVERIFY2(completed.contains(otherJob + QLatin1Char(' ')), qPrintable(completed));
    QCOMPARE(m_print.receivedJobs(otherQueue), otherReceived + 1);
    QCOMPARE(m_print.receivedJobs(queue), 0);
}

void ReportPrintSystemTest::aSilentPrintSystemCostsSecondsNotMinutes()
{
    QString error;
    const QString windowQueue = QStringLiteral("Drowsy");
    const QString toolQueue = QStringLiteral("Drowsier");
    for (const QString &queue : {windowQueue, toolQueue})
        QVERIFY2(m_print.addSlowQueue(queue, 60, &error), qPrintable(error));

    // Plain window work on this thread under the machine's load of this
    // moment: the measure of a slow turn that is no wait.
    const double plainMs = vornexa::test::plainWindowWorkLongestWaitMs();
    // A job each, at the device, from the 58 mm dialog and from the tool.
    RecordingContext context;
    const QString summary = buildConsultationSummaryText(completedScan());
    ThermalSummaryDialog dialog(context, systemPrinterDirectory(), windowQueue, [summary](bool) { return summary; });
    dialog.show();
    // The printers are read off the window's thread first.
    QTRY_VERIFY(child<QPushButton>(&dialog, "vornReceiptPrint")->isEnabled());
    child<QPushButton>(&dialog, "vornReceiptPrint")->click();
    QVERIFY(m_print.waitUntilPrinting(windowQueue, kOutcomeMs));
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), m_print.socketPath());
    tool.setProcessEnvironment(environment);
    QElapsedTimer toolTime;
    toolTime.start();
    tool.start(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), toolQueue});
    QVERIFY(tool.waitForStarted(vornexa::test::waitBoundMs()));
    QVERIFY(m_print.waitUntilPrinting(toolQueue, kOutcomeMs));

    // The print system takes connections and answers nothing until both
    // outcomes are in. No request to it from here on the test's own thread.
    vornexa::test::EventLoopGapProbe probe;
    m_print.pauseScheduler();
    QElapsedTimer paused;
    paused.start();
    probe.start();
    // Before any job, the tool says the print system does not answer.
    QProcess before;
    before.setProcessEnvironment(environment);
    QElapsedTimer beforeTime;
    beforeTime.start();
    before.start(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("58"), toolQueue});
    // The window says it waits for the print system, with the means to stop.
    const bool toldWaiting = QTest::qWaitFor(
        [&dialog] {
            auto *progress = dialog.findChild<QProgressDialog *>(QStringLiteral("printJobProgress"));
            return progress && progress->labelText() == QStringLiteral("Waiting for the print system\u2026")
                   && progress->findChild<QPushButton *>();
        },
        vornexa::test::waitBoundMs());
    const bool windowTold =
        QTest::qWaitFor([&context] { return !context.presenter.shown.isEmpty(); }, vornexa::test::waitBoundMs());
    const bool toolEnded =
        QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, vornexa::test::waitBoundMs());
    const qint64 toolMs = toolTime.elapsed();
    const bool beforeEnded =
        QTest::qWaitFor([&before] { return before.state() == QProcess::NotRunning; }, vornexa::test::waitBoundMs());
    const qint64 beforeMs = beforeTime.elapsed();
    const qint64 pausedMs = paused.elapsed();
    probe.stop();
    // Both outcomes came with the print system still silent: it need not
    // come back for anyone to be told.
    m_print.resumeScheduler();

    QVERIFY(toldWaiting);
    QVERIFY(windowTold);
    // The window kept painting and answering all along: no turn of its
    // loop waited as a request to the print system would.
    QVERIFY2(probe.longestMs() < vornexa::test::answeringBoundMs(plainMs),
             qPrintable(QStringLiteral("%1 ms, plain window work %2 ms").arg(probe.longestMs()).arg(plainMs)));
    const RecordingMessagePresenter::Message &message = context.presenter.shown.first();
    QCOMPARE(shownAs(message), QStringLiteral("warning|Receipt may still print"));
    QCOMPARE(withoutJobNumber(message.text),
             QStringLiteral("Print job Drowsy-N may still print when the print system is back."));
    // The tool kept the bound its help states, with the print system
    // still silent when it ended.
    QVERIFY(toolEnded);
    QVERIFY2(toolMs < 90000, qPrintable(QString::number(toolMs)));
    QVERIFY2(pausedMs < 120000, qPrintable(QString::number(pausedMs)));
    QCOMPARE(tool.exitCode(), 3);
    const QStringList lines = QString::fromUtf8(tool.readAllStandardError()).split(QLatin1Char('\n'));
    QCOMPARE(withoutJobNumber(lines.value(0)),
             QStringLiteral("Print job Drowsier-N may still print when the print system is back."));
    QCOMPARE(lines.size(), 3);

    QVERIFY(beforeEnded);
    QVERIFY2(beforeMs < 90000, qPrintable(QString::number(beforeMs)));
    QCOMPARE(before.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(before.readAllStandardError()),
             QStringLiteral("The selected printer is unavailable.\nThe print system does not answer.\n"));

    // Nothing was cancelled for the silence: the jobs are the print
    // system's still. They are cancelled here, as both operators were told
    // to check the printer; the window, still following its job, tells that
    // end in place of "may still print".
    QCOMPARE(PrintJobCanceller::owed(), 0);
    for (const QString &queue : {windowQueue, toolQueue})
        QVERIFY2(m_print.runTool(QStringLiteral("cancel"), {QStringLiteral("-a"), queue}, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
    QTRY_COMPARE_WITH_TIMEOUT(context.presenter.shown.size(), 2, vornexa::test::waitBoundMs());
    QCOMPARE(context.presenter.shown.last().text,
             QStringLiteral("The printer driver reported a failed or cancelled job."));
    QCOMPARE(context.presenter.shown.last().informativeText,
             QStringLiteral("The job was cancelled in the print system."));
    QCOMPARE(context.presenter.closings, 1);
    QCOMPARE(m_print.receivedJobs(windowQueue), 0);
}

void ReportPrintSystemTest::theToolsA4PrintKeepsTheBoundItsHelpStates_data()
{
    using Mode = vornexa::test::PrintSystemRelay::Mode;
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("answers after 3.5 s") << int(Mode::AnswersLate) << 3500;
    QTest::newRow("loses every second answer") << int(Mode::LosesEverySecondRequest) << 0;
}

void ReportPrintSystemTest::theToolsA4PrintKeepsTheBoundItsHelpStates()
{
    QFETCH(int, mode);
    QFETCH(int, delayMs);
    // The bound the help states.
    const auto help = runProcess(kTool, {QStringLiteral("help")});
    const QRegularExpressionMatch bound = QRegularExpression(QStringLiteral("a print ends within (\\d+) s"))
                                              .match(QString::fromUtf8(help.standardOutput).simplified());
    QVERIFY2(bound.hasMatch(), help.standardOutput.constData());
    const qint64 boundMs = bound.captured(1).toLongLong() * 1000;

    QString error;
    vornexa::test::PrintSystemRelay relay;
    QVERIFY2(relay.start(vornexa::test::PrintSystemRelay::Mode(mode), m_print.socketPath(), &error, delayMs),
             qPrintable(error));
    // A queue of these rows' own: other tests count the jobs of theirs.
    const QString queue = QStringLiteral("BoundDesk");
    if (!m_sharedQueues.contains(queue))
        QVERIFY2(m_print.addQueue(queue, QStringLiteral("Office laser"), QString(), &error), qPrintable(error));
    m_sharedQueues.insert(queue);
    QElapsedTimer took;
    took.start();
    // Given twice the bound: a tool that breaks it is seen to.
    const auto result = runProcess(kTool, {QStringLiteral("print-a4"), m_scanPath, QStringLiteral("-1"), queue},
                                   relay.environment(), int(2 * boundMs));
    const qint64 tookMs = took.elapsed();
    const QString said = QString::fromUtf8(result.exitCode == 0 ? result.standardOutput : result.standardError);
    QVERIFY2(tookMs < boundMs, qPrintable(QStringLiteral("%1 ms: %2").arg(tookMs).arg(said)));
    // One of the tool's own statuses, with its message and detail as plain
    // lines.
    QVERIFY2(QList<int>({0, 1, 3, 4}).contains(result.exitCode), qPrintable(QString::number(result.exitCode)));
    const QStringList lines = said.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 3 && lines.last().isEmpty(), qPrintable(said));
    if (mode == int(vornexa::test::PrintSystemRelay::Mode::AnswersLate)) {
        // Slow but answering: it prints.
        QVERIFY2(result.exitCode == 0, qPrintable(said));
        QCOMPARE(said, QStringLiteral("Report sent to the printer driver.\nBoundDesk\n"));
    } else if (result.exitCode == 1) {
        // Nothing printed: told as the print system not answering, never as
        // a missing printer or the driver's failure.
        QVERIFY2(said.contains(QLatin1String("does not answer")), qPrintable(said));
    }
    qInfo() << QTest::currentDataTag() << "took" << tookMs << "ms, exit" << result.exitCode;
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
    // The printers are read off the window's thread.
    QTRY_COMPARE(current->text(), QStringLiteral("LateQueue \u00b7 unavailable"));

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
    QTRY_COMPARE(current->text(), QStringLiteral("LateQueue \u00b7 available"));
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
        const auto system = std::make_shared<JobThatCannotPrint>(m_print, hold);
        const InstalledPrintSystem installed(system);
        job = followPrintJob(printReceipt80(queue, QStringLiteral("VORNEXA\nTest")));
        jobId = system->jobId;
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
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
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
    const auto stateOfJob = [&submitted] { return PrintSystem::current()->jobStatus(submitted.jobId, nullptr).state; };

    vornexa::test::LogRecorder log;
    PrintJobFollower follower(submitted, nullptr, kOutcomeMs);
    QList<ReceiptJobResult> toldUnknown;
    connect(&follower, &PrintJobFollower::outcomeUnknown, this,
            [&toldUnknown](const ReceiptJobResult &outcome) { toldUnknown << outcome; });
    follower.start();
    // The device has the job; the scheduler dies while it works on it.
    QTRY_COMPARE_WITH_TIMEOUT(stateOfJob(), processing, vornexa::test::waitBoundMs());
    // The follower has seen it printing before the scheduler goes, however
    // slowly it asks: the restart below is told only against that start.
    QVERIFY(m_print.waitForWholeJobLook());
    QVERIFY(!follower.isFinished());
    m_print.stopScheduler();
    // Nobody can know now whether the job will print: it is said so, with
    // the job's name, and the job is still followed; nothing is cancelled
    // for a print system that does not answer.
    QTRY_COMPARE_WITH_TIMEOUT(toldUnknown.size(), 1, kOutcomeMs);
    QVERIFY(printJobOutcomeUnknown(toldUnknown.first()));
    QCOMPARE(toldUnknown.first().message,
             QStringLiteral("Print job %1-%2 may still print when the print system is back.")
                 .arg(queue)
                 .arg(submitted.jobId));
    QCOMPARE(toldUnknown.first().detail, QStringLiteral("The print system stopped answering after it took the job. "
                                                        "Check the printer before printing again."));
    QVERIFY(!follower.isFinished());
    QCOMPARE(PrintJobCanceller::owed(), 0);

    // Back on the same spool, the scheduler has the job again and would
    // print it from the start, though the device had part of it: that is
    // the decision that cancels it, and its end replaces "may still print".
    QVERIFY2(m_print.restartScheduler(&error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(follower.isFinished(), vornexa::test::waitBoundMs());
    QCOMPARE(stateOfJob(), cancelled);
    QVERIFY(!follower.outcome().ok);
    QVERIFY(follower.outcome().settlesUnknown);
    QVERIFY(!printJobOutcomeUnknown(follower.outcome()));
    QCOMPARE(follower.outcome().message,
             QStringLiteral("The printer stopped during the job; check the paper before printing again."));
    QVERIFY2(follower.outcome().detail.startsWith(
                 QStringLiteral("The print system started the job again after the printer took part of it.")),
             qPrintable(follower.outcome().detail));
    QCOMPARE(toldUnknown.size(), 1);
    QCOMPARE(m_print.queuedJobs(), QStringList());
    QCOMPARE(m_print.receivedJobs(queue), 0);
    QCOMPARE(PrintJobCanceller::owed(), 0);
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
    const int before = m_print.receivedJobs(QStringLiteral("CounterPrinter"));
    const auto result = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), QStringLiteral("  CounterPrinter ")},
        m_print.environment());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QStringLiteral("Receipt sent to the printer driver.\nConfirm paper output at the printer.\n"));
    // The print system's list of completed jobs may have been emptied by
    // an earlier test; the listener's files are counted.
    const QStringList jobs = m_print.waitForJobs(QStringLiteral("CounterPrinter"), 1);
    QCOMPARE(jobs.size(), before + 1);
    QVERIFY(std::abs(pageWidthPoints(jobs.last()) - 226.772) <= 0.5);
}

void ReportPrintSystemTest::aPrintSystemThatIsDownListsNoPrinters()
{
    const auto result = runProcess(kTool, {QStringLiteral("printers")},
                                   {QStringLiteral("CUPS_SERVER=") + m_dir.filePath(QStringLiteral("no-such.sock"))});
    // No list is not an empty list: the tool says why it has none.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.standardOutput, QByteArray());
    QCOMPARE(QString::fromUtf8(result.standardError),
             QStringLiteral("The printers could not be listed.\nThe print system cannot be reached.\n"));
    const auto print = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("58"), QStringLiteral("Receipt58")},
        {QStringLiteral("CUPS_SERVER=") + m_dir.filePath(QStringLiteral("no-such.sock"))});
    // The print system cannot be reached: said as such, not as a printer
    // to pick.
    QCOMPARE(print.exitCode, 1);
    QCOMPARE(QString::fromUtf8(print.standardError),
             QStringLiteral("The selected printer is unavailable.\nThe print system cannot be reached.\n"));
    const auto a4 =
        runProcess(kTool, {QStringLiteral("print-a4"), m_scanPath, QStringLiteral("7"), QStringLiteral("Receipt58")},
                   {QStringLiteral("CUPS_SERVER=") + m_dir.filePath(QStringLiteral("no-such.sock"))});
    QCOMPARE(a4.exitCode, 1);
    QCOMPARE(QString::fromUtf8(a4.standardError),
             QStringLiteral("The selected printer is unavailable.\nThe print system cannot be reached.\n"));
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

void ReportPrintSystemTest::aCancelThePrintSystemNeverTookIsNotClaimedAfterAnEmptySpoolRestart()
{
    QString error;
    const QString queue = queueFor(QueueKind::SchedulerKilled, &error);
    QVERIFY2(!queue.isEmpty(), qPrintable(error));
    const int received = m_print.receivedJobs(queue);
    // The scheduler dies while the device works, and is away while the
    // tool follows the job it took.
    m_print.loseSchedulerWhilePrinting(queue, vornexa::test::PrintSystemFixture::SchedulerLoss::KilledAndLeftDown);
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), m_print.socketPath());
    tool.setProcessEnvironment(environment);
    tool.start(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), queue});
    QVERIFY(tool.waitForStarted(vornexa::test::waitBoundMs()));
    QVERIFY2(m_print.waitForSchedulerBack(&error, kOutcomeMs), qPrintable(error));

    // The device delivers what it had: the job may well have printed.
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());

    // Back on an emptied spool, while the tool still follows: the print
    // system no longer has the job, and its number is not handed out again.
    QVERIFY2(m_print.restartSchedulerOnEmptySpool(9000, &error), qPrintable(error));
    QVERIFY(QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, vornexa::test::waitBoundMs()));
    QCOMPARE(tool.exitCode(), 3);
    const QStringList lines = QString::fromUtf8(tool.readAllStandardError()).split(QLatin1Char('\n'));
    // Nothing was cancelled, and it is not said to be: the print system's
    // word is that it no longer knows the job.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(withoutJobNumber(lines.at(0)),
             QStringLiteral("Print job Brief-N may have printed: the print system no longer knows it."));
    QCOMPARE(lines.at(1), QStringLiteral("The print system no longer holds the job: it was started again without it, "
                                         "or the job was removed. Check the printer before printing again."));
    QCOMPARE(m_print.receivedJobs(queue), received + 1);
    QCOMPARE(m_print.queuedJobs(), QStringList());
}

// The print system's own list says which sides each queue prints; the A4
// dialog offers those alone: a queue without a duplex unit (the fixture's
// raw queues) is never offered two sides.
void ReportPrintSystemTest::theA4DialogOffersTheSidesThePrintSystemLists()
{
    const PrinterListing listing = systemPrinterDirectory().listing();
    QVERIFY2(listing.unreachable.isEmpty(), qPrintable(listing.unreachable));
    PrinterDetails details;
    QVERIFY(listing.findPrinter(QStringLiteral("CounterPrinter"), &details));
    QVERIFY2(!details.sides.contains(QStringLiteral("two-sided-long-edge"))
                 && !details.sides.contains(QStringLiteral("two-sided-short-edge")),
             qPrintable(details.sides.join(QLatin1Char(','))));

    A4PrintDialog dialog(systemPrinterDirectory(), QStringLiteral("Print A4 report"), 3);
    auto *queues = dialog.findChild<QComboBox *>(QStringLiteral("a4PrintPrinter"));
    auto *sides = dialog.findChild<QComboBox *>(QStringLiteral("a4PrintSides"));
    QVERIFY(queues && sides);
    QTRY_VERIFY_WITH_TIMEOUT(queues->findData(QStringLiteral("CounterPrinter")) >= 0, vornexa::test::waitBoundMs());
    queues->setCurrentIndex(queues->findData(QStringLiteral("CounterPrinter")));
    QCOMPARE(sides->count(), 1);
    QCOMPARE(sides->itemText(0), QStringLiteral("One-sided"));
    QCOMPARE(dialog.choice().sides, PrintChoice::Sides::OneSided);
}

// The body report's A4 dialog is given the document's page count, and a
// range past its last page is refused before anything reaches a queue: the
// operator is told how many pages there are and that nothing was sent.
void ReportPrintSystemTest::anA4RangePastTheLastPageReachesNoQueue_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("50 to 60") << 50 << 60;
    QTest::newRow("from 2 to 9") << 2 << 9;
    QTest::newRow("from 9, to the last") << 9 << 0;
}

void ReportPrintSystemTest::anA4RangePastTheLastPageReachesNoQueue()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const QString queue = QStringLiteral("CounterPrinter");
    const int received = m_print.receivedJobs(queue);
    // The overview: a few pages.
    const int pages = reportDocumentPageCount(completedScan(), -1);
    QVERIFY2(pages >= 1 && pages < 9, qPrintable(QString::number(pages)));

    // The page's print dialog is told the count.
    RecordingContext context;
    PrintChoice asked;
    context.printAnswer = [&asked, queue, from, to](PrintChoice *choice) {
        choice->printer = queue;
        choice->fromPage = from;
        choice->toPage = to;
        asked = *choice;
        return true;
    };
    VornBodyReportWidget page(completedScan(), context);
    auto *scope = page.findChild<QComboBox *>(QStringLiteral("bodyReportExportScope"));
    QVERIFY(scope);
    scope->setCurrentIndex(scope->findData(-1));
    page.printA4();
    QCOMPARE(context.printPageCounts, QList<int>{pages});
    QTRY_COMPARE_WITH_TIMEOUT(context.presenter.shown.size(), 1, vornexa::test::waitBoundMs());
    const RecordingMessagePresenter::Message &told = context.presenter.shown.first();
    QCOMPARE(told.kind, MessagePresenter::Kind::Warning);
    QVERIFY2(told.text.contains(QStringLiteral("pages: page")) || told.text.contains(QStringLiteral("pages: pages")),
             qPrintable(told.text));
    QVERIFY2(told.text.endsWith(QStringLiteral("Nothing was sent to the printer.")), qPrintable(told.text));

    // And the windowless path.
    const ReceiptJobResult job = printReportDocument(completedScan(), asked, -1);
    QVERIFY(!job.ok);
    QCOMPARE(job.message.left(16), QStringLiteral("This report has "));
    QCOMPARE(job.detail, QStringLiteral("Nothing was sent to the printer."));
    QCOMPARE(m_print.receivedJobs(queue), received);
    QCOMPARE(m_print.pendingJobs(queue), 0);
}

void ReportPrintSystemTest::anA4RangeKeepsTheWholeDocumentsPageNumbers_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("pages"); // printed page numbers in the job's order
    // A range that names a page past the last prints nothing and says so.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("pages 2 to 3") << 2 << 3 << QList<int>{2, 3} << QString();
    QTest::newRow("from-page past the end") << 500 << 600 << QList<int>() << "pages 500 to 600";
    QTest::newRow("to-page past the end") << 2 << 600 << QList<int>() << "pages %1 to 600";
}

void ReportPrintSystemTest::anA4RangeKeepsTheWholeDocumentsPageNumbers()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, pages);
    QFETCH(QString, refusal);
    const QString queue = QStringLiteral("CounterPrinter");
    const int received = m_print.receivedJobs(queue);
    // The complete report, as the print dialog counts its pages.
    const int pageCount = reportDocumentPageCount(completedScan(), 0);
    QVERIFY2(pageCount >= 49, qPrintable(QString::number(pageCount)));

    PrintChoice choice;
    choice.printer = queue;
    choice.fromPage = from;
    choice.toPage = to;
    const ReceiptJobResult job = followPrintJob(printReportDocument(completedScan(), choice, 0));
    if (!refusal.isEmpty()) {
        QVERIFY(!job.ok);
        QCOMPARE(job.message, QStringLiteral("This report has %1 pages: %2 are not in it.")
                                  .arg(pageCount)
                                  .arg(refusal.contains(QLatin1String("%1")) ? refusal.arg(pageCount + 1) : refusal));
        QCOMPARE(job.detail, QStringLiteral("Nothing was sent to the printer."));
        QCOMPARE(m_print.receivedJobs(queue), received);
        QCOMPARE(m_print.pendingJobs(queue), 0);
        return;
    }
    QVERIFY2(job.ok, qPrintable(job.message));
    // The queue's files, oldest first, once the new one is written whole.
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
    const QStringList jobs = m_print.waitForJobs(queue, 1);
    QCOMPARE(jobs.size(), received + 1);
    const QStringList texts = vornexa::test::pdfText(jobs.last()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(vornexa::test::pdfPageCount(jobs.last()), pages.size());
    for (int index = 0; index < pages.size(); ++index) {
        QVERIFY2(texts.value(index).contains(QStringLiteral("%1 / %2").arg(pages.at(index)).arg(pageCount)),
                 qPrintable(QString::number(pages.at(index))));
        QVERIFY(texts.value(index).contains(
            QStringLiteral("VORNEXA | S-2026-0042 | Intake model v4 | References 2026-09-22")));
    }
}

// A job the print system took is never cancelled for an answer that was
// lost or cut: it is looked at again, prints once, and the operator is told
// its real end, "sent", even after a "may still print".
void ReportPrintSystemTest::aLostOrCutAnswerNeverCancelsTheJobAndItsRealEndIsTold_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("trouble");
    const std::pair<PrintPath, const char *> paths[] = {
        {PrintPath::Receipt58, "receipt 58"},       {PrintPath::SetupTestReceipt, "setup test"},
        {PrintPath::SummaryDialog, "58 mm dialog"}, {PrintPath::BodyReportReceipt, "body report receipt"},
        {PrintPath::A4Widget, "A4 page"},           {PrintPath::A4Tool, "A4 tool"},
        {PrintPath::ReceiptTool, "receipt tool"}};
    const std::pair<Trouble, const char *> troubles[] = {{Trouble::CutLook, "one look cut half-way"},
                                                         {Trouble::TwoLooksLost, "two looks lost"},
                                                         {Trouble::RestartedWithSpool, "restarted with its spool"}};
    for (const auto &trouble : troubles) {
        for (const auto &path : paths)
            QTest::newRow(QByteArray(path.second) + ", " + trouble.second) << int(path.first) << int(trouble.first);
    }
}

void ReportPrintSystemTest::aLostOrCutAnswerNeverCancelsTheJobAndItsRealEndIsTold()
{
    QFETCH(int, path);
    QFETCH(int, trouble);
    using Relay = vornexa::test::PrintSystemRelay;
    QString error;
    // The queues are made at the first row, all three, well before the
    // rows that print on them: a device slow enough for two lost looks (4 s
    // each) to fall while it works, and one slow enough for our job to
    // wait behind a colleague's.
    if (!m_sharedQueues.contains(QStringLiteral("CutDesk"))) {
        QVERIFY2(m_print.addQueue(QStringLiteral("CutDesk"), QStringLiteral("Thermal receipt"), QString(), &error),
                 qPrintable(error));
        QVERIFY2(m_print.addSlowQueue(QStringLiteral("LostDesk"), 10, &error), qPrintable(error));
        QVERIFY2(m_print.addSlowQueue(QStringLiteral("SpoolDesk"), 6, &error), qPrintable(error));
        m_sharedQueues << QStringLiteral("CutDesk") << QStringLiteral("LostDesk") << QStringLiteral("SpoolDesk");
    }
    const Trouble kind = Trouble(trouble);
    const QString queue = kind == Trouble::CutLook        ? QStringLiteral("CutDesk")
                          : kind == Trouble::TwoLooksLost ? QStringLiteral("LostDesk")
                                                          : QStringLiteral("SpoolDesk");
    const int received = m_print.receivedJobs(queue);

    Relay relay;
    QVERIFY2(relay.start(kind == Trouble::CutLook        ? Relay::Mode::CutsTheFirstLook
                         : kind == Trouble::TwoLooksLost ? Relay::Mode::LosesTwoLooks
                                                         : Relay::Mode::AnswersLate,
                         m_print.socketPath(), &error),
             qPrintable(error));
    int colleagues = 0;
    std::optional<InstalledPrintSystem> patient;
    if (kind == Trouble::RestartedWithSpool) {
        patient.emplace(std::make_shared<PatientPrintSystem>());
        // A colleague's job prints first; ours waits behind it when the
        // print system is stopped, and both are in its spool when it is
        // back 4 s later.
        QVERIFY2(m_print.runTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, m_scanPath}, &error),
                 qPrintable(error));
        colleagues = 1;
        QVERIFY(m_print.waitUntilPrinting(queue, kOutcomeMs));
        m_print.loseSchedulerWhilePrinting(queue,
                                           vornexa::test::PrintSystemFixture::SchedulerLoss::RestartedWithAJobQueued);
    }
    Outcome outcome;
    {
        vornexa::test::PrintSystemAt relayed(relay.address());
        m_toolEnvironment = relay.environment();
        outcome = printThrough(PrintPath(path), queue);
        m_toolEnvironment.clear();
    }
    if (kind == Trouble::RestartedWithSpool)
        QVERIFY2(m_print.waitForSchedulerBack(&error, kOutcomeMs), qPrintable(error));
    else
        QCOMPARE(relay.spoiledLooks(), kind == Trouble::CutLook ? 1 : 2);

    const QString said = outcome.message + QLatin1Char('|') + outcome.detail + QLatin1Char('|') + outcome.note;
    QVERIFY2(outcome.ok, qPrintable(said));
    QCOMPARE(outcome.shownAs, expectedShownAs(PrintPath(path), Fate::Printed));
    QCOMPARE(outcome.note, QString());
    // No cancel reached the print system, and the job came out once.
    QCOMPARE(relay.operations(Relay::kCancelJob), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1 + colleagues, kOutcomeMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), kOutcomeMs);
    QCOMPARE(m_print.receivedJobs(queue), received + 1 + colleagues);
    QCOMPARE(PrintJobCanceller::owed(), 0);
}

// The listing the operator chose from offered both sides; at Print the
// queue prints one side only (its driver changed meanwhile): refused before
// anything is drawn into a job, with the reason, and nothing reaches the
// queue.
void ReportPrintSystemTest::sidesTheQueueNoLongerPrintsAreRefusedAtPrint()
{
    QString error;
    const QString queue = QStringLiteral("DuplexDesk");
    QVERIFY2(m_print.addQueue(queue, QStringLiteral("Office duplex laser"), QString(), &error), qPrintable(error));
    QVERIFY2(m_print.setQueueDriver(queue, true, &error), qPrintable(error));
    const int received = m_print.receivedJobs(queue);
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    VornBodyReportWidget page(completedScan(), context);
    QString offered;
    vornexa::test::ModalScript script({[this, queue, &offered, &error](QWidget *modal) {
        auto *printers = child<QComboBox>(modal, "a4PrintPrinter");
        auto *sides = child<QComboBox>(modal, "a4PrintSides");
        auto *poll = new QTimer(modal);
        QObject::connect(poll, &QTimer::timeout, modal, [this, modal, printers, sides, poll, queue, &offered, &error] {
            const int index = printers->findText(queue);
            if (index < 0)
                return;
            poll->stop();
            printers->setCurrentIndex(index);
            for (int i = 0; i < sides->count(); ++i)
                offered += sides->itemText(i) + QLatin1Char(';');
            sides->setCurrentIndex(sides->count() - 2);
            // The printer's driver changes while the dialog is open.
            if (!m_print.setQueueDriver(queue, false, &error))
                offered = error;
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        });
        poll->start(20);
    }});
    page.printA4();
    QTRY_COMPARE_WITH_TIMEOUT(presenter.shown.size(), 1, kOutcomeMs);
    // The listing offered both sides; the long edge was chosen.
    QCOMPARE(offered, QStringLiteral("One-sided;Two-sided, long edge;Two-sided, short edge;"));
    const RecordingMessagePresenter::Message &told = presenter.shown.first();
    QVERIFY2(told.kind == MessagePresenter::Kind::Warning, qPrintable(told.text));
    QCOMPARE(told.text, QStringLiteral("The printer cannot print as chosen.\nIt no longer prints two-sided, long edge; "
                                       "it offers one-sided now. Print again to choose from what it offers. Nothing "
                                       "was sent to the printer."));
    QCOMPARE(m_print.pendingJobs(queue), 0);
    QCOMPARE(m_print.receivedJobs(queue), received);

    // The windowless path says the same.
    PrintChoice choice;
    choice.printer = queue;
    choice.sides = PrintChoice::Sides::TwoSidedShortEdge;
    const ReceiptJobResult job = printReportDocument(completedScan(), choice, -1);
    QVERIFY(!job.ok);
    QCOMPARE(job.jobId, 0);
    QCOMPARE(job.message, QStringLiteral("The printer cannot print as chosen."));
    QVERIFY2(job.detail.startsWith(QStringLiteral("It no longer prints two-sided, short edge;")),
             qPrintable(job.detail));
    QCOMPARE(m_print.pendingJobs(queue), 0);
}

void ReportPrintSystemTest::aSecondPressOnTheTestReceiptNeverSavesThePrinter_data()
{
    QTest::addColumn<QString>("presses");
    QTest::newRow("Return, Return 40 ms apart") << "return,return";
    QTest::newRow("Space, Space 40 ms apart") << "space,space";
    QTest::newRow("a click, then Return") << "click,return";
}

// A press meant for the test receipt stays with it: a second one, quick
// after the first, neither saves the printer nor closes the setup, and the
// test's outcome is shown first.
void ReportPrintSystemTest::aSecondPressOnTheTestReceiptNeverSavesThePrinter()
{
    QFETCH(QString, presses);
    RecordingContext context;
    const QString configured = QStringLiteral("Office");
    ThermalPrinterSetupDialog dialog(context, systemPrinterDirectory(), QStringLiteral("Clinic"), configured);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
    auto *test = child<QPushButton>(&dialog, "thermalPrinterTest");
    auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
    auto *status = child<QLabel>(&dialog, "thermalPrinterStatus");
    QTRY_VERIFY_WITH_TIMEOUT(list->findData(QStringLiteral("Ready")) >= 0, kOutcomeMs);
    list->setCurrentIndex(list->findData(QStringLiteral("Ready")));
    QVERIFY(test->isEnabled());
    test->setFocus();
    const QStringList steps = presses.split(QLatin1Char(','));
    for (int step = 0; step < steps.size(); ++step) {
        if (step > 0)
            QTest::qWait(40);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
        if (steps.at(step) == QLatin1String("click"))
            QTest::mouseClick(test, Qt::LeftButton);
        else
            QTest::keyClick(target, steps.at(step) == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Space);
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        test->isEnabled() && status->property("printerStatusKind").toString() != QLatin1String("working"), kOutcomeMs);
    // Still open, nothing saved: the test's outcome is what it shows.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(workstationSettings().defaultPrinterName, QString());
    QCOMPARE(status->text(), QStringLiteral("Receipt sent to the printer driver."));
    QCOMPARE(status->property("printerStatusKind").toString(), QStringLiteral("success"));
    // Once shown, Save is there again for the operator.
    QVERIFY(child<QPushButton>(&dialog, "thermalPrinterSave")->isEnabled());
}

// The program ends right after Print: a job on its way reaches the print
// system first, and one the print system does not take in time is told as
// not sent, before the program goes.
void ReportPrintSystemTest::endingRightAfterPrintFinishesSendingOrSaysNothingWasSent()
{
    const QString queue = QStringLiteral("CounterPrinter");
    const QString summary = buildConsultationSummaryText(completedScan());
    const int received = m_print.receivedJobs(queue);
    {
        QObject window;
        QList<ReceiptJobResult> told;
        PrintRun *run = startReceiptPrint(queue, summary, 80.0, systemPrinterDirectory());
        run->toldBy(&window);
        connect(run, &PrintRun::finished, &window, [&told](const ReceiptJobResult &job) { told << job; });
        const QPointer<PrintRun> held(run);
        QVERIFY(PrintRun::finishSending(kOutcomeMs));
        // Taken by the print system before the program went on to end.
        QVERIFY(!held || held->phase() != PrintRun::Phase::Sending);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kOutcomeMs);
        QVERIFY2(told.first().ok, qPrintable(told.first().message));
        QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, kOutcomeMs);
    }
    {
        QString error;
        vornexa::test::PrintSystemRelay silent;
        QVERIFY2(silent.start(vornexa::test::PrintSystemRelay::Mode::Silent, QString(), &error), qPrintable(error));
        vornexa::test::PrintSystemAt away(silent.address());
        QObject window;
        QList<ReceiptJobResult> told;
        PrintRun *run = startReceiptPrint(queue, summary, 80.0, systemPrinterDirectory());
        run->toldBy(&window);
        connect(run, &PrintRun::finished, &window, [&told](const ReceiptJobResult &job) { told << job; });
        QVERIFY(!PrintRun::finishSending(500));
        // Told before finishSending returned, while the window is there.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().message, QStringLiteral("The print system does not answer."));
        QCOMPARE(told.first().detail, QStringLiteral("Nothing was sent to the printer."));
    }
    QCOMPARE(m_print.receivedJobs(queue), received + 1);
}

VORNEXA_TEST_MAIN_WIDGETS(ReportPrintSystemTest)
#include "tst_reportprintsystem.moc"
