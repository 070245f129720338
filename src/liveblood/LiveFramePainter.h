#pragma once

#include "liveblood/MorphologyFinding.h"

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

// The live view's picture: the frame cropped centrally to the view's aspect
// ratio and scaled to its size on black, the client line near the top right
// and a circle with "name (Sseverity)" for every marked finding that has a
// position, fading in over the first second after it was marked.
namespace LiveFramePainter {

// The part of a frame of frameSize that fills a view of viewSize.
QRect cropFor(const QSize &frameSize, const QSize &viewSize);
// Where a point of the frame lands in the view (crop, then scale).
QPointF mapToView(const QPoint &framePoint, const QRect &crop, const QSize &viewSize);
// 0 when just marked, 1 from one second on (and for an unknown time).
double markerOpacity(const QDateTime &markedAt, const QDateTime &now);
// "%1  •  %2 yrs" (name, age); empty without a name.
QString clientLine(const QString &name, const QString &age);

// The whole picture; a null image when the frame or the view is empty.
QImage paint(const QImage &frame, const QSize &viewSize, const QString &clientLine, const MorphologyFindings &findings,
             const QDateTime &now);

} // namespace LiveFramePainter
