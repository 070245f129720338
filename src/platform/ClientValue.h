#pragma once

#include <QString>
#include <QStringList>

// A client's typed value on its way into a line of the program's text. The
// only way out of it is the rule of showing (ShownClientText.h): the value
// as every output shows it, set apart from the words around it, so that no
// sentence that quotes an answer can skip the rule.
//
// Set apart means: a value that holds anything that can change the
// direction or the order of the text around it (right-to-left letters,
// Arabic digits, a direction mark, an embedding, an override, an isolate or
// the end of one), whatever its other letters are, is set between U+2068
// and U+2069 after a left-to-right mark, with all it leaves open closed
// inside. A value of left-to-right letters, digits and punctuation alone
// reads the same in a left-to-right line with or without the isolate, so it
// is left as it is and those outputs stay as they were.
class ClientValue
{
public:
    ClientValue() = default;
    explicit ClientValue(const QString &typed);

    // True when nothing of the value would be seen (blanks, invisible and
    // blank-looking characters, combining marks with no letter to sit on).
    bool showsNothing() const;

    // The value on one line, set apart: what a sentence quotes.
    QString quoted() const;

    // The value set apart, or the program's own words when the value shows
    // nothing.
    QString quotedOr(const QString &placeholder) const;

    // The value as shown over its lines, each line set apart on its own.
    QString quotedLines() const;

    // The value's lines set apart, or the program's own words when the value
    // shows nothing.
    QString quotedLinesOr(const QString &placeholder) const;

    // The value on one line cut to the first count characters a reader
    // sees (never inside one), set apart; a cut value ends in the given
    // mark outside the isolate.
    QString quotedCut(int count, const QString &cutMark) const;

    // The first word of the value as shown (up to its first blank), as a
    // value of its own: a name's first name.
    ClientValue firstWord() const;

    // The values of a list, each set apart on its own and joined.
    static QString quotedList(const QStringList &typed, const QString &separator);

private:
    QString m_typed;
};
