#include "consultation/ConsultationPagePainter.h"

#include "consultation/ConsultationColors.h"
#include "consultation/ConsultationConstants.h"
#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ReportTextTable.h"
#include "platform/PaperFonts.h"
#include "platform/ShownClientText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

#include <cmath>
#include <memory>
#include <vector>

namespace K = ConsultationConstants;
namespace Colors = ConsultationColors;

namespace {

// The sheets asked for: a range (0: from the first, to the last), in order.
struct SheetSelection
{
    int fromPage = 0;
    int toPage = 0;
};

// Holds every line of the document to the height the report font gives it
// at the sizes the line uses. A character the report font lacks is drawn
// from another font, whose taller lines (a box for a character no font
// has, a script with tall stacks) would otherwise grow the page by a line's
// worth each time the client typed one. A block holding an image keeps its
// height.
void pinLineHeights(QTextDocument *document, QPaintDevice *device)
{
    const QFont base = document->defaultFont();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        qreal height = QFontMetricsF(block.charFormat().font().resolve(base), device).lineSpacing();
        bool image = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            image = image || format.isImageFormat();
            height = qMax(height, QFontMetricsF(format.font().resolve(base), device).lineSpacing());
        }
        if (image)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(std::ceil(height), QTextBlockFormat::FixedHeight);
        QTextCursor(block).setBlockFormat(format);
    }
}

// The session reference on the first page is drawn unshaped, as the footer
// is: a ligature ("ff" in "c0ffee") would copy out of the PDF as one "ﬀ".
// Its anchor marks where it starts; it ends its line.
void drawSessionReferenceUnshaped(QTextDocument *document)
{
    const QString anchor = QString::fromUtf8(ConsultationCoreConstants::kSessionReferenceAnchor);
    QTextCharFormat unshaped;
    unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().anchorNames().contains(anchor))
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(unshaped);
            return;
        }
    }
}

// The four pages laid out on a device: each page's document and the scale
// that fits it on its sheet.
struct LaidOutPages
{
    std::vector<std::unique_ptr<QTextDocument>> documents;
    std::vector<qreal> scales;
    qreal width = 0;
    qreal body = 0;
    QString family;
};

// Lays out all four first: a page that cannot fit must stop the job before
// the first sheet is painted. page: the printable area in device pixels.
// only (1..4): that sheet alone is laid out, the others left empty.
bool layOutPages(const ConsultationReportResult &result, QPaintDevice *device, const QRectF &page, LaidOutPages *out,
                 int only = 0)
{
    out->width = page.width();
    if (out->width < K::kMinimumPageExtent)
        return false;
    out->body = page.height() - K::kFooterHeight;
    if (out->body < K::kMinimumPageExtent)
        return false;

    out->family = chooseReportFontFamily();
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &html : result.pages) {
        if (only > 0 && int(out->documents.size()) + 1 != only) {
            out->documents.push_back(nullptr);
            out->scales.push_back(1.0);
            continue;
        }
        auto document = std::make_unique<QTextDocument>();
        document->setDocumentMargin(0);
        QFont font(out->family, K::kBodyFontPoints);
        font.setFamilies(paperFontFamilies(out->family));
        document->setDefaultFont(font);
        document->setDefaultTextOption(wrapping);
        document->documentLayout()->setPaintDevice(device);
        for (auto it = result.imageResources.constBegin(); it != result.imageResources.constEnd(); ++it)
            document->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        document->setHtml(html);
        drawSessionReferenceUnshaped(document.get());
        if (result.lastResortFit)
            pinLineHeights(document.get(), device);
        document->setTextWidth(out->width);
        const QSizeF size = document->size();
        const qreal scale = qMin<qreal>(1.0, out->body / qMax<qreal>(size.height(), 1.0));
        if ((scale < K::kMinimumPageScale && !result.lastResortFit) || size.width() > out->width + 1)
            return false;
        out->documents.push_back(std::move(document));
        out->scales.push_back(scale);
    }
    return true;
}

