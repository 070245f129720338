#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class PrinterDirectory;
class PrinterListing;

// A request to the print system made for a window. Its work runs on a
// thread of its own (startPrintRequest), so the window paints and answers
// meanwhile; once kPrintSlowAnswerMs pass without an answer the wait says
// that it waits for the print system, and the operator may stop waiting,
// which ends it at once as unanswered. The work is then left to end alone
// (each of its requests has its own bound) and what it finds is not read.
// A step it cannot take back (a submission) it takes only once claimStep
// says so, which it no longer does after the window stopped waiting or
// went; a step taken all the same is the work's own to undo (givenUp).
class PrintSystemWait : public QObject
{
    Q_OBJECT

public:
    struct State;
    // The work's view of the window's wait, asked on the work's thread.
    class Claim
    {
    public:
        // True, and the step may be taken, while the window still waits;
        // false once it stopped waiting or went.
        bool claimStep() const;
        // The window no longer waits for the work.
        bool givenUp() const;

    private:
        friend class PrintSystemWait;
        std::shared_ptr<State> m_state;
    };
    using Work = std::function<void(const Claim &)>;

    explicit PrintSystemWait(QObject *parent = nullptr);
    // A wait that goes while its work runs gives it up.
    ~PrintSystemWait() override;

    // Starts work and returns at once; a wait runs one work at a time.
    // finished is emitted once, on this object's thread, and then done runs:
    // with true when the work returned within boundMs, with false when the
    // bound passed or the operator stopped waiting first. A boundMs of
    // kNoWholeBound (PrintRequest.h) leaves the bound to the work's own
    // requests. Neither comes when this object goes first.
    void start(int boundMs, Work work, std::function<void(bool answered)> done);
    void stopWaiting();
    bool isRunning() const { return m_running; }
    bool isWaitingForPrintSystem() const { return m_waiting; }
    // The wait ended unanswered after the work had claimed its step: what
    // the step did may still happen.
    bool gaveUpAfterStep() const { return m_gaveUpAfterStep; }

Q_SIGNALS:
    // True once kPrintSlowAnswerMs passed without an answer, false when the
    // wait ended.
    void waitingForPrintSystem(bool waiting);
    void finished(bool answered);

private:
    void settle(bool answered);
    void setWaiting(bool waiting);

    std::shared_ptr<State> m_state;
    std::function<void(bool)> m_done;
    QTimer m_slowAnswer;
    bool m_running = false;
    bool m_waiting = false;
    bool m_gaveUpAfterStep = false;
};

// Reads the directory's printers for a window: at once, before this
// returns, when the list is held in memory; otherwise through wait, and
// done gets the listing, or, when the operator stopped waiting, an empty
// listing whose reason is "The print system does not answer.". The reading
// is bounded by the time without an answer, not by the time the whole
// answer takes: a print system that falls silent is told as not answering
// (the listing's own reason), while a long list that keeps coming is read
// whole. A directory that reads the print system must outlive the read (the
// system one does).
void readPrinterListing(PrintSystemWait *wait, const PrinterDirectory &directory,
                        const std::function<void(const PrinterListing &)> &done);
