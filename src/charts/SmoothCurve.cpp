#include "charts/SmoothCurve.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vornexa::charts {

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
    appendCurveSegments(curve, points, 1, points.size());
    return curve;
}

void strokeCurveInPieces(QPainter &painter, const CurvePoints &points, const QPen &glowPen, const QPen &linePen,
                         double pieceWidth)
{
    const int n = points.size();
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
    const int perPiece = std::max(1, int(std::floor(pieceWidth * (n - 1) / std::max(span, 1.0))));
    QPainterPath piece;
    const auto pieceOf = [&points, &piece](int first, int last) -> const QPainterPath & {
        piece.clear();
        piece.moveTo(points.at(first - 1));
        appendCurveSegments(piece, points, first, last);
        return piece;
    };

    QPen glowPiece = glowPen;
    glowPiece.setCapStyle(Qt::FlatCap);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(glowPiece);
    for (int i = 1; i < n; i += perPiece)
        painter.drawPath(pieceOf(i, std::min(n, i + perPiece)));
    // The glow's round outer ends; the curve is level at both.
    const double radius = glowPen.widthF() / 2.0;
    const QSizeF box(2.0 * radius, 2.0 * radius);
    QPainterPath caps;
    caps.moveTo(points.first());
    caps.arcTo(QRectF(points.first() - QPointF(radius, radius), box), 90.0, 180.0);
    caps.closeSubpath();
    caps.moveTo(points.last());
    caps.arcTo(QRectF(points.last() - QPointF(radius, radius), box), -90.0, 180.0);
    caps.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(glowPen.brush());
    painter.drawPath(caps);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen);
    for (int i = 1; i < n; i += perPiece)
        painter.drawPath(pieceOf(i, std::min(n, i + perPiece)));
}

} // namespace vornexa::charts
