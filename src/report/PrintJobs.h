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

// Submits the PDF to the queue and confirms the job through the print
// system: no job id is {false, "The printer driver reported a failed or
// cancelled job.", the print system's error text}. A job that is held,
// stopped, cancelled or aborted at once, or whose queue stopped or stopped
// accepting meanwhile, is cancelled before that failure is returned, so
// nothing prints later by surprise. Success is {true, sentMessage,
// sentDetail}.
ReceiptJobResult submitPrintJob(const QString &queue, const QString &pdfPath, const QString &title,
                                const PrintJobOptions &options, const QString &sentMessage, const QString &sentDetail);

// The queue part of a printer name the toolkit reports ("queue/instance").
QString printQueueName(const QString &printerName);
