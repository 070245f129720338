#pragma once

#include <QJsonValue>
#include <QStringList>

// Every non-empty string of a JSON value, depth first, object members in key
// order, exactly as stored (blank strings included, duplicates kept). Used to
// collect the client's own words before a document is translated.
QStringList collectJsonStrings(const QJsonValue &value);
