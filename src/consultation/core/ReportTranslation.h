#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

// Offline translation of client-facing English into the report language,
// from the built-in text table alone: whole known phrases, known sentence
// templates and known phrases inside longer texts. What is not known stays
// English. protectedTerms are the client's own words: a text equal to one of
// them is returned as it stands, and no phrase that overlaps one of them is
// replaced or split.

// languageCode may be any language name; it is normalised first. depth is 0
// from every caller (it bounds the recursion into template captures and
// sentences).
QString translateText(const QString &text, const QString &languageCode, const QStringList &protectedTerms = {},
                      int depth = 0);

// A translated copy of a JSON document. Identifier-like strings, web
// addresses, and the values of technical members (ids, statuses, fields,
// schemas, versions, the client's recorded answers) are left alone; keys are
// never translated.
QJsonValue translateJsonValue(const QJsonValue &value, const QString &languageCode,
                              const QStringList &protectedTerms = {});

// The HTML with only its visible text translated: tags, style blocks and
// script blocks pass through unchanged; the text between them is decoded
// (&lt; &gt; &quot; &#39; &nbsp; &amp;), translated and escaped again. "en"
// returns the HTML byte for byte.
QString translateHtmlText(const QString &html, const QString &languageCode, const QStringList &protectedTerms = {});

// One run of text between tags, as translateHtmlText handles it.
QString translateHtmlTextRun(const QString &run, const QString &languageCode, const QStringList &protectedTerms = {});
