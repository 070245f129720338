#include "report/PrintJobFollower.h"

#include "report/PrintJobCanceller.h"
#include "report/PrintJobs.h"
#include "report/PrintSystem.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"

#include <QEventLoop>

using namespace ReportConstants;

namespace {

constexpr char kJobNotPrinted[] = "The print system stopped or cancelled the job.";

// IPP job states.
constexpr int kJobPendingState = 3;
constexpr int kJobHeldState = 4;
constexpr int kJobProcessingState = 5;
constexpr int kJobCompletedState = 9;

const char kWaitingAtPrinter[] = "The job is waiting at the printer.";

} // namespace

PrintJobFollower::PrintJobFollower(const ReceiptJobResult &submitted, QObject *parent, int waitMs)
    : QObject(parent)
    , m_job(submitted)
    , m_waitMs(waitMs < 0 ? kPrintJobWaitMs : waitMs)
{
    m_timer.setInterval(kPrintJobPollMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobFollower::look);
}

PrintJobFollower::~PrintJobFollower()
{
    // Nobody is left to tell what became of it: it must not print later.
    if (!m_finished && m_job.jobId > 0)
        PrintJobCanceller::cancel(m_job.queue, m_job.jobId);
}

void PrintJobFollower::start()
{
    if (m_finished)
        return;
    if (m_job.jobId <= 0) {
        finish(m_job);
        return;
    }
    m_waited.start();
    look();
    if (!m_finished)
        m_timer.start();
}

void PrintJobFollower::look()
{
    PrintSystem &system = PrintSystem::current();
    QString error;
    QString said;
    const int state = system.jobState(m_job.jobId, &error, &said);
    if (state == kJobCompletedState) {
        finish(ReceiptJobResult{true, m_job.message, m_job.detail});
        return;
    }

    const PrintQueueStatus queue = system.queueStatus(m_job.queue);
    QString reason;
    if (state == 0) {
        // The print system no longer answers for the job: its answer about
        // the queue says why, its error text when the queue looks fine.
        reason = printQueueRefusal(queue);
        if (reason.isEmpty())
            reason = error;
    } else if (state == kJobHeldState) {
        // A device that failed leaves the job held for a retry; its error
        // line is the reason.
        reason = said.isEmpty() ? QString::fromUtf8("The print system is holding the job.") : said;
    } else if (state != kJobPendingState && state != kJobProcessingState) {
        // Stopped, cancelled or aborted: the device's word on the job, or
        // the queue's, when there is one.
        reason = !said.isEmpty() ? said : !queue.reason.isEmpty() ? queue.reason : QString::fromUtf8(kJobNotPrinted);
    } else if (!queue.reached || !queue.known) {
        reason = queue.error;
    } else if (queue.stopped) {
        // A device that failed stops its queue and keeps the job for later.
        reason = queue.reason.isEmpty() ? QString::fromUtf8(kQueueStopped) : queue.reason;
    } else if (m_waited.elapsed() >= m_waitMs) {
        const QString detail = queue.reason.isEmpty()
                                   ? QStringLiteral("Nothing has printed yet. Check the printer: the job prints "
                                                    "when it takes it, or cancel it in the print queue.")
                                   : queue.reason;
        finish(ReceiptJobResult{false, QString::fromUtf8(kWaitingAtPrinter), detail});
        return;
    } else {
        return;
    }
    if (reason.isEmpty())
        reason = QString::fromUtf8(kJobNotPrinted);
    // A scheduler that is gone keeps the job in its spool: the canceller
    // stays on it until the print system takes the cancel.
    PrintJobCanceller::cancel(m_job.queue, m_job.jobId);
    finish(ReceiptJobResult{false, QString::fromUtf8(kReceiptJobFailed), reason});
}

void PrintJobFollower::finish(const ReceiptJobResult &outcome)
{
    m_timer.stop();
    m_finished = true;
    m_outcome = outcome;
    if (!outcome.ok && m_job.jobId > 0)
        qCWarning(lcReceipt) << outcome.message << outcome.detail;
    Q_EMIT finished(outcome);
}

ReceiptJobResult followPrintJob(const ReceiptJobResult &submitted, int waitMs)
{
    PrintJobFollower follower(submitted, nullptr, waitMs);
    QEventLoop loop;
    QObject::connect(&follower, &PrintJobFollower::finished, &loop, &QEventLoop::quit);
    follower.start();
    if (!follower.isFinished())
        loop.exec();
    return follower.outcome();
}

bool printJobStillWaiting(const ReceiptJobResult &outcome)
{
    return !outcome.ok && outcome.message == QLatin1String(kWaitingAtPrinter);
}
