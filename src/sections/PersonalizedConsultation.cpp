/*
 * Turns the intake, the body systems, the summary and the validation result into everything needed
 * to hold one consultation: client context, goals, actions, trackers, a script and a plain-text
 * summary. Static tables name the intake keys and the fixed texts, and small helpers read and
 * format them. The main function works in stages that depend on each other: safety answers and
 * group percentages feed the preparation score, while leading systems give alignments and tracking
 * prompts, which are then paired with today's actions. The summary must therefore be built
 * beforehand, because focus areas and actions are taken from it.
 */
#include "sections/PersonalizedConsultation.h"

#include "sections/SectionsConstants.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"

#include <QStringList>

namespace C = SectionsConstants;
namespace P = SectionsConstants::Personalized;

namespace {

// These four texts cover the whole range without a gap; bmiContextText picks one by the rounded
// value.
constexpr char kBmiBelow[] = "below adult reference grouping";
constexpr char kBmiWithin[] = "within adult Asia-Pacific reference grouping";
constexpr char kBmiIncreased[] = u8"23.0\u201324.9 adult grouping";
constexpr char kBmiHigh[] = "25.0 or higher adult grouping";

// This text also serves as a marker: the action loop compares the preferred focus with it to tell
// a missing answer from a real one. Both places must keep using the same constant.
constexpr char kPreferredFocusFallback[] = "To be selected with the client";

// Readiness phrases of the step count (on the normalised readiness text).
constexpr char kReadyToBegin[] = "ready to begin";

// The id is the name used in the output and the key is the name used in the intake. They often
// differ: the row "food" reads the intake key "diet", so changing one must not change the other.
struct FieldRow
{
    const char *id;
    const char *label;
    const char *key;
};

// The labels are null because these rows become plain members of an object, where only id and key
// are read. Passing this table to fieldItems would give items without a label.
constexpr FieldRow kProfileRows[] = {{"name", nullptr, "name"},
                                     {"age", nullptr, "age"},
                                     {"gender", nullptr, "gender"},
                                     {"height_cm", nullptr, "height"},
                                     {"weight_kg", nullptr, "weight"}};

// The output id "wellness_goal" is read again by the decision support section for its client goal
// gate. Renaming it would make that gate fail even with a recorded goal.
constexpr FieldRow kClientVoiceRows[] = {{"primary_concern", nullptr, "concerns"},
                                         {"wellness_goal", nullptr, "wellness_goals"},
                                         {"other_context", nullptr, "consultation_notes"}};

constexpr FieldRow kDailyPatternRows[] = {{"food", "Food pattern", "diet"},
                                          {"meals", "Meal schedule", "meals"},
                                          {"hydration", "Hydration", "hydration"},
                                          {"sleep", "Sleep quality", "sleep"},
                                          {"sleep_hours", "Usual sleep hours", "sleep_hours"},
                                          {"stress", "Stress", "stress"},
                                          {"activity", "Activity", "activity"},
                                          {"caffeine", "Caffeine", "caffeine"},
                                          {"smoking", "Smoking", "smoking"},
                                          {"alcohol", "Alcohol", "alcohol"},
                                          {"work", "Work schedule", "work_pattern"}};

constexpr FieldRow kMeasureRows[] = {{"blood_pressure", "Blood pressure", "blood_pressure"},
                                     {"blood_sugar", "Blood glucose", "blood_sugar"},
                                     {"oxygen", "Oxygen saturation", "oxygen_saturation"},
                                     {"pulse", "Pulse description", "pulse"},
                                     {"temperature", "Temperature description", "temperature"}};

// The same four keys stand in the safety group of kCompletenessGroups. A key added in one place
// only would let the safety flag and the safety percentage cover different questions.
constexpr FieldRow kSafetyRows[] = {{"medications", "Current medicines", "medications"},
                                    {"supplements", "Current supplements", "supplements"},
                                    {"allergies", "Allergies or sensitivities", "allergies"},
                                    {"pregnancy", "Pregnancy or breastfeeding context", "pregnancy_status"}};

constexpr FieldRow kPreferenceRows[] = {{"duration", "Concern duration", "concern_duration"},
                                        {"readiness", "Readiness", "readiness"},
                                        {"preferred_focus", "Preferred focus", "preferred_focus"},
                                        {"food_preferences", "Food preferences or restrictions", "food_preferences"},
                                        {"movement_context", "Movement comfort or limitations", "movement_context"},
                                        {"barriers", "Daily barriers", "daily_barriers"},
                                        {"followup", "Follow-up preference", "followup_preference"}};

// The keys are split at every single blank, so a double blank would produce an empty key that
// counts as a field.
struct CompletenessGroup
{
    const char *id;
    const char *label;
    const char *keys; // blank-separated intake keys
};

// Each group weighs the same in the coverage mean, whatever its size. One answer is a fifth of the
// five-key profile group but only an eleventh of the daily pattern. The blank at the end of the
// first preferences line matters: adjacent literals are joined, and without it the last two keys
// would become one.
constexpr CompletenessGroup kCompletenessGroups[] = {
    {"profile", "Client profile", "name age gender height weight"},
    {"measures", "Recorded measures", "blood_pressure blood_sugar oxygen_saturation pulse temperature"},
    {"daily_pattern", "Daily pattern",
     "diet meals hydration sleep sleep_hours stress activity caffeine smoking alcohol work_pattern"},
    {"voice", "Client voice", "concerns wellness_goals concern_duration conditions"},
    {"safety", "Consultation safety context", "medications supplements allergies pregnancy_status"},
    {"preferences", "Plan preferences",
     "readiness preferred_focus food_preferences movement_context daily_barriers followup_preference "
     "consultation_notes"}};

struct FollowupQuestion
{
    const char *key;
    const char *question;
};

// The questions are tried in this order and the list they go into is limited, so the more
// important ones belong at the top.
constexpr FollowupQuestion kFollowupQuestions[] = {
    {"wellness_goals", "What is the one wellness change you most want from this consultation?"},
    {"concern_duration", "How long has the main concern been affecting your usual day?"},
    {"readiness", "How ready do you feel to try one small routine change?"},
    {"preferred_focus", "Would you prefer to begin with food, movement, sleep, stress, hydration, or daily routine?"},
    {"daily_barriers", "What usually makes a healthy routine difficult on a normal day?"},
    {"movement_context", "Which movements feel comfortable, difficult, or unrealistic for you?"}};

constexpr char kLabelReady[] = "Ready for a focused consultation";
constexpr char kLabelGood[] = "Good consultation foundation";
constexpr char kLabelMore[] = "Complete more intake context";

struct AgendaStep
{
    const char *title;
    const char *detail;
};

// The steps carry no number of their own; their position here gives it, so they can be reordered
// without other changes.
constexpr AgendaStep kAgenda[] = {
    {"Listen", "Confirm the client's concern, goal, and what a useful outcome would look like."},
    {"Connect", "Review the leading intake-based systems and connected daily patterns."},
    {"Choose", "Agree on one or two realistic food, routine, or movement actions."},
    {"Track", "Select one simple observation to review at the next wellness conversation."}};

// Floor division, so the half-up rounding below also holds for a negative
// quality figure from a malformed validation result.
int floorDiv(int numerator, int denominator)
{
    // C++ division cuts towards zero, so a negative result with a remainder is one too high. For
    // -50 / 100 the quotient is 0 with a remainder of -50, the signs differ, and the result
    // becomes -1. The denominator must not be zero; the callers pass 100 and twice a non-zero
    // count.
    int quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}

// Both kinds of focus status count alike here, so a support system can supply goal alignments and
// tracking prompts just as a priority system can.
bool isLeading(const QJsonObject &system)
{
    const QString status = system.value(QStringLiteral("status")).toString();
    return status == QLatin1String(C::kStatusDiscussionPriority) || status == QLatin1String(C::kStatusWellnessSupport);
}

// Taking the table as a reference to an array lets the compiler work out its length, so a new row
// needs no change here. Every row gives one item, answered or not, which keeps the length and
// order of the lists the same for all clients.
template<std::size_t N> QJsonArray fieldItems(const QJsonObject &intake, const FieldRow (&rows)[N])
{
    QJsonArray items;
    for (const FieldRow &row : rows)
        items.append(intakeFieldValue(intake, QString::fromUtf8(row.id), QString::fromUtf8(row.label),
                                      QString::fromUtf8(row.key)));
    return items;
}

// Entries are converted one for one and in order, with no filtering, so an empty list stays empty
// and the callers can still test for it.
QStringList texts(const QJsonArray &array)
{
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue &value : array)
        list.append(jsonValueToText(value));
    return list;
}

