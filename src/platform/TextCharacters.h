#pragma once

#include <QString>
#include <QVector>

// Text as a reader sees it. A character here is a grapheme cluster: a
// letter with its combining marks, the two halves of a surrogate pair, an
// emoji sequence joined by zero-width joiners, a flag, an emoji with its
// skin tone, an Indic conjunct ("क्ष"). Every cut, wrap and width of client text counts these, so no
// cut leaves half a character behind.

// The positions (UTF-16 indexes) where characters start, and the text's
// size at the end: one more entry than the text has characters ({0} for an
// empty text).
QVector<int> characterBoundaries(const QString &text);

// The number of characters.
int characterCount(const QString &text);

// The first count characters (the whole text when it has no more).
QString leftCharacters(const QString &text, int count);

// The text with every half of a surrogate pair that stands alone read as
// U+FFFD, the replacement character: a text that enters a document or a
// pattern search is whole characters.
QString wholeCharacterText(const QString &text);

// The number of characters that show anything: a direction mark, an
// isolate, a zero-width space or another character that draws nothing is
// not counted, so it never takes a letter's place in a budget.
int shownCharacterCount(const QString &text);

// The text up to and with its count-th character that shows anything (the
// whole text when it has no more); never ends inside a character.
QString leftShownCharacters(const QString &text, int count);

// The first character of the text that shows anything, alone (an initial):
// empty when none does.
QString firstShownCharacter(const QString &text);
