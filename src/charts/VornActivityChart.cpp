/*
 * Turns packet arrivals into a scrolling, smoothed load curve with a badge, a progress bar and a
 * running total. notePacket only counts and stamps a packet; sampleActivity, run by the timer,
 * turns the count into a load, eases the level towards it, shifts the samples and requests
 * repaints region by region. paintEvent lays down the still background, normally from a cached
 * pixmap, and draws the changing marks over it. The badge and total it used are stored for the
 * next sample to compare against.
 */
#include "charts/VornActivityChart.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/SmoothCurve.h"

#include <QDateTime>
#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace vornexa::charts;

namespace {

QFont interFont(double pointSize, double letterSpacing)
{
    QFont font(QStringLiteral("Inter"));
    font.setPointSizeF(pointSize);
    font.setWeight(63);
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

qint64 systemEpochMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Rounding to the nearest integer lets a fading flash reach alpha 0, after which it asks for no
// more repaints: with full at 180, a flash below 1/360 already gives 0.
int flashAlpha(double flash, int full)
{
    return int(std::lround(full * flash));
}

} // namespace

// The samples start as a full row of zeros, so the curve spans the whole plot from the first
// paint.
VornActivityChart::VornActivityChart(QWidget *parent)
    : QWidget(parent)
    , m_samples(kActivitySampleCount, 0.0)
    , m_clock(systemEpochMs)
{
    setObjectName(QStringLiteral("vornActivityChart"));
    setAccessibleName(tr("Real-time scan load"));
    setAccessibleDescription(tr("Device packets received per 160 ms over the last 72 windows. "
                                "It counts packet arrival only; it is not a health measurement."));
    setMinimumHeight(kActivityMinimumHeight);
    setMaximumHeight(kActivityMaximumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_sampleTimer.setInterval(kActivitySampleIntervalMs);
    connect(&m_sampleTimer, &QTimer::timeout, this, &VornActivityChart::sampleActivity);
    m_sampleTimer.start();
}

VornActivityChart::~VornActivityChart()
{
    m_sampleTimer.stop();
}

// Requests no repaint itself: the new total, flash and badge wait for the next sampleActivity or
// another paint, so a burst of packets causes no burst of painting.
void VornActivityChart::notePacket()
{
    // Saturate instead of wrapping; a window needs only 24 for full load.
    if (m_pendingPackets < std::numeric_limits<qint32>::max())
        ++m_pendingPackets;
    ++m_totalPackets;
    m_lastPacketTime = m_clock();
    m_flash = 1.0;
}

void VornActivityChart::setLinked(bool linked)
{
    if (linked == m_linked)
        return;
    m_linked = linked;
    // Packets counted before the link dropped must not add to the load if the link returns within
    // the same window.
    if (!linked)
        m_pendingPackets = 0;
    // The curve's colour depends on the link. The 6 px margin takes in the end dot, which is
    // centred on the plot's right edge with a radius of up to 3.8 px.
    update(plotRect().toAlignedRect().adjusted(-6, -6, 6, 6));
    update(badgeRect());
}

void VornActivityChart::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    update(badgeRect());
}

void VornActivityChart::setProgress(double progress)
{
    // std::clamp would let NaN through, and since NaN equals nothing, the unchanged test below
    // would then never hold.
    const double clamped = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    update(progressRect());
}

void VornActivityChart::setTimeSource(std::function<qint64()> epochMs)
{
    // An empty function brings back the system clock, because calling an empty std::function
    // throws.
    m_clock = epochMs ? std::move(epochMs) : std::function<qint64()>(systemEpochMs);
}

void VornActivityChart::setSamplingEnabled(bool enabled)
{
    // Starting a timer that already runs restarts its interval and so lengthens the open window.
    // Packets noted while it is stopped stay pending and count towards the next window.
    if (enabled)
        m_sampleTimer.start();
    else
        m_sampleTimer.stop();
}

void VornActivityChart::sampleActivity()
{
    // Half of kActivityFullLoadPackets gives a load of 0.5, and any count above the full number is
    // capped at 1.
    const double load = m_linked ? std::min(1.0, m_pendingPackets / double(kActivityFullLoadPackets)) : 0.0;
    m_level = kActivityLevelKeep * m_level + kActivityLevelTake * load;
    m_pendingPackets = 0;

    // The curve shifts by one window; it looks the same only when every
    // window already holds the new level.
    const bool curveStill =
        std::all_of(m_samples.cbegin(), m_samples.cend(), [this](double sample) { return sample == m_level; });
    while (m_samples.size() >= kActivitySampleCount)
        m_samples.removeFirst();
    m_samples.append(m_level);

    // Taken before the decay, so the step that makes the dot invisible still gets the repaint that
    // erases it. The peaks 180 and 210 must match those in paintEvent.
    const int outlineBefore = flashAlpha(m_flash, 180);
    const int fillBefore = flashAlpha(m_flash, 210);
    m_flash *= kActivityFlashDecay;
    const bool dotStill = outlineBefore == 0 && fillBefore == 0;

    if (!curveStill || !dotStill)
        update(plotRect().toAlignedRect().adjusted(-6, -6, 6, 6));
    // Time alone can change the badge: live input lapses to idle without any setter being called,
    // so each window tests it again.
    if (badge() != m_paintedBadge)
        update(badgeRect());
    if (m_totalPackets != m_paintedTotal)
        update(footerRect());
}

// The order of the tests is the priority: a missing link hides everything else, and a scan
// outranks recent packets.
VornActivityChart::Badge VornActivityChart::badge() const
{
    if (!m_linked)
        return Badge::Offline;
    if (m_scanning)
        return Badge::ActiveScan;
    // The last packet time starts at 0, so without the count test a custom clock that begins near
    // 0 would report live input before any packet came.
    if (m_totalPackets > 0 && m_clock() - m_lastPacketTime < kActivityLiveInputMs)
        return Badge::LiveInput;
    return Badge::LinkIdle;
}

QString VornActivityChart::badgeText() const
{
    switch (badge()) {
    case Badge::Offline: return QStringLiteral("OFFLINE");
    case Badge::ActiveScan: return QStringLiteral("ACTIVE SCAN");
    case Badge::LiveInput: return QStringLiteral("LIVE INPUT");
    case Badge::LinkIdle: break;
    }
    return QStringLiteral("LINK IDLE");
}

QColor VornActivityChart::badgeColour() const
{
    switch (badge()) {
    case Badge::Offline: return QColor(colors::activity::kWarning);
    case Badge::ActiveScan: return QColor(colors::activity::kStateActive);
    case Badge::LiveInput: return QColor(colors::activity::kStateLive);
    case Badge::LinkIdle: break;
    }
    return QColor(colors::activity::kStateIdle);
}

QString VornActivityChart::footerText() const
{
    return QStringLiteral("USB PACKET ACTIVITY  \u2022  %1 RECEIVED").arg(m_totalPackets);
}

QRectF VornActivityChart::plotRect() const
{
    // Leaves 23 px above for the caption and badge and 20 px below for the track and footer. A
    // height of 100 gives a plot from 23 to 80; below 73 the plot keeps its 30 px and runs into
    // the lower strip.
    return QRectF(10, 23, width() - 20, std::max(height() - 43, 30));
}

QRect VornActivityChart::badgeRect() const
{
    // The box paintEvent draws the badge text in, rounded outwards and widened by 2 px; the two
    // must change together.
    return QRectF(0.55 * width(), 5, 0.45 * width() - 10, 14).toAlignedRect().adjusted(-2, -2, 2, 2);
}

QRect VornActivityChart::progressRect() const
{
    // The 3 px track with 1 px to spare on each side for its smoothed edges.
    return QRect(9, height() - 12, width() - 18, 5);
}

QRect VornActivityChart::footerRect() const
{
    // The footer sits over the progress track's last pixel row, so both are
    // repainted together.
    return QRect(9, height() - 12, width() - 18, 12);
}

void VornActivityChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background = QPixmap();
}

