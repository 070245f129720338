#include "report/ReceiptPrinting.h"

#include "platform/PaperFonts.h"
#include "platform/TextCharacters.h"
#include "report/PrintJobs.h"
#include "report/PrintRun.h"
#include "report/PrintRunWindows.h"
#include "report/PrinterDirectory.h"
#include "report/PrinterListing.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"
#include "report/SystemPrinterDirectory.h"
#include "storage/PrivateFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>

using namespace ReportConstants;

namespace {

constexpr char kReceiptDocumentName[] = "Wellness consultation - %1 mm summary";
constexpr char kReceiptSent[] = "Receipt sent to the printer driver.";
constexpr char kReceiptPrepareFailed[] = "Could not prepare the receipt file.";
constexpr char kReceiptSaveFailed[] = "Could not save the receipt PDF.";
constexpr char kReceiptCommitFailed[] = "Could not commit the receipt PDF safely.";

// A receipt print asks for the printers, the queue and the submission (each
// bounded by its own connection) and draws the receipt between them.
constexpr int kReceiptPrintBoundMs = 6 * kPrintRequestMs + 5000;

ReceiptJobResult result(bool ok, const char *message, const QString &detail)
{
    ReceiptJobResult job{ok, QString::fromUtf8(message), detail};
    if (!ok)
        qCWarning(lcReceipt) << job.message << job.detail;
    return job;
}

// A save the file refused: the message names the file and the system's
// reason.
ReceiptJobResult refused(const char *message, const QString &path, const QString &reason)
{
    ReceiptJobResult job{false, refusedFileText(QString::fromUtf8(message), path, reason), path};
    qCWarning(lcReceipt) << job.message;
    return job;
}

ReceiptJobResult logged(const ReceiptJobResult &job)
{
    // A job the print system took is logged by whoever follows it.
    if (!job.ok && job.jobId == 0)
        qCWarning(lcReceipt) << job.message << job.detail;
    return job;
}

} // namespace

namespace {

// A letter with accents that have no precomposed form (a schwa with an
// acute): shaped, the receipt's font sets such an accent about a line above
// its letter; drawn as the font draws it, the accent sits on the letter.
// Letters of scripts that need shaping, emoji sequences and keycaps keep it.
bool accentsNeedUnshapedDrawing(const QString &character)
{
    const QVector<uint> points = character.normalized(QString::NormalizationForm_C).toUcs4();
    if (points.size() < 2)
        return false;
    const QChar::Script script = QChar::script(points.first());
    if (script != QChar::Script_Latin && script != QChar::Script_Greek && script != QChar::Script_Cyrillic
        && script != QChar::Script_Common)
        return false;
    return std::all_of(points.cbegin() + 1, points.cend(), [](uint point) {
        const bool variationSelector = (point >= 0xFE00 && point <= 0xFE0F) || (point >= 0xE0100 && point <= 0xE01EF);
        return QChar::category(point) == QChar::Mark_NonSpacing && !variationSelector;
    });
}

void drawAccentsOnTheirLetters(QTextDocument &document)
{
    QTextCharFormat unshaped;
    unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QVector<int> starts = characterBoundaries(text);
        for (int i = 0; i + 1 < starts.size(); ++i) {
            if (starts.at(i + 1) - starts.at(i) < 2
                || !accentsNeedUnshapedDrawing(text.mid(starts.at(i), starts.at(i + 1) - starts.at(i))))
                continue;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + starts.at(i));
            cursor.setPosition(block.position() + starts.at(i + 1), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(unshaped);
        }
    }
}

// Where a word is wider than the line and the layout breaks it, the break
// falls between characters as a reader sees them: a line the layout ended
// inside one ends before it instead (a line break of its own), or after it
// when the character alone is wider than the line. Returns whether a line
// was changed; the caller lays out again.
bool breakOneWordBetweenCharacters(QTextDocument &document)
{
    document.size(); // lays the whole document out
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() < 2)
            continue;
        const QVector<int> starts = characterBoundaries(block.text());
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            const auto next = std::lower_bound(starts.cbegin(), starts.cend(), end);
            if (next == starts.cend() || *next == end)
                continue;
            const int before = *(next - 1);
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + (before > line.textStart() ? before : *next));
            cursor.insertText(QString(QChar::LineSeparator));
            return true;
        }
    }
    return false;
}

