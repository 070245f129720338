#include "charts/CachedChartWidget.h"

#include <QPaintEvent>
#include <QPainter>

CachedChartWidget::CachedChartWidget(QWidget *parent)
    : QWidget(parent)
{ }

CachedChartWidget::~CachedChartWidget() = default;

void CachedChartWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (isStill() && ChartLayerCache::fits(this)) {
        m_cache.draw(painter, this, cacheState(), [this](QPainter &layer) { paintChart(layer, rect()); });
        return;
    }
    paintChart(painter, event->rect());
}
