#include "report/ReportPrinting.h"

#include "consultation/core/ReportTextTable.h"
#include "report/BodyReportDocument.h"
#include "report/BodyReportModel.h"
#include "report/PrintJobFollower.h"
#include "report/PrintJobs.h"
#include "report/PrintRun.h"
#include "report/PrintRunWindows.h"
#include "report/PrintSystemWait.h"
#include "report/ReportColors.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"
#include "report/ReportText.h"
#include "storage/PrivateFiles.h"
#include "storage/WorkstationContext.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <memory>

using namespace ReportConstants;

namespace {

constexpr char kErrorPreparePdf[] = "Could not prepare the PDF file.";
constexpr char kErrorWritePdf[] = "Could not write the PDF. The previous file was retained.";
constexpr char kErrorSavePdf[] = "Could not save the PDF safely.";

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    qCWarning(lcBodyReport) << message;
    return false;
}

ReceiptJobResult logged(const ReceiptJobResult &job)
{
    // A job the print system took is logged by whoever follows it.
    if (!job.ok && job.jobId == 0)
        qCWarning(lcBodyReport) << job.message << job.detail;
    return job;
}

// The options the operator chose, as the print system takes them.
PrintJobOptions printJobOptions(const PrintChoice &choice, const QPageLayout &layout)
{
    PrintJobOptions options;
    const auto add = [&options](const QByteArray &name, const QByteArray &value) { options.append({name, value}); };
    add("media", layout.pageSize().key().toUtf8());
    if (choice.copies > 1) {
        add("copies", QByteArray::number(choice.copies));
        add("Collate", "True");
    }
    switch (choice.sides) {
    case PrintChoice::Sides::OneSided: add("sides", "one-sided"); break;
    case PrintChoice::Sides::TwoSidedLongEdge: add("sides", "two-sided-long-edge"); break;
    case PrintChoice::Sides::TwoSidedShortEdge: add("sides", "two-sided-short-edge"); break;
    }
    return options;
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
                       QPageLayout::Millimeter);
}

// The pages the operator chose: a range (0: from the first, to the last),
// printed first page first.
struct PageSelection
{
    int fromPage = 0;
    int toPage = 0;
};

// Why a range that runs past the document's last page prints nothing.
QString pagesOutsideText(const PageSelection &selection, int pageCount)
{
    const int first = std::max(std::max(selection.fromPage, 1), pageCount + 1);
    const int last = std::max(first, selection.toPage);
    return first == last
               ? QString::fromUtf8("This report has %1 pages: page %2 is not in it.").arg(pageCount).arg(first)
               : QString::fromUtf8("This report has %1 pages: pages %2 to %3 are not in it.")
                     .arg(pageCount)
                     .arg(first)
                     .arg(last);
}