// A client answer spoken in the middle of a sentence loses its own closing
// stop, so "heartburn." does not read "heartburn., and your goal".
QString withinSentence(const QString &answer)
{
    // Only marks at the very end are dropped, so "Sleep 7.5 hours." becomes "Sleep 7.5 hours" with
    // its inner stop kept.
    int end = answer.size();
    while (end > 0 && QStringLiteral(".,;:").contains(answer.at(end - 1)))
        --end;
    const QString inner = answer.left(end).trimmed();
    // An answer made up of marks alone, such as "...", would shrink to nothing and look like a
    // missing answer, so it is returned as typed. An empty answer stays empty, which lets the
    // caller choose a fallback.
    return inner.isEmpty() ? answer : inner;
}

// Entries joined into one summary line with "; ". Guidance texts end with a
// full stop; left in place it would read "log.; Record" mid-line, so every
// entry but the last gives up one closing stop. The last keeps its own.
QString joinAsList(const QStringList &entries)
{
    // The list is copied because the entries are changed below. "Keep a log." and "Record sleep."
    // become "Keep a log; Record sleep."
    QStringList items = entries;
    // Writing the limit as i + 1 < size leaves out the last entry and also holds for an empty
    // list, where the loop does not run.
    for (int i = 0; i + 1 < items.size(); ++i) {
        const QString trimmed = items.at(i).trimmed();
        // An ending of two or more stops is treated as an ellipsis and kept, since removing one
        // would leave it cut short.
        if (trimmed.endsWith(QLatin1Char('.')) && !trimmed.endsWith(QLatin1String("..")))
            items[i] = trimmed.left(trimmed.size() - 1);
    }
    return items.join(QStringLiteral("; "));
}

