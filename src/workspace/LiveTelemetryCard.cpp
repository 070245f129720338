#include "workspace/LiveTelemetryCard.h"

#include "charts/VornActivityChart.h"

#include <QVBoxLayout>

LiveTelemetryCard::LiveTelemetryCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("vornLiveTelemetry"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lower on a low screen, where the cards above need the height for
    // their text.
    setMinimumHeight(64);
    setMaximumHeight(98);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_chart = new VornActivityChart(this);
    m_chart->setToolTip(
        QStringLiteral("Rolling activity from actual VORN USB packets and timed scan progress. This is operational "
                       "telemetry, not a health measurement."));
    box->addWidget(m_chart);
}
