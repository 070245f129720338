#pragma once

// The smooth activity curves of the scanner panel's band and the live
// activity strip: a cubic segment between each two neighbouring points that
// leaves and reaches both points level, stroked with a soft glow and a line.

#include <QPointF>
#include <QVarLengthArray>

class QBrush;
class QColor;
class QPainter;
class QPainterPath;
class QPen;
class QRectF;

namespace vornexa::charts {

using CurvePoints = QVarLengthArray<QPointF, 96>;

// Appends the segments from points[first - 1] to points[last - 1] to path,
// which must already stand at points[first - 1].
void appendCurveSegments(QPainterPath &path, const CurvePoints &points, int first, int last);

// The whole curve through every point.
QPainterPath smoothCurve(const CurvePoints &points);

// The closed area between a curve drawn across box and box's bottom edge.
QPainterPath areaUnderCurve(const QPainterPath &curve, const QRectF &box);

// The fill of such an area: top at box's upper edge, bottom at its lower one.
QBrush verticalGradient(const QRectF &box, const QColor &top, const QColor &bottom);

// Fills the area between the curve through points and box's bottom edge
// with fill, then strokes the curve with glowPen and then with linePen.
// Whole: each at once, with smoothed edges, as a picture drawn from scratch.
// Otherwise the same to the eye, much faster: the area's upper edge is not
// smoothed (it lies under the opaque line drawn next, so smoothing could not
// show, yet would cost several times the fill) and the curve is stroked in
// pieces (strokeCurveInPieces); the painter is left antialiased.
void drawCurveArea(QPainter &painter, const CurvePoints &points, const QRectF &box, const QBrush &fill,
                   const QPen &glowPen, const QPen &linePen, bool whole);

// Strokes the curve through points with glowPen and then with linePen, as
// two whole strokes with these pens would draw it, much faster: each pen
// draws the curve in pieces about pieceWidth px wide. The painter's
// rasteriser cost grows much faster than the extent of one outline, so a
// few short outlines are far cheaper than one across a wide chart.
//
// The curve is level where two segments meet, so the pieces join without a
// seam: the glow (translucent, so no spot may be covered twice) with flat
// ends plus its two round outer ends, the opaque line with round ends that
// overlap only in the few smoothed edge pixels of each join. Both pens are
// expected to have round caps; a glow pen of Qt::NoPen draws the line alone.
void strokeCurveInPieces(QPainter &painter, const CurvePoints &points, const QPen &glowPen, const QPen &linePen,
                         double pieceWidth = 96.0);

// Strokes the curve through points with pen as short straight steps with
// flat ends, each drawn as a line of its own: the painter draws such a line
// straight into its scan lines, without outlining it first, which is most
// of the cost of stroking the curve itself. A segment is cut into more
// steps the further it climbs, so that neighbouring steps meet at small
// angles. Meant for a soft, wide, translucent pen (a glow, or a picture that
// is scaled up): on a thin opaque line the seams between steps can show.
// The curve's outer ends get the pen's round cap.
void strokeCurveInSteps(QPainter &painter, const CurvePoints &points, const QPen &pen);

} // namespace vornexa::charts
