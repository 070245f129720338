/*
 * Composes the live view's picture from a camera frame, a client line and the marked findings. The
 * crop is worked out once per picture and used both for scaling the frame and for placing the
 * markers, so a marker stays on the spot of the frame it was set on. Nothing is kept between
 * calls: the current time is passed in, so the caller has to paint again for a fade to advance.
 */
#include "liveblood/LiveFramePainter.h"

#include "liveblood/LiveBloodColours.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace K = LiveBloodColours;

namespace LiveFramePainter {

namespace {

constexpr double kMarkerRadius = 6.0;
constexpr qint64 kFadeInMs = 1000;

QColor severityColour(int severity)
{
    // Values up to 2 take the first colour, 3 the second and 4 or more the third, so a severity
    // outside 1 to 5 still gives a valid index.
    const int level = severity <= 2 ? 0 : severity == 3 ? 1 : 2;
    return QColor(QLatin1String(K::live::kSeries[level]));
}

} // namespace

QRect cropFor(const QSize &frameSize, const QSize &viewSize)
{
    if (frameSize.isEmpty() || viewSize.isEmpty())
        return {};
    // Compare the aspect ratios without rounding: frame w/h against view w/h.
    const qint64 frameCross = qint64(frameSize.width()) * viewSize.height();
    // The products are 64-bit because a width times a height can exceed an int for large images.
    const qint64 viewCross = qint64(viewSize.width()) * frameSize.height();
    if (frameCross > viewCross) {
        // The frame is wider than the view, so the sides are cut. A 1920x1080 frame in an 800x800
        // view gives 864000 / 800 = 1080 columns starting at x = 420. The minimum of 1 keeps a
        // very narrow view from rounding to an empty crop.
        const int width = std::max(1, int(viewCross / viewSize.height()));
        return QRect((frameSize.width() - width) / 2, 0, width, frameSize.height());
    }
    // The frame is taller than the view or has the same ratio. A 640x480 frame in an 800x400 view
    // keeps 256000 / 800 = 320 rows from y = 80; equal ratios keep the whole frame.
    const int height = std::max(1, int(frameCross / viewSize.width()));
    return QRect(0, (frameSize.height() - height) / 2, frameSize.width(), height);
}

QPointF mapToView(const QPoint &framePoint, const QRect &crop, const QSize &viewSize)
{
    if (crop.isEmpty())
        return {};
    // With a crop at x = 420 that is 1080 wide and a view 800 wide, frame x = 960 lands at 540 *
    // 800 / 1080 = 400. Points outside the crop map outside the view.
    return QPointF((framePoint.x() - crop.x()) * double(viewSize.width()) / crop.width(),
                   (framePoint.y() - crop.y()) * double(viewSize.height()) / crop.height());
}

double markerOpacity(const QDateTime &markedAt, const QDateTime &now)
{
    if (!markedAt.isValid() || !now.isValid())
        return 1.0;
    const qint64 age = markedAt.msecsTo(now);
    // A marker 250 ms old gets 0.25. If the clock was set back, the negative age is held at 0.
    return std::clamp(double(age) / kFadeInMs, 0.0, 1.0);
}

QString clientLine(const QString &name, const QString &age)
{
    if (name.trimmed().isEmpty())
        return {};
    // Both values are filled in by one arg() call, so a "%2" typed in the name is not replaced by
    // the age.
    return QStringLiteral("%1  •  %2 yrs").arg(name.trimmed(), age.trimmed());
}

QImage paint(const QImage &frame, const QSize &viewSize, const QString &line, const MorphologyFindings &findings,
             const QDateTime &now)
{
    if (frame.isNull() || viewSize.isEmpty())
        return {};
    const QRect crop = cropFor(frame.size(), viewSize);
    QImage picture(viewSize, QImage::Format_RGB32);
    picture.fill(QColor(QLatin1String(K::live::kSurface)));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), viewSize), frame, crop);
    painter.setRenderHint(QPainter::Antialiasing);

    QFont font = painter.font();
    font.setPointSize(10);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Drawn before the findings, while the painter is still at full opacity.
    if (!line.isEmpty()) {
        const int width = metrics.horizontalAdvance(line) + 16;
        const QRect box(viewSize.width() - width - 12, 10, width, metrics.height() + 8);
        painter.fillRect(box, QColor(QLatin1String(K::live::kShade)));
        painter.setPen(QColor(QLatin1String(K::live::kText)));
        painter.drawText(box, Qt::AlignCenter, line);
    }
    for (const MorphologyFinding &finding : findings) {
        if (finding.position.x() < 0 || finding.position.y() < 0)
            continue;
        const QPointF at = mapToView(finding.position, crop, viewSize);
        // The opacity stays set on the painter, so circle, band and label of one finding fade
        // together; each finding sets its own.
        painter.setOpacity(markerOpacity(finding.markedAt, now));
        painter.setPen(QPen(severityColour(finding.severity), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, kMarkerRadius, kMarkerRadius);
        // The label on a dark band, readable over any field.
        const QString label = QStringLiteral("%1 (S%2)").arg(finding.name, QString::number(finding.severity));
        const QRectF band(at.x() + kMarkerRadius + 4, at.y() - kMarkerRadius - metrics.ascent() - 2,
                          metrics.horizontalAdvance(label) + 8, metrics.height() + 4);
        painter.fillRect(band, QColor(QLatin1String(K::live::kShade)));
        // A stripe 3 pixels wide repeats the severity colour; the text below is centred in the
        // rest of the band.
        painter.fillRect(QRectF(band.topLeft(), QSizeF(3, band.height())), severityColour(finding.severity));
        painter.setPen(QColor(QLatin1String(K::live::kText)));
        painter.drawText(band.adjusted(3, 0, 0, 0), Qt::AlignCenter, label);
    }
    painter.end();
    return picture;
}

} // namespace LiveFramePainter
