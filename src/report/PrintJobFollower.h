#pragma once

#include "report/PrintSystem.h"
#include "report/ReceiptHtml.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Follows a job the print system took (submitPrintJob) to its end, with a
// look at the job and its queue every 250 ms. Each look runs on a thread of
// its own and comes back to this object's thread (see PrintRequest.h), so
// the window that waits keeps painting and answering whatever the print
// system does. A job is ours only while the print system's record of its
// number matches what was taken down at submission (submittedPrintJob):
// - completed: {true, the message and detail success says};
// - counted as printed (job-impressions-completed) and then stopped by a
//   device error: the job is cancelled so it does not come out again, and
//   the outcome is {true, the message success says, "The printer reported
//   an error after printing 1 page; check the paper before printing
//   again."};
// - held, stopped, cancelled or aborted, or its queue stopped with the job
//   unfinished: the job is cancelled and the outcome is {false, "The printer
//   driver reported a failed or cancelled job.", the job's own reason};
// - started and then put back to print again (a device that took part of
//   the job and asked for a retry, a queue that retries the current job, or
//   a print system started again on its spool): the job is cancelled and
//   the outcome is {false, "The printer stopped during the job; check the
//   paper before printing again.", the print system's reason}, so it does
//   not come out again in pieces;
// - the number no longer held: {false, "Print job <queue-id> may have
//   printed: the print system no longer knows it.", why}; held by another
//   job: told as that; nothing is cancelled either way;
// - still unfinished on a working queue after waitMs: {false, "The job is
//   waiting at the printer.", why}, the job left to the printer ("Nothing has
//   printed yet" only when the job never started printing).
// A look that fails, is cut half-way, or whose queue part goes unanswered
// says nothing of the job: it is looked at again, each time a little later
// (up to kPrintLookBackOffMaxMs apart), never cancelled for it. Once the
// print system has given no word on the job for kPrintRequestMs,
// outcomeUnknown tells that the job may still print ("Print job <queue-id>
// may still print when the print system is back.") and the looks go on for
// followUpMs: what the print system then says of the job is the outcome,
// told by finished, and only a print system that stays away that long ends
// the follow with the unknown outcome already told. A cancel happens only
// where a decision above says so; a cancel the print system does not take
// stays with PrintJobCanceller, and the outcome says so.
// An answer that came late (the thread did not run for a while: the machine
// slept, the process was stopped) is not decided on: the job is looked at
// once more first. A result that is no job (a refusal before submission) is
// the outcome as it is. A follower destroyed before the end (the program
// ends) leaves the job to the print system.
class PrintJobFollower : public QObject
{
    Q_OBJECT

public:
    // waitMs: how long the job may wait at the printer (-1: the print
    // system's jobWaitMs); followUpMs: how long a job the print system
    // stopped answering about is still looked at (-1: kPrintFollowUpMs).
    explicit PrintJobFollower(const ReceiptJobResult &submitted, QObject *parent = nullptr, int waitMs = -1,
                              int followUpMs = -1);
    ~PrintJobFollower() override;

    // A result that is no job finishes before start returns; the first look
    // at a job is asked for at once.
    void start();
    bool isFinished() const { return m_finished; }
    ReceiptJobResult outcome() const { return m_outcome; }
    // A request to the print system has gone unanswered for a while.
    bool isWaitingForPrintSystem() const { return m_waitingForPrintSystem; }
    // The operator stops waiting: the outcome is unknown at once ("Print
    // job <queue-id> is left to the print system: it may still print."),
    // and the job is left alone: nothing cancels it.
    void stopWaiting();

Q_SIGNALS:
    // Once, with the job's end (or the unknown outcome outcomeUnknown told,
    // when the print system stayed away for the whole follow-up; that one
    // has settlesUnknown false and the same texts). An end that comes after
    // outcomeUnknown has settlesUnknown set: it replaces "may still print".
    void finished(const ReceiptJobResult &outcome);
    // At most once, before finished: the print system stopped answering
    // about the job, which may still print; it is still followed.
    void outcomeUnknown(const ReceiptJobResult &outcome);
    // True once a request has gone unanswered for kPrintSlowAnswerMs, false
    // when the answer came.
    void waitingForPrintSystem(bool waiting);

private:
    struct Answer;

    void look();
    void decide(const Answer &answer);
    void finish(const ReceiptJobResult &outcome);
    void setWaiting(bool waiting);
    // Ends without knowing: the job may still print.
    void finishUnknown(const QString &message, const QString &detail);
    // A look that said nothing of the job: looked at again later, and told
    // as unknown once the print system has been silent on it for long.
    void lookFailed(const QString &why);
    // Cancels the job, then finishes with the outcome when the print system
    // confirms; otherwise the outcome is unknown.
    void cancelAndFinish(const ReceiptJobResult &cancelled);

    ReceiptJobResult m_job;
    PrintJobIdentity m_identity;
    ReceiptJobResult m_outcome;
    // When the job was first seen printing (the print system's clock), and
    // the device's last word on it.
    qint64 m_processingSince = 0;
    bool m_started = false;
    QString m_deviceSaid;
    QTimer m_timer;
    QTimer m_slowAnswer;
    QElapsedTimer m_waited;
    // When the last answer came, by the monotonic and the wall clock.
    qint64 m_lastAnswerMs = 0;
    qint64 m_lastAnswerWallMs = 0;
    // When the poll timer last ticked; a late tick marks a stall.
    qint64 m_lastTickMs = 0;
    qint64 m_lastTickWallMs = 0;
    bool m_stallSeen = false;
    bool m_lookedAgain = false;
    bool m_asking = false;
    bool m_cancelling = false;
    bool m_waitingForPrintSystem = false;
    int m_waitMs = 0;
    int m_followUpMs = 0;
    // When the wait at the printer started: the start, or when the print
    // system answered again after it was told unknown.
    qint64 m_waitFromMs = 0;
    // When the print system last said something of the job, and when the
    // next look may go (after a failed one).
    qint64 m_lastWordMs = 0;
    qint64 m_nextLookMs = 0;
    int m_failedLooks = 0;
    // outcomeUnknown was told, and when.
    bool m_toldUnknown = false;
    qint64 m_toldUnknownMs = 0;
    bool m_answeredAgain = false;
    bool m_finished = false;
};

// The outcome of a job left waiting at the printer (neither printed nor
// failed).
bool printJobStillWaiting(const ReceiptJobResult &outcome);
// The outcome of a job the print system went away with: it may still print.
bool printJobOutcomeUnknown(const ReceiptJobResult &outcome);

// Follows the job to its end on a local event loop and returns the outcome:
// for tests, never for a window (a print is a PrintRun). The job's end, or
// the unknown outcome when the print system stayed away for followUpMs
// after it stopped answering.
ReceiptJobResult followPrintJob(const ReceiptJobResult &submitted, int waitMs = -1, int followUpMs = -1);
