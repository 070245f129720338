#pragma once

// The four consultation domains as a diamond: each domain's mean attention
// level (0 to 4) is its distance from the centre. Distance means more
// intake-based discussion attention, not worse health.

#include <QJsonObject>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "charts/ChartLayerCache.h"

class ConsultationDomainCompass : public QWidget
{
    Q_OBJECT

public:
    explicit ConsultationDomainCompass(const QJsonObject &domainsSection, QWidget *parent = nullptr);
    ~ConsultationDomainCompass() override;

    const QStringList &labels() const { return m_labels; }
    const QVector<double> &means() const { return m_means; }
    // The compass draws only with exactly four domains.
    bool isDrawable() const { return m_means.size() == 4; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Draws the whole chart; rows outside exposed may be left out.
    void paintChart(QPainter &painter, const QRect &exposed) const;

    ChartLayerCache m_cache;
    QStringList m_labels;
    QVector<double> m_means;
};
