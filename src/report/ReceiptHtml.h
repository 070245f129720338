#pragma once

#include <QString>

// What is known of a print job that did not end in success. Settled: it
// failed and nothing more of it will print (or it printed, with ok).
// Waiting: it is still the printer's and may print later. Unknown: the print
// system went away after it took the job, which may still print when the
// print system is back.
enum class PrintJobFate { Settled, Waiting, Unknown };

// What every receipt print or save returns: success, a one-line outcome for
// the caller's message box and a second line (a hint, the printer name, the
// saved file's path or an error text; may be empty).
struct ReceiptJobResult
{
    bool ok = false;
    QString message;
    QString detail;
    // A job the print system took and that is still to be followed to its
    // end (PrintJobFollower): its id and queue. Until then ok stays false,
    // and message and detail are what success will say.
    int jobId = 0;
    QString queue = QString();
    PrintJobFate fate = PrintJobFate::Settled;
    // The job's end, told after the operator read that it may still print
    // (the print system answered again): it replaces that word.
    bool settlesUnknown = false;
};

// The paper a receipt width stands for: 58 mm or less is 58 mm paper (5 mm
// side margins), anything wider is laid out as 80 mm paper (4 mm side
// margins) on a page of the given width.
struct ReceiptPaper
{
    double widthMm = 0.0;
    double sideMarginMm = 0.0;
    double printableWidthMm = 0.0;
    QString pageName;
};
ReceiptPaper receiptPaperFor(double widthMm);

// The receipt page height for a laid-out content height: content plus 12 mm,
// at least 80 mm and at most 2000 mm.
double receiptPageHeightMm(double contentHeightMm);

// Compact receipt HTML of a plain-text summary: the title block when a brand
// precedes the "WELLNESS CONSULTATION SUMMARY" header, a paragraph for every
// entry the writer started, numbered section headings after rules, and fixed
// captions in the language of the summary's tag (English without one). Only
// the writer's marks (knowledge/SummaryHeading.h) make a heading, a rule, a
// paragraph or the language: any other line prints as it stands.
QString buildReceiptHtml(const QString &summaryText);