// The name of the text member is a parameter because the script stores its text under "prompt" and
// the agenda under "detail", while both share the step and title layout.
QJsonObject numberedText(int step, const QString &title, const QString &key, const QString &text)
{
    QJsonObject item;
    item.insert(QStringLiteral("step"), step);
    item.insert(QStringLiteral("title"), title);
    item.insert(key, text);
    return item;
}

// The detail is a QJsonValue rather than a string so that a tracking prompt can be handed on as it
// was stored in the guidance.
QJsonObject timelineEntry(const QString &period, const QString &title, const QJsonValue &detail)
{
    QJsonObject item;
    item.insert(QStringLiteral("period"), period);
    item.insert(QStringLiteral("title"), title);
    item.insert(QStringLiteral("detail"), detail);
    return item;
}

} // namespace

QString bmiContextText(bool bmiAvailable, double bmi)
{
    // The number is not looked at when the flag is false, so callers may pass any value with it.
    if (!bmiAvailable)
        return QStringLiteral("Not calculated");
    // The grouping reads the printed value, so 24.97 (printed 25) is not
    // "23.0–24.9".
    const double shown = roundBmiToTenth(bmi);
    // The tests run from low to high and each limit belongs to the group above it: 18.5 is within
    // the reference, 23.0 is increased and 25.0 is high. Because the rounded value is used, 22.96
    // is shown as 23 and falls into the increased group.
    const char *grouping = shown < 18.5   ? kBmiBelow
                           : shown < 23.0 ? kBmiWithin
                           : shown < 25.0 ? kBmiIncreased
                                          : kBmiHigh;
    // One pass, so neither value can be read as a placeholder of the other.
    return QStringLiteral("%1 \u00b7 %2").arg(QString::number(shown), QString::fromUtf8(grouping));
}

// The result is an upper limit on the number of actions, not a promise: the caller lowers it when
// fewer next steps exist.
int readinessStepCount(const QString &readiness)
{
    const QString normalized = normalizeTermText(readiness);
    // This phrase is tested first, so a text that holds both phrases gives 3. Any other text, an
    // empty one included, falls through to a single step.
    if (normalized.contains(QLatin1String(kReadyToBegin)))
        return 3;
    if (normalized.contains(QLatin1String(P::kConsidering)))
        return 2;
    return 1;
}

int consultationPreparationScore(int qualityPercent, int coveragePercent, bool safetyContextComplete, bool goalRecorded)
{
    // The weights and bonuses are in hundredths of a point, which keeps the sum in whole numbers
    // and avoids floating-point rounding.
    const int hundredths = P::kQualityWeight * qualityPercent + P::kCoverageWeight * coveragePercent
                           + (safetyContextComplete ? P::kBonusHundredths : 0)
                           + (goalRecorded ? P::kBonusHundredths : 0);
    // Adding 50 before dividing rounds half up: 7450 gives 75 and 7449 gives 74. The limits then
    // hold the score in range even when the quality figure passed in is not.
    return qBound(0, floorDiv(hundredths + 50, 100), 100);
}

