#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QVector>

#include <functional>

class QPainter;

// A picture of part of the scanner panel, rendered once and laid over the
// scene unscaled, so that it gives the direct drawing pixel for pixel.
class PanelSprite
{
public:
    // A sprite covering area (logical pixels of a widget with the device
    // pixel ratio ratio), rendered by paint in widget coordinates. reuse is
    // taken as the pixmap when it has the size needed.
    static PanelSprite render(const QRectF &area, qreal ratio, QPixmap reuse,
                              const std::function<void(QPainter &)> &paint);
    // The parts of a picture that are not fully transparent, as runs of
    // tile-pixel square tiles along each row of tiles.
    static QVector<QRect> tileRuns(const QPixmap &pixmap, int tile);

    // Lays the sprite over the painter's scene: its runs only, when it has
    // them.
    void draw(QPainter &painter) const;

    QPixmap pixmap;
    QPointF origin;
    double key = -1.0;
    // When not empty, the only parts of the pixmap that are not
    // transparent, as rectangles that do not overlap (device pixels).
    QVector<QRect> runs;
};
