#include "charts/BmiRangeWidget.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace vornexa::charts;

namespace {

// The four BMI bands, lowest first.
constexpr const QRgb (&kBandColours)[4] = colors::bmi::kSeries;

} // namespace

BmiRangeWidget::BmiRangeWidget(bool available, double bmi, QWidget *parent)
    : BmiRangeWidget(available, bmi, QString(), parent)
{ }

BmiRangeWidget::BmiRangeWidget(bool available, double bmi, const QString &classification, QWidget *parent)
    : CachedChartWidget(parent)
    , m_available(available)
    , m_bmi(std::isfinite(bmi) ? bmi : 0.0)
{
    const int named = bandForClassification(classification);
    m_band = named >= 0 ? named : bandForValue(m_bmi);

    setObjectName(QStringLiteral("vornBmiRange"));
    setMinimumHeight(78);
    setMaximumHeight(86);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Adult BMI range chart"));
    if (m_available)
        setAccessibleDescription(tr("BMI %1 shown across underweight, WHO reference, overweight, and obesity "
                                    "screening ranges.")
                                     .arg(m_bmi, 0, 'f', 1));
    else
        setAccessibleDescription(tr("BMI range chart unavailable because validated height and weight are required."));
}

BmiRangeWidget::~BmiRangeWidget() = default;

void BmiRangeWidget::setHeightWeightPromptShown(bool shown)
{
    if (m_available || m_prompt == shown)
        return;
    m_prompt = shown;
    setAccessibleDescription(shown ? tr("BMI range chart unavailable because validated height and weight are "
                                        "required.")
                                   : tr("BMI range chart unavailable."));
    update();
}

int BmiRangeWidget::bandForValue(double bmi)
{
    if (bmi < 18.5)
        return 0;
    if (bmi < 25.0)
        return 1;
    if (bmi < 30.0)
        return 2;
    return 3;
}

int BmiRangeWidget::bandForClassification(const QString &classification)
{
    for (int i = 0; i < 4; ++i) {
        if (classification == QLatin1String(kBmiClassifications[i]))
            return i;
    }
    return -1;
}

void BmiRangeWidget::paintChart(QPainter &painter, const QRect &) const
{
    static const char *const labels[4] = {QT_TR_NOOP("UNDER"), QT_TR_NOOP("REFERENCE"), QT_TR_NOOP("OVER"),
                                          QT_TR_NOOP("OBESITY")};
    const QString ranges[4] = {QStringLiteral("<18.5"), QStringLiteral("18.5-24.9"), QStringLiteral("25-29.9"),
                               QStringLiteral("30+")};

    painter.setRenderHint(QPainter::Antialiasing, true);
    const int w = width();
    const QRectF bar(3, 19, w - 6, 15);
    const double q = bar.width() / 4.0;

    const QFont labelFont = chartFont(6.2, 63);
    const QFont rangeFont = chartFont(6.0);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const double left = bar.left() + i * q;
        QRectF segment(left, bar.top(), q, bar.height());
        segment.adjust(i == 0 ? 0 : 1, 0, -1, 0);
        painter.fillRect(segment, QColor(kBandColours[i]));
        painter.setFont(labelFont);
        painter.setPen(QColor(colors::bmi::kText));
        painter.drawText(QRectF(left, 42, q, 13), Qt::AlignCenter, tr(labels[i]));
        painter.setFont(rangeFont);
        painter.setPen(QColor(colors::bmi::kMutedText));
        painter.drawText(QRectF(left, 57, q, 13), Qt::AlignCenter, ranges[i]);
        painter.setPen(Qt::NoPen);
    }

    painter.setPen(QPen(QColor(colors::bmi::kOutline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bar, 5, 5);

    if (m_available) {
        const double x = bar.left() + (m_band + 0.5) * q;
        QPainterPath marker;
        marker.moveTo(x, 16);
        marker.lineTo(x - 6, 7);
        marker.lineTo(x + 6, 7);
        marker.closeSubpath();
        painter.setBrush(QColor(colors::kWhite));
        painter.setPen(QPen(QColor(colors::bmi::kMarkerOutline), 1));
        painter.drawPath(marker);
    } else if (m_prompt) {
        painter.setPen(QColor(colors::bmi::kCaption));
        painter.drawText(QRectF(0, 0, w, 16), Qt::AlignCenter, tr("ADD VALIDATED HEIGHT + WEIGHT"));
    }
}
