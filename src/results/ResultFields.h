#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>

// Short readers of a report object's members, as the result cards read
// them: a missing member or one of another type gives an empty value.
namespace ResultFields {

inline QString str(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

inline int num(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toInt();
}

inline QJsonArray arr(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

} // namespace ResultFields