// The footer's title in its room: the session reference after the last
// "  |  " always stays whole, and the client's name before it gives way
// ("…") when both do not fit, so a long name never pushes the reference off
// the sheet. A name cut inside its isolate is closed before what follows.
QString fittedFooterTitle(const QString &footerTitle, const QFontMetricsF &metrics, qreal room)
{
    if (metrics.horizontalAdvance(footerTitle) <= room)
        return footerTitle;
    const int separator = footerTitle.lastIndexOf(QLatin1String("  |  "));
    if (separator < 0)
        return metrics.elidedText(footerTitle, Qt::ElideRight, room);
    const QString reference = footerTitle.mid(separator);
    const qreal nameRoom = room - metrics.horizontalAdvance(reference);
    if (nameRoom <= 0)
        return metrics.elidedText(reference.mid(5), Qt::ElideRight, room);
    return closedClientDirection(metrics.elidedText(footerTitle.left(separator), Qt::ElideRight, nameRoom)) + reference;
}

// One sheet (number 1..4) on a painter whose origin is the printable area's
// corner.
void paintSheet(QPainter &painter, QPaintDevice *device, const LaidOutPages &pages, int number, const QString &language,
                const QString &footerTitle)
{
    QFont footerFont(pages.family, K::kFooterFontPoints);
    // No ligature joins the session reference's letters ("ff" in "c0ffee"
    // would copy out of the PDF as one "ﬀ"): the footer is not shaped where
    // its script does not need it, while a script that needs its joined
    // forms (a right-to-left name) keeps them.
    footerFont.setStyleStrategy(QFont::PreferNoShaping);
    const QFontMetricsF footerMetrics(footerFont, device);
    const qreal width = pages.width;
    const qreal body = pages.body;
    const qreal scale = pages.scales.at(size_t(number - 1));
    painter.save();
    painter.setClipRect(QRectF(0, 0, width, body));
    painter.translate(width * (1 - scale) * 0.5, 0);
    painter.scale(scale, scale);
    pages.documents.at(size_t(number - 1))->drawContents(&painter, QRectF(0, 0, width, body / scale));
    painter.restore();

    painter.save();
    painter.setPen(QPen(QColor(QLatin1String(Colors::report::kRule)), K::kFooterRuleWidth));
    painter.drawLine(QPointF(0, body + K::kFooterRuleOffset), QPointF(width, body + K::kFooterRuleOffset));
    painter.setFont(footerFont);
    painter.setPen(QColor(QLatin1String(Colors::report::kCaption)));
    const QString title = fittedFooterTitle(footerTitle, footerMetrics, int(width * K::kFooterTitleElide));
    painter.drawText(QRectF(0, body + K::kFooterTextOffset, width * K::kFooterTitleShare, K::kFooterTextHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.drawText(QRectF(width * K::kFooterTitleShare, body + K::kFooterTextOffset,
                            width * (1 - K::kFooterTitleShare), K::kFooterTextHeight),
                     Qt::AlignRight | Qt::AlignVCenter, pageFooterText(number, K::kReportPageCount, language));
    painter.restore();
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(K::kPageMarginMm, K::kPageMarginMm, K::kPageMarginMm, K::kPageMarginMm),
                       QPageLayout::Millimeter);
}

// The device is set to the report's resolution beforehand.
bool paintPages(const ConsultationReportResult &result, QPagedPaintDevice *device, const SheetSelection &selection)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageMargins(QMarginsF(K::kPageMarginMm, K::kPageMarginMm, K::kPageMarginMm, K::kPageMarginMm),
                           QPageLayout::Millimeter);
    LaidOutPages pages;
    if (!layOutPages(result, device, device->pageLayout().paintRectPixels(device->logicalDpiX()), &pages))
        return false;

    const int first = selection.fromPage >= 1 ? qBound(1, selection.fromPage, K::kReportPageCount) : 1;
    const int last =
        selection.toPage >= 1 ? qMax(first, qMin(selection.toPage, K::kReportPageCount)) : K::kReportPageCount;

    QPainter painter;
    if (!painter.begin(device))
        return false;
    const QString language = normalizeReportLanguage(result.reportLanguage);
    for (int number = first; number <= last; ++number) {
        if (number > first && !device->newPage()) {
            painter.end();
            return false;
        }
        paintSheet(painter, device, pages, number, language, result.footerTitle);
    }
    return painter.end();
}

} // namespace