// Lays the receipt out on the device itself, so the measured height is the
// printed one, and paints it on a page as tall as the content.
ReceiptJobResult paintReceipt(QPagedPaintDevice *device, const QString &summaryText, double widthMm)
{
    QTextDocument document;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies(paperFontFamilies(font.family()));
    font.setPointSize(kReceiptFontPoints);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setHtml(buildReceiptHtml(summaryText));

    document.documentLayout()->setPaintDevice(device);
    const ReceiptPaper paper = receiptPaperFor(widthMm);
    const qreal resolution = device->logicalDpiX();
    document.setTextWidth(resolution * paper.printableWidthMm / 25.4);
    drawAccentsOnTheirLetters(document);
    // Each round mends one line; a receipt has fewer lines than characters.
    for (int round = 0; round < document.characterCount(); ++round) {
        if (!breakOneWordBetweenCharacters(document))
            break;
    }
    const double heightMm = receiptPageHeightMm(document.size().height() * 25.4 / resolution);

    const QPageSize pageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, paper.pageName, QPageSize::ExactMatch);
    if (!device->setPageSize(pageSize))
        return result(false, "The printer driver does not support the receipt paper size.",
                      QString::fromUtf8("Configure a 58 mm receipt queue in printer settings."));
    device->setPageMargins(
        QMarginsF(paper.sideMarginMm, kReceiptTopBottomMarginMm, paper.sideMarginMm, kReceiptTopBottomMarginMm),
        QPageLayout::Millimeter);
    // A paginated document prints as laid out; without a page size the
    // toolkit would add its own margins and page numbers.
    document.setPageSize(device->pageLayout().paintRectPixels(int(resolution)).size());
    document.print(device);
    return ReceiptJobResult{true, QString(), QString()};
}

} // namespace

ReceiptJobResult saveReceiptPdf(const QString &summaryText, const QString &outputPath, double widthMm)
{
    if (outputPath.trimmed().isEmpty())
        return result(false, "Choose a PDF file name.", QString());

    // A folder that cannot take the file is refused before anything is
    // drawn. The receipt is drawn in memory, so that the commit is the only
    // write to the disk.
    const QFileInfo folder(QFileInfo(outputPath).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return result(false, kReceiptPrepareFailed, folder.filePath());
    if (summaryText.trimmed().isEmpty())
        return result(false, "There is no content to print.", QString());
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly))
        return result(false, kReceiptPrepareFailed, pdf.errorString());
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QString::fromUtf8(kReceiptDocumentName).arg(widthMm));
        const ReceiptJobResult painted = paintReceipt(&writer, summaryText, widthMm);
        if (!painted.ok)
            return painted;
    }

    const QByteArray bytes = pdf.data();
    if (bytes.size() < kMinPdfBytes)
        return result(false, kReceiptSaveFailed, outputPath);
    if (!bytes.trimmed().endsWith(kPdfEnd))
        return result(false, kReceiptCommitFailed, outputPath);
    QString reason;
    switch (commitPrivateFile(outputPath, bytes, &reason)) {
    case PrivateCommitResult::Committed: break;
    case PrivateCommitResult::OpenFailed: return refused(kReceiptSaveFailed, outputPath, reason);
    case PrivateCommitResult::WriteFailed: return refused(kReceiptCommitFailed, outputPath, reason);
    }
    return ReceiptJobResult{true, QString::fromUtf8("%1 mm receipt PDF saved.").arg(widthMm), outputPath};
}

ReceiptJobResult saveReceiptPdf58(const QString &summaryText, const QString &outputPath)
{
    return saveReceiptPdf(summaryText, outputPath, kNarrowPaperMm);
}

ReceiptJobResult saveReceiptPdf80(const QString &summaryText, const QString &outputPath)
{
    return saveReceiptPdf(summaryText, outputPath, kWidePaperMm);
}

