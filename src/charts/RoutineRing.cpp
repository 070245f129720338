/*
 * Draws saved entry counts as a ring of coloured arcs around their total; the constructor fixes
 * the counts and their texts, and painting only reads them.
 */
#include "charts/RoutineRing.h"

#include "charts/CaseCategories.h"
#include "charts/ChartColors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace vornexa::charts;

RoutineRing::RoutineRing(const QList<int> &counts, QWidget *parent)
    : QWidget(parent)
{
    // A negative count becomes 0 rather than being dropped, so each position still matches its
    // category's name and colour.
    for (int count : counts)
        m_counts.append(std::max(count, 0));
    setObjectName(QStringLiteral("consultationRoutineRing"));
    setFixedSize(170, 170);
    setAccessibleName(tr("Saved routine discussion category counts, not a health score"));
    // The ring itself shows only the total, so the count of each category is readable here alone.
    QStringList parts;
    for (int i = 0; i < m_counts.size(); ++i)
        parts << QStringLiteral("%1: %2").arg(routineCategoryName(i), QString::number(m_counts.at(i)));
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
    setToolTip(parts.join(QLatin1Char('\n')));
}

RoutineRing::~RoutineRing() = default;

void RoutineRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The 18 px pen straddles this outline by 9 px each side, so the ring spans 7 to 163 within
    // the fixed 170 px.
    const QRectF square(16, 16, 138, 138);
    painter.setPen(QPen(QColor(colors::routineRing::kTrack), 18));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square);

    int sum = 0;
    for (int count : m_counts)
        sum += count;
    // With a zero sum, only the track and "0" appear, and the division below is avoided.
    if (sum != 0) {
        double start = 90.0;
        for (int i = 0; i < m_counts.size(); ++i) {
            // Counts 1 and 3 give spans of 90 and 270 degrees. Qt takes sixteenths of a degree,
            // counter-clockwise from three o'clock, so 90 starts at the top and the negated span
            // runs clockwise.
            const double span = m_counts.at(i) * 360.0 / sum;
            painter.setPen(QPen(routineCategoryColor(i), 18));
            if (span > 0)
                painter.drawArc(square, int(std::lround(start * 16)), int(std::lround(-span * 16)));
            start -= span;
        }
    }

    QFont textFont = this->font();
    textFont.setPointSizeF(23);
    textFont.setBold(true);
    painter.setFont(textFont);
    painter.setPen(QColor(colors::routineRing::kValueText));
    painter.drawText(QRectF(30, 52, 110, 42), Qt::AlignCenter, QString::number(sum));
    textFont.setPointSizeF(10);
    textFont.setBold(false);
    painter.setFont(textFont);
    painter.drawText(QRectF(30, 98, 110, 35), Qt::AlignCenter, tr("saved routine\nentries"));
}
