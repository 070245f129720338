#pragma once

#include "report/PrinterListing.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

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
    // What the queue prints now, where it says: sides-supported (empty:
    // not said) and the upper bound of copies-supported (0: not said).
    QStringList sides;
    int mostCopies = 0;
};

// What tells a job of ours from any other: its number alone does not, as a
// print system started again on an emptied spool hands the numbers out
// again. Taken from the print system's record right after submission.
struct PrintJobIdentity
{
    int jobId = 0;
    QString uuid;         // job-uuid
    QString queue;        // the queue of job-printer-uri
    qint64 createdAt = 0; // time-at-creation
    // What the submission itself knows of the job, for when its record
    // could not be read right after it: the job's name (job-name) and when
    // it was sent and answered (seconds since the epoch, this machine's
    // clock).
    QString title;
    qint64 sentAt = 0;
    qint64 answeredAt = 0;
    // Something beyond the number was taken down.
    bool isKnown() const { return jobId > 0 && (!uuid.isEmpty() || createdAt > 0); }
    // Only the submission's own knowledge: the record is to be looked up
    // again (isSamePrintJob, adoptPrintJobRecord).
    bool needsRecord() const { return jobId > 0 && !isKnown() && !title.isEmpty() && sentAt > 0; }
};

// The record seen is the job taken down: the same unique id when both have
// one, otherwise the same queue and creation time. A job whose record was
// not read at submission is matched by what the submission knows: the same
// number, queue and name, created while it was being sent.
bool isSamePrintJob(const PrintJobIdentity &ours, const PrintJobIdentity &seen);
// A job whose record was not read at submission takes the record seen as
// its own when isSamePrintJob says it is: true when ours changed.
bool adoptPrintJobRecord(PrintJobIdentity *ours, const PrintJobIdentity &seen);

// What the print system says about a job.
struct PrintJobStatus
{
    int state = 0;                // IPP job-state (3 pending .. 9 completed), 0 without an answer
    QString message;              // the device's last word on it (job-printer-state-message), may be empty
    qint64 processingSince = 0;   // time-at-processing: when the job last started printing, 0 never
    int impressionsCompleted = 0; // job-impressions-completed: pages the print system counted
    // The print system answered that it holds no job of this number.
    bool notFound = false;
    // The record of the job that holds the number now.
    PrintJobIdentity identity;
};

// What became of a cancel.
enum class PrintCancelResult {
    Cancelled, // the print system took it: the job will not print
    Ended,     // the job had already ended (completed, cancelled or aborted): no cancel was taken now
    Gone,      // the print system holds no job of the number: nothing was cancelled, and what became of it is unknown
    NotOurs,   // the number belongs to another job now: nothing was cancelled
    NoAnswer,  // the print system cannot be reached or does not answer
    Refused    // it answered and refused
};

// What a submission came to.
struct PrintSubmission
{
    int jobId = 0; // 0: no job was created, or none is known
    PrintJobIdentity identity;
    // False when the print system did not answer the submission: a job may
    // have been created all the same.
    bool answered = true;
    QString error;
};

// IPP job options: name and value, as the print system takes them.
using PrintJobOptions = QList<QPair<QByteArray, QByteArray>>;

// The system print system (CUPS, through libcups: the scheduler named by
// CUPS_SERVER, or the system one). Every print path asks it about the queue
// before submitting, submits a finished PDF itself and so knows the job it
// created. Each call opens a connection of its own whose every wait is given
// up after kPrintRequestMs, so a call may run on any thread and ends even
// when the print system takes the connection and never answers. The calls
// are virtual so a test can stand between the check and the submission;
// setCurrent replaces the process-wide instance.
//
// A request asks the print system through what current() returns and holds
// it until it returns: a request on a thread of its own outlives the window,
// follower or run that started it, and the print system it asks must outlive
// the request. No object keeps current() beyond one request.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;

    virtual PrintQueueStatus queueStatus(const QString &queue) const;
    // Whether the print system answers at all; false with the reason.
    virtual bool answers(QString *error) const;
    // Its printers (CUPS-Get-Printers, one request), in its order, each with
    // its make and model, description, location, state, whether it takes
    // jobs, its state message and the sides it prints, the default marked; false with why when it
    // cannot be reached, does not answer or refuses.
    virtual bool listPrinters(QList<PrinterDetails> *printers, QString *error) const;
    // Submits the PDF, handed over from memory (no file of it is ever
    // named on the disk), as one job and takes down its identity at once.
    // When the job's record cannot be read then, what the submission knows
    // of it is kept (PrintJobIdentity::needsRecord).
    virtual PrintSubmission submitDocument(const QString &queue, const QByteArray &pdf, const QString &title,
                                           const PrintJobOptions &options);
    // The job that holds the number now: its state, the device's word on
    // it, when it last started printing and its identity; state 0 with the
    // error text when the print system does not answer for the job.
    virtual PrintJobStatus jobStatus(int jobId, QString *error) const;
    // Cancels the job only once its record says it is ours, by its own
    // number on its own queue.
    virtual PrintCancelResult cancelJob(const PrintJobIdentity &job, QString *error);
    // How long a job may wait at the printer before the operator is told
    // that it waits (kPrintJobWaitMs).
    virtual int jobWaitMs() const;

    // The process-wide print system, held for one request.
    static std::shared_ptr<PrintSystem> current();
    // Replaces the process-wide print system; the one replaced lives on
    // while a request still holds it. nullptr restores the system one.
    static void setCurrent(std::shared_ptr<PrintSystem> system);
    // The same for a print system its caller owns (a test's, on its stack):
    // replacing it, with nullptr or another, waits until the last request
    // that holds it returned, so the caller may destroy it right after.
    static void setCurrent(PrintSystem *system);
};
