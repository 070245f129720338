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
// A look answered with the record of another job (%1: ours as the print
// system names it).
constexpr char kRecordNamesAnother[] =
    "Print job %1 cannot be followed: the print system answers for its number with the record of another job.";
constexpr char kRecordNamesAnotherDetail[] =
    "That job is left alone, and whether ours printed is unknown. Check the printer before printing again.";
// A cancel a decision asked for that the print system has not taken yet.
constexpr char kCancelNotTakenYet[] =
    "The print system has not taken the job's cancel yet; it is sent again until it does. Check the printer before "
    "printing again.";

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

PrintJobFollower::PrintJobFollower(const ReceiptJobResult &submitted, QObject *parent, int waitMs, int followUpMs)
    : QObject(parent)
    , m_job(submitted)
    , m_waitMs(waitMs < 0 ? PrintSystem::current()->jobWaitMs() : waitMs)
    , m_followUpMs(followUpMs < 0 ? kPrintFollowUpMs : followUpMs)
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
    if (m_finished || m_asking || m_cancelling || m_waited.elapsed() < m_nextLookMs)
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
            // The queue tells only of a job still to print: one that ended
            // is decided on its own record.
            if (answer->job.state == kJobPendingState || answer->job.state == kJobProcessingState)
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
    // A failed look, an answer cut half-way, or a job still to print whose
    // queue went unanswered: nothing is known of the job, so nothing is
    // decided on it. It is looked at again; a stall changes nothing of that.
    const PrintJobStatus &seenJob = answer.job;
    const bool unfinished = seenJob.state == kJobPendingState || seenJob.state == kJobProcessingState;
    if ((seenJob.state == 0 && !seenJob.notFound) || (unfinished && !answer.queue.reached)) {
        m_stallSeen = false;
        m_lookedAgain = false;
        lookFailed(!answer.error.isEmpty()         ? answer.error
                   : !answer.queue.error.isEmpty() ? answer.queue.error
                                                   : QString::fromUtf8(kPrintSystemNoAnswer));
        return;
    }
    const bool stalled = m_stallSeen || (answer.inTime && took > kPrintStallMs)
                         || (!answer.inTime && took > kTwoRequestsMs + kPrintStallMs)
                         || idle > kPrintStallMs + kPrintJobPollMs;
    m_stallSeen = false;
    if (stalled && !m_lookedAgain) {
        m_lookedAgain = true;
        m_nextLookMs = 0;
        look();
        return;
    }
    m_lookedAgain = false;

    m_failedLooks = 0;
    m_nextLookMs = 0;
    m_lastWordMs = nowMs;
    if (m_toldUnknown && !m_answeredAgain) {
        // Back after the operator read "may still print": the job gets its
        // wait at the printer from now, as it may have waited in a spool
        // meanwhile, though never beyond the follow-up.
        m_answeredAgain = true;
        m_waitFromMs = nowMs;
        qCInfo(lcReceipt).noquote() << QStringLiteral("The print system answers again about print job %1.")
                                           .arg(printJobName(m_job.queue, m_job.jobId));
    }

    const PrintJobStatus &job = answer.job;
    const QString name = printJobName(m_job.queue, m_job.jobId);
    // A job whose record was lost at submission is found again by what the
    // submission knew of it; from then on its own record tells it.
    if (job.state != 0 && adoptPrintJobRecord(&m_identity, job.identity))
        notePrintJobRecord(m_identity);
    if (job.notFound) {
        // It cannot print any more; whether it did, nobody can say.
        finishUnknown(QString::fromUtf8(kJobNoLongerKnown).arg(name), QString::fromUtf8(kNoLongerHeld));
        return;
    }
    if (!isSamePrintJob(m_identity, job.identity)) {
        // The record names another job: that job's fate is not ours to
        // tell, nor ours to cancel.
        finishUnknown(QString::fromUtf8(kRecordNamesAnother).arg(name), QString::fromUtf8(kRecordNamesAnotherDetail));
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
    } else if (!queue.known) {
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
    } else if (nowMs - m_waitFromMs >= m_waitMs || nowMs >= m_waitMs + m_followUpMs) {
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
                finishUnknown(QString::fromUtf8(kRecordNamesAnother).arg(name),
                              QString::fromUtf8(kRecordNamesAnotherDetail));
                return;
            case PrintCancelResult::NoAnswer:
            case PrintCancelResult::Refused: break;
            }
            // The decision stands: the canceller keeps sending the cancel,
            // and the operator reads the decision and that it is not taken
            // yet, never "may still print".
            PrintJobCanceller::owe(m_identity, m_started,
                                   inTime && !answer->error.isEmpty() ? answer->error
                                                                      : QString::fromUtf8(kPrintSystemNoAnswer));
            ReceiptJobResult owed = cancelled;
            owed.detail = (owed.detail.isEmpty() ? QString() : owed.detail + QLatin1Char(' '))
                          + QString::fromUtf8(kCancelNotTakenYet);
            finish(owed);
        });
}

