#pragma once

#include <QJsonValue>

// True when value is a JSON number with an integral value that fits an int;
// the number is stored in out.
bool integralValue(const QJsonValue &value, int *out);

// The integral value, or fallback when value is not an integral number.
int integralOr(const QJsonValue &value, int fallback);