// Paints the chosen pages; a range that names a page past the document's
// last is refused before anything is painted, with the reason in refusal.
bool paintReportDocument(const QJsonObject &scanRecord, const QJsonObject &model, QPagedPaintDevice *device,
                         const PageSelection &selection, int section, QString *refusal)
{
    // The layout runs at 96 dots per inch whatever the printer's resolution,
    // so the same document paginates alike on paper and in a PDF.
    QImage layoutDevice(1, 1, QImage::Format_ARGB32);
    layoutDevice.setDotsPerMeterX(kLayoutDotsPerMetre);
    layoutDevice.setDotsPerMeterY(kLayoutDotsPerMetre);

    const QPageLayout layout = device->pageLayout();
    const QRectF printablePoints = layout.paintRect(QPageLayout::Point);
    const qreal pageWidth = printablePoints.width() * 4.0 / 3.0;
    const qreal pageHeight = (printablePoints.height() - kFooterPoints) * 4.0 / 3.0;

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setPageSize(QSizeF(pageWidth, pageHeight));
    document.setDocumentMargin(kDocumentMargin);
    document.setHtml(buildReportDocumentHtml(scanRecord, model, section));
    const int pageCount = std::max(1, document.pageCount());
    // Only pages that exist are printed: a range that runs past the end is
    // not cut to fit, it is refused, so the operator names the pages again.
    if (selection.fromPage > pageCount || selection.toPage > pageCount) {
        if (refusal)
            *refusal = pagesOutsideText(selection, pageCount);
        return false;
    }

    QPainter painter;
    if (!painter.begin(device))
        return false;
    const qreal scale = layout.paintRectPixels(device->logicalDpiX()).width() / pageWidth;

    int first = 0;
    int last = pageCount - 1;
    if (selection.fromPage > 0)
        first = std::min(selection.fromPage, pageCount) - 1;
    if (selection.toPage > 0)
        last = std::max(first, std::min(selection.toPage, pageCount) - 1);

    const QString footer = QString::fromUtf8("VORNEXA | %1 | Intake model v4 | References 2026-09-22")
                               .arg(reportValueText(scanRecord.value(QStringLiteral("session_id"))));
    QFont footerFont(QString::fromUtf8("DejaVu Sans"));
    footerFont.setPixelSize(kFooterPixelSize);

    for (int page = first; page <= last; ++page) {
        if (page > first && !device->newPage())
            break;

        painter.save();
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(0, 0, pageWidth, pageHeight));
        painter.translate(0, -page * pageHeight);
        document.drawContents(&painter, QRectF(0, page * pageHeight, pageWidth, pageHeight));
        painter.restore();

        painter.save();
        painter.scale(scale, scale);
        painter.setPen(QColor(QLatin1String(ReportColors::kMutedText)));
        painter.setFont(footerFont);
        painter.drawText(QRectF(0, pageHeight + kDocumentMargin, pageWidth - kPageNumberWidth, kFooterHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, footer);
        painter.drawText(
            QRectF(pageWidth - kPageNumberWidth, pageHeight + kDocumentMargin, kPageNumberWidth, kFooterHeight),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8("%1 / %2").arg(page + 1).arg(pageCount));
        painter.restore();
    }
    return painter.end();
}

} // namespace

ReceiptJobResult printReportDocument(const QJsonObject &scanRecord, const PrintChoice &choice, int section)
{
    const QJsonObject model = buildBodyReportModel(scanRecord);
    if (!model.value(QStringLiteral("ready")).toBool(false))
        return logged(ReceiptJobResult{false, model.value(QStringLiteral("message")).toString(), QString()});
    if (section < -1 || section > kTopicCount)
        return logged(ReceiptJobResult{false, QString::fromUtf8(kErrorInvalidSection), QString()});
    QString refusal;
    const ReceiptJobResult job = printOnPrintQueue(
        choice, QString::fromUtf8(kReportDocumentName), reportPageLayout(),
        [&scanRecord, &model, &choice, section, &refusal](QPdfWriter *pdf) {
            return paintReportDocument(scanRecord, model, pdf, PageSelection{choice.fromPage, choice.toPage}, section,
                                       &refusal);
        });
    return refusal.isEmpty() ? job : logged(ReceiptJobResult{false, refusal, QString::fromUtf8(kNothingSentToPrinter)});
}

int reportDocumentPageCount(const QJsonObject &scanRecord, int section)
{
    const QJsonObject model = buildBodyReportModel(scanRecord);
    if (!model.value(QStringLiteral("ready")).toBool(false) || section < -1 || section > kTopicCount)
        return 0;
    QImage layoutDevice(1, 1, QImage::Format_ARGB32);
    layoutDevice.setDotsPerMeterX(kLayoutDotsPerMetre);
    layoutDevice.setDotsPerMeterY(kLayoutDotsPerMetre);
    const QRectF printablePoints = reportPageLayout().paintRect(QPageLayout::Point);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setPageSize(
        QSizeF(printablePoints.width() * 4.0 / 3.0, (printablePoints.height() - kFooterPoints) * 4.0 / 3.0));
    document.setDocumentMargin(kDocumentMargin);
    document.setHtml(buildReportDocumentHtml(scanRecord, model, section));
    return std::max(1, document.pageCount());
}

