#pragma once

#include "report/PrintSystem.h"
#include "report/ReceiptHtml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Print outcomes decided by the print system itself, never by the toolkit's
// printer state (which stays idle after a refused job).

// Why the queue cannot take a job now, or empty when it can: the print
// system's error text when it cannot be reached or does not know the queue;
// its own reason (printer-state-message) or "The printer is not accepting
// jobs." / "The printer is stopped." otherwise.
QString printQueueRefusal(const PrintQueueStatus &status);

// The queue's status as the print system gives it, asked on a thread of its
// own and waited for while the event loop runs; not reached, with "The print
// system does not answer.", when no answer comes in time.
PrintQueueStatus askQueueStatus(const QString &queue);
// Whether the print system answers at all, asked the same way; false with
// the reason.
bool printSystemAnswers(QString *error);

// Asks the print system about the queue before anything is submitted: ok
// (with empty texts) when it exists, accepts jobs and is not stopped;
// otherwise {false, "The selected printer is unavailable.", the reason}.
ReceiptJobResult checkPrintQueue(const QString &queue);

// Submits the PDF to the queue. No job id is never told as the printer
// driver's: the print system is asked about the queue again and the result
// is {false, "The selected printer is unavailable.", why} (it does not know
// the printer, it cannot be reached or does not answer, the queue's own
// reason), or {false, "The print system did not take the job.", the
// library's error} when the queue is fine. A job the print system took is
// returned as {false, sentMessage, sentDetail, job id, queue}: not an
// outcome yet, it is followed to its end by PrintJobFollower, which finds
// what identifies the job with submittedPrintJob. A print system that took
// the submission and did not answer may still create the job: the outcome
// is unknown (fate Unknown, no job id).
// The PDF goes to the print system from memory: no file of the job is ever
// named on the disk.
ReceiptJobResult submitPrintJob(const QString &queue, const QByteArray &pdf, const QString &title,
                                const PrintJobOptions &options, const QString &sentMessage, const QString &sentDetail);

// What identifies the job of that number this process last submitted to
// the queue, as taken down at submission (what the submission knew of it
// when its record could not be read), or as found again since
// (notePrintJobRecord).
PrintJobIdentity submittedPrintJob(const QString &queue, int jobId);
// The record of a job whose record was not read at submission, found again.
void notePrintJobRecord(const PrintJobIdentity &identity);

// Removes what a print killed in an earlier version of the program left in
// folder: only files named as that version named a job's pages
// ("vornexa-print-" and six letters or digits, ".pdf"), only regular files
// of this user, never through a link. Returns the names removed.
QStringList removeLeftPrintJobFiles(const QString &folder);

// The queue part of a printer name the toolkit reports ("queue/instance").
QString printQueueName(const QString &printerName);

// A job as the print system names it ("queue-id", as lpstat lists it).
QString printJobName(const QString &queue, int jobId);
