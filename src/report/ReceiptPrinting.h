#pragma once

#include "report/ReceiptHtml.h"

#include <QString>

#include <functional>

class PrinterDirectory;
class PrintRun;
class QObject;
class QWidget;

// Receipts on 58 mm or 80 mm paper, printed or saved as PDF. Every call
// returns a ReceiptJobResult; nothing is shown to the operator here.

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

// printReceipt for a window, as a print of its own (PrintRun): the
// printers, the queue, the drawing and the submission all run on a thread
// of their own, so the window never waits on the print system, then the job
// is followed to its end. When the wait ends unanswered (its bound passed,
// or the operator stopped waiting) before the submission, the outcome is
// {false, "The print system does not answer.", "Nothing was sent to the
// printer."} and nothing is sent; once the submission was on its way the
// outcome is unknown (it may still print), and a job the print system makes
// all the same is left to print.
PrintRun *startReceiptPrint(const QString &printerName, const QString &summaryText, double widthMm,
                            const PrinterDirectory &directory);
// startReceiptPrint shown over parent (showPrintRun); done gets the outcome
// while owner lives. The print is the application's: owner or parent going
// neither ends nor cancels it (a failure is then told by the application's
// teller, PrintRun::toldBy). Returns the print, for the caller to hold
// loosely.
PrintRun *printReceiptOnScreen(const QString &printerName, const QString &summaryText, double widthMm,
                               const PrinterDirectory &directory, QObject *owner, QWidget *parent,
                               const std::function<void(const ReceiptJobResult &)> &done);
ReceiptJobResult printReceipt58(const QString &printerName, const QString &summaryText);
ReceiptJobResult printReceipt80(const QString &printerName, const QString &summaryText);
