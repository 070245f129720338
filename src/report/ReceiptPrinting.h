#pragma once

#include "report/ReceiptHtml.h"

#include <QString>

#include <functional>

class PrinterDirectory;
class PrintSystemWait;
class QObject;
class QPrinter;
class QWidget;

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

// printReceipt for a window: the printers, the queue, the drawing and the
// submission all run on a thread of their own through wait, so the window
// never waits on the print system; done gets what printReceipt returns.
// When the wait ends unanswered (its bound passed, or the operator stopped
// waiting) before the submission, done gets {false, "The print system does
// not answer.", "Nothing was sent to the printer."} and nothing is sent;
// once the submission was on its way the outcome is unknown (it may still
// print), and a job the print system makes all the same is cancelled
// (PrintJobCanceller).
void startReceiptPrint(PrintSystemWait *wait, const QString &printerName, const QString &summaryText, double widthMm,
                       const PrinterDirectory &directory, const std::function<void(const ReceiptJobResult &)> &done);
// Runs send on a thread of its own through wait, as startReceiptPrint does
// with its receipt: send checks the queue and submits a finished job of this
// process, taking the submission only when mayTakeStep allows it; done gets
// what send returns, or what startReceiptPrint tells when the wait ends
// unanswered.
void sendThroughWait(PrintSystemWait *wait, const std::function<ReceiptJobResult(const std::function<bool()> &)> &send,
                     const std::function<void(const ReceiptJobResult &)> &done);
// Shows over parent, once wait says it waits for the print system, a small
// window that is not modal: "Waiting for the print system…" with "Stop
// waiting", which stops waiting. It closes when the wait ends.
void showPrintSystemWait(PrintSystemWait *wait, QWidget *parent);
// startReceiptPrint with the wait shown over parent, then the job followed
// on screen (followPrintJobOnScreen); done gets the outcome. Everything
// belongs to owner: when owner goes first, done is never called and a job
// already made is cancelled.
void printReceiptOnScreen(const QString &printerName, const QString &summaryText, double widthMm,
                          const PrinterDirectory &directory, QObject *owner, QWidget *parent,
                          const std::function<void(const ReceiptJobResult &)> &done);
ReceiptJobResult printReceipt58(const QString &printerName, const QString &summaryText);
ReceiptJobResult printReceipt80(const QString &printerName, const QString &summaryText);
