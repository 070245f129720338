#include "charts/PanelSprite.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

// A sprite covering the widget rectangle area (logical pixels), rendered by
// paint in widget coordinates. Its corner lies on a device pixel, so drawn
// back unscaled it gives the direct drawing pixel for pixel, up to rounding
// in the blend (blending is associative: a group of layers composed first
// and then laid over the scene equals laying them over it one by one).
PanelSprite PanelSprite::render(const QRectF &area, qreal ratio, QPixmap reuse,
                                const std::function<void(QPainter &)> &paint)
{
    const QRect device = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect().adjusted(-1, -1, 1, 1);
    PanelSprite sprite;
    sprite.origin = QPointF(device.topLeft()) / ratio;
    sprite.pixmap = reuse.size() == device.size() ? std::move(reuse) : QPixmap(device.size());
    sprite.pixmap.setDevicePixelRatio(ratio);
    sprite.pixmap.fill(Qt::transparent);
    QPainter painter(&sprite.pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(-sprite.origin);
    paint(painter);
    return sprite;
}

void PanelSprite::draw(QPainter &painter) const
{
    if (pixmap.isNull())
        return;
    if (runs.isEmpty()) {
        painter.drawPixmap(origin, pixmap);
        return;
    }
    const qreal ratio = pixmap.devicePixelRatio();
    for (const QRect &run : runs) {
        if (run.isEmpty())
            continue;
        painter.drawPixmap(QRectF(origin + QPointF(run.topLeft()) / ratio, QSizeF(run.size()) / ratio), pixmap,
                           QRectF(run));
    }
}

// The parts of a picture that are not fully transparent, as runs of
// tile-pixel square tiles along each row of tiles: rectangles that do not
// overlap, so laying each of them over a scene gives the whole picture.
// Larger tiles mean fewer runs to draw, smaller ones fewer empty pixels.
QVector<QRect> PanelSprite::tileRuns(const QPixmap &pixmap, int tile)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVector<QRect> runs;
    for (int top = 0; top < image.height(); top += tile) {
        const int height = std::min(tile, image.height() - top);
        int runStart = -1;
        const int tiles = (image.width() + tile - 1) / tile;
        // One step past the last tile closes a run that reaches the edge.
        for (int column = 0; column <= tiles; ++column) {
            const int left = column * tile;
            bool used = false;
            if (column < tiles) {
                const int width = std::min(tile, image.width() - left);
                for (int y = top; y < top + height && !used; ++y) {
                    const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y)) + left;
                    for (int x = 0; x < width; ++x) {
                        if (qAlpha(line[x]) != 0) {
                            used = true;
                            break;
                        }
                    }
                }
            }
            if (used && runStart < 0)
                runStart = left;
            if (!used && runStart >= 0) {
                runs.append(QRect(runStart, top, std::min(left, image.width()) - runStart, height));
                runStart = -1;
            }
        }
    }
    // A picture without any mark is drawn as nothing at all.
    if (runs.isEmpty())
        runs.append(QRect());
    return runs;
}
