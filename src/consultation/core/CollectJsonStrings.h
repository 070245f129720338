#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

// Every non-empty string of a JSON value, depth first, object members in key
// order, exactly as stored (blank strings included, duplicates kept). Used to
// collect the client's own words before a document is translated.
QStringList collectJsonStrings(const QJsonValue &value);

// The client's strings and the forms a screen shows them in: trimmed, with
// line breaks turned into blanks, line by line, a list answer joined with
// "; " and ", ", the concerns and goals joined with "; ", and each of these
// as shown (shownClientLine). A composed text that holds one of them keeps
// it whole when translated.
QStringList collectClientTextForms(const QJsonObject &client);
