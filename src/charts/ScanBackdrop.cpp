#include "charts/ScanBackdrop.h"

#include "charts/ChartColors.h"

#include <QBrush>
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace vornexa::charts {

namespace {

namespace scanner = colors::scanner;

constexpr double kPi = 3.14159265358979323846;
constexpr double kSquash = 0.82;     // vertical offsets are squashed into ellipses
constexpr double kDepthCurve = 0.91; // perspective of streaks and rings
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

// The vignette: a radial gradient of one dark colour whose alpha falls from
// 22 at the centre to 0 at 0.45 of its radius and rises to 110 at the rim.
const QColor kVignetteColour = QColor::fromRgb(scanner::backdrop::kVignette);
constexpr double kVignetteReach = 0.85;
constexpr double kVignetteCentreAlpha = 22.0;
constexpr double kVignetteClearAt = 0.45;
constexpr double kVignetteRimAlpha = 110.0;

// The vignette's opacity (0..1) at a fraction t of its radius.
double vignetteOpacity(double t)
{
    if (t <= kVignetteClearAt)
        return kVignetteCentreAlpha * (1.0 - t / kVignetteClearAt) / 255.0;
    if (t < 1.0)
        return kVignetteRimAlpha * (t - kVignetteClearAt) / (1.0 - kVignetteClearAt) / 255.0;
    return kVignetteRimAlpha / 255.0;
}

// Laying a mark of colour c and alpha a over a picture and then a veil of
// colour V and opacity v gives v V + (1 - v)(a c + (1 - a) B); laying it
// over the veiled picture v V + (1 - v) B in the colour (1 - v) c + v V
// with the same alpha gives the same.
QColor veiled(const QColor &colour, double v)
{
    const auto mix = [v](int c, int veil) { return int(std::lround((1.0 - v) * c + v * veil)); };
    return QColor(mix(colour.red(), kVignetteColour.red()), mix(colour.green(), kVignetteColour.green()),
                  mix(colour.blue(), kVignetteColour.blue()), colour.alpha());
}

QPointF offset(const QPointF &centre, double angle, double radius)
{
    return centre + QPointF(std::cos(angle) * radius, kSquash * std::sin(angle) * radius);
}

// The bright lines' ink under the vignette, shared by every streak. A
// gradient pen per streak makes the painter build a 1024-entry colour table
// for each of them every frame (their stops all differ), which costs far
// more than the few pixels they cover. The texture holds the same ink as a
// function of two quantities that both grow evenly along any streak: the
// fraction f of the way from the line's inner to its outer end (columns,
// -1 to 2, clamped to 0..1 as the gradient's padding does) and the
// vignette's fraction t at that point (rows, 0 to kInkTSpan). A streak maps
// its line onto a segment of it; its peak alpha comes from the painter's
// opacity, which, unlike a gradient's, costs nothing to change.
constexpr int kInkColumns = 768;
constexpr double kInkFFrom = -1.0;
constexpr double kInkFSpan = 3.0;
constexpr int kInkRows = 192;
constexpr double kInkTFrom = -0.05;
constexpr double kInkTSpan = 1.45;

const QImage &streakInk()
{
    static const QImage ink = [] {
        QImage image(kInkColumns, kInkRows, QImage::Format_ARGB32_Premultiplied);
        const QColor bright = QColor::fromRgb(scanner::backdrop::kStreak);
        for (int row = 0; row < kInkRows; ++row) {
            const double t = std::max(0.0, kInkTFrom + (row + 0.5) * kInkTSpan / kInkRows);
            const QColor colour = veiled(bright, vignetteOpacity(t));
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
            for (int column = 0; column < kInkColumns; ++column) {
                const double f = std::clamp(kInkFFrom + (column + 0.5) * kInkFSpan / kInkColumns, 0.0, 1.0);
                line[column] =
                    qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), int(std::lround(255.0 * f))));
            }
        }
        return image;
    }();
    return ink;
}