void PrintJobFollower::lookFailed(const QString &why)
{
    const qint64 nowMs = m_waited.elapsed();
    ++m_failedLooks;
    // 250 ms, 500 ms, then at most kPrintLookBackOffMaxMs apart.
    m_nextLookMs = nowMs + std::min(kPrintJobPollMs << std::min(m_failedLooks - 1, 4), kPrintLookBackOffMaxMs);
    const QString name = printJobName(m_job.queue, m_job.jobId);
    if (m_failedLooks == 1)
        qCInfo(lcReceipt).noquote()
            << QStringLiteral("A look at print job %1 said nothing of it (%2); looking again.").arg(name, why);
    if (m_toldUnknown) {
        // The print system stayed away for the whole follow-up: the outcome
        // already told stands.
        if (nowMs - m_toldUnknownMs >= m_followUpMs || nowMs >= m_waitMs + m_followUpMs) {
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("The print system did not answer about print job %1 again after %2 looks; it is "
                                  "left to the print system.")
                       .arg(name)
                       .arg(m_failedLooks);
            ReceiptJobResult unknown = m_outcome;
            m_finished = true;
            m_timer.stop();
            m_slowAnswer.stop();
            setWaiting(false);
            Q_EMIT finished(unknown);
        }
        return;
    }
    if (nowMs - m_lastWordMs < kPrintRequestMs)
        return;
    // Silent on the job for long: the operator reads that it may still
    // print, and the looks go on.
    m_toldUnknown = true;
    m_toldUnknownMs = nowMs;
    m_outcome = ReceiptJobResult{false, QString::fromUtf8(kJobMayStillPrint).arg(name),
                                 QString::fromUtf8(kStoppedAnswering), m_job.jobId, m_job.queue};
    m_outcome.fate = PrintJobFate::Unknown;
    qCWarning(lcReceipt) << m_outcome.message << why;
    setWaiting(false);
    // Last, and a copy: a window told of it may run a dialog of its own
    // meanwhile, in which the job's end may come and this follower go.
    const ReceiptJobResult told = m_outcome;
    Q_EMIT outcomeUnknown(told);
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
    m_outcome.settlesUnknown = m_toldUnknown;
    if (m_job.jobId > 0) {
        m_outcome.jobId = m_job.jobId;
        m_outcome.queue = m_job.queue;
    }
    if ((!outcome.ok || outcome.detail != m_job.detail) && m_job.jobId > 0)
        qCWarning(lcReceipt) << outcome.message << outcome.detail;
    Q_EMIT finished(m_outcome);
}

ReceiptJobResult followPrintJob(const ReceiptJobResult &submitted, int waitMs, int followUpMs)
{
    PrintJobFollower follower(submitted, nullptr, waitMs, followUpMs);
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
