/*
 * Turns a JSON list of completeness groups into a polygon with one corner per group, a label
 * beside each corner and the mean in the middle. Labels and percentages are parallel lists filled
 * once in the constructor; the averages and the painting are derived from them. With fewer than
 * three groups there is no polygon to draw, and emptyChart gives a message instead.
 */
#include "charts/IntakeCoverageRadar.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace vornexa::charts;

namespace {

// Sums in 64 bits so that the total cannot overflow an int.
qint64 sumOf(const QVector<int> &values)
{
    qint64 sum = 0;
    for (int v : values)
        sum += v;
    return sum;
}

} // namespace

IntakeCoverageRadar::IntakeCoverageRadar(const QJsonArray &completeness, QWidget *parent)
    : CachedChartWidget(parent)
{
    for (const QJsonValue &value : completeness) {
        const QJsonObject group = value.toObject();
        m_labels.append(group.value(QStringLiteral("label")).toString());
        // The clamp keeps each corner within the outer ring: 130 is stored as 100.
        m_percents.append(std::clamp(jsonInt(group.value(QStringLiteral("percent")), 0), 0, 100));
    }

    setObjectName(QStringLiteral("vornIntakeCoverageRadar"));
    setMinimumSize(330, 310);
    setMaximumWidth(410);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Intake completeness radar chart"));
    // This text is built once, and the average reads m_percents, so it has to come after the loop
    // above.
    setAccessibleDescription(tr("Average recorded intake coverage is %1 percent across %2 consultation sections. This "
                                "describes available information, not health status.")
                                 .arg(describedAverage())
                                 .arg(m_percents.size()));
}

IntakeCoverageRadar::~IntakeCoverageRadar() = default;

// Divides as floating point and rounds halves up. For 70, 80 and 86 the mean is 78.67 and the
// result 79; an empty list gives 0 instead of a division by zero.
int IntakeCoverageRadar::hubAverage() const
{
    if (m_percents.isEmpty())
        return 0;
    return int(std::lround(double(sumOf(m_percents)) / m_percents.size()));
}

// Integer division drops the fraction, so the same 70, 80 and 86 give 78 here.
int IntakeCoverageRadar::describedAverage() const
{
    if (m_percents.isEmpty())
        return 0;
    return int(sumOf(m_percents) / m_percents.size());
}

CachedChartWidget::EmptyChart IntakeCoverageRadar::emptyChart() const
{
    if (isDrawable())
        return {};
    return {tr("Complete more intake sections to build the coverage radar."), QColor(colors::radar::kEmptyText)};
}

void IntakeCoverageRadar::paintChart(QPainter &painter, const QRect &) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double h = height();
    painter.fillRect(rect(), QColor(colors::kSurface));

    const int n = m_percents.size();
    const QPointF c(w / 2, h / 2 + 8);
    const double radius = std::min(0.31 * w, 0.34 * h);
    // Unit vectors, computed once and reused for the rings, spokes, data shape and labels, which
    // keeps them aligned.
    QVector<QPointF> directions;
    directions.reserve(n);
    for (int j = 0; j < n; ++j) {
        // Taking off a quarter turn puts the first group at the top. As y grows downwards, the
        // rest follow clockwise: with four groups, j = 1 gives angle 0, which points right.
        const double angle = 2 * M_PI * j / n - M_PI / 2;
        directions.append(QPointF(std::cos(angle), std::sin(angle)));
    }

    // Rings stand at 25, 50, 75 and 100 percent of the radius and have the corners of the data
    // shape, not a circle's outline.
    for (int i = 1; i <= 4; ++i) {
        QPolygonF ring;
        for (const QPointF &d : directions)
            ring << c + d * (i * radius / 4);
        painter.setPen(QPen(QColor(colors::radar::kRing), 1));
        painter.setBrush(i % 2 == 1 ? QBrush(QColor::fromRgba(colors::radar::kRingFill)) : QBrush(Qt::NoBrush));
        painter.drawPolygon(ring);
    }
    painter.setPen(QPen(QColor(colors::radar::kAxis), 1));
    for (const QPointF &d : directions)
        painter.drawLine(c, c + d * radius);

    // A group at 50 percent puts its corner halfway out, on the second ring; one at 0 puts it in
    // the centre.
    QPolygonF shape;
    for (int j = 0; j < n; ++j)
        shape << c + directions.at(j) * (radius * m_percents.at(j) / 100.0);
    painter.setBrush(QColor::fromRgba(colors::radar::kAccentFill));
    painter.setPen(QPen(QColor(colors::radar::kAccent), 3));
    painter.drawPolygon(shape);
    painter.setPen(QPen(QColor(colors::kWhite), 2));
    painter.setBrush(QColor(colors::radar::kAccent));
    for (const QPointF &vertex : shape)
        painter.drawEllipse(vertex, 6, 6);

    painter.setFont(chartFont(7.1, 63));
    painter.setPen(QColor(colors::radar::kText));
    // Label boxes are centred 1.28 radii out, beyond the outer ring. Both values go into one arg()
    // call, so a percent sequence in a label is left as it is.
    for (int j = 0; j < n; ++j) {
        const QPointF at = c + directions.at(j) * (1.28 * radius);
        painter.drawText(QRectF(at.x() - 66, at.y() - 16, 132, 34), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("%1\n%2%").arg(drawnText(m_labels.at(j)), QString::number(m_percents.at(j))));
    }

    // The hub comes after the shape and spokes so that its white disc covers them and the figure
    // stays readable.
    painter.setBrush(QColor(colors::kWhite));
    painter.setPen(QPen(QColor(colors::radar::kOutline), 1));
    painter.drawEllipse(c, 32, 32);
    QFont hubFont = chartFont(11, 75);
    painter.setFont(hubFont);
    painter.setPen(QColor(colors::radar::kValueText));
    painter.drawText(QRectF(c.x() - 31, c.y() - 18, 62, 22), Qt::AlignCenter, QStringLiteral("%1%").arg(hubAverage()));
    // The same font object is shrunk for the caption; the average above must already be drawn by
    // then.
    hubFont.setPointSizeF(5.6);
    hubFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    painter.setFont(hubFont);
    painter.setPen(QColor(colors::radar::kMutedText));
    painter.drawText(QRectF(c.x() - 31, c.y() + 4, 62, 15), Qt::AlignCenter, tr("RECORDED"));
}
