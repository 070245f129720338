#pragma once

#include "report/PrintSystem.h"
#include "report/ReceiptHtml.h"

#include <QString>

// Print outcomes decided by the print system itself, never by the toolkit's
// printer state (which stays idle after a refused job).

// Why the queue cannot take a job now, or empty when it can: the print
// system's error text when it cannot be reached or does not know the queue;
// its own reason (printer-state-message) or "The printer is not accepting
// jobs." / "The printer is stopped." otherwise.
QString printQueueRefusal(const PrintQueueStatus &status);

// Asks the print system about the queue before anything is submitted: ok
// (with empty texts) when it exists, accepts jobs and is not stopped;
// otherwise {false, "The selected printer is unavailable.", the reason}.
ReceiptJobResult checkPrintQueue(const QString &queue);

// Submits the PDF to the queue. No job id is {false, "The printer driver
// reported a failed or cancelled job.", why}, where why comes from asking the
// print system about the queue again (it does not know the printer, it
// cannot be reached, the queue's own reason). A job the print system took is
// returned as {false, sentMessage, sentDetail, job id, queue}: not an
// outcome yet, it is followed to its end by PrintJobFollower.
ReceiptJobResult submitPrintJob(const QString &queue, const QString &pdfPath, const QString &title,
                                const PrintJobOptions &options, const QString &sentMessage, const QString &sentDetail);

// The queue part of a printer name the toolkit reports ("queue/instance").
QString printQueueName(const QString &printerName);

// A job as the print system names it ("queue-id", as lpstat lists it).
QString printJobName(const QString &queue, int jobId);
