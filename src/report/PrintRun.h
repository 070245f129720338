#pragma once

#include "report/ReceiptHtml.h"

#include <QObject>
#include <QPointer>

#include <functional>

class PrintJobFollower;
class PrintSystemWait;

// One print from the press to the print system's last word on its job: the
// request that checks the queue and submits (on a thread of its own,
// through a PrintSystemWait), then the job followed to its end
// (PrintJobFollower). It belongs to the application, never to a window: a
// window that shows it holds it loosely (a QPointer, connections whose
// receiver is the window) and may close, go or be destroyed at any moment
// without ending the print, cancelling its job or being called afterwards.
// The run deletes itself once it finished.
//
// "Stop waiting" (stopWaiting) ends the run for the operator at once, and
// leaves whatever the print system took alone: a job made after it is left
// to print (and logged), never cancelled behind the operator's back.
//
// A job the print system stopped answering about is told as one that may
// still print (finished, fate Unknown) and is still followed (phase
// Unsettled); when the print system answers again, its real end is told by
// finished once more, with settlesUnknown set, in place of that word.
class PrintRun : public QObject
{
    Q_OBJECT

public:
    enum class Phase { Ready, Sending, Following, Unsettled, Finished };
    // Checks the queue and submits, on a thread of its own: takes the
    // submission only when mayTakeStep() allows it, returns the job to
    // follow or why there is none.
    using Send = std::function<ReceiptJobResult(const std::function<bool()> &mayTakeStep)>;

    // A run of the application's, not started yet: connect, then start.
    static PrintRun *create();
    ~PrintRun() override;

    // Sends, then follows the job. boundMs bounds the send.
    void start(int boundMs, Send send);
    // A result that is no job to send (a refusal found on the window's
    // thread): finished with it, as soon as the event loop runs.
    void finishWith(const ReceiptJobResult &outcome);
    void stopWaiting();

    Phase phase() const { return m_phase; }
    bool isUnderWay() const { return m_phase == Phase::Sending || m_phase == Phase::Following; }
    bool isWaitingForPrintSystem() const { return m_waiting; }

    // The object that tells the operator this run's outcome: the window
    // that shows it, or the page behind that window. A failure that ends a
    // run after it went is told by the application's teller instead, so no
    // failure of a print reaches only the log. A print that went well needs
    // no word once its window was closed.
    void toldBy(QObject *listener);
    using Teller = std::function<void(const ReceiptJobResult &outcome)>;
    // The teller for failures whose window went, used while guard lives
    // (the workstation's window, say). One per application, held by the
    // object of the application's that owns every run; a later call takes
    // its place.
    static void setUnheardFailureTeller(QObject *guard, Teller teller);

    // The program is ending: waits, at most boundMs and with the event loop
    // running (no input), for every run still sending its job to have the
    // print system's answer. A run still sending then stops waiting, which
    // tells its listener that nothing was sent (or, with the submission on
    // its way, that it may still print). False when one had to be stopped.
    static bool finishSending(int boundMs);

Q_SIGNALS:
    // True once the print system has been slow to answer for
    // kPrintSlowAnswerMs (while sending or following), false when it
    // answered or the run moved on.
    void waitingForPrintSystem(bool waiting);
    // The print system took the job: it is followed from now on.
    void following(const ReceiptJobResult &submitted);
    // With the outcome; the run goes right after. Twice when the first said
    // that the job may still print and the print system answered again:
    // the second is the job's real end (settlesUnknown).
    void finished(const ReceiptJobResult &outcome);

private:
    PrintRun();
    void follow(const ReceiptJobResult &submitted);
    void finish(const ReceiptJobResult &ended);
    // The job may still print: told, and still followed.
    void tellUnknown(const ReceiptJobResult &told);
    void setWaiting(bool waiting);

    Phase m_phase = Phase::Ready;
    bool m_waiting = false;
    bool m_hasListener = false;
    QPointer<QObject> m_listener;
    QPointer<PrintSystemWait> m_wait;
    QPointer<PrintJobFollower> m_follower;
};

// Whether a print shown by a window is under way: a press on its print
// control is then ignored.
inline bool printUnderWay(const QPointer<PrintRun> &run)
{
    return run && run->isUnderWay();
}
