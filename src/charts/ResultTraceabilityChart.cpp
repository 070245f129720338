/*
 * Draws a row for each body system that has one of two statuses, with its name, its evidence
 * strength and two bars side by side for traceability and intake coverage. The constructor filters
 * the JSON into m_rows, and hit testing, the tooltip and painting all read from there. Painting
 * and rowAt each work out the row geometry from the widget height, with 48 px above the rows and
 * 12 px below, so the two must be changed together. The mouse handlers turn a position into a row,
 * which sets the hover state or is reported to the handler.
 */
#include "charts/ResultTraceabilityChart.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace vornexa::charts;

ResultTraceabilityChart::ResultTraceabilityChart(const QJsonArray &bodySystems, QWidget *parent)
    : CachedChartWidget(parent)
{
    // The cap counts accepted rows, not entries looked at, so skipped entries use up none of it.
    for (int p = 0; p < bodySystems.size() && m_rows.size() < kTraceabilityMaxRows; ++p) {
        const QJsonObject element = bodySystems.at(p).toObject();
        const QString status = element.value(QStringLiteral("status")).toString();
        if (status != QLatin1String(kStatusDiscussionPriority) && status != QLatin1String(kStatusWellnessSupport))
            continue;
        Row row;
        // Position in the input array, which differs from the row number once an entry is skipped:
        // if entries 0 and 2 qualify, row 1 keeps sourceIndex 2.
        row.sourceIndex = p;
        row.name = element.value(QStringLiteral("name")).toString();
        // Clamped because painting scales the bar by this value; above 100 the fill would run past
        // its track.
        row.traceability =
            std::clamp(jsonInt(element.value(QStringLiteral("explanation_confidence_percent")), 0), 0, 100);
        row.coverage = std::clamp(jsonInt(element.value(QStringLiteral("intake_coverage_percent")), 0), 0, 100);
        row.evidence = element.value(QStringLiteral("evidence_strength")).toString();
        m_rows.append(row);
    }

    setObjectName(QStringLiteral("vornResultTraceabilityChart"));
    setMinimumWidth(500);
    // With few rows the minimum height wins and the rows become taller, which is why row height is
    // later derived from height() and not from kTraceRowHeight.
    setFixedHeight(std::max(kTraceRowHeight * int(m_rows.size()) + kTraceExtraHeight, kTraceMinimumHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // highlight a row.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Focus-system result traceability chart"));
    setAccessibleDescription(tr("Shows explanation traceability and intake coverage for %1 highlighted body systems. "
                                "Percentages describe information quality, not diagnostic certainty.")
                                 .arg(m_rows.size()));
}

ResultTraceabilityChart::~ResultTraceabilityChart() = default;

// Replaces any earlier handler; an empty one turns clicks into no-ops.
void ResultTraceabilityChart::setRowActivatedHandler(std::function<void(int)> handler)
{
    m_handler = std::move(handler);
}

// Only y matters, so the label area counts as part of the row. At height 260 with 4 rows each row
// is 50 px: y = 150 gives 102 / 50, row 2, while y = 47 and y = 248 give -1.
int ResultTraceabilityChart::rowAt(const QPoint &position) const
{
    const int rows = m_rows.size();
    if (rows == 0 || position.y() < 48 || position.y() >= height() - 12)
        return -1;
    const double rowHeight = double(height() - 60) / rows;
    return std::clamp(int((position.y() - 48) / rowHeight), 0, rows - 1);
}

void ResultTraceabilityChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->pos());
    // Reports the index in the input array, not the visible row. The row is the one under the
    // release point; where the press began is not checked.
    if (row >= 0 && m_handler)
        m_handler(m_rows.at(row).sourceIndex);
}

void ResultTraceabilityChart::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->pos());
    // Moves within one row stop here, so a repaint is requested only when the hovered row changes.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    if (row >= 0) {
        const Row &r = m_rows.at(row);
        setToolTip(tr("Open %1 - traceability %2%, intake coverage %3%")
                       .arg(drawnText(r.name), QString::number(r.traceability), QString::number(r.coverage)));
    }
    update();
}

void ResultTraceabilityChart::leaveEvent(QEvent *)
{
    m_hoveredRow = -1;
    update();
}

quint64 ResultTraceabilityChart::cacheState() const
{
    // Of the members painting reads, only the hovered row changes after construction. Adding 1
    // maps "no row" (-1) to 0 and row 0 to 1.
    return quint64(quint32(m_hoveredRow + 1));
}

