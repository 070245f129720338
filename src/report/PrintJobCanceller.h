#pragma once

#include "report/PrintSystem.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// Cancels jobs of ours that a decision says must not print (a job the
// print system put back to print from the start after the device took part
// of it, say: PrintJobFollower), and keeps at it while the print system
// cannot take the cancel. A print system that does not answer is never a
// reason of its own to cancel: its silence says nothing of the job.
// A cancel goes only to our job: the print system's record of the number is
// checked first (PrintSystem::cancelJob), and a number that now names
// another job is left alone and the job given up. A job whose cancel did
// not get through is tried again every kPrintCancelRetryMs, each try on a
// thread of its own so that no window waits on it, until the print system
// answers (the job cancelled, already ended, unknown to it, or not ours;
// only the first is recorded as cancelled),
// for at most kPrintCancelRetryForMs, and once more when the application
// goes. The tries are logged; the operator has been told that the job may
// still print.
//
// One per application, on its thread, owned by the application object.
class PrintJobCanceller : public QObject
{
    Q_OBJECT

public:
    // What became of a job handed over.
    enum class Settled {
        None,      // never handed over
        Owed,      // still tried
        Cancelled, // the print system took the cancel
        Ended,     // the job had ended (completed, cancelled or aborted): not said to be cancelled
        Gone,      // the print system no longer holds the job: nothing was cancelled, its fate is unknown
        NotOurs,   // the number names another job now: nothing was cancelled
        GaveUp     // tried for kPrintCancelRetryForMs without an answer
    };
    struct Settlement
    {
        Settled settled = Settled::None;
        // The device had the job before the cancel was owed: what it took
        // may print whatever the print system did with the cancel.
        bool startedPrinting = false;
    };

    // Hands the job over and returns at once. firstError: the reason the
    // caller's own try did not get through (the next try follows the retry
    // interval), or empty to try at once. Safe from any thread.
    static void owe(const PrintJobIdentity &job, bool startedPrinting = false, const QString &firstError = QString());
    // Jobs still waiting for their cancel to get through.
    static int owed();
    static bool owes(const QString &queue, int jobId);
    static Settlement settlement(const QString &queue, int jobId);

    ~PrintJobCanceller() override;

private:
    struct Job
    {
        PrintJobIdentity identity;
        bool startedPrinting = false;
        int tries = 0;
        bool asking = false;
        QElapsedTimer owedFor;
    };

    PrintJobCanceller();
    static PrintJobCanceller *instance();
    void keep(const Job &job);
    void retry();
    void ask(const QString &key);
    void answered(const QString &key, PrintCancelResult result, const QString &error);

    QHash<QString, Job> m_jobs;
    QHash<QString, Settlement> m_settled;
    QTimer m_timer;
};
