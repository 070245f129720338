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
    , m_waitMs(waitMs < 0 ? PrintSystem::current().jobWaitMs() : waitMs)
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
    const PrintJobStatus job = system.jobStatus(m_job.jobId, &error);
    if (job.state == kJobCompletedState) {
        finish(ReceiptJobResult{true, m_job.message, m_job.detail});
        return;
    }
    if (!job.message.isEmpty())
        m_deviceSaid = job.message;
    // The print system notes when a job starts printing; a later start is
    // the same job started again.
    const bool startedAgain =
        m_processingSince > 0 && job.processingSince > 0 && job.processingSince != m_processingSince;
    if (job.state == kJobProcessingState || job.processingSince > 0) {
        m_started = true;
        if (m_processingSince == 0)
            m_processingSince = job.processingSince;
    }

    const PrintQueueStatus queue = system.queueStatus(m_job.queue);
    QString reason;
    if (job.state == 0) {
        // The print system no longer answers for the job: its answer about
        // the queue says why, its error text when the queue looks fine.
        reason = printQueueRefusal(queue);
        if (reason.isEmpty())
            reason = error;
    } else if (job.state == kJobHeldState) {
        // A device that failed leaves the job held for a retry; its error
        // line is the reason.
        reason = job.message.isEmpty() ? QString::fromUtf8("The print system is holding the job.") : job.message;
    } else if (job.state != kJobPendingState && job.state != kJobProcessingState) {
        // Stopped, cancelled or aborted: the device's word on the job, or
        // the queue's, when there is one.
        reason = !job.message.isEmpty()    ? job.message
                 : !queue.reason.isEmpty() ? queue.reason
                                           : QString::fromUtf8(kJobNotPrinted);
    } else if (!queue.reached || !queue.known) {
        reason = queue.error;
    } else if (queue.stopped) {
        // A device that failed stops its queue and keeps the job for later.
        reason = queue.reason.isEmpty() ? QString::fromUtf8(kQueueStopped) : queue.reason;
    } else if (startedAgain || (job.state == kJobPendingState && m_started)) {
        // The device took part of the job and the print system put it back
        // to print it again from the start: every round would come out cut.
        const QString putBack = QString::fromUtf8("The print system started the job again after the printer took "
                                                  "part of it.");
        cancelAndFinish(QString::fromUtf8(kStoppedDuringJob),
                        m_deviceSaid.isEmpty() ? putBack : putBack + QLatin1Char(' ') + m_deviceSaid);
        return;
    } else if (m_waited.elapsed() >= m_waitMs) {
        QString detail = queue.reason;
        if (detail.isEmpty() && m_started)
            detail = QStringLiteral("The printer started the job and has not finished it. Check the printer before "
                                    "printing again: the job is left to the printer.");
        else if (detail.isEmpty())
            detail = QStringLiteral("Nothing has printed yet. Check the printer: the job prints when it takes it, or "
                                    "cancel it in the print queue.");
        ReceiptJobResult waiting{false, QString::fromUtf8(kWaitingAtPrinter), detail};
        waiting.fate = PrintJobFate::Waiting;
        finish(waiting);
        return;
    } else {
        return;
    }
    if (reason.isEmpty())
        reason = QString::fromUtf8(kJobNotPrinted);
    cancelAndFinish(QString::fromUtf8(kReceiptJobFailed), reason);
}

void PrintJobFollower::cancelAndFinish(const QString &message, const QString &reason)
{
    // A job is said to be cancelled only when the print system took the
    // cancel. A scheduler that is gone keeps the job in its spool and starts
    // it again when it comes back: the canceller stays on it, and the
    // operator learns that it may still print.
    if (PrintJobCanceller::cancel(m_job.queue, m_job.jobId)) {
        finish(ReceiptJobResult{false, message, reason});
        return;
    }
    ReceiptJobResult unknown{
        false, QString::fromUtf8(kJobMayStillPrint).arg(printJobName(m_job.queue, m_job.jobId)),
        QString::fromUtf8("The print system stopped answering after it took the job. Check the printer before "
                          "printing again.")};
    unknown.fate = PrintJobFate::Unknown;
    finish(unknown);
}

void PrintJobFollower::finish(const ReceiptJobResult &outcome)
{
    m_timer.stop();
    m_finished = true;
    m_outcome = outcome;
    if (m_job.jobId > 0) {
        m_outcome.jobId = m_job.jobId;
        m_outcome.queue = m_job.queue;
    }
    if (!outcome.ok && m_job.jobId > 0)
        qCWarning(lcReceipt) << outcome.message << outcome.detail;
    Q_EMIT finished(m_outcome);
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
    return !outcome.ok && outcome.fate == PrintJobFate::Waiting;
}

bool printJobOutcomeUnknown(const ReceiptJobResult &outcome)
{
    return !outcome.ok && outcome.fate == PrintJobFate::Unknown;
}
