/*
 * Turns a JSON list of domains into a four-pointed shape, one point per domain, painted over rings
 * that mark the levels 1 to 4. The constructor copies labels and means into two parallel lists,
 * and the paint code reads both by index, so entry k in one belongs to entry k in the other.
 * Painting needs exactly four entries; for any other count emptyChart supplies a message.
 */
#include "charts/ConsultationDomainCompass.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QJsonArray>
#include <QPainter>

#include <algorithm>

using namespace vornexa::charts;

ConsultationDomainCompass::ConsultationDomainCompass(const QJsonObject &domainsSection, QWidget *parent)
    : CachedChartWidget(parent)
{
    // A missing or non-array "domains" value gives an empty array here, so the lists stay empty
    // and the chart is not drawable.
    const QJsonArray domains = domainsSection.value(QStringLiteral("domains")).toArray();
    for (const QJsonValue &value : domains) {
        const QJsonObject domain = value.toObject();
        m_labels.append(domain.value(QStringLiteral("label")).toString());
        // The clamp keeps a vertex between the centre and the outer ring: a mean of 4.6 is stored
        // as 4.0.
        m_means.append(std::clamp(jsonDouble(domain.value(QStringLiteral("mean_attention_level")), 0.0), 0.0, 4.0));
    }

    setObjectName(QStringLiteral("vornConsultationCompass"));
    setMinimumSize(350, 330);
    setMaximumWidth(430);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Wellness consultation domain compass"));
    setAccessibleDescription(tr("Groups body-system conversation attention into four domains. Distance from the "
                                "center means more intake-based discussion attention, not worse health."));
}

ConsultationDomainCompass::~ConsultationDomainCompass() = default;

CachedChartWidget::EmptyChart ConsultationDomainCompass::emptyChart() const
{
    // A default EmptyChart stands for "there is a chart to paint"; the message is returned for any
    // count other than four.
    if (isDrawable())
        return {};
    return {tr("Complete the intake to build the consultation compass."), QColor(colors::compass::kEmptyText)};
}

void ConsultationDomainCompass::paintChart(QPainter &painter, const QRect &) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double h = height();
    painter.fillRect(rect(), QColor(colors::kSurface));

    // The centre sits 8 pixels below the middle to leave room for the top label. At 350 by 330 the
    // radius is min(101.5, 102.3) = 101.5, limited by the width.
    const QPointF c(w / 2, h / 2 + 8);
    const double radius = std::min(0.29 * w, 0.31 * h);
    // Up, right, down, left.
    const QPointF axes[4] = {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)};
    // Takes one distance per axis in the order of axes, so the rings and the data shape share the
    // same geometry.
    auto diamond = [&](const double distances[4]) {
        QPolygonF polygon;
        for (int k = 0; k < 4; ++k)
            polygon << c + axes[k] * distances[k];
        return polygon;
    };

    for (int i = 1; i <= 4; ++i) {
        const double d = i * radius / 4;
        const double ring[4] = {d, d, d, d};
        painter.setPen(QPen(QColor(colors::compass::kRing), 1));
        // Rings 1 and 3 are filled. fromRgba keeps the alpha of the constant, which QColor's QRgb
        // constructor would drop.
        painter.setBrush(i % 2 == 1 ? QBrush(QColor::fromRgba(colors::compass::kRingFill)) : QBrush(Qt::NoBrush));
        painter.drawPolygon(diamond(ring));
    }
    painter.setPen(QPen(QColor(colors::compass::kAxis), 1));
    for (const QPointF &axis : axes)
        painter.drawLine(c, c + axis * radius);

    // A mean of 3.0 reaches three quarters of the radius and so touches the third ring.
    double reach[4];
    for (int k = 0; k < 4; ++k)
        reach[k] = radius * m_means.at(k) / 4;
    const QPolygonF shape = diamond(reach);
    painter.setBrush(QColor::fromRgba(colors::compass::kAccentFill));
    painter.setPen(QPen(QColor(colors::compass::kAccent), 3));
    painter.drawPolygon(shape);
    painter.setPen(QPen(QColor(colors::kWhite), 2));
    painter.setBrush(QColor(colors::compass::kAccent));
    for (const QPointF &vertex : shape)
        painter.drawEllipse(vertex, 6, 6);

    // Same order as axes: top, right, bottom, left. The side boxes take what is left beside the
    // diamond, 63.5 pixels each at a width of 350.
    const QRectF places[4] = {
        QRectF(c.x() - 110, 3, 220, 38),
        QRectF(c.x() + radius + 7, c.y() - 32, w - c.x() - radius - 10, 64),
        QRectF(c.x() - 110, c.y() + radius + 5, 220, 42),
        QRectF(3, c.y() - 32, c.x() - radius - 10, 64),
    };
    painter.setFont(chartFont(7, 63));
    painter.setPen(QColor(colors::compass::kText));
    // The two-argument arg() fills both places in one pass, so a "%2" inside a label is not
    // replaced by the number.
    for (int k = 0; k < 4; ++k)
        painter.drawText(
            places[k], Qt::AlignCenter | Qt::TextWordWrap,
            QStringLiteral("%1\n%2/4").arg(drawnText(m_labels.at(k)), QString::number(m_means.at(k), 'f', 1)));

    // Painted last so that the white disc covers the axes where they meet.
    painter.setBrush(QColor(colors::kWhite));
    painter.setPen(QPen(QColor(colors::compass::kOutline), 1));
    painter.drawEllipse(c, 28, 28);
    painter.setFont(chartFont(6.2, 75));
    painter.setPen(QColor(colors::compass::kValueText));
    painter.drawText(QRectF(c.x() - 27, c.y() - 17, 54, 34), Qt::AlignCenter | Qt::TextWordWrap, tr("CLIENT\nCONTEXT"));
}