namespace {

constexpr char kReportSent[] = "Report sent to the printer.";

// Draws the job's pages in memory with the program's own PDF writer, which
// never asks the print system anything (the toolkit's printer would,
// without a time bound): no file of the client's pages is ever named on the
// disk. A result that is not ok says why.
ReceiptJobResult drawJobPdf(QByteArray *bytes, const QString &title, const QPageLayout &layout,
                            const std::function<bool(QPdfWriter *)> &paint)
{
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly))
        return logged(ReceiptJobResult{false, QString::fromUtf8(kErrorPreparePdf), pdf.errorString()});
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setPageLayout(layout);
        if (!paint(&writer))
            return logged(ReceiptJobResult{false, QString::fromUtf8(kErrorPreparePdf), QString()});
    }
    *bytes = pdf.data();
    return ReceiptJobResult{true, QString(), QString()};
}

// Submits the drawn job by this process, so that the job it creates is
// known; copies and sides travel with the job.
ReceiptJobResult submitJobPdf(const QString &queue, const QByteArray &pdf, const QString &title,
                              const PrintChoice &choice, const QPageLayout &layout)
{
    return logged(submitPrintJob(queue, pdf, title, printJobOptions(choice, layout), QString::fromUtf8(kReportSent),
                                 QString::fromUtf8(kReceiptConfirmOutput)));
}

// The queue check and the submission bound together: two requests, each
// on a connection of its own, and the job's record.
constexpr int kSendBoundMs = 4 * kPrintRequestMs + 2000;

// The sides a job may ask for, by the print system's keyword.
struct SidesWords
{
    PrintChoice::Sides sides;
    const char *keyword;
    const char *text;
};
constexpr SidesWords kSidesWords[] = {
    {PrintChoice::Sides::OneSided, "one-sided", "one-sided"},
    {PrintChoice::Sides::TwoSidedLongEdge, "two-sided-long-edge", "two-sided, long edge"},
    {PrintChoice::Sides::TwoSidedShortEdge, "two-sided-short-edge", "two-sided, short edge"},
};

// The queue as it is at Print, not as it was listed when the operator
// chose: missing, stopped or refusing jobs, or no longer printing the sides
// or the copies chosen (a driver changed meanwhile), nothing is drawn into
// a job. Ok with empty texts when the choice can print.
ReceiptJobResult checkQueueForChoice(const QString &queue, const PrintChoice &choice)
{
    const PrintQueueStatus status = askQueueStatus(queue);
    const QString refusal = printQueueRefusal(status);
    if (!refusal.isEmpty())
        return logged(ReceiptJobResult{false, QString::fromUtf8(kReceiptPrinterUnavailable), refusal});
    const QString cannot = QString::fromUtf8("The printer cannot print as chosen.");
    const QString nothingSent = QLatin1Char(' ') + QString::fromUtf8(kNothingSentToPrinter);
    for (const SidesWords &words : kSidesWords) {
        if (words.sides != choice.sides || status.sides.isEmpty()
            || status.sides.contains(QString::fromUtf8(words.keyword)))
            continue;
        QStringList offered;
        for (const SidesWords &other : kSidesWords) {
            if (status.sides.contains(QString::fromUtf8(other.keyword)))
                offered << QString::fromUtf8(other.text);
        }
        return logged(ReceiptJobResult{
            false, cannot,
            QString::fromUtf8("It no longer prints %1; it offers %2 now. Print again to choose from what it offers.")
                    .arg(QString::fromUtf8(words.text), offered.join(QStringLiteral(", ")))
                + nothingSent});
    }
    if (status.mostCopies > 0 && choice.copies > status.mostCopies)
        return logged(ReceiptJobResult{
            false, cannot,
            QString::fromUtf8("It prints at most %1 copies; %2 were chosen.").arg(status.mostCopies).arg(choice.copies)
                + nothingSent});
    return ReceiptJobResult{true, QString(), QString()};
}

