#include "charts/ScanBackdrop.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace vornexa::charts {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSquash = 0.82;           // vertical offsets are squashed into ellipses
constexpr double kDepthCurve = 0.91;       // perspective of streaks and rings
constexpr double kDepthNorm = 10.11111111111111;
constexpr double kGoldenAngle = 2.399963229728653;
constexpr int kSpokeCount = 20;
constexpr int kStreakCount = 96;
constexpr int kRingCount = 9;

double span(const QRectF &rect)
{
    return 0.88 * std::hypot(rect.width(), rect.height());
}

// Saves the painter and limits it to the backdrop's rounded rectangle.
class BackdropScope
{
public:
    BackdropScope(QPainter &painter, const QRectF &rect, BackdropClip kind = BackdropClip::Rounded)
        : m_painter(painter)
    {
        m_painter.save();
        if (kind == BackdropClip::Rounded) {
            QPainterPath clip;
            clip.addRoundedRect(rect, 12.0, 12.0);
            m_painter.setClipPath(clip, Qt::IntersectClip);
        } else {
            m_painter.setClipRect(rect, Qt::IntersectClip);
        }
        m_painter.setRenderHint(QPainter::Antialiasing, true);
    }
    ~BackdropScope() { m_painter.restore(); }

private:
    QPainter &m_painter;
};

// True when the ellipse about centre with radii rx, ry (less half a pen)
// holds every corner of rect, so its outline cannot cross rect.
bool ellipseSurrounds(const QPointF &centre, double rx, double ry, const QRectF &rect)
{
    if (rx <= 0 || ry <= 0)
        return false;
    for (const QPointF &corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        const double dx = (corner.x() - centre.x()) / rx;
        const double dy = (corner.y() - centre.y()) / ry;
        if (dx * dx + dy * dy >= 1.0)
            return false;
    }
    return true;
}

QPointF offset(const QPointF &centre, double angle, double radius)
{
    return centre + QPointF(std::cos(angle) * radius, kSquash * std::sin(angle) * radius);
}

} // namespace

bool canPaintScanBackdrop(const QRectF &rect, double seconds)
{
    return rect.width() >= 2.0 && rect.height() >= 2.0 && std::isfinite(seconds);
}

quint32 scanStreakHash(quint32 j)
{
    const quint32 state = 747796405u * j + 3639132858u;
    const quint32 word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return ((word >> 22u) ^ word) & 0xFFFFFFu;
}

