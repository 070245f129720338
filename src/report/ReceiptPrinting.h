#pragma once

#include "report/ReceiptHtml.h"

#include <QString>

class PrinterDirectory;
class QPrinter;

// Receipts on 58 mm or 80 mm paper, printed or saved as PDF. Every call
// returns a ReceiptJobResult; nothing is shown to the operator here.

// Lays the receipt out on the printer itself and prints it on a custom page
// as wide as the paper and as tall as the content (80 to 2000 mm).
ReceiptJobResult printReceiptDocument(QPrinter *printer, const QString &summaryText, double widthMm);

// Draws the receipt PDF in memory and commits it through commitPrivateFile,
// the only write to the disk; a failure leaves an existing file as it was.
ReceiptJobResult saveReceiptPdf(const QString &summaryText, const QString &outputPath, double widthMm);
ReceiptJobResult saveReceiptPdf58(const QString &summaryText, const QString &outputPath);
ReceiptJobResult saveReceiptPdf80(const QString &summaryText, const QString &outputPath);

// Prints on an installed printer: the print system is asked about the queue
// first (missing, not accepting or stopped: "The selected printer is
// unavailable." with its reason, and no job), then the receipt is rendered to
// a temporary PDF as the save path does and submitted with its paper as the
// job's media. What comes back is the job to follow to its end
// (PrintJobFollower), or the refusal (see PrintJobs.h).
ReceiptJobResult printReceipt(const QString &printerName, const QString &summaryText, double widthMm,
                              const PrinterDirectory &directory);
ReceiptJobResult printReceipt(const QString &printerName, const QString &summaryText, double widthMm);
ReceiptJobResult printReceipt58(const QString &printerName, const QString &summaryText);
ReceiptJobResult printReceipt80(const QString &printerName, const QString &summaryText);

// The installed printers of the system print system (see PrinterDirectory.h).
QStringList availablePrinterNames();
bool isAvailablePrinter(const QString &name);
bool looksLikeReceiptPrinter(const QString &name);
