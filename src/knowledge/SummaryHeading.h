#pragma once

#include <QString>

// Headings of the plain-text summaries that become receipts (the 58 mm
// consultation summary, the body report's summary and the assessment's text
// renderings). The code that writes a heading marks it; the receipt reads
// the mark and never guesses a heading from the case or length of a line, so
// a client's name, a session reference or any value line stays text.
// The mark is one control character in front of the heading, which no typed
// text carries: the summaries remove it from every value they wrap.
// A second mark ends a line that ends inside a word the wrap had to cut (a
// long name, an e-mail address): the receipt joins that line to the next
// without a blank, so the word prints as it was typed.
// The rest of the summary's structure is marked by its writer in the same
// way, and the receipt reads nothing else from the text: a line the wrap
// broke at a blank ends in the wrap mark (the next line goes on with the same
// entry; any other line ends its entry, so every entry the writer starts is
// a paragraph of its own), the writer's rule line ends in the rule mark, the
// language tag line in the language mark, and a blank the reader writes on
// has the blank mark in front. A client's line that looks like a rule, a tag
// or a heading carries no mark and prints as typed.
// The marks are the summary's own: nothing outside the receipt shows them
// (plainSummaryText).

// The heading with its mark in front.
QString markSummaryHeading(const QString &heading);

// True when the line (leading blanks allowed) carries the mark.
bool isSummaryHeading(const QString &line);

// The line without its mark, trimmed; a line without one, trimmed.
QString summaryHeadingText(const QString &line);

// The text with every mark removed, for values written into a summary.
QString withoutSummaryMarks(const QString &text);

// The mark that ends a line inside a cut word.
QChar summaryWordCutMark();

// True when the line (trailing blanks allowed) ends inside a cut word.
bool endsInsideCutWord(const QString &line);

// The mark that ends a line the wrap broke at a blank.
QChar summaryWrapMark();

// True when the line (trailing blanks allowed) ends where the wrap broke an
// entry at a blank: the next line goes on with it.
bool endsInsideEntry(const QString &line);

// The writer's rule line (a line of hyphens) with its mark.
QString markSummaryRule(const QString &rule);

// True when the line (trailing blanks allowed) is a rule its writer marked.
bool isSummaryRule(const QString &line);

// The language tag line for a language code ("[report-language:tl]").
QString summaryLanguageTag(const QString &code);

// The writer's language tag line with its mark.
QString markSummaryLanguageTag(const QString &tag);

// The language code of a marked tag line, lower-cased, or empty when the
// line is no tag its writer marked.
QString summaryLanguageTagCode(const QString &line);

// True when the line (trailing blanks allowed) is a language tag its writer
// marked.
bool isSummaryLanguageTag(const QString &line);

// The blank a reader writes on (a run of underscores), with its mark.
QString markSummaryBlank(const QString &blank);

// The mark in front of a blank.
QChar summaryBlankMark();

// A summary as text for a reader (a tool's output): without its marks, its
// language tag and any other control character; line breaks stay, a tab is
// a blank.
QString plainSummaryText(const QString &summary);