void paintScanBackdropBase(QPainter &painter, const QRectF &rect, const QPointF &centre)
{
    if (!canPaintScanBackdrop(rect))
        return;
    BackdropScope scope(painter, rect);
    const double d = span(rect);

    QRadialGradient glow(centre, 0.7 * d);
    glow.setColorAt(0.0, QColor(58, 198, 122, 42));
    glow.setColorAt(0.4, QColor(8, 80, 48, 18));
    glow.setColorAt(1.0, QColor(1, 18, 13, 0));
    painter.fillRect(rect, glow);

    for (int k = 0; k < kSpokeCount; ++k) {
        const double a = 2.0 * kPi * k / kSpokeCount;
        const QPointF from = offset(centre, a, 0.08 * d);
        const QPointF to = offset(centre, a, d);
        QLinearGradient along(from, to);
        along.setColorAt(0.0, QColor(67, 184, 132, 0));
        along.setColorAt(0.55, QColor(67, 184, 132, 30));
        along.setColorAt(1.0, QColor(67, 184, 132, 8));
        painter.setPen(QPen(QBrush(along), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(QLineF(from, to));
    }
}

void paintScanBackdropMotion(QPainter &painter, const QRectF &rect, const QPointF &centre, double seconds,
                             BackdropClip clip, double coveredRadius, StreakEnds ends)
{
    if (!canPaintScanBackdrop(rect, seconds))
        return;
    BackdropScope scope(painter, rect, clip);
    const double d = span(rect);
    const double t = std::max(seconds, 0.0);

    // Two passes: first every streak's faint glow, then every bright line.
    // The glow is at most 20/255 opaque and 3 to 6 px wide, so smoothing
    // its edges shows nowhere, yet it would double the cost of the streaks.
    painter.setBrush(Qt::NoBrush);
    for (const bool glowPass : {true, false}) {
        painter.setRenderHint(QPainter::Antialiasing, !glowPass);
        for (int j = 0; j < kStreakCount; ++j) {
            const double h = scanStreakHash(quint32(j)) / 16777216.0;
            const double depth = std::fmod((0.38 + 0.028 * (j % 5)) * t + h, 1.0);
            const double angle = kGoldenAngle * j;
            const double outer = (((1.0 / (1.0 - kDepthCurve * depth) - 1.0) / kDepthNorm) * 0.945 + 0.055) * d;
            const double inner = (0.86 - 0.24 * depth) * outer;
            const double fade = std::min(1.0, 7.0 * (1.0 - depth)) * std::min(1.0, 3.0 * depth);
            const QPointF from = offset(centre, angle, inner);
            const QPointF to = offset(centre, angle, outer);
            const int glowAlpha = int(std::lround(20.0 * fade));
            const int lineAlpha = int(std::lround(170.0 * fade));
            const double glowWidth = 3.0 + 3.0 * depth;
            // Streaks that are invisible or wholly outside cost nothing.
            const QRectF reach =
                QRectF(from, to).normalized().adjusted(-glowWidth, -glowWidth, glowWidth, glowWidth);
            if (!reach.intersects(rect))
                continue;
            // Nor do streaks that the caller's opaque disc will hide: the
            // outer end lies no further from the centre than `outer`.
            if (outer + glowWidth / 2.0 + 1.0 <= coveredRadius)
                continue;
            if (glowPass) {
                if (glowAlpha == 0)
                    continue;
                painter.setPen(QPen(QColor(55, 223, 158, glowAlpha), glowWidth, Qt::SolidLine, Qt::RoundCap,
                                    Qt::BevelJoin));
                painter.drawLine(QLineF(from, to));
                continue;
            }
            if (lineAlpha == 0)
                continue;
            QLinearGradient along(from, to);
            along.setColorAt(0.0, QColor(72, 211, 155, 0));
            along.setColorAt(1.0, QColor(143, 245, 199, lineAlpha));
            painter.setPen(QPen(QBrush(along), 0.7 + 1.5 * depth, Qt::SolidLine,
                                ends == StreakEnds::Round ? Qt::RoundCap : Qt::SquareCap, Qt::BevelJoin));
            painter.drawLine(QLineF(from, to));
        }
    }

    painter.setBrush(Qt::NoBrush);
    for (int j = 0; j < kRingCount; ++j) {
        const double c = std::fmod(double(j) / kRingCount + 0.3 * t, 1.0);
        const int alpha = int(std::lround(100.0 * c * (1.0 - c)));
        const double width = 1.0 + 0.6 * c;
        const double rx = ((1.0 / (1.0 - kDepthCurve * c) - 1.0) / kDepthNorm + 0.05) * d;
        // A ring that has grown past every corner is no longer seen.
        if (alpha == 0 || ellipseSurrounds(centre, rx - width, kSquash * rx - width, rect))
            continue;
        // The rings are faint (alpha 25 at most) and 1 to 1.6 px wide. A
        // 1 px pen carrying the same ink (alpha times width) looks the same
        // and takes the painter's thin-line path, several times cheaper than
        // stroking a wide outline around the whole ellipse.
        const int ink = std::min(255, int(std::lround(alpha * width)));
        painter.setPen(QPen(QColor(82, 204, 163, ink), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(centre, rx, kSquash * rx);
    }
}

void paintScanBackdropVignette(QPainter &painter, const QRectF &rect, const QPointF &centre)
{
    if (!canPaintScanBackdrop(rect))
        return;
    BackdropScope scope(painter, rect);
    QRadialGradient vignette(centre, 0.85 * span(rect));
    vignette.setColorAt(0.0, QColor(1, 12, 9, 22));
    vignette.setColorAt(0.45, QColor(1, 12, 9, 0));
    vignette.setColorAt(1.0, QColor(1, 12, 9, 110));
    painter.fillRect(rect, vignette);
}

void paintScanBackdrop(QPainter &painter, const QRectF &rect, const QPointF &centre, double seconds)
{
    if (!canPaintScanBackdrop(rect, seconds))
        return;
    paintScanBackdropBase(painter, rect, centre);
    paintScanBackdropMotion(painter, rect, centre, seconds);
    paintScanBackdropVignette(painter, rect, centre);
}

} // namespace vornexa::charts
