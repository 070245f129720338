/*
 * Chooses on each paint event between the kept picture and direct painting, then draws either the
 * chart or its empty sentence through paintWhole.
 */
#include "charts/CachedChartWidget.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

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
        // The layer gets the full rect() rather than the event's area, because the kept picture
        // must also serve later repaints that expose other parts.
        m_cache.draw(painter, this, cacheState(), [this](QPainter &layer) { paintWhole(layer, rect()); });
        return;
    }
    paintWhole(painter, event->rect());
}

void CachedChartWidget::paintWhole(QPainter &painter, const QRect &exposed) const
{
    const EmptyChart empty = emptyChart();
    // An empty sentence means the chart has something to draw.
    if (empty.sentence.isEmpty()) {
        paintChart(painter, exposed);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), QColor(vornexa::charts::colors::kSurface));
    painter.setFont(vornexa::charts::chartFont(vornexa::charts::kEmptySentencePointSize, 63));
    painter.setPen(empty.colour);
    painter.drawText(QRectF(rect()).adjusted(18, 18, -18, -18), Qt::AlignCenter | Qt::TextWordWrap, empty.sentence);
}
