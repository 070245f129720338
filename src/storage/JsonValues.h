#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// True when value is a JSON number with an integral value that fits an int;
// the number is stored in out.
bool integralValue(const QJsonValue &value, int *out);

// The integral value, or fallback when value is not an integral number.
int integralOr(const QJsonValue &value, int fallback);
// The member named key read as above: fallback when it is missing or not an
// integral number that fits an int.
int integralOr(const QJsonObject &object, const char *key, int fallback);

// The member named key when it is a JSON number; any other value, or none,
// gives fallback (a number written as text is not read).
double numberMember(const QJsonObject &object, const char *key, double fallback = 0.0);

// A stored member converted to text: a string unchanged (not trimmed: the
// callers that compare trimmed text trim it themselves, those that compare
// exactly must see the blanks), a number in its shortest decimal form that
// reads back to the same number (72, not 72.0; 0.1, not 0.10000000000000001),
// a boolean as "true" or "false"; null, arrays, objects and a missing member
// give empty text.
QString memberText(const QJsonValue &value);
// The member named key converted to text as above.
QString memberText(const QJsonObject &object, const char *key);

// The member named key when it is a JSON string; any other value, or none,
// gives fallback, empty text unless one is given (a number is not a name or a
// title). Not trimmed; an empty string is a string and is given as it is.
QString stringMember(const QJsonObject &object, const char *key, const QString &fallback = QString());

// The member named key when it is a JSON object (array); any other value, or
// none, gives an empty one.
QJsonObject objectMember(const QJsonObject &object, const char *key);
QJsonArray arrayMember(const QJsonObject &object, const char *key);
