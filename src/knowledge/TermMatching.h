#pragma once

#include <QString>
#include <QStringList>

// The verdict of a bounded term search with negation and family-history
// scope.
struct TermMatchVerdict
{
    enum Kind { NoMention = 0, Accepted = 1, Negated = 2, FamilyHistory = 3 };
    int kind = NoMention;
    QString term; // the searched term after normalizeTermText, set in every case
};

// Searches a normalised text (normally from markSentenceBoundaries) for the
// term as whole tokens. An occurrence is negated by a cue up to six tokens
// before it or two tokens after it, and is family-history context by a
// family word up to six tokens before it; a scope breaker (but, however,
// ..., sentenceboundary) closes either window. "not only" cancels a cue. The
// first clean occurrence is accepted; otherwise a negated occurrence wins
// over family context.
TermMatchVerdict matchTermWithNegationScope(const QString &normalizedText, const QString &term);

// The same search over the blank-separated tokens of a normalised text, for
// callers that try many terms on one text and split it only once.
TermMatchVerdict matchTermWithNegationScope(const QStringList &tokens, const QString &term);

// Whole-token test without scope: one-word terms also match through the
// stems "digest", "hydrat" and "relax"; longer terms match whole-token runs.
bool containsWholeTermOrStem(const QString &normalizedText, const QString &term);

// White space simplified; longer than 180 characters: the first 177 and
// "...". Characters as a reader sees them (platform/TextCharacters.h), so
// an emoji or an accented letter is never cut in half.
QString truncateExcerpt(const QString &text);
