/*
 * Joins points with cubic segments that are level at every point, and paints the result as a
 * filled area with a glow and a line over it. The strokes are drawn as one path, as pieces of
 * whole segments, or as short straight steps. Where a stroke is split under flat caps, its round
 * outer ends are filled in separately. The painting functions change the painter's pen and brush
 * and do not restore them.
 */
#include "charts/SmoothCurve.h"

#include <QBrush>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace vornexa::charts {

namespace {

// Round outer ends of a curve stroked with flat caps, filled in the pen's
// brush; the curve is level at both ends.
void fillRoundEnds(QPainter &painter, const CurvePoints &points, const QPen &pen)
{
    // Needs at least one point, as first() and last() are read unchecked.
    const double radius = pen.widthF() / 2.0;
    const QSizeF box(2.0 * radius, 2.0 * radius);
    QPainterPath caps;
    caps.moveTo(points.first());
    // Angles run counter-clockwise from three o'clock, so this is the left half of a disc, and the
    // one at the last point is the right half. Half discs only touch the flat ends; full ones
    // would lay a translucent colour over the stroke twice. The curve has to run from left to
    // right.
    caps.arcTo(QRectF(points.first() - QPointF(radius, radius), box), 90.0, 180.0);
    caps.closeSubpath();
    caps.moveTo(points.last());
    caps.arcTo(QRectF(points.last() - QPointF(radius, radius), box), -90.0, 180.0);
    caps.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.brush());
    painter.drawPath(caps);
}

} // namespace

// Segment i joins point i - 1 to point i, and last is exclusive. first must be at least 1, and the
// path must already stand at point first - 1. Both control points lie at the middle x, each at its
// own end's height: from (0, 10) to (20, 30) they are (10, 10) and (10, 30), so neighbouring
// segments meet without a corner.
void appendCurveSegments(QPainterPath &path, const CurvePoints &points, int first, int last)
{
    for (int i = first; i < last; ++i) {
        const QPointF &from = points.at(i - 1);
        const QPointF &to = points.at(i);
        const double mx = (from.x() + to.x()) / 2.0;
        path.cubicTo(QPointF(mx, from.y()), QPointF(mx, to.y()), to);
    }
}

QPainterPath smoothCurve(const CurvePoints &points)
{
    if (points.isEmpty())
        return QPainterPath();
    QPainterPath curve(points.first());
    // A single point adds no segment and leaves a path that only holds its start.
    appendCurveSegments(curve, points, 1, points.size());
    return curve;
}

QPainterPath areaUnderCurve(const QPainterPath &curve, const QRectF &box)
{
    QPainterPath area = curve;
    // The right corner comes first because the curve ends on that side; the other order would make
    // the outline cross itself.
    area.lineTo(box.bottomRight());
    area.lineTo(box.bottomLeft());
    area.closeSubpath();
    return area;
}

QBrush verticalGradient(const QRectF &box, const QColor &top, const QColor &bottom)
{
    // Tied to the box and not to the filled shape, so a colour stands for a height in the box
    // whatever the curve does.
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    return QBrush(gradient);
}

void drawCurveArea(QPainter &painter, const CurvePoints &points, const QRectF &box, const QBrush &fill,
                   const QPen &glowPen, const QPen &linePen, bool whole)
{
    const QPainterPath curve = smoothCurve(points);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    if (whole) {
        painter.drawPath(areaUnderCurve(curve, box));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(glowPen);
        painter.drawPath(curve);
        painter.setPen(linePen);
        painter.drawPath(curve);
        return;
    }
    // The area is filled without smoothing, since the glow and the line drawn next run along its
    // upper edge. Smoothing is on afterwards, whatever the caller had set.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPath(areaUnderCurve(curve, box));
    painter.setRenderHint(QPainter::Antialiasing, true);
    strokeCurveInPieces(painter, points, glowPen, linePen);
}

