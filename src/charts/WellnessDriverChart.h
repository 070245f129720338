#pragma once

// The daily routine drivers of the consultation document, one row each: the
// name, a stem into one of four columns from SUPPORTIVE to DISCUSS FIRST, and
// the client's saved answer. A driver without an answer is a dashed line.

#include <QJsonObject>
#include <QString>
#include <QVector>

#include "charts/CachedChartWidget.h"

class WellnessDriverChart : public CachedChartWidget
{
    Q_OBJECT

public:
    struct Row
    {
        QString label;
        QString recordedValue;
        // 0 means not recorded.
        int level = 0;
    };

    explicit WellnessDriverChart(const QJsonObject &driverSection, QWidget *parent = nullptr);
    ~WellnessDriverChart() override;

    const QVector<Row> &rows() const { return m_rows; }

private:
    void paintChart(QPainter &painter, const QRect &exposed) const override;

    QVector<Row> m_rows;
};
