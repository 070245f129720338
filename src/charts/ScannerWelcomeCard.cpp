/*
 * Paints the card from back to front: outlined surface, photograph, gradient shade, caption band,
 * captions, extra shade where the text needs it, then headline, description and tagline. Setting a
 * picture only stores its bytes and drops the derived pixmaps; painting decodes and scales on
 * demand and reuses the result while the card keeps its size in whole pixels. The headline's box
 * fixes both where the title goes and where the extra shade starts, and the depth of that shade
 * comes from a copy of the main gradient's stops.
 */
#include "charts/ScannerWelcomeCard.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace vornexa::charts;
namespace welcome = vornexa::charts::colors::scanner::welcome;

namespace {

// The opacity of the card's shade at a fraction of its height, as its
// gradient paints it.
double shadeOpacityAt(double fraction)
{
    // These stops have to equal those of the shade gradient in paint(); if only one set changes,
    // the extra shade behind the headline is worked out from the wrong opacity.
    const std::pair<double, QRgb> stops[] = {{0.0, welcome::kShadeTop},
                                             {0.18, welcome::kShadeUpper},
                                             {0.48, welcome::kShadeMiddle},
                                             {0.7, welcome::kShadeLower},
                                             {1.0, welcome::kShadeBottom}};
    const double at = std::clamp(fraction, 0.0, 1.0);
    for (std::size_t i = 1; i < std::size(stops); ++i) {
        if (at <= stops[i].first) {
            // Linear between the two stops around the fraction: 0.33 lies halfway between 0.18 and
            // 0.48, so t is 0.5 and the result is the mean of their two alphas.
            const double t = (at - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            return (qAlpha(stops[i - 1].second) * (1 - t) + qAlpha(stops[i].second) * t) / 255.0;
        }
    }
    return qAlpha(stops[std::size(stops) - 1].second) / 255.0;
}

} // namespace

void ScannerWelcomeCard::setPicture(const QByteArray &pictureFile)
{
    m_picture = pictureFile;
    // Both pixmaps go, since paint() decodes only when m_decoded is null and would otherwise go on
    // showing the previous picture.
    m_decoded = QPixmap();
    m_scaled = QPixmap();
    m_scaledFor = QSize();
}

QRectF ScannerWelcomeCard::headlineBox(const QRectF &card)
{
    // 30% of the card's height up from the bottom, held between 108 and 136 px: a height of 300
    // gives 90 and so 108, 400 gives 120, 500 gives 150 and so 136. On a card lower than 108 px
    // the box starts above the card, which gives a negative fraction that shadeOpacityAt clamps.
    const double top = card.bottom() - std::max(std::min(0.3 * card.height(), 136.0), 108.0);
    return QRectF(card.left() + 24, top, card.width() - 48, 34);
}

void ScannerWelcomeCard::paint(QPainter &painter, const QRectF &card, double panelWidth, const QFont &base)
{
    // One pixel inside the card, with radius 17 instead of 18 to keep the corners concentric, so
    // the layers above do not paint over the whole outline.
    const QRectF inset = card.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QBrush(QColor::fromRgba(welcome::kOutline)), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QColor::fromRgba(welcome::kSurface));
    painter.drawRoundedRect(card, 18, 18);

