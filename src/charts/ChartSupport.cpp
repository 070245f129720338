/*
 * Builds chart fonts, shortens texts to their room and reads numbers leniently, so that chart code
 * gets a usable value from odd input too.
 */
#include "charts/ChartSupport.h"

#include "charts/ChartConstants.h"
#include "platform/TextCharacters.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornexa::charts {

QFont chartFont(double pointSize, int weight, double spacing)
{
    QFont font(QStringLiteral("Inter"));
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    if (spacing > 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QFont sizedFont(const QFont &base, double pointSize, bool demiBold)
{
    QFont font(base);
    font.setPointSizeF(pointSize);
    if (demiBold)
        font.setWeight(63);
    return font;
}

QString fittedText(const QFont &font, const QString &text, Qt::TextElideMode mode, double width)
{
    // Narrow layouts can compute a negative room; it counts as zero width.
    return QFontMetricsF(font).elidedText(text, mode, std::max(0.0, width));
}

int jsonInt(const QJsonValue &value, int fallback)
{
    // A number saved as a string, such as "12", is not a JSON number and gives the fallback.
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (std::isnan(number))
        return 0;
    // Both range checks must come before the cast, because converting a double outside the int
    // range is undefined behaviour. So 1e12 becomes 2147483647.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

double jsonDouble(const QJsonValue &value, double fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    return std::isnan(number) ? 0.0 : number;
}

QString drawnText(const QString &text)
{
    return leftCharacters(text, kDrawnTextLimit);
}

} // namespace vornexa::charts
