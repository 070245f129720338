#pragma once

#include "report/ReceiptHtml.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Follows a job the print system took (submitPrintJob) to its end, with a
// look at the job and its queue every 250 ms on the thread's event loop, so
// the window that waits stays responsive:
// - completed: {true, the message and detail success says};
// - held, stopped, cancelled or aborted, or its queue stopped with the job
//   unfinished, or the print system gone: the job is cancelled (through
//   PrintJobCanceller, which keeps trying while the print system cannot take
//   the cancel) and the outcome is {false, "The printer driver reported a
//   failed or cancelled job.", the print system's reason}, so nothing prints
//   later by surprise;
// - still waiting on a working queue after waitMs: {false, "The job is
//   waiting at the printer.", why}, the job left to the printer.
// A result that is no job (a refusal before submission) is the outcome as it
// is. A follower destroyed before the end cancels its job.
class PrintJobFollower : public QObject
{
    Q_OBJECT

public:
    explicit PrintJobFollower(const ReceiptJobResult &submitted, QObject *parent = nullptr, int waitMs = -1);
    ~PrintJobFollower() override;

    // Takes the first look at once: a result that is no job, or a job already
    // decided, finishes before start returns.
    void start();
    bool isFinished() const { return m_finished; }
    ReceiptJobResult outcome() const { return m_outcome; }

Q_SIGNALS:
    void finished(const ReceiptJobResult &outcome);

private:
    void look();
    void finish(const ReceiptJobResult &outcome);

    ReceiptJobResult m_job;
    ReceiptJobResult m_outcome;
    QTimer m_timer;
    QElapsedTimer m_waited;
    int m_waitMs = 0;
    bool m_finished = false;
};

// The outcome of a job left waiting at the printer (neither printed nor
// failed).
bool printJobStillWaiting(const ReceiptJobResult &outcome);

// Follows the job to its end on a local event loop and returns the outcome:
// for command-line tools and tests, never for a window.
ReceiptJobResult followPrintJob(const ReceiptJobResult &submitted, int waitMs = -1);
