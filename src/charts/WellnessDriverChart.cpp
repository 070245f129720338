/*
 * Turns the "drivers" array of a JSON section into rows and paints them as a chart with names on
 * the left, four level columns in the middle and answers on the right. The constructor reads the
 * rows once and fixes the widget's height from their number, so the painting code can divide that
 * height evenly. paintChart derives its three areas from the current width and then draws the rows
 * near the exposed rectangle. Level 0 stands for an unrecorded answer, while levels 1 to 4 choose
 * the column and the marker colour.
 */
#include "charts/WellnessDriverChart.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>

using namespace vornexa::charts;

namespace {

// The four attention levels' markers and column backgrounds.
constexpr const QRgb (&kMarkers)[4] = colors::drivers::kSeries;
// Both names are references to arrays of exactly four colours, so a palette of another length
// fails to compile instead of being read past its end.
constexpr const QRgb (&kColumns)[4] = colors::drivers::kSeriesBackground;

} // namespace

WellnessDriverChart::WellnessDriverChart(const QJsonObject &driverSection, QWidget *parent)
    : CachedChartWidget(parent)
{
    // A missing key or a value that is not an array gives an empty array here, which leaves the
    // chart without rows and makes paintChart show its invitation sentence.
    const QJsonArray drivers = driverSection.value(QStringLiteral("drivers")).toArray();
    for (const QJsonValue &value : drivers) {
        const QJsonObject driver = value.toObject();
        const QString label = driver.value(QStringLiteral("label")).toString();
        // A blank label is neither drawn nor counted; an empty one is the
        // obvious case, a label of only blanks would draw an unnamed row.
        if (label.trimmed().isEmpty())
            continue;
        Row row;
        row.label = label;
        row.recordedValue = driver.value(QStringLiteral("recorded_value")).toString();
        // The clamp keeps level - 1 a valid index into the four marker colours: a stored 7 becomes
        // 4, and a negative or missing level becomes 0, not recorded.
        row.level = std::clamp(jsonInt(driver.value(QStringLiteral("attention_level")), 0), 0, 4);
        m_rows.append(row);
    }

    setObjectName(QStringLiteral("vornWellnessDriverChart"));
    setMinimumWidth(540);
    // Must come after the loop, because the height grows with the number of accepted rows; the
    // minimum leaves room for the titles and the sentence of an empty chart.
    setFixedHeight(std::max(kDriverRowHeight * int(m_rows.size()) + kDriverExtraHeight, kDriverMinimumHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Daily wellness drivers chart"));
    setAccessibleDescription(tr("Shows %1 client-reported routine areas from supportive routine to discuss first. The "
                                "chart organizes a wellness conversation and is not a health measurement.")
                                 .arg(m_rows.size()));
    setToolTip(tr("Routine attention comes from saved intake categories. It is not a disease, organ, or risk score."));
}

WellnessDriverChart::~WellnessDriverChart() = default;

void WellnessDriverChart::paintChart(QPainter &painter, const QRect &exposed) const
{
    // QT_TR_NOOP just marks the titles for the translation files; the lookup happens in tr() at
    // each paint.
    static const char *const titles[4] = {QT_TR_NOOP("SUPPORTIVE"), QT_TR_NOOP("OBSERVE"), QT_TR_NOOP("BUILD SUPPORT"),
                                          QT_TR_NOOP("DISCUSS FIRST")};
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double h = height();
    painter.fillRect(rect(), QColor(colors::kSurface));

    // The side areas take a share of the width within limits, and the plot gets the rest. At a
    // width of 540, names get 135 (22% would be 118.8) and answers 105, so x0 is 147, the plot is
    // 540 - 147 - 105 - 12 = 276 wide and each column 69.
    const double nameWidth = std::max(std::min(0.22 * w, 185.0), 135.0);
    const double answerWidth = std::max(std::min(0.19 * w, 155.0), 105.0);
    const double x0 = nameWidth + 12;
    const double plotWidth = std::max(w - x0 - answerWidth - 12, 180.0);
    const double column = plotWidth / 4;

    painter.setFont(chartFont(6.3, 75, 0.35));
    for (int k = 0; k < 4; ++k) {
        const double x = x0 + k * column;
        // The one-pixel inset on both sides leaves a two-pixel gap between neighbouring columns.
        // The background ends 8 above the bottom edge, level with the end of the last row.
        painter.fillRect(QRectF(x, 0, column, h).adjusted(1, 44, -1, -8), QColor(kColumns[k]));
        painter.setPen(QColor(kMarkers[k]));
        painter.drawText(QRectF(x, 8, column, 26), Qt::AlignCenter | Qt::TextWordWrap, tr(titles[k]));
    }

    const int rows = m_rows.size();
    if (rows == 0) {
        painter.setFont(chartFont(kEmptySentencePointSize, 63));
        painter.setPen(QColor(colors::drivers::kEmptyText));
        painter.drawText(QRectF(rect()).adjusted(20, 55, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         tr("Complete the lifestyle intake to build the daily wellness drivers chart."));
        // Leaving here also protects the division by the row count below.
        return;
    }

    // Rows fill the space from 48 below the top to 8 above the bottom, hence 56 in all.
    const double rowHeight = (h - 56) / rows;
    const QFont nameFont = chartFont(7.8, 63);
    const QFont answerFont = chartFont(7.1, 63);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF answerMetrics(answerFont);
    QPen dashed(QColor(colors::drivers::kRule), 1, Qt::DashLine, Qt::SquareCap);
    // Limits the loop to the exposed rows plus one spare on each side, since separators lie on row
    // borders. With rows 40 high and 130 to 170 exposed, the divisions give 2 and 3, so rows 1 to
    // 4 are drawn. The clamp handles exposure of the title area or the bottom margin.
    const int firstRow = std::clamp(int((exposed.top() - 48) / rowHeight) - 1, 0, rows - 1);
    const int lastRow = std::clamp(int((exposed.bottom() - 48) / rowHeight) + 1, 0, rows - 1);
    for (int j = firstRow; j <= lastRow; ++j) {
        const Row &row = m_rows.at(j);
        const double y = 48 + j * rowHeight;
        const double yc = y + rowHeight / 2;
        // Drawn first in the row so that the tint lies over the column backgrounds but under the
        // texts and marker. fromRgba keeps the colour's alpha, which the plain QColor constructor
        // would drop.
        if (j % 2 == 1)
            painter.fillRect(QRectF(0, y, w, rowHeight), QColor::fromRgba(colors::drivers::kOddRow));
        painter.setPen(QPen(QColor(colors::drivers::kSeparator), 1, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(QPointF(0, y + rowHeight), QPointF(w, y + rowHeight));

        painter.setFont(nameFont);
        painter.setPen(QColor(colors::kRowText));
        painter.drawText(QRectF(10, y, nameWidth - 18, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(drawnText(row.label), Qt::ElideRight, nameWidth - 20));

        painter.setFont(answerFont);
        // The level decides, not the text: a row of level 0 reads "Not recorded" even if it
        // carries a saved value.
        const QString answer = row.level > 0 ? row.recordedValue : tr("Not recorded");
        painter.setPen(QColor(row.level > 0 ? colors::drivers::kText : colors::drivers::kMutedText));
        painter.drawText(QRectF(x0 + plotWidth + 8, y, answerWidth - 10, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         answerMetrics.elidedText(drawnText(answer), Qt::ElideRight, answerWidth - 12));

        if (row.level > 0) {
            const QColor marker(kMarkers[row.level - 1]);
            // Centre of the level's column: level 3 lies 2.5 columns from x0, at 147 + 2.5 * 69 =
            // 319.5 in a chart 540 wide.
            const double xm = x0 + (row.level - 0.5) * column;
            QPen stem(marker, 4, Qt::SolidLine, Qt::RoundCap);
            // The stem goes first, so that the disc covers its round end and the number lands on
            // top of both.
            painter.setPen(stem);
            painter.drawLine(QPointF(x0 + 8, yc), QPointF(xm, yc));
            painter.setPen(QPen(QColor(colors::kWhite), 2));
            painter.setBrush(marker);
            painter.drawEllipse(QPointF(xm, yc), 9, 9);
            painter.setPen(QColor(colors::kWhite));
            painter.drawText(QRectF(xm - 9, yc - 9, 18, 18), Qt::AlignCenter, QString::number(row.level));
        } else {
            // Without a level there is no column to point at, so the dashed rule crosses all four.
            painter.setPen(dashed);
            painter.drawLine(QPointF(x0 + 8, yc), QPointF(x0 + plotWidth - 8, yc));
        }
    }
}
