/*
 * Draws a ring of up to four coloured segments around a disc whose number counts up to the
 * coverage. A delayed timer calls advanceFrame, which derives the eased fraction and the shown
 * number from the frame counter; paintChart reads both, so segments and number grow together. The
 * counts set the segments' proportions and have no influence on the number. At the last frame the
 * timer stops and isStill turns true.
 */
#include "charts/WellnessOverviewGauge.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

using namespace vornexa::charts;

WellnessOverviewGauge::WellnessOverviewGauge(int coverage, int count1, int count2, int count3, int count4,
                                             QWidget *parent)
    : CachedChartWidget(parent)
    , m_coverage(std::clamp(coverage, 0, 100))
    , m_counts{count1, count2, count3, count4}
{
    setObjectName(QStringLiteral("vornWellnessGauge"));
    setMinimumSize(205, 205);
    setMaximumSize(225, 225);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(tr("Percentage of key intake fields recorded. Missing answers are not normal findings."));
    setAccessibleName(tr("Recorded intake coverage overview"));
    setAccessibleDescription(
        tr("Recorded intake coverage %1 percent. This is not a health score or medical measurement.").arg(m_coverage));

    // The timer is a member and a child, so it stops and dies with the gauge.
    m_timer.setParent(this);
    m_timer.setInterval(kGaugeFrameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &WellnessOverviewGauge::advanceFrame);
    // The gauge is the context object, so the call is dropped if the gauge dies during the delay.
    // The frame check matters when finishAnimation has run in the meantime: the timer then has
    // nothing left to do.
    QTimer::singleShot(kGaugeStartDelayMs, this, [this] {
        if (m_frame < kGaugeFrameCount)
            m_timer.start();
    });
}

WellnessOverviewGauge::~WellnessOverviewGauge()
{
    // The timer is a member, not a heap object, so it is taken out of the child list that the
    // QObject base deletes from.
    m_timer.stop();
    m_timer.setParent(nullptr);
}

void WellnessOverviewGauge::advanceFrame()
{
    // Cubic ease-out, fast at first and slow at the end: halfway, rest is 0.5 and eased 1 - 0.125
    // = 0.875, so a coverage of 80 already shows 70. The minimum makes extra calls harmless after
    // the last frame.
    m_frame = std::min(m_frame + 1, kGaugeFrameCount);
    const double rest = 1.0 - double(m_frame) / kGaugeFrameCount;
    m_eased = 1.0 - rest * rest * rest;
    // The last frame lands exactly on the coverage (eased is exactly 1).
    m_shownValue = m_frame >= kGaugeFrameCount ? m_coverage : int(std::lround(m_coverage * m_eased));
    update();
    if (m_frame >= kGaugeFrameCount)
        m_timer.stop();
}

void WellnessOverviewGauge::finishAnimation()
{
    // Goes through the ordinary steps, so the end state equals that of a full run, whether or not
    // the timer has started yet.
    while (m_frame < kGaugeFrameCount)
        advanceFrame();
}

bool WellnessOverviewGauge::isStill() const
{
    return m_frame >= kGaugeFrameCount;
}

void WellnessOverviewGauge::paintChart(QPainter &painter, const QRect &) const
{
    const QRgb(&segmentColours)[4] = colors::gauge::kSeries;
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The margin of 12 on each side holds the outer half of the 19-wide pen, which is centred on
    // the box's edge. A tiny widget still gets a box of 1.
    const int a = std::max(std::min(width(), height()) - 24, 1);
    const QRectF box((width() - a) / 2.0, (height() - a) / 2.0, a, a);

    QPen track(QColor(colors::gauge::kTrack), 19);
    track.setCapStyle(Qt::RoundCap);
    painter.setPen(track);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(box, 0, 5760);

    // Summed in 64 bits, as four large int counts could overflow an int.
    qint64 total = 0;
    for (int c : m_counts)
        total += std::max(c, 0);
    if (total > 0) {
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock: 1440
        // is the top, and negative spans run clockwise.
        int start = 1440;
        for (int i = 0; i < 4; ++i) {
            const int c = m_counts[i];
            if (c <= 0)
                continue;
            // Counts 1, 2, 0, 1 give the first segment a slot of 1440, a quarter turn. Its gap is
            // min(288, 48) = 48, or 3 degrees; small slots give up just a fifth, so the gap cannot
            // swallow them.
            const int slot = int(std::lround(double(c) * 360.0 / double(total) * 16.0));
            const int gap = std::min(slot / 5, 48);
            QPen pen(QColor(segmentColours[i]), 19);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            const int span = -int(std::lround((slot - gap) * m_eased));
            if (span != 0)
                painter.drawArc(box, start - gap / 2, span);
            // Moves on by the full slot, not the eased span, so each segment grows from its final
            // starting point.
            start -= slot;
        }
    }

    const QRectF inner = box.adjusted(25, 25, -25, -25);
    QRadialGradient fill(inner.center(), 0.55 * inner.width());
    fill.setColorAt(0.0, QColor(colors::kWhite));
    fill.setColorAt(1.0, QColor(colors::gauge::kSurfaceEdge));
    painter.setPen(QPen(QColor(colors::gauge::kOutline), 1));
    painter.setBrush(fill);
    painter.drawEllipse(inner);

    // Chosen from the final coverage rather than the shown number, so the colour stays the same
    // while the number counts up.
    QRgb numberColour = colors::gauge::kValueLow;
    if (m_coverage >= 80)
        numberColour = colors::gauge::kValueHigh;
    else if (m_coverage >= 60)
        numberColour = colors::gauge::kValueMiddle;
    painter.setPen(QColor(numberColour));
    painter.setFont(chartFont(31, 75));
    painter.drawText(inner.adjusted(12, 15, -12, -37), Qt::AlignCenter, QString::number(m_shownValue));

    painter.setFont(chartFont(8, 63, 0.8));
    painter.setPen(QColor(colors::gauge::kCaption));
    // At the gauge's smallest size this box is shorter than the caption's
    // line; the caption may run below it rather than being cut in half.
    painter.drawText(inner.adjusted(18, 82, -18, -40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                     tr("OF 100"));
    painter.drawText(inner.adjusted(8, 106, -8, -12), Qt::AlignHCenter | Qt::AlignTop, tr("INTAKE COVERAGE"));
}
