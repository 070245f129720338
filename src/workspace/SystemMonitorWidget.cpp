/*
 * Samples processor load and network state on a timer and paints them as a ring gauge and a badge.
 * updateMetrics stores the results in members and requests a repaint; paintEvent only reads them.
 * Load is measured between two samples, so the first successful reading just records the counters.
 */
#include "workspace/SystemMonitorWidget.h"

#include "platform/ProcessorTimes.h"
#include "workspace/WorkspaceColors.h"
#include "workspace/WorkspaceConstants.h"

#include <QPainter>
#include <QTimer>

namespace {

namespace C = WorkspaceConstants;

namespace M = WorkspaceColors::monitor;
const QColor RingColor(M::kTrack);
const QColor LowLoadColor(M::kGood);
const QColor MidLoadColor(M::kCaution);
const QColor HighLoadColor(M::kWarning);

} // namespace

SystemMonitorWidget::SystemMonitorWidget(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_statPath(defaultProcessorStatPath())
{
    setMinimumSize(C::kMonitorMinimumWidth, C::kMonitorMinimumHeight);
    // The first sample comes one full interval after construction; until then the widget shows 0%
    // and OFFLINE unless updateMetrics is called directly.
    connect(m_timer, &QTimer::timeout, this, &SystemMonitorWidget::updateMetrics);
    m_timer->start(C::kMonitorIntervalMs);
}

void SystemMonitorWidget::setProcessorStatPath(const QString &path)
{
    m_statPath = path;
}

void SystemMonitorWidget::updateMetrics()
{
    ProcessorTimes times;
    // A failed read keeps the last load and counters, so the next good sample covers a longer
    // span. The network state is refreshed either way.
    if (readProcessorTimes(&times, m_statPath)) {
        const quint64 total = times.total;
        const quint64 idle = times.idle;
        // Equal totals are caught too, as they would divide by zero below. The idle test prevents
        // an unsigned subtraction from wrapping. The last load stays on display.
        if (m_previousTotal == 0 || total <= m_previousTotal || idle < m_previousIdle) {
            // First sample, or the counters went backwards: start over.
            m_previousTotal = total;
            m_previousIdle = idle;
        } else {
            const double idleDelta = double(idle - m_previousIdle);
            const double totalDelta = double(total - m_previousTotal);
            m_previousTotal = total;
            m_previousIdle = idle;
            // If total goes from 1000 to 1200 and idle from 800 to 850, 50 of 200 ticks were idle
            // and the load is 75%.
            m_processorLoad = qBound(0.0, (1.0 - idleDelta / totalDelta) * 100.0, 100.0);
        }
    }
    m_online = isLinkOnline();
    update();
}

bool SystemMonitorWidget::isLinkOnline(const QList<QNetworkInterface::InterfaceFlags> &interfaceFlags)
{
    // A single interface must meet all three conditions; an empty list counts as offline. This
    // tests for a link, not whether any host can be reached.
    for (const QNetworkInterface::InterfaceFlags flags : interfaceFlags) {
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

bool SystemMonitorWidget::isLinkOnline()
{
    QList<QNetworkInterface::InterfaceFlags> flags;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    flags.reserve(interfaces.size());
    for (const QNetworkInterface &interface : interfaces)
        flags.append(interface.flags());
    return isLinkOnline(flags);
}

QColor SystemMonitorWidget::loadColor(double load)
{
    // The limits belong to the higher band: 50 is already mid and 80 high. The text is rounded but
    // the colour is not, so 79.6 reads "80%" in the mid colour.
    if (load < 50.0)
        return LowLoadColor;
    if (load < 80.0)
        return MidLoadColor;
    return HighLoadColor;
}

QString SystemMonitorWidget::loadText(double load)
{
    return QStringLiteral("%1%").arg(load, 0, 'f', 0);
}

void SystemMonitorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int size = C::kMonitorElementSize;
    // Positions count from the bottom right corner: a 300 by 100 widget puts the gauge at x 160,
    // the badge at x 230 and both at y 15.
    const int top = height() - 85;
    const QRect gauge(width() - 140, top, size, size);
    const QRect badge(width() - 70, top, size, size);
    const QString family = QLatin1String(C::kMonitorFontFamily);

    // Processor gauge.
    painter.setPen(QPen(RingColor, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(gauge);
    // Percent to sixteenths of a degree: 25% gives 90 degrees, or 1440. The negative span below
    // runs clockwise from 12 o'clock.
    const int span = int(m_processorLoad * 3.6 * 16);
    if (span > 0) {
        painter.setPen(QPen(loadColor(m_processorLoad), 6));
        // Angles are in 1/16 degree, counter-clockwise from 3 o'clock.
        painter.drawArc(gauge, 90 * 16, -span);
    }
    painter.setPen(QColor(M::kOnMark));
    painter.setFont(QFont(family, 9, QFont::Bold));
    painter.drawText(gauge, Qt::AlignCenter, loadText(m_processorLoad));

    // Network badge.
    painter.setPen(QPen(RingColor, 6));
    painter.drawEllipse(badge);
    painter.setPen(Qt::NoPen);
    // The fill covers the inner half of the ring's stroke, leaving its outer half as a border.
    painter.setBrush(m_online ? LowLoadColor : HighLoadColor);
    painter.drawEllipse(badge);
    painter.setPen(QColor(M::kOnMark));
    painter.setFont(QFont(family, 8, QFont::Bold));
    painter.drawText(badge, Qt::AlignCenter, m_online ? tr("ONLINE") : tr("OFFLINE"));

    // Captions.
    painter.setPen(QColor(M::kCaption));
    painter.setFont(QFont(family, 8));
    // QRect::bottom() is one less than top plus height, hence the extra 1 before the 5 pixel gap.
    painter.drawText(QRect(gauge.left(), gauge.bottom() + 1 + 5, size, 15), Qt::AlignCenter, tr("CPU"));
    painter.drawText(QRect(badge.left(), badge.bottom() + 1 + 5, size, 15), Qt::AlignCenter, tr("NET"));
}