void VornActivityChart::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another screen may have another device pixel ratio, and the pixmap is rendered for one ratio
    // only.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal)
        m_background = QPixmap();
}

void VornActivityChart::ensureBackground()
{
    if (!m_background.isNull())
        return;
    // The pixmap is allocated in device pixels but painted in logical ones: at ratio 2 a 400 by
    // 100 widget gets 800 by 200 pixels.
    const qreal ratio = devicePixelRatioF();
    m_background = QPixmap(size() * ratio);
    m_background.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and the card's rounded corners leave some pixels
    // uncovered.
    m_background.fill(Qt::transparent);

    QPainter painter(&m_background);
    paintBackground(painter);
}

// Draws only what stays the same between samples; a changing value drawn here would stay frozen in
// the cached pixmap.
void VornActivityChart::paintBackground(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double h = height();

    const QRectF card(rect());
    QLinearGradient cardFill(card.topLeft(), card.bottomRight());
    cardFill.setColorAt(0.0, QColor(colors::activity::kSurfaceTop));
    cardFill.setColorAt(1.0, QColor(colors::activity::kSurfaceBottom));
    painter.setPen(QColor(colors::activity::kOutline));
    painter.setBrush(cardFill);
    painter.drawRoundedRect(card, 10, 10);

    painter.setFont(interFont(7.0, 0.8));
    painter.setPen(QColor(colors::activity::kCaption));
    painter.drawText(QRectF(10, 5, 0.55 * w, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("REAL-TIME SCAN LOAD"));

    const QRectF plot = plotRect();
    painter.setPen(QColor::fromRgba(colors::activity::kRule));
    for (int i = 0; i <= 3; ++i) {
        const double y = plot.top() + plot.height() * i / 3.0;
        painter.drawLine(QLineF(plot.left(), y, plot.right(), y));
    }
    for (int i = 0; i <= 8; ++i) {
        const double x = plot.left() + plot.width() * i / 8.0;
        painter.drawLine(QLineF(x, plot.top(), x, plot.bottom()));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colors::activity::kTrack));
    painter.drawRoundedRect(QRectF(10, h - 11, w - 20, 3), 1.5, 1.5);
}

