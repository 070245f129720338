/*
 * Copies a kept pixmap of a chart to the screen, calling the paint callback only when state, pixel
 * size or screen scale differ from the last painting.
 */
#include "charts/ChartLayerCache.h"

#include <QPainter>
#include <QWidget>

bool ChartLayerCache::fits(const QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    const qint64 pixels = qint64(widget->width() * ratio) * qint64(widget->height() * ratio);
    // A 1920 x 2200 widget just fits at scale 1, but not at scale 2.
    return pixels > 0 && pixels <= kMaximumPixels;
}

void ChartLayerCache::draw(QPainter &painter, const QWidget *widget, quint64 state,
                           const std::function<void(QPainter &)> &paint)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QSize pixels(qRound(widget->width() * ratio), qRound(widget->height() * ratio));
    if (!m_valid || m_state != state || m_picture.size() != pixels
        || !qFuzzyCompare(m_picture.devicePixelRatioF(), ratio)) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(ratio);
        // A new QPixmap starts with undefined pixels.
        m_picture.fill(Qt::transparent);
        QPainter layer(&m_picture);
        paint(layer);
        m_state = state;
        m_valid = true;
    }
    painter.drawPixmap(0, 0, m_picture);
}
