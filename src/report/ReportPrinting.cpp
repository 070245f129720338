#include "report/ReportPrinting.h"

#include "report/BodyReportDocument.h"
#include "report/BodyReportModel.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"
#include "report/ReportText.h"
#include "storage/PrivateFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextDocument>

#include <algorithm>

using namespace ReportConstants;

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    qCWarning(lcBodyReport) << message;
    return false;
}

} // namespace

void printReportDocument(const QJsonObject &scanRecord, QPrinter *printer, int section)
{
    if (!printer)
        return;
    const QJsonObject model = buildBodyReportModel(scanRecord);
    if (!model.value(QStringLiteral("ready")).toBool(false))
        return;

    // The layout runs at 96 dots per inch whatever the printer's resolution,
    // so the same document paginates alike on paper and in a PDF.
    QImage layoutDevice(1, 1, QImage::Format_ARGB32);
    layoutDevice.setDotsPerMeterX(kLayoutDotsPerMetre);
    layoutDevice.setDotsPerMeterY(kLayoutDotsPerMetre);

    const QRectF printablePoints = printer->pageRect(QPrinter::Point);
    const qreal pageWidth = printablePoints.width() * 4.0 / 3.0;
    const qreal pageHeight = (printablePoints.height() - kFooterPoints) * 4.0 / 3.0;

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setPageSize(QSizeF(pageWidth, pageHeight));
    document.setDocumentMargin(kDocumentMargin);
    document.setHtml(buildReportDocumentHtml(scanRecord, model, section));
    const int pageCount = std::max(1, document.pageCount());

    QPainter painter;
    if (!painter.begin(printer))
        return;
    const qreal scale = printer->pageRect(QPrinter::DevicePixel).width() / pageWidth;

    int first = 0;
    int last = pageCount - 1;
    if (printer->fromPage() > 0)
        first = std::min(printer->fromPage(), pageCount) - 1;
    if (printer->toPage() > 0)
        last = std::max(first, std::min(printer->toPage(), pageCount) - 1);

    const QString footer =
        QString::fromUtf8(kFooterFormat).arg(reportValueText(scanRecord.value(QStringLiteral("session_id"))));
    QFont footerFont(QString::fromLatin1(kReportFontFamily));
    footerFont.setPixelSize(kFooterPixelSize);

    for (int step = 0; step <= last - first; ++step) {
        const int page = printer->pageOrder() == QPrinter::LastPageFirst ? last - step : first + step;
        if (step > 0 && !printer->newPage())
            break;

        painter.save();
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(0, 0, pageWidth, pageHeight));
        painter.translate(0, -page * pageHeight);
        document.drawContents(&painter, QRectF(0, page * pageHeight, pageWidth, pageHeight));
        painter.restore();

        painter.save();
        painter.scale(scale, scale);
        painter.setPen(QColor(QLatin1String(kFooterColor)));
        painter.setFont(footerFont);
        painter.drawText(QRectF(0, pageHeight + kDocumentMargin, pageWidth - kPageNumberWidth, kFooterHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, footer);
        painter.drawText(
            QRectF(pageWidth - kPageNumberWidth, pageHeight + kDocumentMargin, kPageNumberWidth, kFooterHeight),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(kPageNumberFormat).arg(page + 1).arg(pageCount));
        painter.restore();
    }
    painter.end();
}

bool exportReportPdf(const QJsonObject &scanRecord, const QString &outputPath, QString *error, int section)
{
    const QJsonObject model = buildBodyReportModel(scanRecord);
    const bool ready = model.value(QStringLiteral("ready")).toBool(false);
    if (!ready || section < -1 || section > kTopicCount)
        return fail(error, ready ? QString::fromUtf8(kErrorInvalidSection)
                                 : model.value(QStringLiteral("message")).toString());

    // The temporary file lives beside the target and is removed when this
    // object goes, on every path.
    QTemporaryFile temporary(outputPath + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(error, QString::fromUtf8(kErrorPreparePdf));
    const QString temporaryName = temporary.fileName();
    temporary.close();

    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
                               QPageLayout::Millimeter);
        printer.setOutputFileName(temporaryName);
        printer.setDocName(QString::fromUtf8(kReportDocumentName));
        printReportDocument(scanRecord, &printer, section);
    }

    QFile written(temporaryName);
    if (!written.open(QIODevice::ReadOnly) || written.size() < kMinPdfBytes)
        return fail(error, QString::fromUtf8(kErrorWritePdf));
    const QByteArray bytes = written.readAll();
    if (!bytes.startsWith(kPdfMagic) || !bytes.trimmed().endsWith(kPdfEnd))
        return fail(error, QString::fromUtf8(kErrorSavePdf));
    switch (commitPrivateFile(outputPath, bytes)) {
    case PrivateCommitResult::Committed: return true;
    case PrivateCommitResult::OpenFailed: return fail(error, QString::fromUtf8(kErrorWritePdf));
    case PrivateCommitResult::WriteFailed: break;
    }
    return fail(error, QString::fromUtf8(kErrorSavePdf));
}
