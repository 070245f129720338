/*
 * Turns a JSON array of body systems into rows with a level from 1 to 4, paints them as sliding
 * markers and reports the row picked by mouse or keyboard. The constructor fills m_rows once, and
 * a timer then raises m_progress to 1.0, at which point isStill lets the base class keep the
 * picture. Input handlers change only the hovered and selected rows, which paintChart draws and
 * cacheState encodes. rowAt and paintChart share one geometry, 50 pixels above the rows and 18
 * below, so both must change together.
 */
#include "charts/BodySystemProfileChart.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace vornexa::charts;

namespace {

// The four attention levels' markers and column backgrounds.
constexpr const QRgb (&kMarkers)[4] = colors::profile::kSeries;
// Binding to arrays of exactly four ties the palettes to the levels: a palette of another length
// does not compile.
constexpr const QRgb (&kColumns)[4] = colors::profile::kSeriesBackground;

// Supplies the level handed to jsonInt as its fallback. A missing or unknown status gives 1, the
// lowest level.
int defaultLevel(const QString &status)
{
    if (status == QLatin1String(kStatusDiscussionPriority))
        return 4;
    if (status == QLatin1String(kStatusWellnessSupport))
        return 3;
    if (status == QLatin1String(kStatusContextAvailable))
        return 2;
    return 1;
}

} // namespace

BodySystemProfileChart::BodySystemProfileChart(const QJsonArray &bodySystems, QWidget *parent)
    : CachedChartWidget(parent)
{
    for (int i = 0; i < bodySystems.size(); ++i) {
        const QJsonObject element = bodySystems.at(i).toObject();
        const QString name = element.value(QStringLiteral("name")).toString();
        // An element that is not an object, or whose name is not a string, also yields an empty
        // name and is skipped here.
        if (name.trimmed().isEmpty())
            continue;
        const int fallback = defaultLevel(element.value(QStringLiteral("status")).toString());
        // The clamp keeps level - 1 a valid index into the four marker colours: 0 becomes 1 and 7
        // becomes 4.
        const int level =
            std::clamp(jsonInt(element.value(QStringLiteral("wellness_attention_level")), fallback), 1, 4);
        m_rows.append(Row{name, level, i});
    }

    setObjectName(QStringLiteral("vornBodySystemProfileChart"));
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // highlight rows.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(460);
    // 500 rows stay far below the int range: 27 x rows is bounded by the array size.
    setFixedHeight(std::max(kProfileRowHeight * int(m_rows.size()) + kProfileExtraHeight, kProfileMinimumHeight));
    setAccessibleName(tr("All body-system wellness attention profile"));
    setAccessibleDescription(tr("%1 intake-mapped body systems displayed from Baseline through Priority. The graph "
                                "shows consultation attention, not disease severity.")
                                 .arg(m_rows.size()));
    setToolTip(tr("Each marker shows the current intake-based conversation level for one body system. The scale "
                  "does not measure organ function or disease severity."));

    m_revealTimer.setParent(this);
    m_revealTimer.setInterval(kProfileRevealIntervalMs);
    connect(&m_revealTimer, &QTimer::timeout, this, &BodySystemProfileChart::advanceReveal);
    // Passing this as context cancels the call if the widget is destroyed during the delay. The
    // check covers a reveal that finishReveal has already completed.
    QTimer::singleShot(kProfileRevealDelayMs, this, [this] {
        if (m_progress < 1.0)
            m_revealTimer.start();
    });
}

BodySystemProfileChart::~BodySystemProfileChart()
{
    // The timer is both a member and a child object; taking it off the child list leaves its
    // destruction to the member alone.
    m_revealTimer.stop();
    m_revealTimer.setParent(nullptr);
}

void BodySystemProfileChart::setRowActivatedHandler(std::function<void(int)> handler)
{
    m_handler = std::move(handler);
}

// Only y matters, so labels and figures at the sides count as part of the row. With a height of
// 268 and 4 rows each row takes (268 - 68) / 4 = 50 pixels, and y = 130 gives row 1. The empty
// check must come before the division.
int BodySystemProfileChart::rowAt(const QPoint &position) const
{
    const int rows = m_rows.size();
    if (rows == 0 || position.y() < 50 || position.y() >= height() - 18)
        return -1;
    const double rowHeight = double(height() - 68) / rows;
    const int row = int((position.y() - 50) / rowHeight);
    return std::clamp(row, 0, rows - 1);
}

// The cap makes the last step land on exactly 1.0, the value isStill waits for. update() only
// schedules a repaint, so the final frame sees the finished state.
void BodySystemProfileChart::advanceReveal()
{
    m_progress = std::min(m_progress + kProfileRevealStep, 1.0);
    update();
    if (m_progress >= 1.0)
        m_revealTimer.stop();
}

