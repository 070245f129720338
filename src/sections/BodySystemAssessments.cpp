/*
 * Scores every body system in the database against one client's intake and returns them as a JSON
 * array, ordered by how much they deserve discussion. An outer query walks the systems; for each
 * one, two prepared queries are rebound to its id, one for its rules and one for its guidance
 * text. Matched rules build up evidence, points and two flags, and from these follow the status,
 * basis, evidence strength and confidence. The finished objects are then sorted and numbered,
 * which has to wait until all systems are assessed. A query that fails to run or prepare drops
 * everything gathered so far.
 */
#include "sections/BodySystemAssessments.h"

#include "knowledge/IntakeValidation.h"
#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// These two sentences stand in for rule reasons when no rule matched; which one is used depends on
// whether any context field was available.
constexpr char kBasisNoInformation[] = "No specific information for this body-system area was supplied in the intake.";
constexpr char kBasisContextOnly[] = "The intake contains related context, but no defined priority rule was triggered.";

constexpr char kConfidenceHighlyTraceable[] = "highly traceable";
constexpr char kConfidenceWellSupported[] = "well supported";
constexpr char kConfidenceLimitedContext[] = "limited context";

using namespace SectionsConstants;

// Pairs the finished JSON object with its sort keys, so that the sort compares plain integers
// instead of reading members back out of the JSON.
struct AssessedSystem
{
    QJsonObject object;
    // Lower ranks sort first; 3 is the last place, the same value statusRank() gives a baseline
    // system.
    int statusRank = 3;
    int points = 0;
    int displayOrder = 0;
};

// The query's own error text; a driver that reports none still fails the
// build with a readable reason.
QString queryError(const QSqlQuery &query)
{
    // Trimmed first, so an error text of blanks alone also gets the fallback.
    const QString text = query.lastError().text().trimmed();
    return text.isEmpty() ? QString::fromUtf8(kQueryFailedFallback) : text;
}

// Any failing query ends the build with an empty array.
QJsonArray fails(const QSqlQuery &query, QString *error)
{
    // The caller may pass null when it does not want the reason.
    if (error)
        *error = queryError(query);
    return QJsonArray();
}

// Exact, case-sensitive match. The count has to be passed in because the array arrives here as a
// bare pointer, which has lost its length.
bool inList(const QString &field, const char *const *list, int count)
{
    for (int i = 0; i < count; ++i)
        if (field == QLatin1String(list[i]))
            return true;
    return false;
}

// Halves up, for the non-negative figures of the confidence sum.
int roundHalfUp(double value)
{
    // Adding a half before rounding down sends 12.5 to 13 and 12.49 to 12.
    return int(std::floor(value + 0.5));
}

// A context field is available when the intake holds a non-empty list or a
// non-blank value under it, else when its derived text has words (the
// derived texts join parts with ". ", so a bare separator is not context),
// else when a number was read for it.
bool contextAvailable(const QString &field, const QJsonObject &intake, const FieldTexts &fieldTexts,
                      const FieldNumbers &fieldNumbers)
{
    // A missing key gives an undefined value, which is no array and turns into an empty string, so
    // both intake tests fail and the derived text and number decide.
    const QJsonValue value = intake.value(field);
    if (value.isArray() && !value.toArray().isEmpty())
        return true;
    // Arrays are kept out here so that an empty one falls through to the derived text. A number 0
    // or a false counts as supplied, since it converts to non-blank text; a JSON null does not.
    if (!value.isArray() && !value.toVariant().toString().trimmed().isEmpty())
        return true;
    const auto text = fieldTexts.constFind(field);
    if (text != fieldTexts.constEnd() && !normalizeTermText(*text).isEmpty())
        return true;
    return fieldNumbers.contains(field);
}

// Runs opposite to the attention level: discussion priority has rank 0 but level 4, baseline rank
// 3 but level 1. A status not named here ranks with baseline. A new status needs a place here as
// well as in the branches that assign it.
int statusRank(const QString &status)
{
    if (status == QLatin1String(kStatusDiscussionPriority))
        return 0;
    if (status == QLatin1String(kStatusWellnessSupport))
        return 1;
    if (status == QLatin1String(kStatusContextAvailable))
        return 2;
    return 3;
}

} // namespace

