/*
 * Keeps the print jobs whose cancel has not got through and sends each cancel again until the job
 * is settled. A job enters through owe, which moves to the application's thread and files it with
 * keep. From there ask sends one cancel at a time per job, and answered either moves the job from
 * m_jobs to m_settled or leaves it for the next tick of the timer. The tables have no lock, so
 * their use belongs on the application's thread. What is still owed when the application object
 * goes gets a last try in the destructor.
 */
#include "report/PrintJobCanceller.h"

#include "report/PrintJobs.h"
#include "report/PrintRequest.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <memory>

using namespace ReportConstants;

namespace {

// Turns null by itself when the application object deletes the canceller, so the static queries
// then answer "nothing owed" instead of reading a dead object.
QPointer<PrintJobCanceller> g_instance;

// A retry is logged at the first try and then this often, not every time.
constexpr int kLoggedTryEvery = 40;

// A cancel checks the job's record, then cancels: two requests.
constexpr int kCancelBoundMs = 2 * kPrintRequestMs + 1000;

// The key is also the job's name in the log: answered prints it as it stands, so a change here
// changes those lines too.
QString keyOf(const QString &queue, int jobId)
{
    return printJobName(queue, jobId);
}

} // namespace

PrintJobCanceller::PrintJobCanceller()
    : QObject(QCoreApplication::instance())
{
    m_timer.setInterval(kPrintCancelRetryMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobCanceller::retry);
}

// Calls cancelJob directly instead of through startPrintRequest, so the exit waits for the jobs
// one after the other. The outcomes go only to the log, as m_settled goes with the object.
PrintJobCanceller::~PrintJobCanceller()
{
    // The application is going: one last try, as the scheduler may be back
    // by now; what is left is said in the log. Each try is bounded by its
    // own connection's time limit.
    for (const Job &job : qAsConst(m_jobs)) {
        const QString name = printJobName(job.identity.queue, job.identity.jobId);
        QString error;
        switch (PrintSystem::current()->cancelJob(job.identity, &error)) {
        case PrintCancelResult::Cancelled:
            qCInfo(lcReceipt).noquote() << QStringLiteral("Print job %1 cancelled at exit.").arg(name);
            break;
        case PrintCancelResult::Ended:
            qCInfo(lcReceipt).noquote()
                << QStringLiteral("Print job %1 had already ended at exit.").arg(name);
            break;
        case PrintCancelResult::Gone:
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Print job %1 was not cancelled at exit: the print system no longer holds it.")
                       .arg(name);
            break;
        case PrintCancelResult::NotOurs:
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Print job %1 was not cancelled at exit: its number names another job now.")
                       .arg(name);
            break;
        case PrintCancelResult::NoAnswer:
        case PrintCancelResult::Refused:
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Print job %1 could not be cancelled before exit (%2): it may print when the print "
                                  "system comes back.")
                       .arg(name, error);
            break;
        }
    }
}

// Creates the canceller at the first need and gives null when there is no application object. A
// new canceller and its timer belong to the thread that creates them, which is why owe changes
// threads before calling this.
PrintJobCanceller *PrintJobCanceller::instance()
{
    if (!g_instance && QCoreApplication::instance())
        g_instance = new PrintJobCanceller;
    return g_instance;
}

void PrintJobCanceller::owe(const PrintJobIdentity &job, bool startedPrinting, const QString &firstError)
{
    if (job.jobId <= 0)
        return;
    // The tries run on the application's thread, one at a time per job.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        // The call runs later, so the lambda holds copies of the arguments. On its second run owe
        // is on the application's thread and passes this check.
        QMetaObject::invokeMethod(
            application, [job, startedPrinting, firstError] { owe(job, startedPrinting, firstError); },
            Qt::QueuedConnection);
        return;
    }
    const QString name = printJobName(job.queue, job.jobId);
    PrintJobCanceller *canceller = instance();
    if (!canceller) {
        // No event loop to try again on: one try, bounded by its connection.
        QString error = firstError;
        // Blocks the caller. The error starts as firstError, so that reason is logged unless
        // cancelJob writes another.
        const PrintCancelResult result = PrintSystem::current()->cancelJob(job, &error);
        if (result == PrintCancelResult::NoAnswer || result == PrintCancelResult::Refused)
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Print job %1 could not be cancelled (%2).").arg(name, error);
        return;
    }
    Job owed;
    owed.identity = job;
    owed.startedPrinting = startedPrinting;
    // The time allowed for retries counts from this handover, not from the first try.
    owed.owedFor.start();
    if (!firstError.isEmpty()) {
        // The caller's own try counts as the first: the next ask makes it 2, so answered does not
        // log the first-try warning a second time.
        owed.tries = 1;
        qCWarning(lcReceipt).noquote()
            << QStringLiteral("Print job %1 could not be cancelled (%2); trying again until the print system answers.")
                   .arg(name, firstError);
    }
    // Must come before ask, which returns at once for a key that is not in m_jobs.
    canceller->keep(owed);
    if (firstError.isEmpty())
        canceller->ask(keyOf(job.queue, job.jobId));
}

int PrintJobCanceller::owed()
{
    return g_instance ? g_instance->m_jobs.size() : 0;
}

bool PrintJobCanceller::owes(const QString &queue, int jobId)
{
    return g_instance && g_instance->m_jobs.contains(keyOf(queue, jobId));
}

PrintJobCanceller::Settlement PrintJobCanceller::settlement(const QString &queue, int jobId)
{
    if (!g_instance)
        return {};
    const QString key = keyOf(queue, jobId);
    if (g_instance->m_jobs.contains(key))
        return {Settled::Owed, g_instance->m_jobs.value(key).startedPrinting};
    // A key in neither table gives a default Settlement: None, with startedPrinting false.
    return g_instance->m_settled.value(key);
}

