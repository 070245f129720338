#pragma once

// Small helpers shared by the charts: their fonts, the part of a text they
// lay out, a text shortened to its room and a
// lenient reading of numbers from a consultation document that may come from
// an older build or a hand-edited file.

#include <QFont>
#include <QJsonValue>
#include <QString>

namespace vornexa::charts {

// base at pointSize, demi-bold when asked.
QFont sizedFont(const QFont &base, double pointSize, bool demiBold);

// The text as it fits into width pixels in font: unchanged when it fits,
// else shortened with an ellipsis where mode says, so that neighbouring
// texts never run into each other on a narrow panel.
QString fittedText(const QFont &font, const QString &text, Qt::TextElideMode mode, double width);

// "Inter" at a point size and weight, with an absolute letter spacing when
// spacing is above 0. The toolkit substitutes a family when Inter is missing.
QFont chartFont(double pointSize, int weight = QFont::Normal, double spacing = 0.0);

// A JSON number as an int: fractions are cut toward zero, values beyond the
// int range saturate, NaN and every non-number give the fallback (NaN gives 0).
int jsonInt(const QJsonValue &value, int fallback);

// A JSON number as a double; anything else gives the fallback, NaN gives 0.
double jsonDouble(const QJsonValue &value, double fallback);

// The part of a name or answer a chart lays out: at most kDrawnTextLimit
// characters as a reader sees them, never half an emoji.
QString drawnText(const QString &text);

} // namespace vornexa::charts
