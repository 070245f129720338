#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

// Offline translation of client-facing English into the report language,
// from the built-in text table alone: whole known phrases, known sentence
// templates, sentence by sentence, and a known phrase set off only by blanks,
// punctuation and figures ("Close." gives "Isara."). A known word inside an English
// sentence is never replaced: each sentence is either translated or English.
// protectedTerms are the client's own words as the document spells them: a
// text equal to one of them, blanks around either ignored, is returned as it
// stands unless it is a text of the table (the program's own wording wins:
// a client who typed "Overview" still gets the section translated), no
// sentence is split inside one, and a caption before one ("Concerns &
// goals: <answer>") is translated apart from it. Segments joined by " · "
// or a bullet are translated each on its own, and so is a table row after a
// short caption ("Next step: <action>").

// A value from the client inside a text the program composes, set off line
// by line so that translation copies it as it stands (it is never split,
// looked up or cut apart), whatever its wording. translateText and
// translateHtmlText remove the marks from what they return; a composer that
// does not translate removes them with withoutClientMarks. A mark character
// the client typed is kept as typed: inside a marked value it is written
// escaped, so it never ends the value early, and outside one it is no mark.
// A sentence the program composes around one answer (the review entry of
// the action timeline) keeps the answer as typed and translates the rest.
QString markClientText(const QString &value);
QString withoutClientMarks(const QString &text);
// A line that is one marked value, blanks around it aside.
bool isMarkedClientLine(const QString &line);

// languageCode may be any language name; it is normalised first. depth is 0
// from every caller (it bounds the recursion into template captures and
// sentences).
QString translateText(const QString &text, const QString &languageCode, const QStringList &protectedTerms = {},
                      int depth = 0);

// A translated copy of a JSON document. Identifier-like strings, machine
// codes (SLEEP-HOURS-LOW), web addresses, and the values of technical members
// (ids, codes, statuses, fields, schemas, versions, the client's recorded
// answers) are left alone; keys are never translated.
QJsonValue translateJsonValue(const QJsonValue &value, const QString &languageCode,
                              const QStringList &protectedTerms = {});

// The HTML with only its visible text translated: tags, style blocks and
// script blocks pass through unchanged; the text between them is decoded
// (&lt; &gt; &quot; &#39; &nbsp; &amp;), translated and escaped again. "en"
// returns the HTML byte for byte.
QString translateHtmlText(const QString &html, const QString &languageCode, const QStringList &protectedTerms = {});

// One run of text between tags, as translateHtmlText handles it.
QString translateHtmlTextRun(const QString &run, const QString &languageCode, const QStringList &protectedTerms = {});
