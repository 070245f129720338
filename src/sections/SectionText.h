#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

// Small helpers the section builders share.

// A fixed "|" separated list of SectionsConstants as a JSON array of texts,
// split with splitPipeList.
QJsonArray sectionTextList(const char *utf8);

// True for the two statuses that put a body system forward:
// "discussion_priority" and "wellness_support" (exact, case-sensitive).
bool isFocusStatus(const QString &status);

// The array's elements keyed by their "id" text. A non-object element reads
// as an empty object (keyed by the empty text); when two elements share an
// id, the later one wins.
QMap<QString, QJsonObject> indexObjectsById(const QJsonArray &array);