// Runs the remaining steps at once, without waiting for the timer; it ends only if
// kProfileRevealStep is positive.
void BodySystemProfileChart::finishReveal()
{
    while (m_progress < 1.0)
        advanceReveal();
}

// Rows start one after another, the last at 0.32, and each takes 0.68 of the progress, so the last
// ends at 1. At progress 0.5 with 5 rows, row 0 has t = 0.735 and returns about 0.98, while row 4
// has t = 0.265 and returns about 0.60. A single row has no delay, which also avoids dividing by
// zero.
double BodySystemProfileChart::rowReveal(double progress, int row, int rowCount)
{
    const double stagger = rowCount > 1 ? 0.32 * row / (rowCount - 1) : 0.0;
    const double t = std::clamp((progress - stagger) / 0.68, 0.0, 1.0);
    const double rest = 1.0 - t;
    return 1.0 - rest * rest * rest;
}

// Translates a displayed row into its array position: if the second of three elements has a blank
// name, row 1 reports 2.
void BodySystemProfileChart::activate(int row)
{
    if (m_handler && row >= 0 && row < m_rows.size())
        m_handler(m_rows.at(row).sourceIndex);
}

void BodySystemProfileChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->pos());
    if (row < 0)
        return;
    // The selection is stored before activate runs, so a handler that asks for selectedRow() gets
    // the new row.
    m_selectedRow = row;
    update();
    activate(row);
}

void BodySystemProfileChart::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->pos());
    // Movement within one row stops here, without a repaint or a new tooltip.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    if (row >= 0)
        setToolTip(tr("Open %1 - current conversation level %2 of 4")
                       .arg(drawnText(m_rows.at(row).name), QString::number(m_rows.at(row).level)));
    update();
}

void BodySystemProfileChart::leaveEvent(QEvent *)
{
    m_hoveredRow = -1;
    setToolTip(tr("Select a row to open its full explanation. The scale shows consultation attention, not disease "
                  "severity."));
    update();
}

void BodySystemProfileChart::keyPressEvent(QKeyEvent *event)
{
    // With no rows, last would be -1 and Home would select a row that does not exist, so each key
    // is consumed here.
    if (m_rows.isEmpty()) {
        event->accept();
        return;
    }
    const int last = m_rows.size() - 1;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selectedRow < 0)
            m_selectedRow = 0;
        update();
        activate(m_selectedRow);
        break;
    case Qt::Key_Home:
        m_selectedRow = 0;
        update();
        break;
    case Qt::Key_End:
        m_selectedRow = last;
        update();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Moving stops at the ends instead of wrapping; with nothing selected, either direction
        // selects row 0.
        m_selectedRow = std::max(m_selectedRow - 1, 0);
        update();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_selectedRow = m_selectedRow < 0 ? 0 : std::min(m_selectedRow + 1, last);
        update();
        break;
    // Returns before accept(), leaving the base class to decide whether the key passes on to the
    // parent.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

bool BodySystemProfileChart::isStill() const
{
    return m_progress >= 1.0;
}

// Adding 1 turns "no row" (-1) into 0, so each index fits its own 32-bit half. Hovering row 2 with
// no selection gives 3 in the high half; selecting row 2 without hover gives 3 in the low half.
// Progress is left out because caching starts only once it is complete.
quint64 BodySystemProfileChart::cacheState() const
{
    return (quint64(quint32(m_hoveredRow + 1)) << 32) | quint32(m_selectedRow + 1);
}

