#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Small text helpers shared by the body report's documents, receipts and the
// main window's panels.

// Text for HTML: &, <, >, " and ' written as entities. The apostrophe is
// escaped too because the report's attribute values are single-quoted: a
// client text with an apostrophe must not end an attribute.
QString reportHtmlEscape(const QString &text);

// Any JSON value as trimmed text: strings as they stand, numbers in their
// shortest decimal form, booleans as "true" or "false", anything else empty.
QString reportValueText(const QJsonValue &value);

// The text simplified (ends trimmed, runs of white space one blank) and cut to
// maxLength characters with a closing ellipsis; empty text reads "N/A".
// Lengths count characters as a reader sees them (an emoji or a letter with
// its accent is one and is never cut); a maximum of 1 or less keeps the
// first character.
QString elideText(const QString &text, int maxLength);