// Starts run as a print on the chosen queue: the pages are the program's
// own work, drawn here; the queue check and the submission are asked off
// the window's thread, then the job is followed. A refusal finishes the
// run: no queue, or pages not drawn (with refusal's reason when paint gave
// one, and nothing sent).
void startPrintOnPrintQueue(PrintRun *run, const PrintChoice &choice, const QString &title, const QPageLayout &layout,
                            const std::function<bool(QPdfWriter *)> &paint, const QString *refusal)
{
    const QString queue = printQueueName(choice.printer);
    if (queue.isEmpty()) {
        run->finishWith(logged(ReceiptJobResult{false, QString::fromUtf8(kSelectAvailablePrinter), QString()}));
        return;
    }
    QByteArray pdf;
    const ReceiptJobResult drawn = drawJobPdf(&pdf, title, layout, paint);
    if (refusal && !refusal->isEmpty()) {
        run->finishWith(logged(ReceiptJobResult{false, *refusal, QString::fromUtf8(kNothingSentToPrinter)}));
        return;
    }
    if (!drawn.ok) {
        run->finishWith(drawn);
        return;
    }
    run->start(kSendBoundMs, [queue, pdf, title, choice, layout](const std::function<bool()> &mayTakeStep) {
        const ReceiptJobResult ready = checkQueueForChoice(queue, choice);
        if (!ready.ok)
            return ready;
        if (!mayTakeStep())
            return ReceiptJobResult{false, QString::fromUtf8(kPrintSystemNoAnswer),
                                    QString::fromUtf8(kNothingSentToPrinter)};
        return submitJobPdf(queue, pdf, title, choice, layout);
    });
}

// Starts run as the section's document on the chosen queue, of a report
// that is ready.
void startReportPrint(PrintRun *run, const QJsonObject &scanRecord, const QJsonObject &model, const PrintChoice &choice,
                      int section)
{
    // The pages are drawn before the print starts, so a refused range
    // finishes it with its reason.
    QString refusal;
    startPrintOnPrintQueue(
        run, choice, QString::fromUtf8(kReportDocumentName), reportPageLayout(),
        [&scanRecord, &model, &choice, section, &refusal](QPdfWriter *pdf) {
            return paintReportDocument(scanRecord, model, pdf, PageSelection{choice.fromPage, choice.toPage}, section,
                                       &refusal);
        },
        &refusal);
}

} // namespace

PrintRun *printReportDocumentOnScreen(const QJsonObject &scanRecord, const PrintChoice &choice, int section,
                                      QObject *owner, QWidget *parent,
                                      const std::function<void(const ReceiptJobResult &)> &done)
{
    const QJsonObject model = buildBodyReportModel(scanRecord);
    if (!model.value(QStringLiteral("ready")).toBool(false)) {
        done(logged(ReceiptJobResult{false, model.value(QStringLiteral("message")).toString(), QString()}));
        return nullptr;
    }
    if (section < -1 || section > kTopicCount) {
        done(logged(ReceiptJobResult{false, QString::fromUtf8(kErrorInvalidSection), QString()}));
        return nullptr;
    }
    PrintRun *run = PrintRun::create();
    showPrintRunTo(run, owner, parent, done);
    startReportPrint(run, scanRecord, model, choice, section);
    return run;
}

PrintRun *startReportDocumentPrint(const QJsonObject &scanRecord, const PrintChoice &choice, int section)
{
    PrintRun *run = PrintRun::create();
    const QJsonObject model = buildBodyReportModel(scanRecord);
    if (!model.value(QStringLiteral("ready")).toBool(false))
        run->finishWith(logged(ReceiptJobResult{false, model.value(QStringLiteral("message")).toString(), QString()}));
    else if (section < -1 || section > kTopicCount)
        run->finishWith(logged(ReceiptJobResult{false, QString::fromUtf8(kErrorInvalidSection), QString()}));
    else
        startReportPrint(run, scanRecord, model, choice, section);
    return run;
}

ReceiptJobResult printOnPrintQueue(const PrintChoice &choice, const QString &title, const QPageLayout &layout,
                                   const std::function<bool(QPdfWriter *)> &paint)
{
    const QString queue = printQueueName(choice.printer);
    if (queue.isEmpty())
        return logged(ReceiptJobResult{false, QString::fromUtf8(kSelectAvailablePrinter), QString()});
    const ReceiptJobResult ready = checkQueueForChoice(queue, choice);
    if (!ready.ok)
        return ready;
    QByteArray pdf;
    const ReceiptJobResult drawn = drawJobPdf(&pdf, title, layout, paint);
    if (!drawn.ok)
        return drawn;
    return submitJobPdf(queue, pdf, title, choice, layout);
}

