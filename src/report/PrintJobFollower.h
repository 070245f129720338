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
//   unfinished: the job is cancelled and the outcome is {false, "The printer
//   driver reported a failed or cancelled job.", the print system's reason},
//   so nothing prints later by surprise;
// - started and then put back to print again (a device that took part of
//   the job and asked for a retry, or a queue that retries the current
//   job): the job is cancelled and the outcome is {false, "The printer
//   stopped during the job; check the paper before printing again.", the
//   print system's reason}, so it does not come out again in pieces;
// - the print system gone after it took the job, or a cancel that does not
//   get through: the outcome is unknown, {false, "Print job <queue-id> may
//   still print when the print system is back.", why}, and the cancel stays
//   with PrintJobCanceller, which keeps trying;
// - still unfinished on a working queue after waitMs: {false, "The job is
//   waiting at the printer.", why}, the job left to the printer ("Nothing has
//   printed yet" only when the job never started printing).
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

    // Cancels the job: failed with the message and reason when the print
    // system confirms, otherwise the outcome is unknown.
    void cancelAndFinish(const QString &message, const QString &reason);

    ReceiptJobResult m_job;
    ReceiptJobResult m_outcome;
    // When the job was first seen printing (the print system's clock), and
    // the device's last word on it.
    qint64 m_processingSince = 0;
    bool m_started = false;
    QString m_deviceSaid;
    QTimer m_timer;
    QElapsedTimer m_waited;
    int m_waitMs = 0;
    bool m_finished = false;
};

// The outcome of a job left waiting at the printer (neither printed nor
// failed).
bool printJobStillWaiting(const ReceiptJobResult &outcome);
// The outcome of a job the print system went away with: it may still print.
bool printJobOutcomeUnknown(const ReceiptJobResult &outcome);

// Follows the job to its end on a local event loop and returns the outcome:
// for command-line tools and tests, never for a window.
ReceiptJobResult followPrintJob(const ReceiptJobResult &submitted, int waitMs = -1);
