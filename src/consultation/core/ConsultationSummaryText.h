#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The plain-text consultation summary for a 58 mm receipt: lines of at most
// 32 characters, sections divided by 32 hyphens, fixed safety wording. The
// concise form is the take-home summary; the extended form is the longer
// consultation record. For Tagalog and Cebuano the document is translated
// first and the fixed wording entry by entry, after a language tag that the
// receipt renderer reads. The structure is marked by this writer alone
// (knowledge/SummaryHeading.h: headings, rules, the tag, carried-over lines,
// the write-in blank); plainSummaryText gives the text a reader reads.
// Reads every member leniently; never fails. The branding is loaded on
// every call.
QString composeConsultationSummaryText(const QJsonObject &sessionRecord, const QJsonObject &consultation, bool extended,
                                       const QString &language);

// Greedy word wrap: CR, LF and TAB runs become one blank, white space is
// collapsed, a word longer than width is cut into width-sized pieces. Widths
// count characters as a reader sees them (an emoji, a flag or a letter with
// its accent is one, and is never cut). Every piece of a cut word but the
// last ends in the cut mark (summaryWordCutMark), so the receipt joins the
// pieces as they were; every other line but the last ends in the wrap mark
// (summaryWrapMark), so the receipt keeps the lines one paragraph. Summary
// marks in the text are dropped: only the writer marks a heading, only the
// wrap a cut or a carried-over line.
QString wrapTextToWidth(const QString &text, int width);

// Nothing for a blank text; else the separator, the heading (marked as one,
// markSummaryHeading) and each non-empty line of text wrapped and followed
// by an empty line.
void appendSummarySection(QStringList &lines, const QString &heading, const QString &text);

// "<title>: <detail>" of the first element, or "" for an empty array.
QString firstItemSummary(const QJsonArray &items);

// The first non-blank of title, name, label, focus, body_system_name,
// period, time (untrimmed), else fallback.
QString itemDisplayTitle(const QJsonObject &item, const QString &fallback);

// CR, LF and TAB runs to one blank, then white space collapsed.
QString singleLineText(const QString &text);

// A client answer as text: a string as it stands; a list of strings (an
// intake answer may be one) joined with "; " without its blank entries.
// fallback for anything else, and for a list with nothing left.
QString clientAnswerText(const QJsonValue &value, const QString &fallback);

// The age as entered: as clientAnswerText, and a number in its shortest
// decimal form (47, 47.5).
QString clientAgeText(const QJsonValue &value, const QString &fallback);
