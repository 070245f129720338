#pragma once

// The four consultation domains as a diamond: each domain's mean attention
// level (0 to 4) is its distance from the centre. Distance means more
// intake-based discussion attention, not worse health.

#include <QJsonObject>
#include <QStringList>
#include <QVector>

#include "charts/CachedChartWidget.h"

class ConsultationDomainCompass : public CachedChartWidget
{
    Q_OBJECT

public:
    explicit ConsultationDomainCompass(const QJsonObject &domainsSection, QWidget *parent = nullptr);
    ~ConsultationDomainCompass() override;

    const QStringList &labels() const { return m_labels; }
    const QVector<double> &means() const { return m_means; }
    // The compass draws only with exactly four domains.
    bool isDrawable() const { return m_means.size() == 4; }

private:
    void paintChart(QPainter &painter, const QRect &exposed) const override;
    EmptyChart emptyChart() const override;

    QStringList m_labels;
    QVector<double> m_means;
};
