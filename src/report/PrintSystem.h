#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What the print system itself says about a queue.
struct PrintQueueStatus
{
    bool reached = false;    // the print system answered
    bool known = false;      // it knows the queue
    bool accepting = false;  // printer-is-accepting-jobs
    bool stopped = false;    // printer-state is stopped
    bool processing = false; // printer-state is processing
    QString reason;          // printer-state-message, may be empty
    QString error;           // the print system's error text when not reached or not known
};

// What the print system says about a job.
struct PrintJobStatus
{
    int state = 0;              // IPP job-state (3 pending .. 9 completed), 0 without an answer
    QString message;            // the device's last word on it (job-printer-state-message), may be empty
    qint64 processingSince = 0; // time-at-processing: when the job last started printing, 0 never
};

// IPP job options: name and value, as the print system takes them.
using PrintJobOptions = QList<QPair<QByteArray, QByteArray>>;

// The system print system (CUPS, through libcups: the scheduler named by
// CUPS_SERVER, or the system one). Every print path asks it about the queue
// before submitting, submits a finished PDF itself and so knows the job it
// created. The calls are virtual so a test can stand between the check and
// the submission; setCurrent replaces the process-wide instance.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;

    virtual PrintQueueStatus queueStatus(const QString &queue) const;
    // The new job's id, or 0 with the print system's error text.
    virtual int submitFile(const QString &queue, const QString &path, const QString &title,
                           const PrintJobOptions &options, QString *error);
    // The job's state, the device's word on it and when it last started
    // printing; state 0 with the error text when the print system does not
    // answer for the job.
    virtual PrintJobStatus jobStatus(int jobId, QString *error) const;
    // True when the job will not print: cancelled now, or the print system
    // says it already ended or does not know it. False, with the error
    // text, when the cancel did not get through (the print system cannot be
    // reached, or refused for another reason).
    virtual bool cancelJob(const QString &queue, int jobId, QString *error);
    // How long a job may wait at the printer before the operator is told
    // that it waits (kPrintJobWaitMs).
    virtual int jobWaitMs() const;

    // The process-wide print system; setCurrent(nullptr) restores the
    // system one.
    static PrintSystem &current();
    static void setCurrent(PrintSystem *system);
};
