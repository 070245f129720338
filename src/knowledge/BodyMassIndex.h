#pragma once

#include <QLocale>
#include <QString>

#include <cmath>

// The one BMI formula of the system: weight x 10000 / (height x height),
// with height in centimetres and weight in kilograms. (160 cm and 64 kg give
// exactly 25.) Callers check their own input ranges first.
inline double bodyMassIndex(double heightCm, double weightKg)
{
    return weightKg * 10000.0 / (heightCm * heightCm);
}

// A BMI rounded to one decimal with halves up on the value as it is written
// in decimal (its shortest round-trip form): 29.95 gives 30, although the
// double nearest to 29.95 lies just below it. Negative values round their
// magnitude the same way.
inline double roundBmiOneDecimal(double bmi)
{
    if (!std::isfinite(bmi))
        return bmi;
    const QString text = QString::number(std::fabs(bmi), 'f', QLocale::FloatingPointShortest);
    const int point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString decimals = point < 0 ? QString() : text.mid(point + 1);
    double tenths = whole.toDouble() * 10.0 + (decimals.isEmpty() ? 0 : decimals.at(0).digitValue());
    if (decimals.size() > 1 && decimals.at(1).digitValue() >= 5)
        tenths += 1.0;
    const double rounded = tenths / 10.0;
    return bmi < 0 ? -rounded : rounded;
}