bool paintTextDocumentPages(const ConsultationReportResult &result, QPdfWriter *writer, int fromPage, int toPage)
{
    if (!writer || result.pages.size() != K::kReportPageCount)
        return false;
    writer->setResolution(K::kReportDpi);
    return paintPages(result, writer, SheetSelection{fromPage, toPage});
}

namespace {

// The sheets first..last as pictures (see textDocumentPageImages); only
// (1..4) lays out that sheet alone.
QVector<QImage> sheetPictures(const ConsultationReportResult &result, int dotsPerInch, qreal pictureScale, int only)
{
    if (result.pages.size() != K::kReportPageCount || dotsPerInch <= 0 || pictureScale <= 0)
        return {};
    const QPageLayout layout = reportPageLayout();
    QImage sheet(layout.fullRectPixels(dotsPerInch).size(), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    sheet.setDotsPerMeterX(dotsPerMetre);
    sheet.setDotsPerMeterY(dotsPerMetre);
    LaidOutPages pages;
    if (!layOutPages(result, &sheet, layout.paintRectPixels(dotsPerInch), &pages, only))
        return {};
    const QString language = normalizeReportLanguage(result.reportLanguage);
    const QPointF corner = layout.paintRectPixels(dotsPerInch).topLeft();
    QVector<QImage> images;
    // The lines break as laid out on the sheet; a larger picture only draws
    // them with more pixels.
    const QSize pictureSize = (QSizeF(sheet.size()) * pictureScale).toSize();
    for (int number = 1; number <= K::kReportPageCount; ++number) {
        if (only > 0 && number != only)
            continue;
        QImage image(pictureSize, QImage::Format_ARGB32_Premultiplied);
        // The sheet's resolution, so every font comes out at the size it was
        // laid out in, before the painter's scale.
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(QColor(QLatin1String(Colors::report::kSheet)));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(pictureScale, pictureScale);
        painter.translate(corner);
        paintSheet(painter, &sheet, pages, number, language, result.footerTitle);
        painter.end();
        images.append(image);
    }
    return images;
}

} // namespace

QVector<QImage> textDocumentPageImages(const ConsultationReportResult &result, int dotsPerInch, qreal pictureScale)
{
    return sheetPictures(result, dotsPerInch, pictureScale, 0);
}

QImage textDocumentPageImage(const ConsultationReportResult &result, int number, int dotsPerInch, int pixelWidth)
{
    if (number < 1 || number > K::kReportPageCount || dotsPerInch <= 0 || pixelWidth <= 0)
        return {};
    const int sheetWidth = reportPageLayout().fullRectPixels(dotsPerInch).width();
    const QVector<QImage> pictures =
        sheetPictures(result, dotsPerInch, qreal(pixelWidth) / qMax(1, sheetWidth), number);
    return pictures.isEmpty() ? QImage() : pictures.first();
}

QString pageFooterText(int page, int total, const QString &language)
{
    const QString code = normalizeReportLanguage(language);
    const char *format = "Page %1 of %2";
    if (code == QLatin1String("tl"))
        format = "Pahina %1 sa %2";
    else if (code == QLatin1String("cb"))
        format = "Panid %1 sa %2";
    return QString::fromUtf8(format).arg(page).arg(total);
}

QString chooseReportFontFamily(const QStringList &installedFamilies)
{
    for (const char *family : K::kReportFontFamilies) {
        if (installedFamilies.contains(QString::fromLatin1(family), Qt::CaseSensitive))
            return QString::fromLatin1(family);
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString chooseReportFontFamily()
{
    return chooseReportFontFamily(QFontDatabase().families());
}
