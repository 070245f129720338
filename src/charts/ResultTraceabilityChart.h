#pragma once

// Up to seven focus body systems, each with two bars: how well the
// explanation traces to supplied answers, and how much related intake context
// is available. Percentages describe information quality, not certainty.

#include <QJsonArray>
#include <QString>
#include <QVector>

#include "charts/CachedChartWidget.h"

#include <functional>

class ResultTraceabilityChart : public CachedChartWidget
{
    Q_OBJECT

public:
    struct Row
    {
        int sourceIndex = 0;
        QString name;
        int traceability = 0;
        int coverage = 0;
        QString evidence;
    };

    explicit ResultTraceabilityChart(const QJsonArray &bodySystems, QWidget *parent = nullptr);
    ~ResultTraceabilityChart() override;

    // The handler receives the activated row's position in body_systems.
    void setRowActivatedHandler(std::function<void(int)> handler);
    int rowAt(const QPoint &position) const;

    const QVector<Row> &rows() const { return m_rows; }
    int hoveredRow() const { return m_hoveredRow; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintChart(QPainter &painter, const QRect &exposed) const override;
    quint64 cacheState() const override;

    QVector<Row> m_rows;
    std::function<void(int)> m_handler;
    int m_hoveredRow = -1;
};
