/*
 * Looks for a term among the tokens of a normalised text and judges whether each occurrence is
 * really claimed, denied or said of a relative. The scoped search normalises the term, finds it
 * token by token, then reads a window of words on both sides against three fixed word sets. A
 * clean occurrence ends the search; weaker verdicts are kept while later occurrences are tried.
 * The text itself is not normalised here, so callers must pass it in that form, with sentence ends
 * marked if scopes are to stop there. A simpler test without scope and an excerpt cutter stand
 * beside it.
 */
#include "knowledge/TermMatching.h"

#include "knowledge/KnowledgeConstants.h"
#include "knowledge/TermText.h"
#include "platform/TextCharacters.h"

#include <QSet>
#include <QStringList>

namespace {

// Compared with one token at a time, so a cue of two words could not match. "free" mainly serves
// the window after the term, as in "pain free".
const QSet<QString> &negationCues()
{
    static const QSet<QString> cues = {QStringLiteral("no"),      QStringLiteral("not"),      QStringLiteral("never"),
                                       QStringLiteral("denies"),  QStringLiteral("denied"),   QStringLiteral("denying"),
                                       QStringLiteral("without"), QStringLiteral("negative"), QStringLiteral("none"),
                                       QStringLiteral("neither"), QStringLiteral("nor"),      QStringLiteral("absence"),
                                       QStringLiteral("absent"),  QStringLiteral("free")};
    return cues;
}

// The boundary token is present only in text that went through markSentenceBoundaries; without it
// a cue reaches into the next sentence.
const QSet<QString> &scopeBreakers()
{
    static const QSet<QString> breakers = {QStringLiteral("but"),
                                           QStringLiteral("however"),
                                           QStringLiteral("although"),
                                           QStringLiteral("except"),
                                           QStringLiteral("yet"),
                                           QStringLiteral("while"),
                                           QLatin1String(KnowledgeConstants::kSentenceBoundaryToken)};
    return breakers;
}

// Whole tokens are compared. "Mother's" still counts, because normalising turns it into "mother
// s".
const QSet<QString> &familyWords()
{
    static const QSet<QString> words = {
        QStringLiteral("family"),  QStringLiteral("mother"),   QStringLiteral("father"),
        QStringLiteral("parent"),  QStringLiteral("parents"),  QStringLiteral("sister"),
        QStringLiteral("brother"), QStringLiteral("maternal"), QStringLiteral("paternal")};
    return words;
}

} // namespace

TermMatchVerdict matchTermWithNegationScope(const QString &normalizedText, const QString &term)
{
    return matchTermWithNegationScope(normalizedText.split(QLatin1Char(' '), Qt::SkipEmptyParts), term);
}

TermMatchVerdict matchTermWithNegationScope(const QStringList &tokens, const QString &term)
{
    TermMatchVerdict verdict;
    verdict.term = normalizeTermText(term);
    if (tokens.isEmpty() || verdict.term.isEmpty())
        return verdict;

    const QStringList termTokens = verdict.term.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int termLength = termTokens.size();
    if (termLength == 0 || tokens.size() < termLength)
        return verdict;
    // Stems apply to one-word terms only; in a longer term each word must match exactly.
    const bool allowStem = termLength == 1;

    const QSet<QString> &cues = negationCues();
    const QSet<QString> &breakers = scopeBreakers();
    const QSet<QString> &family = familyWords();

    for (int s = 0; s <= tokens.size() - termLength; ++s) {
        bool occurs = true;
        for (int i = 0; i < termLength && occurs; ++i)
            occurs = matchesTermStem(tokens.at(s + i), termTokens.at(i), allowStem);
        if (!occurs)
            continue;

        // Both flags start afresh for every occurrence, so a denial of one does not colour the
        // next.
        bool negated = false;
        bool familyContext = false;
        // Walks backwards from the term, so the nearest breaker hides everything before it. In "no
        // chest pain but headache", "chest pain" meets "no" and is negated, while "headache" meets
        // "but" at once and is accepted.
        for (int k = s - 1; k >= 0 && k >= s - KnowledgeConstants::kLookBehindTokens; --k) {
            const QString &token = tokens.at(k);
            if (breakers.contains(token))
                break;
            if (cues.contains(token))
                negated = true;
            if (family.contains(token))
                familyContext = true;
        }
        const int e = s + termLength;
        // The window after the term looks for cues alone; a family word there has no effect.
        for (int k = e; k < tokens.size() && k < e + KnowledgeConstants::kLookAheadTokens; ++k) {
            const QString &token = tokens.at(k);
            if (breakers.contains(token))
                break;
            if (cues.contains(token))
                negated = true;
        }
        // "not only fatigue" affirms the fatigue. This clears the flag whichever cue had set it,
        // so it must follow both windows.
        if (s >= 2 && tokens.at(s - 2) == QLatin1String("not") && tokens.at(s - 1) == QLatin1String("only"))
            negated = false;

        if (negated) {
            verdict.kind = TermMatchVerdict::Negated;
        } else if (familyContext) {
            // Family context fills in only while nothing else was found, whereas a negation
            // overwrites it, so the order of the occurrences does not change the result.
            if (verdict.kind == TermMatchVerdict::NoMention)
                verdict.kind = TermMatchVerdict::FamilyHistory;
        } else {
            verdict.kind = TermMatchVerdict::Accepted;
            return verdict;
        }
    }
    return verdict;
}

bool containsWholeTermOrStem(const QString &normalizedText, const QString &term)
{
    const QString normalizedTerm = normalizeTermText(term);
    if (normalizedText.isEmpty() || normalizedTerm.isEmpty())
        return false;
    if (!normalizedTerm.contains(QLatin1Char(' '))) {
        const QStringList tokens = normalizedText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.contains(normalizedTerm))
            return true;
        // The same three stems are listed in isStem of TermText.cpp; a change must be made in both
        // places for the two searches to agree.
        if (normalizedTerm == QLatin1String("digest") || normalizedTerm == QLatin1String("hydrat")
            || normalizedTerm == QLatin1String("relax")) {
            for (const QString &token : tokens)
                if (token.startsWith(normalizedTerm))
                    return true;
        }
        return false;
    }
    // Blanks at both ends let one substring search respect token borders: "high fat" is found in
    // "high fat diet" but not in "high fatty diet". It relies on single blanks between tokens.
    const QString padded = QLatin1Char(' ') + normalizedText + QLatin1Char(' ');
    return padded.contains(QLatin1Char(' ') + normalizedTerm + QLatin1Char(' '));
}

QString truncateExcerpt(const QString &text)
{
    const QString simplified = text.simplified();
    if (characterCount(simplified) <= KnowledgeConstants::kExcerptLimit)
        return simplified;
    // The kept part is shorter than the limit to leave room for the three dots.
    return leftCharacters(simplified, KnowledgeConstants::kExcerptKeep) + QStringLiteral("...");
}
