/*
 * Decides whether one database rule matches the client's intake and records why. The rule's match
 * kind selects a comparison on the field's text or number, and matches go through one accept step
 * that fills the evidence. Free-text rules can also leave evidence without matching, when a term
 * was found but negated or tied to family history. The register function then files only free-text
 * evidence, so it should be called after the evaluation with the same field name and evidence
 * object.
 */
#include "knowledge/RuleEvaluation.h"

#include "knowledge/KnowledgeConstants.h"
#include "knowledge/TermMatching.h"
#include "knowledge/TermText.h"

#include <QVariant>

namespace {

// The joined fields (conditions, concerns and goals) keep their ". " joints
// for the matcher even where a part is empty or ends with its own stop. The
// excerpt a client reads is built again from the non-empty parts, each
// joined once: "at night.. Better sleep" reads "at night. Better sleep",
// ". . Drink more water" reads "Drink more water".
QString shownJoinedText(const QString &matcherText)
{
    QString shown;
    for (const QString &piece : matcherText.split(QStringLiteral(". "))) {
        const QString part = piece.trimmed();
        // A lone stop remains when the text ends in an empty part: "Headache. ." splits into
        // "Headache" and ".", and only the first is kept.
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (!shown.isEmpty()) {
            // A part that already ends a sentence gets just a blank: "Ready?. Walk more" reads
            // "Ready? Walk more", while "Tired. Walk more" gets its stop back, since the split
            // removed it.
            const QChar last = shown.at(shown.size() - 1);
            shown += (last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?'))
                         ? QStringLiteral(" ")
                         : QStringLiteral(". ");
        }
        shown += part;
    }
    return shown;
}

bool isJoinedField(const QString &fieldName)
{
    for (const char *joined : KnowledgeConstants::kJoinedTextFields)
        if (fieldName == QLatin1String(joined))
            return true;
    return false;
}

QString excerptFor(const QString &fieldName, const QString &term, const FieldTexts &fieldTexts)
{
    const QString text = fieldTexts.value(fieldName);
    const QString excerpt = truncateExcerpt(isJoinedField(fieldName) ? shownJoinedText(text) : text);
    // With no text to quote, the matched term stands in for the excerpt. A presence match passes
    // no term and so keeps whatever the field gives.
    if (excerpt.isEmpty() && !term.isEmpty())
        return term;
    return excerpt;
}

QString numberText(double value)
{
    // Six significant digits without trailing zeros: 30.0 gives "30" and 27.456789 gives
    // "27.4568". From a million upwards the text switches to exponent form.
    return QString::number(value, 'g', 6);
}

} // namespace

bool acceptRuleMatch(const QString &fieldName, const QString &term, const QString &method, bool negationChecked,
                     const FieldTexts &fieldTexts, RuleEvidence *evidence)
{
    // Evidence is optional; the result is the same without it, so a caller may ask only whether a
    // rule matches.
    if (evidence) {
        evidence->term = term;
        evidence->recordedExcerpt = excerptFor(fieldName, term, fieldTexts);
        evidence->method = method;
        evidence->decision = QLatin1String(KnowledgeConstants::kDecisionAccepted);
        evidence->negationChecked = negationChecked;
    }
    return true;
}

bool evaluateIntakeRule(const QSqlRecord &rule, const FieldTexts &fieldTexts, const FieldNumbers &fieldNumbers,
                        RuleEvidence *evidence)
{
    using namespace KnowledgeConstants;
    // Clears what an earlier rule left behind. After a plain miss the decision stays empty, which
    // keeps appendEvidenceRecord from filing anything.
    if (evidence)
        *evidence = RuleEvidence();

    const QString fieldName = rule.value(QStringLiteral("field_name")).toString();
    const QString matchKind = rule.value(QStringLiteral("match_kind")).toString();
    const QString rawMatchValue = rule.value(QStringLiteral("match_value")).toString();
    const QString matchValue = normalizeTermText(rawMatchValue);
    // A NULL limit reads as 0, so it acts as a real limit of zero, not as an open end.
    const double minimum = rule.value(QStringLiteral("minimum")).toDouble();
    const double maximum = rule.value(QStringLiteral("maximum")).toDouble();
    // The raw text is kept beside the normalised one because the free-text branch marks sentence
    // boundaries itself, while the category branches compare normalised forms.
    const QString rawText = fieldTexts.value(fieldName);
    const QString text = normalizeTermText(rawText);
    // Tells a missing number from a recorded 0; without it the default 0.0 would satisfy an
    // at_least rule with minimum 0.
    const bool hasNumber = fieldNumbers.contains(fieldName);
    const double number = fieldNumbers.value(fieldName, 0.0);

    if (matchKind == QLatin1String("present")) {
        if (!text.isEmpty())
            return acceptRuleMatch(fieldName, QString(), QLatin1String(kMethodPresence), false, fieldTexts, evidence);
        return false;
    }
    if (matchKind == QLatin1String("equals")) {
        if (!text.isEmpty() && text == matchValue)
            return acceptRuleMatch(fieldName, matchValue, QLatin1String(kMethodExactCategory), false, fieldTexts,
                                   evidence);
        return false;
    }
    if (matchKind == QLatin1String("not_equal")) {
        // A blank field is unknown, not different, so it never satisfies not_equal.
        if (text.isEmpty() || text == matchValue)
            return false;
        // A rule meaning "anything but no" must also reject other wordings of a negative answer,
        // which would differ from "no" as text.
        if (matchValue == QLatin1String("no") && isNegativeAnswer(text))
            return false;
        return acceptRuleMatch(fieldName, text, QLatin1String(kMethodStructuredCategory), false, fieldTexts, evidence);
    }
    if (matchKind == QLatin1String("contains_any")) {
        // Marked and split once for all of the rule's terms: a long narrative
        // is not re-tokenised per term.
        const QStringList tokens = markSentenceBoundaries(rawText).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Holds the first negated or family-history mention while the remaining terms are tried,
        // since a later accepted term wins. For "pain|cough" with pain negated and cough accepted,
        // the evidence names cough alone; if cough is absent, it names pain as negated and the
        // rule fails.
        TermMatchVerdict firstSetAside;
        bool haveSetAside = false;
        const QStringList terms = splitPipeList(rawMatchValue);
        for (const QString &candidate : terms) {
            const TermMatchVerdict verdict = matchTermWithNegationScope(tokens, candidate);
            if (verdict.kind == TermMatchVerdict::Accepted)
                return acceptRuleMatch(fieldName, verdict.term, QLatin1String(kMethodTermScope), true, fieldTexts,
                                       evidence);
            if (!haveSetAside
                && (verdict.kind == TermMatchVerdict::Negated || verdict.kind == TermMatchVerdict::FamilyHistory)) {
                firstSetAside = verdict;
                haveSetAside = true;
            }
        }
        // The evidence is filled although the result is false, so callers must read the decision
        // to learn about a set-aside mention.
        if (haveSetAside && evidence) {
            evidence->term = firstSetAside.term;
            evidence->recordedExcerpt = excerptFor(fieldName, firstSetAside.term, fieldTexts);
            evidence->method = QLatin1String(kMethodTermScope);
            evidence->decision =
                QLatin1String(firstSetAside.kind == TermMatchVerdict::Negated ? kDecisionNegated : kDecisionFamily);
            evidence->negationChecked = true;
        }
        return false;
    }
    if (matchKind == QLatin1String("at_least")) {
        if (hasNumber && number >= minimum)
            return acceptRuleMatch(fieldName, numberText(number), QLatin1String(kMethodNumericThreshold), false,
                                   fieldTexts, evidence);
        return false;
    }
    if (matchKind == QLatin1String("range")) {
        // The upper limit is excluded so that neighbouring bands do not overlap: with 25 to 30, 25
        // and 29.9 match, and 30 falls to a band starting there.
        if (hasNumber && minimum <= number && number < maximum)
            return acceptRuleMatch(fieldName, numberText(number), QLatin1String(kMethodNumericRange), false, fieldTexts,
                                   evidence);
        return false;
    }
    // An unknown match kind never matches.
    return false;
}

void appendEvidenceRecord(const QString &fieldName, const RuleEvidence &evidence, EvidenceMap *evidenceMap)
{
    if (!evidenceMap || evidence.decision.isEmpty() || evidence.term.isEmpty() || !evidence.negationChecked)
        return;
    // The separator sorts below printable characters, so a shorter field name comes before a
    // longer one that begins with it, and the parts of the key cannot run together.
    const QChar separator(0x1F);
    const QString key = evidence.decision + separator + fieldName + separator + evidence.term;
    QJsonObject record;
    record.insert(QStringLiteral("field"), fieldName);
    record.insert(QStringLiteral("term"), evidence.term);
    record.insert(QStringLiteral("recorded_excerpt"), evidence.recordedExcerpt);
    record.insert(QStringLiteral("decision"), evidence.decision);
    record.insert(QStringLiteral("method"), evidence.method);
    evidenceMap->insert(key, record);
}
