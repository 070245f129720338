/*
 * Reads JSON values leniently: a value of the wrong type, or a missing member, gives a fallback or
 * an empty result and never an error. The overloads that take an object look the member up and
 * rely on the undefined value Qt returns for a missing key, which fails the same type tests.
 */
#include "storage/JsonValues.h"

#include <QLocale>

#include <cmath>
#include <limits>

bool integralValue(const QJsonValue &value, int *out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is tested while the number is still a double, since converting one outside int is
    // undefined. 72.0 passes as 72; 72.5 and 3e9 are refused and leave out untouched.
    if (!std::isfinite(number) || std::trunc(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return false;
    *out = int(number);
    return true;
}

int integralOr(const QJsonValue &value, int fallback)
{
    int number = 0;
    return integralValue(value, &number) ? number : fallback;
}

int integralOr(const QJsonObject &object, const char *key, int fallback)
{
    return integralOr(object.value(QLatin1String(key)), fallback);
}

double numberMember(const QJsonObject &object, const char *key, double fallback)
{
    return object.value(QLatin1String(key)).toDouble(fallback);
}

QString memberText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, arrays, objects and undefined end here, so a caller cannot tell them from an empty
    // string.
    default: return QString();
    }
}

QString memberText(const QJsonObject &object, const char *key)
{
    return memberText(object.value(QLatin1String(key)));
}

QString stringMember(const QJsonObject &object, const char *key, const QString &fallback)
{
    return object.value(QLatin1String(key)).toString(fallback);
}

QJsonObject objectMember(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toObject();
}

QJsonArray arrayMember(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}
