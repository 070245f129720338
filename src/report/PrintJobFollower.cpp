#include "report/PrintJobFollower.h"

#include "report/PrintJobCanceller.h"
#include "report/PrintJobs.h"
#include "report/PrintRequest.h"
#include "report/PrintSystem.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"

#include <QDateTime>
#include <QEventLoop>

#include <algorithm>
#include <memory>

using namespace ReportConstants;

namespace {

constexpr char kJobNotPrinted[] = "The print system stopped or cancelled the job.";
constexpr char kStoppedAnswering[] =
    "The print system stopped answering after it took the job. Check the printer before printing again.";
// A job whose number the print system no longer knows.
constexpr char kNoLongerHeld[] = "The print system no longer holds the job: it was started again without it, or the job "
                                 "was removed. Check the printer before printing again.";

// IPP job states.
constexpr int kJobPendingState = 3;
constexpr int kJobHeldState = 4;
constexpr int kJobProcessingState = 5;
constexpr int kJobProcessingStoppedState = 6;
constexpr int kJobCancelledState = 7;
constexpr int kJobAbortedState = 8;
constexpr int kJobCompletedState = 9;

// A look asks about the job, then its queue; a cancel checks the job's
// record, then cancels: two requests each.
constexpr int kTwoRequestsMs = 2 * kPrintRequestMs + 1000;

const char kWaitingAtPrinter[] = "The job is waiting at the printer.";
// The operator stopped waiting for a job the print system took (%1: the
// job as the print system names it).
const char kJobLeftToPrint[] = "Print job %1 is left to the print system: it may still print.";

} // namespace

struct PrintJobFollower::Answer
{
    bool inTime = false;
    PrintJobStatus job;
    QString error;
    PrintQueueStatus queue;
    qint64 askedMs = 0;
    qint64 askedWallMs = 0;
};

PrintJobFollower::PrintJobFollower(const ReceiptJobResult &submitted, QObject *parent, int waitMs)
    : QObject(parent)
    , m_job(submitted)
    , m_waitMs(waitMs < 0 ? PrintSystem::current()->jobWaitMs() : waitMs)
{
    if (m_job.jobId > 0)
        m_identity = submittedPrintJob(m_job.queue, m_job.jobId);
    m_timer.setInterval(kPrintJobPollMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A tick that comes late means this thread did not run for a while:
        // what is in flight may be old by now.
        const qint64 nowMs = m_waited.elapsed();
        const qint64 nowWallMs = QDateTime::currentMSecsSinceEpoch();
        if (std::max(nowMs - m_lastTickMs, nowWallMs - m_lastTickWallMs) > kPrintStallMs)
            m_stallSeen = true;
        m_lastTickMs = nowMs;
        m_lastTickWallMs = nowWallMs;
        look();
    });
    m_slowAnswer.setSingleShot(true);
    m_slowAnswer.setInterval(kPrintSlowAnswerMs);
    connect(&m_slowAnswer, &QTimer::timeout, this, [this] { setWaiting(true); });
}

PrintJobFollower::~PrintJobFollower()
{
    // Only the program's end takes a follower before its end (a print
    // outlives every window): the job the print system took is its to
    // finish, and never cut by a cancel nobody asked for.
    if (!m_finished && m_job.jobId > 0)
        qCInfo(lcReceipt).noquote()
            << QStringLiteral("Print job %1 is left to the print system.").arg(printJobName(m_job.queue, m_job.jobId));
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
    m_lastAnswerWallMs = QDateTime::currentMSecsSinceEpoch();
    m_lastTickWallMs = m_lastAnswerWallMs;
    look();
    m_timer.start();
}

void PrintJobFollower::stopWaiting()
{
    if (m_finished || m_job.jobId <= 0)
        return;
    // The operator reads that the job may still print: it is left alone,
    // never cancelled behind their back.
    finishUnknown(QString::fromUtf8(kJobLeftToPrint).arg(printJobName(m_job.queue, m_job.jobId)),
                  QString::fromUtf8("You stopped waiting for the print system after it took the job. Check the "
                                    "printer before printing again."));
}

void PrintJobFollower::setWaiting(bool waiting)
{
    if (m_waitingForPrintSystem == waiting)
        return;
    m_waitingForPrintSystem = waiting;
    Q_EMIT waitingForPrintSystem(waiting);
}