// The brush transform that lays the ink over the streak from `from` to `to`
// whose ends lie at vignette fractions innerT and outerT.
QTransform streakInkTransform(const QPointF &from, const QPointF &to, double innerT, double outerT)
{
    const QPointF along = to - from;
    const double length2 = along.x() * along.x() + along.y() * along.y();
    // Device point p gives the texel (column, row) by an affine map; the
    // direction across the line moves the row by a negligible amount, only
    // so that the map can be inverted.
    const double columnsPerF = kInkColumns / kInkFSpan;
    const double rowsPerT = kInkRows / kInkTSpan;
    const QPointF fGrad = along / length2;           // df per device unit
    const QPointF tGrad = fGrad * (outerT - innerT); // dt per device unit
    const QPointF across(-along.y() / std::sqrt(length2), along.x() / std::sqrt(length2));
    const double m11 = fGrad.x() * columnsPerF;
    const double m21 = fGrad.y() * columnsPerF;
    const double m12 = tGrad.x() * rowsPerT + 1e-3 * across.x();
    const double m22 = tGrad.y() * rowsPerT + 1e-3 * across.y();
    const double column0 = -kInkFFrom * columnsPerF;
    const double row0 = (innerT - kInkTFrom) * rowsPerT;
    // column = m11 (x - fx) + m21 (y - fy) + column0, likewise for row.
    const QTransform toTexture(m11, m12, m21, m22, column0 - m11 * from.x() - m21 * from.y(),
                               row0 - m12 * from.x() - m22 * from.y());
    return toTexture.inverted();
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
    glow.setColorAt(0.0, QColor::fromRgba(scanner::backdrop::kGlowCentre));
    glow.setColorAt(0.4, QColor::fromRgba(scanner::backdrop::kGlowMiddle));
    glow.setColorAt(1.0, QColor::fromRgba(scanner::backdrop::kGlowEdge));
    painter.fillRect(rect, glow);

    for (int k = 0; k < kSpokeCount; ++k) {
        const double a = 2.0 * kPi * k / kSpokeCount;
        const QPointF from = offset(centre, a, 0.08 * d);
        const QPointF to = offset(centre, a, d);
        QLinearGradient along(from, to);
        along.setColorAt(0.0, QColor::fromRgba(scanner::backdrop::kRuleInner));
        along.setColorAt(0.55, QColor::fromRgba(scanner::backdrop::kRuleMiddle));
        along.setColorAt(1.0, QColor::fromRgba(scanner::backdrop::kRuleOuter));
        painter.setPen(QPen(QBrush(along), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(QLineF(from, to));
    }
}

void paintScanBackdropMotion(QPainter &painter, const QRectF &rect, const QPointF &centre, double seconds,
                             BackdropClip clip, double coveredRadius, StreakEnds ends, MotionInk ink,
                             BackdropMarks marks)
{
    if (!canPaintScanBackdrop(rect, seconds))
        return;
    BackdropScope scope(painter, rect, clip);
    const double d = span(rect);
    const double t = std::max(seconds, 0.0);
    const bool underVignette = ink == MotionInk::UnderVignette;
    const double vignetteRadius = kVignetteReach * d;
    const double opacity = painter.opacity();

    // Two passes: first every streak's faint glow, then every bright line.
    // The glow is at most 20/255 opaque and 3 to 6 px wide, so smoothing
    // its edges shows nowhere, yet it would double the cost of the streaks.
    painter.setBrush(Qt::NoBrush);
    const bool soft = marks != BackdropMarks::Lines;
    const bool lines = marks != BackdropMarks::Soft;
    for (const bool glowPass : {true, false}) {
        if (glowPass ? !soft : !lines)
            continue;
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
            const QRectF reach = QRectF(from, to).normalized().adjusted(-glowWidth, -glowWidth, glowWidth, glowWidth);
            if (!reach.intersects(rect))
                continue;
            // Nor do streaks that the caller's opaque disc will hide: the
            // outer end lies no further from the centre than `outer`.
            if (outer + glowWidth / 2.0 + 1.0 <= coveredRadius)
                continue;
            if (glowPass) {
                if (glowAlpha == 0)
                    continue;
                QColor glow = QColor::fromRgb(scanner::backdrop::kStreakGlow);
                glow.setAlpha(glowAlpha);
                if (underVignette) {
                    // One colour for the whole glow, veiled as at its
                    // middle: at 20 of 255 at most, the vignette's change
                    // along it moves no pixel by more than 3 steps, while a
                    // gradient would double the glow's cost.
                    const double stretch = std::hypot(std::cos(angle), kSquash * std::sin(angle));
                    glow = veiled(glow, vignetteOpacity(stretch * (inner + outer) / 2.0 / vignetteRadius));
                }
                // Drawn at a lower resolution, the glow's ends are square:
                // far cheaper to stroke than round ones, and on a glow this
                // faint and that soft no different to the eye.
                const Qt::PenCapStyle glowCap = marks == BackdropMarks::Soft ? Qt::SquareCap : Qt::RoundCap;
                painter.setPen(QPen(glow, glowWidth, Qt::SolidLine, glowCap, Qt::BevelJoin));
                painter.drawLine(QLineF(from, to));
                continue;
            }
            if (lineAlpha == 0)
                continue;
            const double lineWidth = 0.7 + 1.5 * depth;
            const Qt::PenCapStyle cap = ends == StreakEnds::Round ? Qt::RoundCap : Qt::SquareCap;
            if (underVignette) {
                const double stretch = std::hypot(std::cos(angle), kSquash * std::sin(angle));
                if (QLineF(from, to).length() < lineWidth) {
                    // The ends of a line shorter than it is wide would reach
                    // past the ink's margins; such a line is a dot, in one
                    // veiled colour fading in along it.
                    QLinearGradient along(from, to);
                    QColor mark = veiled(QColor::fromRgb(scanner::backdrop::kStreak),
                                         vignetteOpacity(stretch * (inner + outer) / 2.0 / vignetteRadius));
                    mark.setAlpha(0);
                    along.setColorAt(0.0, mark);
                    mark.setAlpha(lineAlpha);
                    along.setColorAt(1.0, mark);
                    painter.setOpacity(opacity);
                    painter.setPen(QPen(QBrush(along), lineWidth, Qt::SolidLine, cap, Qt::BevelJoin));
                    painter.drawLine(QLineF(from, to));
                    continue;
                }
                // The line's ink from the shared texture (see streakInk).
                QBrush ink(streakInk());
                ink.setTransform(
                    streakInkTransform(from, to, stretch * inner / vignetteRadius, stretch * outer / vignetteRadius));
                painter.setOpacity(opacity * lineAlpha / 255.0);
                painter.setPen(QPen(ink, lineWidth, Qt::SolidLine, cap, Qt::BevelJoin));
                painter.drawLine(QLineF(from, to));
                continue;
            }
            QLinearGradient along(from, to);
            along.setColorAt(0.0, QColor::fromRgba(scanner::backdrop::kStreakClear));
            QColor head = QColor::fromRgb(scanner::backdrop::kStreak);
            head.setAlpha(lineAlpha);
            along.setColorAt(1.0, head);
            painter.setPen(QPen(QBrush(along), lineWidth, Qt::SolidLine, cap, Qt::BevelJoin));
            painter.drawLine(QLineF(from, to));
        }
    }
    painter.setOpacity(opacity);
    if (!soft)
        return;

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
        QColor ring = QColor::fromRgb(scanner::backdrop::kRing);
        ring.setAlpha(std::min(255, int(std::lround(alpha * width))));
        if (underVignette) {
            // Veiled as halfway between the ring's nearest and furthest
            // points: the ring is too faint (40 of 255 at most) for the
            // vignette's change around it to move a pixel by more than 3
            // steps, and a gradient pen would leave the cheap thin-line
            // path.
            ring = veiled(ring, vignetteOpacity((1.0 + kSquash) / 2.0 * rx / vignetteRadius));
        }
        painter.setPen(QPen(ring, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(centre, rx, kSquash * rx);
    }
}

void paintScanBackdropVignette(QPainter &painter, const QRectF &rect, const QPointF &centre)
{
    if (!canPaintScanBackdrop(rect))
        return;
    BackdropScope scope(painter, rect);
    QRadialGradient vignette(centre, kVignetteReach * span(rect));
    const auto veil = [](double alpha) {
        QColor colour = kVignetteColour;
        colour.setAlpha(int(alpha));
        return colour;
    };
    vignette.setColorAt(0.0, veil(kVignetteCentreAlpha));
    vignette.setColorAt(kVignetteClearAt, veil(0));
    vignette.setColorAt(1.0, veil(kVignetteRimAlpha));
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
