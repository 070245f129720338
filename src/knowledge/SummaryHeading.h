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

// A summary as text for a reader (a tool's output): without its marks and
// without any other control character; line breaks stay, a tab is a blank.
QString plainSummaryText(const QString &summary);