    const QSize cardSize = card.size().toSize();
    if (!m_picture.isEmpty() && !cardSize.isEmpty()) {
        if (m_scaledFor != cardSize || m_scaled.isNull()) {
            if (m_decoded.isNull())
                m_decoded.loadFromData(m_picture);
            // Scaled from the decoded original, not from the last scaled copy, so repeated size
            // changes do not add up to blur. Expanding covers the card and overshoots in one
            // direction at most: a 1000x500 picture on a 400x300 card becomes 600x300, and the
            // crop below takes 400 px starting at x = 100. Bytes that do not decode leave a null
            // pixmap, which draws nothing.
            m_scaled = m_decoded.scaled(cardSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            m_scaledFor = cardSize;
        }
        const QSize image = m_scaled.size();
        const QRect crop(std::max(0, (image.width() - cardSize.width()) / 2),
                         std::max(0, (image.height() - cardSize.height()) / 2),
                         std::min(cardSize.width(), image.width()), std::min(cardSize.height(), image.height()));
        // The clip and the opacity must end with the photograph, or the shade and the text would
        // be painted with them too.
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(inset, 17, 17);
        painter.setClipPath(clip);
        painter.setOpacity(0.94);
        painter.drawPixmap(card, m_scaled, QRectF(crop));
        painter.restore();
    }

    // Runs over the full card although the inset is filled, so that a fraction of the card's
    // height means the same place here as in the shadeOpacityAt call below.
    QLinearGradient shade(card.topLeft(), card.bottomLeft());
    shade.setColorAt(0.0, QColor::fromRgba(welcome::kShadeTop));
    shade.setColorAt(0.18, QColor::fromRgba(welcome::kShadeUpper));
    shade.setColorAt(0.48, QColor::fromRgba(welcome::kShadeMiddle));
    shade.setColorAt(0.7, QColor::fromRgba(welcome::kShadeLower));
    shade.setColorAt(1.0, QColor::fromRgba(welcome::kShadeBottom));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(inset, 17, 17);
    // The two captions at the top sit on the photograph: a band of the same
    // shade behind them keeps them readable over a bright picture.
    QLinearGradient captionBand(card.topLeft(), card.topLeft() + QPointF(0, kWelcomeCaptionBandHeight));
    captionBand.setColorAt(0.0, QColor::fromRgba(welcome::kCaptionShadeTop));
    captionBand.setColorAt(0.6, QColor::fromRgba(welcome::kCaptionShadeMiddle));
    // The gradient pads beyond its end, so this last colour also covers the rest of the card below
    // the band.
    captionBand.setColorAt(1.0, QColor::fromRgba(welcome::kCaptionShadeEnd));
    painter.setBrush(captionBand);
    painter.drawRoundedRect(inset, 17, 17);

    const double w = panelWidth;
    // Follows the panel's width within limits: 748 / 88 gives 8.5. The spacing is set before the
    // font is measured, so the widths below include it.
    QFont caption = sizedFont(painter.font(), std::max(std::min(w / 88.0, 9.5), 7.5), true);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    painter.setFont(caption);
    const QRectF captionBox = card.adjusted(22, 16, -22, 0);
    painter.setPen(QColor::fromRgba(welcome::kCaption));
    const QString ready = QStringLiteral("\u25CF  OFFLINE READY");
    // The right caption is measured first; the left one is then fitted into what remains, less a
    // gap of 12 px, so the two do not meet.
    const double readyWidth = QFontMetricsF(caption).horizontalAdvance(ready);
    painter.drawText(captionBox, Qt::AlignLeft | Qt::AlignTop,
                     fittedText(painter.font(), QStringLiteral("WELLNESS CONSULTATION WORKSPACE"), Qt::ElideRight,
                                captionBox.width() - readyWidth - 12));
    painter.setPen(QColor::fromRgba(welcome::kAccentCaption));
    painter.drawText(captionBox, Qt::AlignRight | Qt::AlignTop, ready);

    // The headline and the description are light text low on the card;
    // on a low card the shade there is still thin, so from just above the
    // headline down the picture is shaded at least as deep as light text
    // needs over the brightest photograph.
    const QRectF titleBox = headlineBox(card);
    // The lower bound of 1 avoids a division by zero on a card without height.
    const double have = shadeOpacityAt((titleBox.top() - card.top()) / std::max(card.height(), 1.0));
    const double needed = qAlpha(welcome::kTextShade) / 255.0;
    if (have < needed) {
        // Two layers let through the product of what each lets through, so extra solves (1 - have)
        // * (1 - extra) = 1 - needed. With have 0.4 and needed 0.7, extra is 1 - 0.3 / 0.6 = 0.5,
        // and 0.6 * 0.5 leaves the wanted 0.3. The divisor is above zero because have is below
        // needed, which is at most 1.
        const double extra = 1.0 - (1.0 - needed) / (1.0 - have);
        QColor under = QColor::fromRgba(welcome::kTextShade);
        under.setAlphaF(extra);
        // The same colour at zero alpha, so that only the opacity changes along the fade.
        QColor clear = under;
        clear.setAlpha(0);
        const double fadeTop = std::max(card.top(), titleBox.top() - kWelcomeTextShadeFade);
        QLinearGradient deeper(QPointF(0, fadeTop), QPointF(0, titleBox.top()));
        deeper.setColorAt(0.0, clear);
        deeper.setColorAt(1.0, under);
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(inset, 17, 17);
        painter.setClipPath(clip);
        // The fade reaches its full depth at the headline's top, where the flat fill takes over,
        // so no edge shows between them. Both rectangles have square corners and rely on the clip.
        painter.fillRect(QRectF(card.left(), fadeTop, card.width(), titleBox.top() - fadeTop), deeper);
        painter.fillRect(QRectF(card.left(), titleBox.top(), card.width(), card.bottom() - titleBox.top()), under);
        painter.restore();
    }

    QFont title = sizedFont(base, std::max(std::min(w / 34.0, 21.0), 14.0), true);
    title.setLetterSpacing(QFont::PercentageSpacing, 98);
    painter.setFont(title);
    painter.setPen(QColor::fromRgba(welcome::kTitle));
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop,
                     fittedText(painter.font(), QStringLiteral("Welcome to your wellness consultation"), Qt::ElideRight,
                                titleBox.width()));

    // Made even when the card is too low for the description, because the tagline's font derives
    // from it.
    const QFont description = sizedFont(base, std::max(std::min(w / 65.0, 12.0), 9.5), false);
    if (card.height() >= kWelcomeDescriptionMinCardHeight) {
        painter.setFont(description);
        painter.setPen(QColor::fromRgba(welcome::kText));
        // Unless the minimum height of 44 applies, the box ends 23 px above the card's bottom,
        // which leaves room for the tagline.
        const QRectF box(card.left() + 34, titleBox.bottom() + 7, card.width() - 68,
                         std::max(card.bottom() - titleBox.bottom() - 30, 44.0));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("A guided workspace for client intake, live device activity, wellness "
                                        "education, and clear consultation reporting."));
    }

    // A description of 12 gives 10.5. For a font sized in pixels pointSizeF() is -1, and the lower
    // bound then gives 7.5.
    QFont tagline = sizedFont(description, std::max(description.pointSizeF() - 1.5, 7.5), true);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(tagline);
    painter.setPen(QColor::fromRgba(welcome::kMutedText));
    const QRectF taglineBox = card.adjusted(24, 0, -24, -12);
    // Elided on the left because the text is aligned right: its end stays in the corner.
    painter.drawText(taglineBox, Qt::AlignRight | Qt::AlignBottom,
                     fittedText(painter.font(),
                                QStringLiteral("WELLNESS EDUCATION \u2022 VISUAL GUIDANCE \u2022 OFFLINE READY"),
                                Qt::ElideLeft, taglineBox.width()));
}