void PrintJobCanceller::keep(const Job &job)
{
    const QString key = keyOf(job.identity.queue, job.identity.jobId);
    if (m_jobs.contains(key)) {
        // A job handed over twice keeps its tries, its clock and its asking flag, so the second
        // handover neither extends the retry time nor lets two cancels run at once.
        // startedPrinting can only go from false to true.
        m_jobs[key].startedPrinting = m_jobs[key].startedPrinting || job.startedPrinting;
        return;
    }
    // A job handed over again after it was settled, say after GaveUp, loses its old verdict, so a
    // key is in one table at most.
    m_settled.remove(key);
    m_jobs.insert(key, job);
    // Starting a running timer would begin its interval anew, and frequent handovers could then
    // hold back the tick for jobs already waiting.
    if (!m_timer.isActive())
        m_timer.start();
}

void PrintJobCanceller::retry()
{
    // Walks a copy of the keys, so the loop does not depend on m_jobs staying unchanged while ask
    // runs.
    const QStringList keys = m_jobs.keys();
    for (const QString &key : keys)
        ask(key);
    if (m_jobs.isEmpty())
        m_timer.stop();
}

void PrintJobCanceller::ask(const QString &key)
{
    auto found = m_jobs.find(key);
    // asking marks a cancel in flight: a tick that comes before its answer skips the job.
    if (found == m_jobs.end() || found->asking)
        return;
    found->asking = true;
    ++found->tries;
    const std::shared_ptr<PrintSystem> system = PrintSystem::current();
    // The request gets copies of the print system pointer and the identity, so it never reads
    // m_jobs from its own thread.
    const PrintJobIdentity identity = found->identity;
    struct Answer
    {
        PrintCancelResult result = PrintCancelResult::NoAnswer;
        QString error;
    };
    // Shared by both lambdas, so a request that outlasts its time limit still writes to live
    // memory.
    auto answer = std::make_shared<Answer>();
    startPrintRequest(
        this, kCancelBoundMs,
        [system, identity, answer] { answer->result = system->cancelJob(identity, &answer->error); },
        [this, key, answer](bool inTime) {
            // After the time limit the answer is not read, as the request may still be writing it;
            // the try counts as NoAnswer.
            if (inTime)
                answered(key, answer->result, answer->error);
            else
                answered(key, PrintCancelResult::NoAnswer, QString::fromUtf8(kPrintSystemNoAnswer));
        });
}

void PrintJobCanceller::answered(const QString &key, PrintCancelResult result, const QString &error)
{
    // Looked up again by key, as the table may have changed since ask and its iterator may no
    // longer hold.
    auto found = m_jobs.find(key);
    if (found == m_jobs.end())
        return;
    found->asking = false;
    const Job job = *found;
    switch (result) {
    case PrintCancelResult::Cancelled:
        qCInfo(lcReceipt).noquote()
            << QStringLiteral("Print job %1 cancelled at try %2.").arg(key, QString::number(job.tries));
        m_settled.insert(key, {Settled::Cancelled, job.startedPrinting});
        m_jobs.remove(key);
        break;
    case PrintCancelResult::Ended:
        // A cancel sent earlier whose answer was lost may have ended it, or
        // the job ended on its own (it may have printed): it is not said to
        // be cancelled.
        qCInfo(lcReceipt).noquote()
            << QStringLiteral("Print job %1 had already ended at try %2.").arg(key, QString::number(job.tries));
        m_settled.insert(key, {Settled::Ended, job.startedPrinting});
        m_jobs.remove(key);
        break;
    case PrintCancelResult::Gone:
        qCWarning(lcReceipt).noquote()
            << QStringLiteral("Print job %1 was not cancelled: the print system no longer holds it, so whether it "
                              "printed is unknown.")
                   .arg(key);
        m_settled.insert(key, {Settled::Gone, job.startedPrinting});
        m_jobs.remove(key);
        break;
    case PrintCancelResult::NotOurs:
        qCWarning(lcReceipt).noquote()
            << QStringLiteral("Print job %1 was not cancelled: the print system gives its number to another job now, "
                              "which is left alone.")
                   .arg(key);
        m_settled.insert(key, {Settled::NotOurs, job.startedPrinting});
        m_jobs.remove(key);
        break;
    case PrintCancelResult::NoAnswer:
    case PrintCancelResult::Refused:
        // Checked only when a try fails, so a cancel that gets through after the limit still
        // counts, and the last try may end somewhat later than the limit.
        if (job.owedFor.elapsed() >= kPrintCancelRetryForMs) {
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Gave up cancelling print job %1 after %2 tries (%3): it may print when the print "
                                  "system comes back.")
                       .arg(key, QString::number(job.tries), error);
            m_settled.insert(key, {Settled::GaveUp, job.startedPrinting});
            m_jobs.remove(key);
            break;
        }
        // Reached with 1 only when owe had no firstError. After that tries 40, 80 and so on are
        // logged, the others pass silently.
        if (job.tries == 1)
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Print job %1 could not be cancelled (%2); trying again until the print system "
                                  "answers.")
                       .arg(key, error);
        else if (job.tries % kLoggedTryEvery == 0)
            qCInfo(lcReceipt).noquote() << QStringLiteral("Print job %1 not cancelled yet, try %2 (%3).")
                                               .arg(key, QString::number(job.tries), error);
        break;
    }
    // keep starts the timer again with the next job.
    if (m_jobs.isEmpty())
        m_timer.stop();
}