namespace {

// printReceipt, with mayTakeStep asked before the job is submitted: false,
// and nothing is submitted.
ReceiptJobResult printReceiptUnless(const QString &printerName, const QString &summaryText, double widthMm,
                                    const PrinterListing &printers, const std::function<bool()> &mayTakeStep)
{
    if (!isAvailablePrinter(printers, printerName)) {
        // A print system that cannot be asked lists nothing: that is what
        // the operator needs to know, not that the printer is missing.
        if (!printers.unreachable.isEmpty())
            return result(false, kReceiptPrinterUnavailable, printers.unreachable);
        return result(false, "Select an available receipt printer in Thermal Printer Setup.", printerName);
    }

    const QString name = printerName.trimmed();
    const ReceiptJobResult ready = checkPrintQueue(name);
    if (!ready.ok)
        return logged(ready);
    if (summaryText.trimmed().isEmpty())
        return result(false, "There is no content to print.", QString());

    // The receipt is drawn in memory as the save path draws it (the
    // toolkit's printer would ask the print system itself, without a time
    // bound) and handed to the print system from there, so no file of it
    // is ever named on the disk; this process submits it, so the job it
    // creates is known and its outcome is the print system's.
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly))
        return result(false, kReceiptPrepareFailed, pdf.errorString());
    const QString title = QString::fromUtf8(kReceiptDocumentName).arg(widthMm);
    QString media;
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        const ReceiptJobResult painted = paintReceipt(&writer, summaryText, widthMm);
        if (!painted.ok)
            return painted;
        media = writer.pageLayout().pageSize().key();
    }
    if (mayTakeStep && !mayTakeStep())
        return ReceiptJobResult{false, QString::fromUtf8(kPrintSystemNoAnswer),
                                QString::fromUtf8(kNothingSentToPrinter)};
    return logged(submitPrintJob(name, pdf.data(), title, {{"media", media.toUtf8()}}, QString::fromUtf8(kReceiptSent),
                                 QString::fromUtf8(kReceiptConfirmOutput)));
}

} // namespace

ReceiptJobResult printReceipt(const QString &printerName, const QString &summaryText, double widthMm,
                              const PrinterDirectory &directory)
{
    // One reading of the print system's printers: whether the printer is
    // listed and why nothing could be listed come from the same answer.
    return printReceiptUnless(printerName, summaryText, widthMm, directory.listing(), nullptr);
}

PrintRun *startReceiptPrint(const QString &printerName, const QString &summaryText, double widthMm,
                            const PrinterDirectory &directory)
{
    // A list held in memory is read here, for the thread, which may outlive
    // its owner; the system directory lives as long as the process, and is
    // read on the thread (one reading, as printReceipt's).
    std::shared_ptr<const PrinterListing> held;
    const PrinterDirectory *system = nullptr;
    if (directory.readsPrintSystem())
        system = &directory;
    else
        held = std::make_shared<PrinterListing>(directory.listing());
    PrintRun *run = PrintRun::create();
    run->start(kReceiptPrintBoundMs, [printerName, summaryText, widthMm, held,
                                      system](const std::function<bool()> &mayTakeStep) {
        return printReceiptUnless(printerName, summaryText, widthMm, held ? *held : system->listing(), mayTakeStep);
    });
    return run;
}

PrintRun *printReceiptOnScreen(const QString &printerName, const QString &summaryText, double widthMm,
                               const PrinterDirectory &directory, QObject *owner, QWidget *parent,
                               const std::function<void(const ReceiptJobResult &)> &done)
{
    PrintRun *run = startReceiptPrint(printerName, summaryText, widthMm, directory);
    showPrintRunTo(run, owner, parent, done);
    return run;
}

ReceiptJobResult printReceipt(const QString &printerName, const QString &summaryText, double widthMm)
{
    return printReceipt(printerName, summaryText, widthMm, systemPrinterDirectory());
}

ReceiptJobResult printReceipt58(const QString &printerName, const QString &summaryText)
{
    return printReceipt(printerName, summaryText, kNarrowPaperMm);
}

ReceiptJobResult printReceipt80(const QString &printerName, const QString &summaryText)
{
    return printReceipt(printerName, summaryText, kWidePaperMm);
}