PrintRun *printOnPrintQueueOnScreen(const PrintChoice &choice, const QString &title, const QPageLayout &layout,
                                    const std::function<bool(QPdfWriter *)> &paint, QObject *owner, QWidget *parent,
                                    const std::function<void(const ReceiptJobResult &)> &done)
{
    PrintRun *run = PrintRun::create();
    showPrintRunTo(run, owner, parent, done);
    startPrintOnPrintQueue(run, choice, title, layout, paint, nullptr);
    return run;
}

namespace {

// The program's own words of an outcome, in the report language where the
// report's translator is installed and the text table has them whole; any
// other text (the print system's own words among them) as it was given.
QString shownOutcomeText(const QString &text)
{
    const ReportTextTable &table = reportTextTable();
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.english(row) == text)
            return QCoreApplication::translate("ReportPrinting", text.toUtf8().constData());
    }
    return text;
}

} // namespace

MessagePresenter::Kind printOutcomeKind(const ReceiptJobResult &job)
{
    return job.ok ? MessagePresenter::Kind::Information : MessagePresenter::Kind::Warning;
}

void showReportPrintOutcome(WorkstationContext &context, const ReceiptJobResult &job, QWidget *parent)
{
    // The job's end replaces the "may still print" shown before it.
    if (job.settlesUnknown)
        context.messages().closeShownMessage();
    context.showMessage(printOutcomeKind(job),
                        printJobStillWaiting(job)
                            ? QCoreApplication::translate("ReportPrinting", "Report waiting at the printer")
                            : QCoreApplication::translate("ReportPrinting", "Report printing"),
                        shownOutcomeText(job.message) + QLatin1Char('\n') + shownOutcomeText(job.detail), parent);
}

void showReceiptPrintOutcome(WorkstationContext &context, const ReceiptJobResult &job, QWidget *parent)
{
    if (job.settlesUnknown)
        context.messages().closeShownMessage();
    context.showMessage(printOutcomeKind(job),
                        printJobStillWaiting(job) ? QString::fromUtf8(kReceiptWaitingTitle)
                                                  : QString::fromUtf8(kReceiptPrintingTitle),
                        job.message + QLatin1Char('\n') + job.detail, parent);
}

bool exportReportPdf(const QJsonObject &scanRecord, const QString &outputPath, QString *error, int section)
{
    const QJsonObject model = buildBodyReportModel(scanRecord);
    const bool ready = model.value(QStringLiteral("ready")).toBool(false);
    if (!ready || section < -1 || section > kTopicCount)
        return fail(error, ready ? QString::fromUtf8(kErrorInvalidSection)
                                 : model.value(QStringLiteral("message")).toString());

    // A folder that cannot take the file is refused before anything is
    // drawn. The pages are drawn in memory, so that the commit is the only
    // write to the disk.
    const QFileInfo folder(QFileInfo(outputPath).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return fail(error, QString::fromUtf8(kErrorPreparePdf));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QString::fromUtf8(kReportDocumentName));
        writer.setPageLayout(reportPageLayout());
        painted = paintReportDocument(scanRecord, model, &writer, PageSelection(), section, nullptr);
    }
    const QByteArray bytes = pdf.data();
    if (!painted || bytes.size() < kMinPdfBytes)
        return fail(error, QString::fromUtf8(kErrorWritePdf));
    if (!bytes.startsWith(kPdfMagic) || !bytes.trimmed().endsWith(kPdfEnd))
        return fail(error, QString::fromUtf8(kErrorSavePdf));
    QString reason;
    switch (commitPrivateFile(outputPath, bytes, &reason)) {
    case PrivateCommitResult::Committed: return true;
    case PrivateCommitResult::OpenFailed:
        return fail(error, refusedFileText(QString::fromUtf8(kErrorWritePdf), outputPath, reason));
    case PrivateCommitResult::WriteFailed: break;
    }
    return fail(error, refusedFileText(QString::fromUtf8(kErrorSavePdf), outputPath, reason));
}
