#pragma once

// A chart widget whose still picture is kept between repaints. The chart
// draws itself in paintChart; this class decides whether the picture is
// drawn through the layer cache (the chart is still and small enough) or
// painted directly, exposed rows only. The kept picture is drawn again when
// the widget's size, its device pixel ratio or the chart's cache state
// changes.

#include <QColor>
#include <QString>
#include <QWidget>

#include "charts/ChartLayerCache.h"

class QPainter;
class QPaintEvent;
class QRect;

class CachedChartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CachedChartWidget(QWidget *parent = nullptr);
    ~CachedChartWidget() override;

protected:
    void paintEvent(QPaintEvent *event) final;

    // Draws the whole chart in widget coordinates; rows outside exposed may
    // be left out.
    virtual void paintChart(QPainter &painter, const QRect &exposed) const = 0;
    // Whether the picture may be kept now; an animating chart answers false
    // until its last frame.
    virtual bool isStill() const { return true; }
    // The small state the picture depends on besides size and pixel ratio
    // (hover, selection); a new value draws the picture again.
    virtual quint64 cacheState() const { return 0; }

    // What a chart with nothing to draw shows instead: a sentence that says
    // why, in its colour, on the chart background. A chart that can be
    // drawn answers an empty sentence, and paintChart draws it.
    struct EmptyChart
    {
        QString sentence;
        QColor colour;
    };
    virtual EmptyChart emptyChart() const { return {}; }

private:
    void paintWhole(QPainter &painter, const QRect &exposed) const;

    ChartLayerCache m_cache;
};