void ResultTraceabilityChart::paintChart(QPainter &painter, const QRect &) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double h = height();
    painter.fillRect(rect(), QColor(colors::kSurface));

    // The label column takes 28% of the width, held between 150 and 225. At width 700 it is 196,
    // so x0 = 214, area = 470, each bar is 228 wide and the second starts at 456, ending 16 px
    // from the right edge.
    const double labelWidth = std::max(std::min(0.28 * w, 225.0), 150.0);
    const double x0 = labelWidth + 18;
    const double area = std::max(w - x0 - 16, 180.0);
    const double bar = (area - 14) / 2;
    const double secondBar = x0 + bar + 14;
    const int rows = m_rows.size();

    // Must return before the row height is computed, which divides by the row count.
    if (rows == 0) {
        painter.setFont(chartFont(kEmptySentencePointSize, 63));
        painter.setPen(QColor(colors::trace::kEmptyText));
        painter.drawText(QRectF(rect()).adjusted(20, 45, -20, -18), Qt::AlignCenter | Qt::TextWordWrap,
                         tr("No focus-system traceability bars are needed for this result."));
        return;
    }
    const double rowHeight = (h - 60) / rows;

    painter.setFont(chartFont(7, 63));
    painter.setPen(QColor(colors::trace::kSeries[0]));
    painter.drawText(QRectF(x0, 8, area / 2, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("\u25A0  EXPLANATION TRACEABILITY"));
    painter.setPen(QColor(colors::trace::kSeries[1]));
    painter.drawText(QRectF(x0 + area / 2, 8, area / 2, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("\u25A0  INTAKE COVERAGE"));

    const QFont nameFont = chartFont(8, 63);
    const QFont evidenceFont = chartFont(6.4, 63);
    const QFont percentFont = chartFont(6.4);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF evidenceMetrics(evidenceFont);
    for (int i = 0; i < rows; ++i) {
        const Row &row = m_rows.at(i);
        const double y = 48 + i * rowHeight;
        // Filled first so that the separator, text and bars of the row stay on top of it.
        if (i == m_hoveredRow)
            painter.fillRect(QRectF(0, y, w, rowHeight), QColor(colors::trace::kHover));
        painter.setPen(QPen(QColor(colors::trace::kSeparator), 1));
        painter.drawLine(QPointF(0, y + rowHeight), QPointF(w, y + rowHeight));

        painter.setFont(nameFont);
        painter.setPen(QColor(colors::kRowText));
        painter.drawText(QRectF(10, y + 3, labelWidth - 18, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(drawnText(row.name), Qt::ElideRight, labelWidth - 20));
        painter.setFont(evidenceFont);
        painter.setPen(QColor(colors::trace::kMutedText));
        painter.drawText(QRectF(10, y + 21, labelWidth - 18, 15), Qt::AlignLeft | Qt::AlignVCenter,
                         evidenceMetrics.elidedText(tr("%1 evidence").arg(drawnText(row.evidence).toUpper()),
                                                    Qt::ElideRight, labelWidth - 18));

        // Keeps outlines off the tracks and fills; the percent text below needs its own pen set
        // again.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(colors::trace::kTrack));
        painter.drawRoundedRect(QRectF(x0, y + 10, bar, 14), 7, 7);
        painter.drawRoundedRect(QRectF(secondBar, y + 10, bar, 14), 7, 7);
        // A value of 0 leaves just the empty track. Otherwise the fill is a share of the bar
        // width: 75 on a 228 px bar gives 171 px.
        if (row.traceability > 0) {
            painter.setBrush(QColor(colors::trace::kSeriesFill[0]));
            painter.drawRoundedRect(QRectF(x0, y + 10, row.traceability * bar / 100, 14), 7, 7);
        }
        if (row.coverage > 0) {
            painter.setBrush(QColor(colors::trace::kSeriesFill[1]));
            painter.drawRoundedRect(QRectF(secondBar, y + 10, row.coverage * bar / 100, 14), 7, 7);
        }
        painter.setFont(percentFont);
        painter.setPen(QColor(colors::trace::kValueText));
        painter.drawText(QRectF(x0, y + 26, bar, 14), Qt::AlignCenter, QStringLiteral("%1%").arg(row.traceability));
        painter.drawText(QRectF(secondBar, y + 26, bar, 14), Qt::AlignCenter, QStringLiteral("%1%").arg(row.coverage));
    }
}