void strokeCurveInPieces(QPainter &painter, const CurvePoints &points, const QPen &glowPen, const QPen &linePen,
                         double pieceWidth)
{
    const int n = points.size();
    // Fewer than two points make no segment, and an empty list must return before first() and
    // last() are read below.
    if (n < 2) {
        painter.setBrush(Qt::NoBrush);
        const QPainterPath curve = smoothCurve(points);
        painter.setPen(glowPen);
        painter.drawPath(curve);
        painter.setPen(linePen);
        painter.drawPath(curve);
        return;
    }
    // Pieces about pieceWidth px wide, each a run of whole segments.
    const double span = std::abs(points.last().x() - points.first().x());
    // With 101 points over 500 px and a pieceWidth of 50 this is 50 * 100 / 500 = 10 segments. The
    // bound on span covers points right above each other, and at least one segment per piece keeps
    // the loops advancing.
    const int perPiece = std::max(1, int(std::floor(pieceWidth * (n - 1) / std::max(span, 1.0))));
    QPainterPath piece;
    // Refills one shared path, so the returned reference holds only until the next call.
    const auto pieceOf = [&points, &piece](int first, int last) -> const QPainterPath & {
        piece.clear();
        piece.moveTo(points.at(first - 1));
        appendCurveSegments(piece, points, first, last);
        return piece;
    };

    // A glow without a pen style has to skip the round ends as well, because they are filled from
    // the pen's brush and would show regardless.
    if (glowPen.style() != Qt::NoPen) {
        QPen glowPiece = glowPen;
        // Flat caps let the pieces abut; round ones would overlap and show as darker spots in a
        // translucent glow. With 10 segments per piece the first covers points 0 to 10 and the
        // next starts at point 10.
        glowPiece.setCapStyle(Qt::FlatCap);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(glowPiece);
        for (int i = 1; i < n; i += perPiece)
            painter.drawPath(pieceOf(i, std::min(n, i + perPiece)));
        // The glow's round outer ends.
        fillRoundEnds(painter, points, glowPen);
    }

    // Cleared again because filling the round ends leaves the glow's brush set, which would fill
    // the pieces of the line.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen);
    for (int i = 1; i < n; i += perPiece)
        painter.drawPath(pieceOf(i, std::min(n, i + perPiece)));
}

void strokeCurveInSteps(QPainter &painter, const CurvePoints &points, const QPen &pen)
{
    const int n = points.size();
    if (n < 2)
        return;
    // About one step per 2.5 px climbed, at least two per segment.
    QVarLengthArray<QLineF, 1024> steps;
    for (int i = 1; i < n; ++i) {
        const QPointF &from = points.at(i - 1);
        const QPointF &to = points.at(i);
        const double mx = (from.x() + to.x()) / 2.0;
        // A climb of 20 px gives 8 steps, a level segment still 2, and 100 px is held to 24
        // instead of 40.
        const int count = std::clamp(int(std::ceil(std::abs(to.y() - from.y()) / 2.5)), 2, 24);
        QPointF previous = from;
        for (int k = 1; k <= count; ++k) {
            const double t = double(k) / count;
            const double u = 1.0 - t;
            // The cubic from `from` to `to` with control points (mx, from.y)
            // and (mx, to.y).
            const double b0 = u * u * u;
            const double b1 = 3.0 * u * u * t;
            const double b2 = 3.0 * u * t * t;
            const double b3 = t * t * t;
            // Both control points share mx, so their weights merge in x; in y each shares the
            // height of its own end. At k = count, t is exactly 1, so the last step ends on the
            // point itself and the next segment joins it without a gap.
            const QPointF at(b0 * from.x() + (b1 + b2) * mx + b3 * to.x(), (b0 + b1) * from.y() + (b2 + b3) * to.y());
            steps.append(QLineF(previous, at));
            previous = at;
        }
    }
    painter.setBrush(Qt::NoBrush);
    // Each step is stroked as a line of its own, so caps reaching past its ends would overlap at
    // every joint.
    QPen stepPen = pen;
    stepPen.setCapStyle(Qt::FlatCap);
    painter.setPen(stepPen);
    painter.drawLines(steps.constData(), steps.size());
    // Asks the caller's pen, not stepPen, whose cap is now flat.
    if (pen.capStyle() != Qt::RoundCap)
        return;
    fillRoundEnds(painter, points, pen);
}

} // namespace vornexa::charts
