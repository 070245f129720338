#pragma once

#include "report/ReceiptHtml.h"
#include "storage/MessagePresenter.h"
#include "storage/PrintChoice.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class QObject;
class QPageLayout;
class QPdfWriter;
class PrintRun;
class QWidget;
class WorkstationContext;

// Prints the section's document on the chosen print queue as a job of this
// process (printOnPrintQueue): A4 with 12 mm margins, the chosen page range
// drawn (its pages keep their numbers of the whole document). The job to
// follow to its end (success says "Report sent to the printer.", "Confirm
// paper output at the printer."), or why there is none.
ReceiptJobResult printReportDocument(const QJsonObject &scanRecord, const PrintChoice &choice, int section);
// The same for a window (printOnPrintQueueOnScreen): done gets the outcome.
// No print (null) when the report cannot be printed: done got why already.
// On both, a range that names a page past the document's last is refused
// before anything prints: the result says how many pages the document has,
// and that nothing was sent.
PrintRun *printReportDocumentOnScreen(const QJsonObject &scanRecord, const PrintChoice &choice, int section,
                                      QObject *owner, QWidget *parent,
                                      const std::function<void(const ReceiptJobResult &)> &done);

// The same as a print of its own (PrintRun) for a caller without a window,
// a command-line tool: the pages drawn here, the queue check and the
// submission on a thread of their own, then the job followed to its end. A
// report that cannot be printed or a refused range finishes the run with
// why.
PrintRun *startReportDocumentPrint(const QJsonObject &scanRecord, const PrintChoice &choice, int section);

// The pages of the section's document as it prints on A4 (0 when the
// report is not ready or the section is none), for the print dialog to
// bound its page range by.
int reportDocumentPageCount(const QJsonObject &scanRecord, int section);

// Prints on the chosen print queue as a job of this process: the queue is
// checked first (no job when it is missing, refuses jobs or is stopped, or
// the print system does not answer), paint draws the pages into a temporary
// PDF with the given layout (false: nothing is submitted), and the PDF is
// submitted with the choice's copies and sides. No toolkit printer is made:
// nothing here asks the print system without a time bound. The job the
// print system took, to follow to its end (see PrintJobs.h).
ReceiptJobResult printOnPrintQueue(const PrintChoice &choice, const QString &title, const QPageLayout &layout,
                                   const std::function<bool(QPdfWriter *)> &paint);

// printOnPrintQueue for a window, as a print of its own (PrintRun): the
// pages are drawn here, in memory; the queue check and the submission run
// on a thread of their own and the job is then followed to its end, shown
// over parent (showPrintRun); done gets the outcome while owner lives. The
// print is the application's: owner or parent going neither ends nor
// cancels it (a failure is then told by the application's teller,
// PrintRun::toldBy). Returns the print, for the caller to hold loosely.
PrintRun *printOnPrintQueueOnScreen(const PrintChoice &choice, const QString &title, const QPageLayout &layout,
                                    const std::function<bool(QPdfWriter *)> &paint, QObject *owner, QWidget *parent,
                                    const std::function<void(const ReceiptJobResult &)> &done);

// The outcome of an A4 print for the operator: the message, a line break and
// the detail, in an information box "Report printing" when it printed, and
// in a warning otherwise: "Report printing" for a failure or an outcome that
// is unknown, "Report waiting at the printer" for a job left waiting. The
// title, and a message or detail that is wholly the program's own wording of
// the text table, come out in the report language wherever the report's
// translator is installed; the print system's words stay as it gave them.
void showReportPrintOutcome(WorkstationContext &context, const ReceiptJobResult &job, QWidget *parent);
// The same for a receipt: "Receipt printing", or "Receipt waiting at the
// printer".
void showReceiptPrintOutcome(WorkstationContext &context, const ReceiptJobResult &job, QWidget *parent);
// How a print outcome is shown: information for success only.
MessagePresenter::Kind printOutcomeKind(const ReceiptJobResult &job);

// Writes the section's document as an A4 PDF: drawn in memory, checked (at
// least 100 bytes, "%PDF-" start), then committed onto the path through
// commitPrivateFile, its only write to the disk. On failure the previous
// file stays as it was, nothing is left beside it and error receives the
// message.
bool exportReportPdf(const QJsonObject &scanRecord, const QString &outputPath, QString *error, int section);
