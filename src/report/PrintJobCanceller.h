#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// Cancels jobs of ours that must not print, and keeps at it while the print
// system cannot take the cancel: a scheduler that died mid-job (or does not
// answer) reloads the job from its spool when it comes back and starts it
// again at once, so a device that already had the job would print it twice.
// A job whose cancel did not get through is tried again every
// kPrintCancelRetryMs until the print system answers (the job cancelled, or
// it says the job already ended or is unknown to it), for at most
// kPrintCancelRetryForMs, and once more when the application goes. The
// retries are logged; the operator has been told that the job may still
// print.
//
// One per application, on its thread, owned by the application object.
class PrintJobCanceller : public QObject
{
    Q_OBJECT

public:
    // Asks the print system to cancel the job now: true when it confirmed
    // that the job will not print. Otherwise the job stays with the
    // canceller. Safe from any thread; from another thread the cancel is
    // passed to the application's and false is returned.
    static bool cancel(const QString &queue, int jobId);
    // Jobs still waiting for their cancel to get through.
    static int owed();
    static bool owes(const QString &queue, int jobId);

    ~PrintJobCanceller() override;

private:
    struct Job
    {
        QString queue;
        int jobId = 0;
        int tries = 0;
        QElapsedTimer owedFor;
    };

    PrintJobCanceller();
    static PrintJobCanceller *instance();
    void keep(const Job &job);
    void retry();

    QList<Job> m_jobs;
    QTimer m_timer;
};