int meanPercentHalfUp(const QList<int> &percents)
{
    // Without this return an empty list would lead to a division by zero below.
    if (percents.isEmpty())
        return 0;
    int sum = 0;
    for (int percent : percents)
        sum += percent;
    // For 50 and 75 the sum is 125 and the count 2, so the division is (250 + 2) / 4 = 63, which
    // is 62.5 rounded up.
    const int count = percents.size();
    // floor(sum / count + 1/2) = floor((2 sum + count) / (2 count))
    return floorDiv(2 * sum + count, 2 * count);
}

// The order of the stages matters. Alignments and tracking prompts must be complete before the
// action loop pairs them with actions, and the safety flag must be final before the follow-up
// questions and the score use it. The inputs are only read; every part is collected in local
// values and put into the section at the end.
QJsonObject buildPersonalizedConsultation(const QJsonObject &intake, const QJsonArray &bodySystems,
                                          const QJsonObject &consultationSummary, const QJsonObject &analysisQuality,
                                          bool bmiAvailable, double bmi)
{
    // Later code recognises this placeholder by equality, as the client goal gate of the decision
    // support section does, so it has to stay the shared constant and not a local text.
    const QString notRecorded = QString::fromUtf8(C::kNotRecorded);

    // Client context.
    const QString bmiContext = bmiContextText(bmiAvailable, bmi);
    QJsonObject profile;
    for (const FieldRow &row : kProfileRows)
        profile.insert(QString::fromUtf8(row.id), intakeText(intake, QString::fromUtf8(row.key), notRecorded));
    profile.insert(QStringLiteral("bmi_context"), bmiContext);

    QJsonObject clientVoice;
    for (const FieldRow &row : kClientVoiceRows)
        clientVoice.insert(QString::fromUtf8(row.id), intakeText(intake, QString::fromUtf8(row.key), notRecorded));

    const QJsonArray dailyPattern = fieldItems(intake, kDailyPatternRows);
    // Unlike the other lists this one is not const, because the calculated BMI item is added after
    // the rows read from the intake.
    QJsonArray recordedMeasures = fieldItems(intake, kMeasureRows);
    QJsonObject bmiItem;
    bmiItem.insert(QStringLiteral("id"), QStringLiteral("bmi"));
    bmiItem.insert(QStringLiteral("label"), QStringLiteral("Height-and-weight context"));
    bmiItem.insert(QStringLiteral("value"), bmiContext);
    // There is no intake key behind this item, so whether it could be calculated stands in for
    // whether it was recorded.
    bmiItem.insert(QStringLiteral("recorded"), bmiAvailable);
    recordedMeasures.append(bmiItem);

    // A safety answer counts only when it records something: "Unknown" or
    // "Not sure" stays open, the same test as the consultation brief's.
    QJsonArray safetyContext;
    // The flag starts true and one open answer turns it false for good. The loop still runs to the
    // end, so that every safety item appears in the output with its own state.
    bool safetyComplete = true;
    for (const FieldRow &row : kSafetyRows) {
        QJsonObject item = intakeFieldValue(intake, QString::fromUtf8(row.id), QString::fromUtf8(row.label),
                                            QString::fromUtf8(row.key));
        const bool recorded = isRecordedAnswer(intake.value(QString::fromUtf8(row.key)));
        // Inserting under an existing key replaces its value, so this test decides what the item
        // finally reports.
        item.insert(QStringLiteral("recorded"), recorded);
        safetyComplete = safetyComplete && recorded;
        safetyContext.append(item);
    }
    const QJsonArray preferenceContext = fieldItems(intake, kPreferenceRows);

    QJsonArray completeness;
    QList<int> groupPercents;
    for (const CompletenessGroup &group : kCompletenessGroups) {
        const QStringList keys = QString::fromUtf8(group.keys).split(QLatin1Char(' '));
        // The safety group uses the stricter count of real answers, in line with the flag above.
        // With the plain count, an answer such as "Unknown" could raise the percentage while the
        // flag still calls the context incomplete.
        const QJsonObject record =
            qstrcmp(group.id, P::kSafetyGroupId) == 0
                ? computeRecordedAnswerCompleteness(intake, QString::fromUtf8(group.id), QString::fromUtf8(group.label),
                                                    keys)
                : computeInputCompleteness(intake, QString::fromUtf8(group.id), QString::fromUtf8(group.label), keys);
        // The percentages are collected beside the records because the coverage mean is taken from
        // them later; a record without a percentage would add 0.
        groupPercents.append(record.value(QStringLiteral("percent")).toInt());
        completeness.append(record);
    }

    const QString readiness = intakeText(intake, QStringLiteral("readiness"), notRecorded);
    const QString preferredFocus =
        intakeText(intake, QStringLiteral("preferred_focus"), QString::fromUtf8(kPreferredFocusFallback));
    const QString followupFallback = QStringLiteral("Choose a practical review time");
    // The answer is kept apart from its fallback. The empty text lets later templates tell a
    // client's own words from the program's wording, while followup is for places that just need
    // something to show.
    const QString followupAnswer = intakeText(intake, QStringLiteral("followup_preference"), QString());
    const QString followup = followupAnswer.isEmpty() ? followupFallback : followupAnswer;

    QJsonArray gapLabels;
    // Missing optional fields come first and invalid ones after them. Missing required fields are
    // not part of this list.
    for (const char *key : {"missing_optional", "invalid_fields"})
        for (const QJsonValue &gap : analysisQuality.value(QLatin1String(key)).toArray())
            gapLabels.append(gap.toObject().value(QStringLiteral("label")));

    // Goal alignment and tracking prompts, one walk over the leading systems.
    const QString goalText =
        intakeText(intake, QStringLiteral("wellness_goals"), QStringLiteral("Goal not yet recorded"));
    // The two lists are filled independently. A system without a tracking entry still adds an
    // alignment, so the same index in both lists need not mean the same system.
    QJsonArray goalAlignment;
    QJsonArray trackingPrompts;
    for (const QJsonValue &value : bodySystems) {
        const QJsonObject system = value.toObject();
        if (!isLeading(system))
            continue;
        for (const QJsonValue &guidance : system.value(QStringLiteral("naturopathic_guidance")).toArray()) {
            const QJsonObject item = guidance.toObject();
            // Other kinds of guidance are passed over until the first tracking entry is found.
            if (item.value(QStringLiteral("type")).toString() != QLatin1String("simple_tracking"))
                continue;
            if (trackingPrompts.size() < P::kFocusLimit)
                trackingPrompts.append(item.value(QStringLiteral("guidance")));
            // Leaving the loop here limits each system to one prompt, so one system with many
            // entries cannot take the places of the others.
            break;
        }
        // The limit is tested separately from the one for prompts and without ending the outer
        // loop, because a later system may still supply a tracking prompt when the alignments are
        // full.
        if (goalAlignment.size() < P::kFocusLimit) {
            const QJsonArray points = system.value(QStringLiteral("discussion_points")).toArray();
            QJsonObject alignment;
            alignment.insert(QStringLiteral("system_id"), system.value(QStringLiteral("id")));
            alignment.insert(QStringLiteral("focus"), system.value(QStringLiteral("name")));
            alignment.insert(QStringLiteral("client_goal"), goalText);
            alignment.insert(QStringLiteral("intake_basis"), system.value(QStringLiteral("basis")));
            // The action is the first discussion point, the same entry that the consultation
            // summary uses for its next steps, so the alignment speaks of the action the client
            // will be offered.
            alignment.insert(QStringLiteral("proposed_action"),
                             points.isEmpty() ? QJsonValue(QStringLiteral("Clarify one practical next step"))
                                              : points.first());
            alignment.insert(QStringLiteral("evidence_strength"), system.value(QStringLiteral("evidence_strength")));
            goalAlignment.append(alignment);
        }
    }

    const QJsonArray focusAreas = consultationSummary.value(QStringLiteral("priority_systems")).toArray();
    // The first name of the name as it is shown, where a typed break reads
    // as a blank, set apart from the program's sentence.
    const ClientValue name(intakeText(intake, QStringLiteral("name"), QString()));
    const QString firstName = name.firstWord().quotedOr(QStringLiteral("the client"));
    // With no focus area there is nothing to explore yet, so the opening turns to the goal and the
    // open items. In the other case both values go in through one call, which keeps a percent sign
    // in a name from being taken for a placeholder.
    const QString openingStatement =
        focusAreas.isEmpty()
            ? QStringLiteral("Begin by confirming %1's main wellness goal and completing the open intake items.")
                  .arg(firstName)
            : QStringLiteral("Begin with %1's own goal, then explore %2 in everyday language.")
                  .arg(firstName, jsonValueToText(focusAreas.first()));

    // First actions.
    const QJsonArray nextSteps = consultationSummary.value(QStringLiteral("key_next_steps")).toArray();
    // A client ready for 3 steps with only 2 available gets 2, and this limit keeps the index in
    // the loop below inside the list.
    const int stepCount = qMin(readinessStepCount(readiness), nextSteps.size());
    QJsonArray todayActions;
    for (int i = 0; i < stepCount; ++i)
        todayActions.append(nextSteps.at(i));
    // This fallback guarantees at least one action. The evidence and tracker loop then runs at
    // least once, which the decision support gates need, since they do not pass on empty lists.
    if (todayActions.isEmpty())
        todayActions.append(QStringLiteral("Clarify one client-selected wellness goal before choosing an action."));

    QJsonArray followupQuestions;
    for (const FollowupQuestion &question : kFollowupQuestions)
        appendLimitedEntry(intake, followupQuestions, QString::fromUtf8(question.key),
                           QString::fromUtf8(question.question));
    // The safety question comes last and only if there is room, so it never pushes out a question
    // from the table. One question covers all four safety topics.
    if (!safetyComplete && followupQuestions.size() < P::kFollowupLimit)
        followupQuestions.append(QStringLiteral(
            "Can we complete medicines, supplements, allergies, and pregnancy or breastfeeding context?"));

    // Preparation.
    const int quality = analysisQuality.value(QStringLiteral("quality_percent")).toInt();
    const int coverage = meanPercentHalfUp(groupPercents);
    // The raw intake is asked here rather than goalText, because goalText already holds a fallback
    // sentence and would always look recorded.
    const bool goalRecorded = hasIntakeValue(intake, QStringLiteral("wellness_goals"));
    const int score = consultationPreparationScore(quality, coverage, safetyComplete, goalRecorded);
    // The higher limit has to be tested first; in the other order a score that reaches it would
    // already have received the middle label.
    const QString scoreLabel = QString::fromUtf8(score >= P::kReadyScore  ? kLabelReady
                                                 : score >= P::kGoodScore ? kLabelGood
                                                                          : kLabelMore);
    QJsonObject preparation;
    preparation.insert(QStringLiteral("score"), score);
    preparation.insert(QStringLiteral("label"), scoreLabel);
    preparation.insert(QStringLiteral("analysis_quality_score"), quality);
    preparation.insert(QStringLiteral("intake_coverage_percent"), coverage);
    preparation.insert(QStringLiteral("safety_context_complete"), safetyComplete);
    preparation.insert(QStringLiteral("goal_recorded"), goalRecorded);
    preparation.insert(
        QStringLiteral("explanation"),
        QStringLiteral(
            "This score shows how much validated client context is available to guide a clear, personalized wellness "
            "conversation."));
    preparation.insert(QStringLiteral("score_scope"),
                       QStringLiteral("Consultation preparation only \u2014 not a health score, diagnosis, risk "
                                      "prediction, or VORN measurement."));

    // Action evidence and trackers; the aligned system is entry min(i, last).
    QJsonArray actionEvidence;
    // Each pass adds exactly one evidence entry and one tracker, so both lists end up as long as
    // the actions. The traceability and tracking gates compare these lengths, so skipping an entry
    // here would make them fail.
    QJsonArray outcomeTracker;
    for (int i = 0; i < todayActions.size(); ++i) {
        const QJsonValue action = todayActions.at(i);
        const bool aligned = !goalAlignment.isEmpty();
        // With three actions and two alignments the indexes used are 0, 1 and 1, so surplus
        // actions share the last system. The empty case has to be handled first, because the last
        // index would then be -1.
        const QJsonObject system =
            aligned ? goalAlignment.at(qMin(i, goalAlignment.size() - 1)).toObject() : QJsonObject();
        // The focus comes from the aligned system if there is one, then from the client's own
        // choice, and last from a general text. The marker text is swapped out here because it
        // reads as an instruction and not as a focus.
        const QJsonValue focus = aligned ? system.value(QStringLiteral("focus"))
                                         : QJsonValue(preferredFocus == QLatin1String(kPreferredFocusFallback)
                                                          ? QStringLiteral("Client-selected wellness focus")
                                                          : preferredFocus);
        // Numbers start at 1 and are shared, so action_2 and tracker_2 belong to the same action.
        const QString n = QString::number(i + 1);

        QJsonObject evidence;
        evidence.insert(QStringLiteral("id"), QStringLiteral("action_") + n);
        evidence.insert(QStringLiteral("focus"), focus);
        evidence.insert(QStringLiteral("action"), action);
        evidence.insert(QStringLiteral("intake_basis"),
                        aligned ? system.value(QStringLiteral("intake_basis"))
                                : QJsonValue(QStringLiteral("Client goal and validated intake context")));
        evidence.insert(QStringLiteral("client_goal"), goalText);
        evidence.insert(QStringLiteral("evidence_strength"),
                        aligned ? system.value(QStringLiteral("evidence_strength"))
                                : QJsonValue(QString::fromUtf8(P::kEvidenceStrengthFallback)));
        evidence.insert(QStringLiteral("traceability"),
                        QStringLiteral("Validated intake \u2192 wellness focus \u2192 agreed action"));
        actionEvidence.append(evidence);

        QJsonObject tracker;
        tracker.insert(QStringLiteral("id"), QStringLiteral("tracker_") + n);
        tracker.insert(QStringLiteral("focus"), focus);
        tracker.insert(QStringLiteral("action"), action);
        tracker.insert(
            QStringLiteral("baseline_prompt"),
            QStringLiteral("Before starting, ask the client to describe their current pattern in their own words."));
        // The prompt is chosen by the same limit as the system above: with three actions and one
        // prompt, all three trackers use that prompt.
        tracker.insert(QStringLiteral("tracking_method"),
                       trackingPrompts.isEmpty()
                           ? QStringLiteral("Record one brief daily observation connected to this action.")
                           : jsonValueToText(trackingPrompts.at(qMin(i, trackingPrompts.size() - 1))));
        tracker.insert(QStringLiteral("review_window"), followup);
        tracker.insert(
            QStringLiteral("success_definition"),
            QStringLiteral(
                "The client defines success as a noticeable, practical improvement they can describe at review."));
        tracker.insert(QStringLiteral("status"), QStringLiteral("not_started"));
        outcomeTracker.append(tracker);
    }

    // Script, timeline, agenda and summary text. Every template is filled in
    // one pass, so a client's text that happens to hold "%2" is copied as it
    // stands instead of being replaced by a later value.
    const QString leadingFocus = focusAreas.isEmpty() ? QStringLiteral("the client's selected wellness priority")
                                                      : jsonValueToText(focusAreas.first());
    const QString lowerFallback = QString::fromUtf8(C::kNotYetRecorded);
    QJsonArray script;
    // The answers are read with an empty default, so that a missing one reaches quotedOr as empty
    // and gets the fallback wording. Reading them with the placeholder as default would present
    // the program's own text as something the client said.
    script.append(numberedText(
        1, QStringLiteral("Reflect"), QStringLiteral("prompt"),
        QStringLiteral("I heard that your main concern is %1, and your goal is %2. Is that the right place to begin?")
            .arg(ClientValue(withinSentence(intakeText(intake, QStringLiteral("concerns"), QString())))
                     .quotedOr(lowerFallback),
                 ClientValue(withinSentence(intakeText(intake, QStringLiteral("wellness_goals"), QString())))
                     .quotedOr(lowerFallback))));
    script.append(numberedText(
        2, QStringLiteral("Confirm"), QStringLiteral("prompt"),
        QStringLiteral(
            "Let's confirm the daily patterns and context that may be connected before choosing a next step.")));
    // Only the first focus area is named here, the same one as in the opening statement, so the
    // conversation does not change its subject between the two.
    script.append(numberedText(3, QStringLiteral("Explain"), QStringLiteral("prompt"),
                               QStringLiteral("The intake places %1 first because of the details you recorded; this is "
                                              "a discussion focus, not a diagnosis.")
                                   .arg(leadingFocus)));
    script.append(numberedText(
        4, QStringLiteral("Agree"), QStringLiteral("prompt"),
        QStringLiteral("Based on your readiness (%1), which practical action feels realistic to begin with?")
            .arg(readiness)));
    // The fallback goes through the same trimming as the answer because it also stands inside a
    // sentence.
    script.append(
        numberedText(5, QStringLiteral("Review"), QStringLiteral("prompt"),
                     QString::fromUtf8(P::kReviewScriptPrompt)
                         .arg(ClientValue(withinSentence(followupAnswer)).quotedOr(withinSentence(followupFallback)))));

    QJsonArray timeline;
    timeline.append(
        timelineEntry(QStringLiteral("Today"), QStringLiteral("Agree on the starting point"),
                      QStringLiteral("Use %1 as the preferred focus and select only the actions the client accepts.")
                          .arg(preferredFocus)));
    // Today's text and this one come from different sources: the preferred focus is the client's
    // choice, while the prompt comes from the first leading system that has a tracking entry.
    timeline.append(timelineEntry(QStringLiteral("Next 7 days"), QStringLiteral("Try and observe"),
                                  trackingPrompts.isEmpty() ? QJsonValue(QStringLiteral(
                                      "Track one simple daily observation connected to the chosen goal."))
                                                            : trackingPrompts.first()));
    timeline.append(timelineEntry(
        QStringLiteral("Review"), QStringLiteral("Learn from the pattern"),
        QString::fromUtf8(P::kReviewTimelineDetail).arg(ClientValue(followupAnswer).quotedOr(followupFallback))));

    QJsonArray agenda;
    int agendaStep = 0;
    // The counter is raised before it is used, so the first step is numbered 1.
    for (const AgendaStep &step : kAgenda)
        agenda.append(numberedText(++agendaStep, QString::fromUtf8(step.title), QStringLiteral("detail"),
                                   QString::fromUtf8(step.detail)));

    const QStringList focusTexts = texts(focusAreas);
    const QStringList trackingTexts = texts(trackingPrompts);
    // The outer brackets matter: a member call binds more tightly than +, so without them only the
    // second part would be filled in. In "%4% " the second percent sign is plain text, so a score
    // of 82 reads "82%". The values must stay in the order of the nine placeholders.
    const QString summaryText =
        (QString::fromUtf8(KnowledgeConstants::kSummaryTitle)
         + QStringLiteral("\n"
                          "Client: %1\n"
                          "Primary concern: %2\n"
                          "Wellness goal: %3\n"
                          "Consultation preparation: %4% \u2014 %5\n"
                          "Priority discussion areas: %6\n"
                          "Agreed starting actions: %7\n"
                          "Follow-up tracking: %8\n"
                          "Review timing: %9\n"
                          "\n"
                          "Scope: Intake-based wellness consultation support only. This summary is not a "
                          "diagnosis, health score, risk prediction, or VORN measurement."))
            .arg(name.quotedOr(notRecorded),
                 ClientValue(intakeText(intake, QStringLiteral("concerns"), QString())).quotedOr(notRecorded),
                 ClientValue(intakeText(intake, QStringLiteral("wellness_goals"), QString())).quotedOr(notRecorded),
                 QString::number(score), scoreLabel,
                 focusTexts.isEmpty() ? QStringLiteral("Complete intake to identify")
                                      : focusTexts.join(QStringLiteral(", ")),
                 joinAsList(texts(todayActions)),
                 trackingTexts.isEmpty() ? QStringLiteral("Select one simple daily observation")
                                         : joinAsList(trackingTexts),
                 ClientValue(followupAnswer).quotedOr(followupFallback));

    // The decision support section reads client_voice, today_actions, action_evidence,
    // outcome_tracker, safety_context_complete and followup_questions from this object by name. A
    // renamed key would not raise an error there; it would read as empty or false and change the
    // gates and counts.
    QJsonObject section;
    section.insert(QStringLiteral("profile"), profile);
    section.insert(QStringLiteral("client_voice"), clientVoice);
    section.insert(QStringLiteral("daily_pattern"), dailyPattern);
    section.insert(QStringLiteral("recorded_measures"), recordedMeasures);
    section.insert(QStringLiteral("safety_context"), safetyContext);
    // The flag is stored here and again inside the preparation record; both come from the same
    // variable, so they must not be worked out separately.
    section.insert(QStringLiteral("safety_context_complete"), safetyComplete);
    section.insert(QStringLiteral("preference_context"), preferenceContext);
    section.insert(QStringLiteral("consultation_completeness"), completeness);
    section.insert(QStringLiteral("consultation_preparation"), preparation);
    section.insert(QStringLiteral("opening_statement"), openingStatement);
    section.insert(QStringLiteral("focus_areas"), focusAreas);
    section.insert(QStringLiteral("today_actions"), todayActions);
    section.insert(QStringLiteral("tracking_prompts"), trackingPrompts);
    section.insert(QStringLiteral("goal_alignment"), goalAlignment);
    section.insert(QStringLiteral("action_evidence"), actionEvidence);
    section.insert(QStringLiteral("outcome_tracker"), outcomeTracker);
    section.insert(QStringLiteral("conversation_script"), script);
    section.insert(QLatin1String(P::kKeySummaryText), summaryText);
    section.insert(QStringLiteral("followup_questions"), followupQuestions);
    section.insert(QStringLiteral("action_timeline"), timeline);
    section.insert(QStringLiteral("readiness"), readiness);
    section.insert(QStringLiteral("preferred_focus"), preferredFocus);
    section.insert(QStringLiteral("intake_gap_labels"), gapLabels);
    section.insert(QStringLiteral("consultation_agenda"), agenda);
    section.insert(QStringLiteral("personalization_source"), QString::fromUtf8(P::kPersonalizationSource));
    return section;
}