void VornActivityChart::setLayerCaching(bool enabled)
{
    if (enabled == m_layerCaching)
        return;
    m_layerCaching = enabled;
    m_background = QPixmap();
    update();
}

void VornActivityChart::paintEvent(QPaintEvent *event)
{
    if (width() < 1 || height() < 1)
        return;
    QPainter painter(this);
    if (m_layerCaching) {
        ensureBackground();
        // The target is in logical pixels but the source in the pixmap's own: at ratio 2 a dirty
        // area of 30 by 40 at (10, 20) is read as 60 by 80 from (20, 40).
        const QRect dirty = event->rect();
        const qreal ratio = m_background.devicePixelRatio();
        painter.drawPixmap(dirty, m_background,
                           QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio).toAlignedRect());
    } else {
        paintBackground(painter);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double h = height();

    m_paintedBadge = badge();
    painter.setFont(interFont(7.0, 0.8));
    painter.setPen(badgeColour());
    painter.drawText(QRectF(0.55 * w, 5, 0.45 * w - 10, 14), Qt::AlignRight | Qt::AlignVCenter, badgeText());

    const QRectF plot = plotRect();
    const int n = m_samples.size();
    CurvePoints points;
    // Oldest sample left, newest right. Levels 0 to 1 span the plot less 2 px at top and bottom:
    // in a plot 57 px high, level 1 lies 55 px above the bottom edge. The std::max avoids dividing
    // by zero for a single sample.
    for (int i = 0; i < n; ++i)
        points.append(QPointF(plot.left() + plot.width() * i / std::max(n - 1, 1),
                              plot.bottom() - 2 - (plot.height() - 4) * m_samples.at(i)));
    if (n > 0) {
        const QPen glowPen(QColor::fromRgba(colors::activity::kSeriesGlow), 5.0, Qt::SolidLine, Qt::RoundCap,
                           Qt::RoundJoin);
        const QPen linePen(QColor(m_linked ? colors::activity::kSeries : colors::activity::kSeriesIdle), 1.5,
                           Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Drawn from scratch: the whole curve at once, as the faster way
        // must look.
        drawCurveArea(painter, points, plot,
                      verticalGradient(plot, QColor::fromRgba(colors::activity::kSeriesFillTop),
                                       QColor::fromRgba(colors::activity::kSeriesFillBottom)),
                      glowPen, linePen, !m_layerCaching);

        const int outline = flashAlpha(m_flash, 180);
        const int fill = flashAlpha(m_flash, 210);
        if (outline > 0 || fill > 0) {
            QColor flashOutline(colors::activity::kHighlightOutline);
            flashOutline.setAlpha(outline);
            QColor flashFill(colors::activity::kHighlight);
            flashFill.setAlpha(fill);
            painter.setPen(flashOutline);
            painter.setBrush(flashFill);
            // The dot on the newest sample shrinks from 3.8 px towards 2 px as the flash fades.
            const double radius = 2.0 + 1.8 * m_flash;
            painter.drawEllipse(points.last(), radius, radius);
        }
    }

    if (m_progress > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(colors::activity::kAccent));
        painter.drawRoundedRect(QRectF(10, h - 11, (w - 20) * m_progress, 3), 1.5, 1.5);
    }

    m_paintedTotal = m_totalPackets;
    // Drawn after the progress bar because the text box begins one pixel row above the bar's lower
    // edge.
    painter.setFont(interFont(5.8, 0.0));
    painter.setPen(QColor(colors::activity::kMutedText));
    painter.drawText(QRectF(10, h - 9, w - 20, 9), Qt::AlignRight | Qt::AlignBottom, footerText());
}