void BodySystemProfileChart::paintChart(QPainter &painter, const QRect &exposed) const
{
    static const char *const titles[4] = {QT_TR_NOOP("BASELINE"), QT_TR_NOOP("MONITOR"), QT_TR_NOOP("SUPPORT"),
                                          QT_TR_NOOP("PRIORITY")};
    static const char *const hints[4] = {QT_TR_NOOP("General review"), QT_TR_NOOP("Keep visible"),
                                         QT_TR_NOOP("Build support"), QT_TR_NOOP("Discuss first")};

    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double h = height();
    painter.fillRect(rect(), QColor(colors::kSurface));

    // At width 800 the labels take 196 pixels, the plot 800 - 196 - 54 = 550 and each column
    // 137.5. The 54 pixels on the right hold the "n/4" figures.
    const double labelWidth = std::max(std::min(0.245 * w, 235.0), 172.0);
    const double plotWidth = std::max(w - labelWidth - 54, 180.0);
    const double column = plotWidth / 4;
    const int rows = m_rows.size();
    const double rowHeight = (h - 68) / std::max(rows, 1);

    const QFont titleFont = chartFont(7.4, 75, 0.7);
    const QFont hintFont = chartFont(6.5, 63);
    for (int k = 0; k < 4; ++k) {
        const double x = labelWidth + k * column;
        painter.fillRect(QRectF(x, 46, column, h - 64), QColor(kColumns[k]));
        painter.setPen(QPen(QColor(colors::profile::kRule), 1));
        painter.drawLine(QPointF(x, 46), QPointF(x, h - 18));
        painter.setFont(titleFont);
        painter.setPen(QColor(kMarkers[k]));
        painter.drawText(QRectF(x, 5, column, 16), Qt::AlignCenter, tr(titles[k]));
        painter.setFont(hintFont);
        painter.setPen(QColor(colors::profile::kMutedText));
        painter.drawText(QRectF(x, 23, column, 15), Qt::AlignCenter, tr(hints[k]));
    }
    painter.setPen(QPen(QColor(colors::profile::kRule), 1));
    painter.drawLine(QPointF(labelWidth + plotWidth, 46), QPointF(labelWidth + plotWidth, h - 18));

    // Must return before the row range is computed, since clamping to an upper bound of rows - 1 =
    // -1 is undefined.
    if (rows == 0) {
        painter.setFont(chartFont(kEmptySentencePointSize, 63));
        painter.setPen(QColor(colors::profile::kEmptyText));
        painter.drawText(QRectF(labelWidth, 50, plotWidth, h - 68), Qt::AlignCenter,
                         tr("Complete the client intake to build this profile."));
        return;
    }

    const QFont nameFont = chartFont(8, 63);
    const QFont digitFont = chartFont(7, 75);
    const QFontMetricsF nameMetrics(nameFont);
    const double elideWidth = std::max(labelWidth - 24, 120.0);
    // Only the rows inside the exposed area are painted, so a long list costs
    // what is visible, not what is stored.
    const int firstRow = std::clamp(int((exposed.top() - 50) / rowHeight) - 1, 0, rows - 1);
    // One spare row on each side covers rounding and edges that touch a neighbour. At a row height
    // of 27, an exposed area from 185 to 239 gives rows 5 to 7, widened to 4 to 8.
    const int lastRow = std::clamp(int((exposed.bottom() - 50) / rowHeight) + 1, 0, rows - 1);
    for (int j = firstRow; j <= lastRow; ++j) {
        const Row &row = m_rows.at(j);
        const double y = 50 + j * rowHeight;
        const double yc = y + rowHeight / 2;
        const QRectF band(0, y, w, rowHeight);
        // Hover wins over selection, and selection over the odd-row veil.
        if (j == m_hoveredRow)
            painter.fillRect(band, QColor(colors::profile::kHover));
        else if (j == m_selectedRow)
            painter.fillRect(band, QColor(colors::profile::kSelected));
        else if (j % 2 == 1)
            painter.fillRect(band, QColor::fromRgba(colors::profile::kOddRow));
        painter.setPen(QPen(QColor(colors::profile::kSeparator), 1));
        painter.drawLine(QPointF(0, y + rowHeight), QPointF(w, y + rowHeight));

        painter.setFont(nameFont);
        painter.setPen(QColor(colors::kRowText));
        painter.drawText(QRectF(10, yc - rowHeight / 2, labelWidth - 20, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(drawnText(row.name), Qt::ElideRight, elideWidth));

        const double e = rowReveal(m_progress, j, rows);
        const QColor full(kMarkers[row.level - 1]);
        QColor marker = full;
        marker.setAlphaF(std::max(e, 0.18));
        // Slides from 10 pixels inside the plot to the middle of the level's column: at width 800,
        // level 3 goes from 206 to 196 + 2.5 x 137.5 = 539.75.
        const double xe = labelWidth + 10 + e * ((row.level - 0.5) * column - 10);
        QPen stem(marker, 5);
        stem.setCapStyle(Qt::RoundCap);
        painter.setPen(stem);
        painter.drawLine(QPointF(labelWidth + 10, yc), QPointF(xe, yc));
        painter.setPen(QPen(QColor(colors::kWhite), 2));
        painter.setBrush(marker);
        const double radius = 4 + 6 * e;
        painter.drawEllipse(QPointF(xe, yc), radius, radius);
        painter.setFont(digitFont);
        // The digit waits until the growing disc has a radius above 8.3 pixels and can hold it.
        if (e > 0.72) {
            painter.setPen(QColor(colors::kWhite));
            painter.drawText(QRectF(xe - 10, yc - 10, 20, 20), Qt::AlignCenter, QString::number(row.level));
        }
        painter.setPen(full);
        painter.drawText(QRectF(labelWidth + plotWidth + 7, yc - rowHeight / 2, 44, rowHeight), Qt::AlignCenter,
                         QStringLiteral("%1/4").arg(row.level));
    }
}