void PrintJobFollower::look()
{
    if (m_finished || m_asking || m_cancelling)
        return;
    m_asking = true;
    auto answer = std::make_shared<Answer>();
    const qint64 askedMs = m_waited.elapsed();
    const qint64 askedWallMs = QDateTime::currentMSecsSinceEpoch();
    const std::shared_ptr<PrintSystem> system = PrintSystem::current();
    const int jobId = m_job.jobId;
    const QString queue = m_job.queue;
    m_slowAnswer.start();
    startPrintRequest(
        this, kTwoRequestsMs,
        [system, answer, jobId, queue] {
            answer->job = system->jobStatus(jobId, &answer->error);
            // Without the job's state the queue says nothing about it.
            if (answer->job.state != 0)
                answer->queue = system->queueStatus(queue);
        },
        [this, answer, askedMs, askedWallMs](bool inTime) {
            m_asking = false;
            m_slowAnswer.stop();
            setWaiting(false);
            if (m_finished)
                return;
            Answer seen;
            if (inTime)
                seen = *answer;
            else
                seen.error = QString::fromUtf8(kPrintSystemNoAnswer);
            seen.inTime = inTime;
            seen.askedMs = askedMs;
            seen.askedWallMs = askedWallMs;
            decide(seen);
        });
}

void PrintJobFollower::decide(const Answer &answer)
{
    // An answer that came late, or a look that came late, may be older than
    // it looks: this thread did not run for a while. Once more first.
    const qint64 nowMs = m_waited.elapsed();
    const qint64 nowWallMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 took = std::max(nowMs - answer.askedMs, nowWallMs - answer.askedWallMs);
    const qint64 idle = std::max(answer.askedMs - m_lastAnswerMs, answer.askedWallMs - m_lastAnswerWallMs);
    m_lastAnswerMs = nowMs;
    m_lastAnswerWallMs = nowWallMs;
    const bool stalled = m_stallSeen || (answer.inTime && took > kPrintStallMs)
                         || (!answer.inTime && took > kTwoRequestsMs + kPrintStallMs)
                         || idle > kPrintStallMs + kPrintJobPollMs;
    m_stallSeen = false;
    if (stalled && !m_lookedAgain) {
        m_lookedAgain = true;
        look();
        return;
    }
    m_lookedAgain = false;

    const PrintJobStatus &job = answer.job;
    const QString name = printJobName(m_job.queue, m_job.jobId);
    // A job whose record was lost at submission is found again by what the
    // submission knew of it; from then on its own record tells it.
    if (job.state != 0 && adoptPrintJobRecord(&m_identity, job.identity))
        notePrintJobRecord(m_identity);
    if (job.notFound) {
        finishUnknown(QString::fromUtf8(kJobNoLongerKnown).arg(name), QString::fromUtf8(kNoLongerHeld));
        return;
    }
    if (job.state != 0 && !isSamePrintJob(m_identity, job.identity)) {
        // Its number names another job now: that job's fate is not ours to
        // tell, nor ours to cancel.
        finishUnknown(QString::fromUtf8(kJobNoLongerKnown).arg(name),
                      QString::fromUtf8("The print system gives the job's number to another job now, which is left "
                                        "alone. Check the printer before printing again."));
        return;
    }
    if (job.state == 0) {
        // Gone or silent after it took the job: it may come back with the
        // job and start it at once, so the cancel is owed from now on.
        const QString why = answer.error.isEmpty() ? QString::fromUtf8(kPrintSystemNoAnswer) : answer.error;
        PrintJobCanceller::owe(m_identity, m_started || m_processingSince > 0, why);
        finishUnknown(QString::fromUtf8(kJobMayStillPrint).arg(name), QString::fromUtf8(kStoppedAnswering));
        return;
    }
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

    const PrintQueueStatus &queue = answer.queue;
    const bool queueHoldsIt = queue.reached && queue.known && queue.stopped
                              && (job.state == kJobPendingState || job.state == kJobProcessingState);
    const bool deviceFailed = job.state == kJobHeldState || job.state == kJobProcessingStoppedState
                              || job.state == kJobAbortedState || queueHoldsIt;
    if (deviceFailed && job.impressionsCompleted > 0) {
        // The print system counted what came out before the device failed:
        // printed, and told with the error so nobody prints it again. The
        // job is cancelled so it does not come out a second time.
        const QString pages = job.impressionsCompleted == 1 ? QStringLiteral("1 page")
                                                            : QStringLiteral("%1 pages").arg(job.impressionsCompleted);
        cancelAndFinish(ReceiptJobResult{true, m_job.message, QString::fromUtf8(kPrintedBeforeDeviceError).arg(pages)});
        return;
    }

    QString reason;
    if (job.state == kJobHeldState) {
        // A device that failed leaves the job held for a retry; its error
        // line is the reason.
        reason = job.message.isEmpty() ? QString::fromUtf8("The print system is holding the job.") : job.message;
    } else if (job.state != kJobPendingState && job.state != kJobProcessingState) {
        // Stopped, cancelled or aborted: the device's word on this job. The
        // queue's message may be about another job and is not shown.
        reason = !job.message.isEmpty()            ? job.message
                 : job.state == kJobCancelledState ? QString::fromUtf8("The job was cancelled in the print system.")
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
        cancelAndFinish(ReceiptJobResult{false, QString::fromUtf8(kStoppedDuringJob),
                                         m_deviceSaid.isEmpty() ? putBack : putBack + QLatin1Char(' ') + m_deviceSaid});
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
    cancelAndFinish(ReceiptJobResult{false, QString::fromUtf8(kReceiptJobFailed), reason});
}

void PrintJobFollower::cancelAndFinish(const ReceiptJobResult &cancelled)
{
    // A job is said to be cancelled only when the print system took the
    // cancel, and only our job is cancelled. A scheduler that is gone keeps
    // the job in its spool and starts it again when it comes back: the
    // canceller stays on it, and the operator learns that it may still
    // print.
    m_cancelling = true;
    m_timer.stop();
    m_slowAnswer.start();
    struct Answer
    {
        PrintCancelResult result = PrintCancelResult::NoAnswer;
        QString error;
    };
    auto answer = std::make_shared<Answer>();
    const std::shared_ptr<PrintSystem> system = PrintSystem::current();
    const PrintJobIdentity identity = m_identity;
    startPrintRequest(
        this, kTwoRequestsMs,
        [system, answer, identity] { answer->result = system->cancelJob(identity, &answer->error); },
        [this, answer, cancelled](bool inTime) {
            m_cancelling = false;
            m_slowAnswer.stop();
            setWaiting(false);
            if (m_finished)
                return;
            const PrintCancelResult result = inTime ? answer->result : PrintCancelResult::NoAnswer;
            const QString name = printJobName(m_job.queue, m_job.jobId);
            switch (result) {
            case PrintCancelResult::Cancelled:
            case PrintCancelResult::Ended: finish(cancelled); return;
            case PrintCancelResult::Gone:
                // Nothing was cancelled: the job cannot be said to have
                // failed or been cancelled.
                finishUnknown(QString::fromUtf8(kJobNoLongerKnown).arg(name), QString::fromUtf8(kNoLongerHeld));
                return;
            case PrintCancelResult::NotOurs:
                finishUnknown(QString::fromUtf8(kJobNoLongerKnown).arg(name),
                              QString::fromUtf8("The print system gives the job's number to another job now, which "
                                                "is left alone. Check the printer before printing again."));
                return;
            case PrintCancelResult::NoAnswer:
            case PrintCancelResult::Refused: break;
            }
            PrintJobCanceller::owe(m_identity, m_started,
                                   inTime && !answer->error.isEmpty() ? answer->error
                                                                      : QString::fromUtf8(kPrintSystemNoAnswer));
            finishUnknown(QString::fromUtf8(kJobMayStillPrint).arg(name), QString::fromUtf8(kStoppedAnswering));
        });
}

void PrintJobFollower::finishUnknown(const QString &message, const QString &detail)
{
    ReceiptJobResult unknown{false, message, detail};
    unknown.fate = PrintJobFate::Unknown;
    finish(unknown);
}

void PrintJobFollower::finish(const ReceiptJobResult &outcome)
{
    m_timer.stop();
    m_slowAnswer.stop();
    setWaiting(false);
    m_finished = true;
    m_outcome = outcome;
    if (m_job.jobId > 0) {
        m_outcome.jobId = m_job.jobId;
        m_outcome.queue = m_job.queue;
    }
    if ((!outcome.ok || outcome.detail != m_job.detail) && m_job.jobId > 0)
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
