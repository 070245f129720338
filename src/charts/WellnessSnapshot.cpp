/*
 * Shows category counts as a clickable ring with the selected count in its centre. Painting and
 * hit testing share chartRect and the same clockwise order from the top, so a change to one
 * geometry must be made in the other. A click is translated by categoryAt and passed to the
 * handler; the ring itself changes when setSelectedCategory is called. That method also publishes
 * the selection as properties, and paintEvent reads its central number from there.
 */
#include "charts/WellnessSnapshot.h"

#include "charts/CaseCategories.h"
#include "charts/ChartColors.h"
#include "charts/ReportPresentation.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace vornexa::charts;

WellnessSnapshot::WellnessSnapshot(const QList<int> &counts, QWidget *parent)
    : QWidget(parent)
{
    // Negative counts cannot come from counting; they are read as none.
    for (int count : counts)
        m_counts.append(std::max(count, 0));

    setObjectName(QStringLiteral("consultationWellnessSnapshot"));
    setMinimumSize(0, 260);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    setProperty("totalCount", total());
    setAccessibleName(tr("Wellness consultation category chart"));
    QStringList parts;
    for (int i = 0; i < m_counts.size(); ++i)
        parts << QStringLiteral("%1: %2").arg(findingCategoryName(i), QString::number(m_counts.at(i)));
    const QString description =
        parts.join(QStringLiteral("; "))
        + tr(". Counts of discussion topics, not a health score. Use the category buttons to filter.");
    setAccessibleDescription(description);
    setToolTip(description);
    // Sets the initial "all" state and its properties; it needs the counts, so it stays after the
    // loop that fills them.
    setSelectedCategory(-1);
}

WellnessSnapshot::~WellnessSnapshot() = default;

int WellnessSnapshot::total() const
{
    int sum = 0;
    for (int count : m_counts)
        sum += count;
    return sum;
}

void WellnessSnapshot::setCategorySelectedHandler(std::function<void(int)> handler)
{
    m_categorySelectedHandler = std::move(handler);
}

// A negative category selects everything and shows the total. An index past the last count shows 0
// and leaves every segment dimmed. The handler is not called from here, so a handler may call this
// method without looping.
void WellnessSnapshot::setSelectedCategory(int category)
{
    m_selectedCategory = category;
    setProperty("selectedCategory", category);
    int selected = 0;
    if (category < 0)
        selected = total();
    else if (category < m_counts.size())
        selected = m_counts.at(category);
    setProperty("selectedCount", selected);
    update();
}

QSize WellnessSnapshot::sizeHint() const
{
    return QSize(340, 280);
}

QRectF WellnessSnapshot::chartRect() const
{
    // The 40 leaves 20 on each side for the pen, whose widest stroke reaches 14 beyond the square.
    // At 340 by 280 the side is 240; it stops growing at 250.
    double side = std::min(width(), height()) - 40.0;
    side = std::min(side, 250.0);
    if (side < 2)
        side = 1;
    return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

// Returns a category index, -1 for the centre (meaning all) or -2 for no target. With a side of
// 240 the radius is 120: below 96 is the centre, 96 to 140 the ring. The centre is tested before
// the sum, so it answers even when there are no topics.
int WellnessSnapshot::categoryAt(const QPointF &position) const
{
    const QRectF square = chartRect();
    const QPointF delta = position - square.center();
    const double d = std::hypot(delta.x(), delta.y());
    const double r = square.width() / 2.0;
    if (d < r - 24)
        return -1;
    if (d > r + 20)
        return -2;
    const int sum = total();
    if (sum == 0)
        return -2;
    // With y pointing down, atan2 grows clockwise from the right; adding 90 puts zero at the top.
    // A point up and to the left gives -135 + 90 = -45, which wraps to 315.
    double angle = std::atan2(delta.y(), delta.x()) * 180.0 / M_PI + 90.0;
    if (angle < 0)
        angle += 360.0;
    double running = 0.0;
    for (int i = 0; i < m_counts.size(); ++i) {
        running += m_counts.at(i) * 360.0 / sum;
        // The strict comparison passes over empty categories: counts 1, 0, 3 end at 90, 90 and
        // 360, so an angle of exactly 90 belongs to index 2.
        if (running > angle)
            return i;
    }
    return -2;
}

void WellnessSnapshot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_categorySelectedHandler)
        return;
    const int category = categoryAt(event->localPos());
    // Lets -1 through as a request for all categories and drops -2.
    if (category >= -1)
        m_categorySelectedHandler(category);
}

void WellnessSnapshot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF square = chartRect();
    painter.setPen(QPen(QColor(colors::snapshot::kTrack), 22));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square);

    const int sum = total();
    if (sum != 0) {
        // Starts at the top and takes negative spans to run clockwise, as categoryAt assumes; the
        // factor 16 converts degrees to Qt's arc units.
        double start = 90.0;
        for (int i = 0; i < m_counts.size(); ++i) {
            QColor colour = findingCategoryColor(i);
            // Dimming needs a real selection; with -1 every segment keeps its full colour and the
            // normal width.
            if (m_selectedCategory >= 0 && i != m_selectedCategory)
                colour.setAlpha(colors::snapshot::kDimmedAlpha);
            const double span = m_counts.at(i) * 360.0 / sum;
            painter.setPen(QPen(colour, i == m_selectedCategory ? 28 : 22));
            if (span > 0)
                painter.drawArc(square, int(std::lround(start * 16)), int(std::lround(-span * 16)));
            // Advances for empty categories too, where the span is 0 and nothing was drawn.
            start -= span;
        }
    }

    const QPointF c = square.center();
    QFont font = painter.font();
    font.setFamily(preferredUiFontFamily());
    font.setPointSizeF(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(colors::snapshot::kValueText));
    painter.drawText(QRectF(c.x() - 70, c.y() - 49, 140, 58), Qt::AlignCenter,
                     QString::number(property("selectedCount").toInt()));
    font.setPointSizeF(11);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(colors::snapshot::kCaption));
    const QString caption = m_selectedCategory < 0 ? tr("saved discussion\ntopics") : tr("of %1 saved topics").arg(sum);
    painter.drawText(QRectF(c.x() - 85, c.y() + 14, 170, 50), Qt::AlignCenter | Qt::TextWordWrap, caption);
}