// An empty array can mean either a failure or a table without systems, and only the error text
// tells them apart. The error is written on failure alone and is not cleared here, so a caller
// should pass in an empty string.
QJsonArray buildBodySystemAssessments(QSqlDatabase database, const QJsonObject &intake, const FieldTexts &fieldTexts,
                                      const FieldNumbers &fieldNumbers, const QJsonObject &analysisQuality,
                                      EvidenceMap *evidenceMap, QString *error)
{
    // A missing or non-numeric member reads as 0, which just removes the quality share from the
    // confidence sum.
    const double qualityPercent = analysisQuality.value(QStringLiteral("quality_percent")).toDouble();

    QSqlQuery systems(database);
    systems.setForwardOnly(true);
    if (!systems.exec(QLatin1String(kBodySystemsQuery)))
        return fails(systems, error);
    // Prepared once and bound per system.
    QSqlQuery rules(database);
    rules.setForwardOnly(true);
    if (!rules.prepare(QLatin1String(kBodySystemRulesQuery)))
        return fails(rules, error);
    QSqlQuery guidance(database);
    guidance.setForwardOnly(true);
    if (!guidance.prepare(QLatin1String(kBodySystemGuidanceQuery)))
        return fails(guidance, error);

    // The lengths are taken here, where the constants are still true arrays and sizeof sees all
    // their elements.
    const int directFieldCount = int(sizeof(kDirectWordingFields) / sizeof(kDirectWordingFields[0]));
    const int measureFieldCount = int(sizeof(kRecordedMeasureFields) / sizeof(kRecordedMeasureFields[0]));

    QList<AssessedSystem> assessed;
    while (systems.next()) {
        // Columns are read by position, so the order of the select list in kBodySystemsQuery must
        // stay in step with these indexes.
        const QString id = systems.value(0).toString();
        const QString name = systems.value(1).toString();
        const QString explanation = systems.value(2).toString();
        const QStringList contextFields = splitPipeList(systems.value(3).toString());
        const QStringList discussionPoints = splitPipeList(systems.value(4).toString());
        const int displayOrder = systems.value(5).toInt();

        QStringList available;
        QStringList missing;
        // Each context field lands in exactly one of the two lists and keeps its order; available
        // drives the coverage and the fallback status, missing is only reported.
        for (const QString &field : contextFields)
            (contextAvailable(field, intake, fieldTexts, fieldNumbers) ? available : missing).append(field);

        rules.bindValue(0, id);
        if (!rules.exec())
            return fails(rules, error);
        QJsonArray evidence;
        QSet<QString> distinctFields;
        QStringList reasons;
        int points = 0;
        bool directWording = false;
        bool recordedMeasure = false;
        while (rules.next()) {
            const QSqlRecord row = rules.record();
            const QString field = row.value(QStringLiteral("field_name")).toString();
            RuleEvidence ruleEvidence;
            const bool matched = evaluateIntakeRule(row, fieldTexts, fieldNumbers, &ruleEvidence);
            // Recorded before the match test, so the evidence map is also offered the outcome of
            // rules that did not match.
            appendEvidenceRecord(field, ruleEvidence, evidenceMap);
            if (!matched)
                continue;
            // A negative weight becomes 0: the rule still counts as an evidence item and a field,
            // but it can never take points away.
            const int weight = qMax(0, row.value(QStringLiteral("weight")).toInt());
            points += weight;
            // Two matched rules on the same field add both their weights but count as one field.
            distinctFields.insert(field);
            // A listed field alone is not enough; the single rule must also carry the required
            // weight. Once set, the flag stays set for this system.
            if (weight >= kDirectWordingWeight && inList(field, kDirectWordingFields, directFieldCount))
                directWording = true;
            if (weight >= kRecordedMeasureWeight && inList(field, kRecordedMeasureFields, measureFieldCount))
                recordedMeasure = true;
            const QString reason = row.value(QStringLiteral("reason")).toString();
            reasons.append(reason);
            QJsonObject item;
            item.insert(QStringLiteral("rule_id"), row.value(QStringLiteral("id")).toString());
            item.insert(QStringLiteral("field"), field);
            item.insert(QStringLiteral("reason"), reason);
            item.insert(QStringLiteral("weight"), weight);
            item.insert(QStringLiteral("source"), QString::fromUtf8(kEvidenceSource));
            item.insert(QStringLiteral("matched_term"), ruleEvidence.term);
            item.insert(QStringLiteral("recorded_excerpt"), ruleEvidence.recordedExcerpt);
            item.insert(QStringLiteral("matching_method"), ruleEvidence.method);
            item.insert(QStringLiteral("negation_checked"), ruleEvidence.negationChecked);
            evidence.append(item);
        }
        // Releases the result set while keeping the statement prepared, ready for the next
        // system's id.
        rules.finish();

        const int distinct = distinctFields.size();
        const int itemCount = evidence.size();
        QString status;
        QString statusLabel;
        int attentionLevel = 1;
        QString attentionLabel;
        // The tests run from strongest to weakest and the first that holds wins. Either flag is
        // enough whatever the points; without a flag, high points must also come from enough
        // different fields, so one field with many rules cannot reach this status by points alone.
        if (directWording || recordedMeasure || (points >= kPriorityPoints && distinct >= kPriorityDistinctFields)) {
            status = QString::fromUtf8(kStatusDiscussionPriority);
            statusLabel = QStringLiteral("Discuss first");
            attentionLevel = 4;
            attentionLabel = QStringLiteral("Priority attention");
        } else if (points >= kSupportPoints) {
            status = QString::fromUtf8(kStatusWellnessSupport);
            statusLabel = QStringLiteral("Wellness support");
            attentionLevel = 3;
            attentionLabel = QStringLiteral("Support focus");
        } else if (available.isEmpty()) {
            status = QString::fromUtf8(kStatusBaseline);
            statusLabel = QStringLiteral("Baseline review");
            attentionLevel = 1;
            attentionLabel = QStringLiteral("Baseline review");
        } else {
            // Also reached when rules matched but their points stayed below the support threshold.
            status = QString::fromUtf8(kStatusContextAvailable);
            statusLabel = QStringLiteral("Context available");
            attentionLevel = 2;
            attentionLabel = QStringLiteral("Monitor");
        }

        QString basis;
        // The basis quotes just the first few reasons, in the order the rules query returned them;
        // the evidence array keeps them all.
        if (itemCount == 0)
            basis = QString::fromUtf8(available.isEmpty() ? kBasisNoInformation : kBasisContextOnly);
        else
            basis = reasons.mid(0, kBasisReasonCount).join(QLatin1Char(' '));

        // A system that lists no context fields gets 0 here, which avoids dividing by zero.
        const int coverage = contextFields.isEmpty() ? 0 : roundedPercent(available.size(), contextFields.size());
        const char *contextQuality = kContextQualityLimited;
        if (!contextFields.isEmpty() && coverage >= kCoverageStrongFrom)
            contextQuality = kContextQualityStrong;
        else if (!contextFields.isEmpty() && coverage >= kCoveragePartialFrom)
            contextQuality = kContextQualityPartial;

        // Moderate remains for evidence from a single field with neither flag set.
        const char *strength = kStrengthModerate;
        if (directWording || recordedMeasure || distinct > 1)
            strength = kStrengthStrong;
        else if (itemCount == 0)
            strength = kStrengthLimited;

        // Coverage and quality each give at most a quarter of their percentage and are rounded
        // separately: 50 and 50 give 13 + 13 = 26, not 25. The evidence share is capped before the
        // direct-wording bonus is added, so the bonus still counts at the cap.
        int confidence =
            roundHalfUp(coverage * 0.25) + roundHalfUp(qualityPercent * 0.25)
            + qMin(kConfidencePerEvidence * itemCount + kConfidencePerField * distinct, kConfidenceEvidenceCap)
            + (directWording ? kConfidenceDirectBonus : 0);
        confidence = qBound(0, confidence, kConfidenceMaximum);
        // Without a matched rule, good coverage and quality alone must not lift the confidence
        // above this lower limit.
        if (itemCount == 0)
            confidence = qMin(confidence, kConfidenceWithoutEvidence);
        const char *confidenceLabel = kConfidenceLimitedContext;
        if (confidence >= kConfidenceHighlyTraceableFrom)
            confidenceLabel = kConfidenceHighlyTraceable;
        else if (confidence >= kConfidenceWellSupportedFrom)
            confidenceLabel = kConfidenceWellSupported;

        guidance.bindValue(0, id);
        if (!guidance.exec())
            return fails(guidance, error);
        QJsonArray guidanceItems;
        // A system without a guidance row is no error; its guidance list stays empty. Just the
        // first row is used.
        if (guidance.next()) {
            guidanceItems.append(QJsonObject{{QStringLiteral("type"), QString::fromUtf8(kGuidanceFoodType)},
                                             {QStringLiteral("title"), QStringLiteral("Food foundation")},
                                             {QStringLiteral("guidance"), guidance.value(0).toString()}});
            guidanceItems.append(QJsonObject{{QStringLiteral("type"), QString::fromUtf8(kGuidanceRoutineType)},
                                             {QStringLiteral("title"), QStringLiteral("Daily routine")},
                                             {QStringLiteral("guidance"), guidance.value(1).toString()}});
            guidanceItems.append(QJsonObject{{QStringLiteral("type"), QString::fromUtf8(kGuidanceTrackingType)},
                                             {QStringLiteral("title"), QStringLiteral("Simple tracking")},
                                             {QStringLiteral("guidance"), guidance.value(2).toString()}});
        }
        guidance.finish();

        QJsonObject object;
        object.insert(QStringLiteral("id"), id);
        object.insert(QStringLiteral("name"), name);
        object.insert(QStringLiteral("status"), status);
        object.insert(QStringLiteral("status_label"), statusLabel);
        object.insert(QStringLiteral("basis"), basis);
        object.insert(QStringLiteral("explanation"), explanation);
        object.insert(QStringLiteral("discussion_points"), QJsonArray::fromStringList(discussionPoints));
        object.insert(QStringLiteral("available_context"), QJsonArray::fromStringList(available));
        object.insert(QStringLiteral("evidence"), evidence);
        object.insert(QStringLiteral("signal_count"), itemCount);
        object.insert(QStringLiteral("distinct_field_count"), distinct);
        object.insert(QStringLiteral("evidence_strength"), QString::fromUtf8(strength));
        object.insert(QStringLiteral("direct_client_wording"), directWording);
        object.insert(QStringLiteral("recorded_measure_signal"), recordedMeasure);
        object.insert(QStringLiteral("discussion_relevance_points"), points);
        object.insert(QStringLiteral("intake_coverage_percent"), coverage);
        object.insert(QStringLiteral("context_quality"), QString::fromUtf8(contextQuality));
        object.insert(QStringLiteral("missing_context_fields"), QJsonArray::fromStringList(missing));
        object.insert(QStringLiteral("explanation_confidence_percent"), confidence);
        object.insert(QStringLiteral("explanation_confidence_label"), QString::fromUtf8(confidenceLabel));
        object.insert(
            QStringLiteral("confidence_scope"),
            QStringLiteral(
                "Confidence that this discussion focus is traceable to supplied intake; not diagnostic certainty."));
        object.insert(QStringLiteral("naturopathic_guidance"), guidanceItems);
        object.insert(QStringLiteral("wellness_attention_level"), attentionLevel);
        object.insert(QStringLiteral("wellness_attention_label"), attentionLabel);
        object.insert(QStringLiteral("wellness_attention_scope"),
                      QStringLiteral("A four-level consultation indicator derived from supplied intake. Higher levels "
                                     "mean more conversation "
                                     "attention, not reduced organ function."));
        object.insert(QStringLiteral("rule_source"), QString::fromUtf8(kBodySystemRuleSource));

        AssessedSystem system;
        system.object = object;
        system.statusRank = statusRank(status);
        system.points = points;
        system.displayOrder = displayOrder;
        assessed.append(system);
    }
    // next() returns false both at the end of the rows and on a read error, so the error is
    // checked here to keep a cut-off list from passing as complete.
    if (systems.lastError().isValid())
        return fails(systems, error);

    // Stable: systems equal in all three keys keep the query's order.
    std::stable_sort(assessed.begin(), assessed.end(), [](const AssessedSystem &a, const AssessedSystem &b) {
        // Status outranks points: a priority system with 2 points comes before a support system
        // with 9.
        if (a.statusRank != b.statusRank)
            return a.statusRank < b.statusRank;
        if (a.points != b.points)
            return a.points > b.points;
        return a.displayOrder < b.displayOrder;
    });

    QJsonArray result;
    int priorityRank = 0;
    for (int i = 0; i < assessed.size(); ++i) {
        // Works on a copy, as at() gives read-only access; the numbered copy is what goes into the
        // result.
        QJsonObject object = assessed.at(i).object;
        object.insert(QStringLiteral("consultation_order"), i + 1);
        // Focus systems are numbered 1, 2, 3 among themselves, while the others carry an explicit
        // null so that the member is present in every object.
        if (isFocusStatus(object.value(QStringLiteral("status")).toString()))
            object.insert(QStringLiteral("priority_rank"), ++priorityRank);
        else
            object.insert(QStringLiteral("priority_rank"), QJsonValue(QJsonValue::Null));
        result.append(object);
    }
    return result;
}
