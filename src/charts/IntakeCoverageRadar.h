#pragma once

// The intake completeness groups as a radar polygon of recorded percentages,
// with the average in the hub. It describes available information, not
// health status.

#include <QJsonArray>
#include <QStringList>
#include <QVector>

#include "charts/CachedChartWidget.h"

class IntakeCoverageRadar : public CachedChartWidget
{
    Q_OBJECT

public:
    explicit IntakeCoverageRadar(const QJsonArray &completeness, QWidget *parent = nullptr);
    ~IntakeCoverageRadar() override;

    const QStringList &labels() const { return m_labels; }
    const QVector<int> &percents() const { return m_percents; }
    // The radar draws only with more than two groups.
    bool isDrawable() const { return m_percents.size() > 2; }
    // The hub's average (rounded) and the accessible text's (cut), which the
    // two places have always shown differently for a fractional mean.
    int hubAverage() const;
    int describedAverage() const;

private:
    void paintChart(QPainter &painter, const QRect &exposed) const override;
    EmptyChart emptyChart() const override;

    QStringList m_labels;
    QVector<int> m_percents;
};
