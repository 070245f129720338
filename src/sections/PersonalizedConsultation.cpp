#include "sections/PersonalizedConsultation.h"

#include "sections/SectionsConstants.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"

#include <QStringList>

namespace C = SectionsConstants;
namespace P = SectionsConstants::Personalized;

namespace {

// Floor division, so the half-up rounding below also holds for a negative
// quality figure from a malformed validation result.
int floorDiv(int numerator, int denominator)
{
    int quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}

bool isLeading(const QJsonObject &system)
{
    const QString status = system.value(QStringLiteral("status")).toString();
    return status == QLatin1String(C::kStatusDiscussionPriority) || status == QLatin1String(C::kStatusWellnessSupport);
}

template<std::size_t N> QJsonArray fieldItems(const QJsonObject &intake, const P::FieldRow (&rows)[N])
{
    QJsonArray items;
    for (const P::FieldRow &row : rows)
        items.append(intakeFieldValue(intake, QString::fromUtf8(row.id), QString::fromUtf8(row.label),
                                      QString::fromUtf8(row.key)));
    return items;
}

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
    int end = answer.size();
    while (end > 0 && QStringLiteral(".,;:").contains(answer.at(end - 1)))
        --end;
    const QString inner = answer.left(end).trimmed();
    return inner.isEmpty() ? answer : inner;
}

// Entries joined into one summary line with "; ". Guidance texts end with a
// full stop; left in place it would read "log.; Record" mid-line, so every
// entry but the last gives up one closing stop. The last keeps its own.
QString joinAsList(const QStringList &entries)
{
    QStringList items = entries;
    for (int i = 0; i + 1 < items.size(); ++i) {
        const QString trimmed = items.at(i).trimmed();
        if (trimmed.endsWith(QLatin1Char('.')) && !trimmed.endsWith(QLatin1String("..")))
            items[i] = trimmed.left(trimmed.size() - 1);
    }
    return items.join(QStringLiteral("; "));
}

QJsonObject numberedText(int step, const QString &title, const QString &key, const QString &text)
{
    QJsonObject item;
    item.insert(QStringLiteral("step"), step);
    item.insert(QStringLiteral("title"), title);
    item.insert(key, text);
    return item;
}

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
    if (!bmiAvailable)
        return QString::fromUtf8(P::kBmiNotCalculated);
    // The grouping reads the printed value, so 24.97 (printed 25) is not
    // "23.0–24.9".
    const double shown = roundBmiToTenth(bmi);
    const char *grouping = shown < 18.5   ? P::kBmiBelow
                           : shown < 23.0 ? P::kBmiWithin
                           : shown < 25.0 ? P::kBmiIncreased
                                          : P::kBmiHigh;
    // One pass, so neither value can be read as a placeholder of the other.
    return QString::fromUtf8(P::kBmiContext).arg(QString::number(shown), QString::fromUtf8(grouping));
}

int readinessStepCount(const QString &readiness)
{
    const QString normalized = normalizeTermText(readiness);
    if (normalized.contains(QLatin1String(P::kReadyToBegin)))
        return 3;
    if (normalized.contains(QLatin1String(P::kConsidering)))
        return 2;
    return 1;
}

int consultationPreparationScore(int qualityPercent, int coveragePercent, bool safetyContextComplete, bool goalRecorded)
{
    const int hundredths = P::kQualityWeight * qualityPercent + P::kCoverageWeight * coveragePercent
                           + (safetyContextComplete ? P::kBonusHundredths : 0)
                           + (goalRecorded ? P::kBonusHundredths : 0);
    return qBound(0, floorDiv(hundredths + 50, 100), 100);
}

int meanPercentHalfUp(const QList<int> &percents)
{
    if (percents.isEmpty())
        return 0;
    int sum = 0;
    for (int percent : percents)
        sum += percent;
    const int count = percents.size();
    // floor(sum / count + 1/2) = floor((2 sum + count) / (2 count))
    return floorDiv(2 * sum + count, 2 * count);
}

QJsonObject buildPersonalizedConsultation(const QJsonObject &intake, const QJsonArray &bodySystems,
                                          const QJsonObject &consultationSummary, const QJsonObject &analysisQuality,
                                          bool bmiAvailable, double bmi)
{
    const QString notRecorded = QString::fromUtf8(C::kNotRecorded);

    // Client context.
    const QString bmiContext = bmiContextText(bmiAvailable, bmi);
    QJsonObject profile;
    for (const P::FieldRow &row : P::kProfileRows)
        profile.insert(QString::fromUtf8(row.id), intakeText(intake, QString::fromUtf8(row.key), notRecorded));
    profile.insert(QStringLiteral("bmi_context"), bmiContext);

    QJsonObject clientVoice;
    for (const P::FieldRow &row : P::kClientVoiceRows)
        clientVoice.insert(QString::fromUtf8(row.id), intakeText(intake, QString::fromUtf8(row.key), notRecorded));

    const QJsonArray dailyPattern = fieldItems(intake, P::kDailyPatternRows);
    QJsonArray recordedMeasures = fieldItems(intake, P::kMeasureRows);
    QJsonObject bmiItem;
    bmiItem.insert(QStringLiteral("id"), QStringLiteral("bmi"));
    bmiItem.insert(QStringLiteral("label"), QString::fromUtf8(P::kBmiMeasureLabel));
    bmiItem.insert(QStringLiteral("value"), bmiContext);
    bmiItem.insert(QStringLiteral("recorded"), bmiAvailable);
    recordedMeasures.append(bmiItem);

    // A safety answer counts only when it records something: "Unknown" or
    // "Not sure" stays open, the same test as the consultation brief's.
    QJsonArray safetyContext;
    bool safetyComplete = true;
    for (const P::FieldRow &row : P::kSafetyRows) {
        QJsonObject item = intakeFieldValue(intake, QString::fromUtf8(row.id), QString::fromUtf8(row.label),
                                            QString::fromUtf8(row.key));
        const bool recorded = isRecordedAnswer(intake.value(QString::fromUtf8(row.key)));
        item.insert(QStringLiteral("recorded"), recorded);
        safetyComplete = safetyComplete && recorded;
        safetyContext.append(item);
    }
    const QJsonArray preferenceContext = fieldItems(intake, P::kPreferenceRows);

    QJsonArray completeness;
    QList<int> groupPercents;
    for (const P::CompletenessGroup &group : P::kCompletenessGroups) {
        const QStringList keys = QString::fromUtf8(group.keys).split(QLatin1Char(' '));
        const QJsonObject record =
            qstrcmp(group.id, P::kSafetyGroupId) == 0
                ? computeRecordedAnswerCompleteness(intake, QString::fromUtf8(group.id), QString::fromUtf8(group.label),
                                                    keys)
                : computeInputCompleteness(intake, QString::fromUtf8(group.id), QString::fromUtf8(group.label), keys);
        groupPercents.append(record.value(QStringLiteral("percent")).toInt());
        completeness.append(record);
    }

    const QString readiness = intakeText(intake, QStringLiteral("readiness"), notRecorded);
    const QString preferredFocus =
        intakeText(intake, QStringLiteral("preferred_focus"), QString::fromUtf8(P::kPreferredFocusFallback));
    const QString followup =
        intakeText(intake, QStringLiteral("followup_preference"), QString::fromUtf8(P::kFollowupFallback));

    QJsonArray gapLabels;
    for (const char *key : {"missing_optional", "invalid_fields"})
        for (const QJsonValue &gap : analysisQuality.value(QLatin1String(key)).toArray())
            gapLabels.append(gap.toObject().value(QStringLiteral("label")));

    // Goal alignment and tracking prompts, one walk over the leading systems.
    const QString goalText = intakeText(intake, QStringLiteral("wellness_goals"), QString::fromUtf8(P::kGoalFallback));
    QJsonArray goalAlignment;
    QJsonArray trackingPrompts;
    for (const QJsonValue &value : bodySystems) {
        const QJsonObject system = value.toObject();
        if (!isLeading(system))
            continue;
        for (const QJsonValue &guidance : system.value(QStringLiteral("naturopathic_guidance")).toArray()) {
            const QJsonObject item = guidance.toObject();
            if (item.value(QStringLiteral("type")).toString() != QLatin1String("simple_tracking"))
                continue;
            if (trackingPrompts.size() < P::kFocusLimit)
                trackingPrompts.append(item.value(QStringLiteral("guidance")));
            break;
        }
        if (goalAlignment.size() < P::kFocusLimit) {
            const QJsonArray points = system.value(QStringLiteral("discussion_points")).toArray();
            QJsonObject alignment;
            alignment.insert(QStringLiteral("system_id"), system.value(QStringLiteral("id")));
            alignment.insert(QStringLiteral("focus"), system.value(QStringLiteral("name")));
            alignment.insert(QStringLiteral("client_goal"), goalText);
            alignment.insert(QStringLiteral("intake_basis"), system.value(QStringLiteral("basis")));
            alignment.insert(QStringLiteral("proposed_action"),
                             points.isEmpty() ? QJsonValue(QString::fromUtf8(P::kProposedActionFallback))
                                              : points.first());
            alignment.insert(QStringLiteral("evidence_strength"), system.value(QStringLiteral("evidence_strength")));
            goalAlignment.append(alignment);
        }
    }

    const QJsonArray focusAreas = consultationSummary.value(QStringLiteral("priority_systems")).toArray();
    const QString name = intakeText(intake, QStringLiteral("name"), QString());
    const int blank = name.indexOf(QLatin1Char(' '));
    const QString firstName = name.isEmpty() ? QString::fromUtf8(P::kTheClient) : blank < 0 ? name : name.left(blank);
    const QString openingStatement =
        focusAreas.isEmpty()
            ? QString::fromUtf8(P::kOpeningNoFocus).arg(firstName)
            : QString::fromUtf8(P::kOpeningWithFocus).arg(firstName, jsonValueToText(focusAreas.first()));

    // First actions.
    const QJsonArray nextSteps = consultationSummary.value(QStringLiteral("key_next_steps")).toArray();
    const int stepCount = qMin(readinessStepCount(readiness), nextSteps.size());
    QJsonArray todayActions;
    for (int i = 0; i < stepCount; ++i)
        todayActions.append(nextSteps.at(i));
    if (todayActions.isEmpty())
        todayActions.append(QString::fromUtf8(P::kTodayActionFallback));

    QJsonArray followupQuestions;
    for (const P::FollowupQuestion &question : P::kFollowupQuestions)
        appendLimitedEntry(intake, followupQuestions, QString::fromUtf8(question.key),
                           QString::fromUtf8(question.question));
    if (!safetyComplete && followupQuestions.size() < P::kFollowupLimit)
        followupQuestions.append(QString::fromUtf8(P::kSafetyQuestion));

    // Preparation.
    const int quality = analysisQuality.value(QStringLiteral("quality_percent")).toInt();
    const int coverage = meanPercentHalfUp(groupPercents);
    const bool goalRecorded = hasIntakeValue(intake, QStringLiteral("wellness_goals"));
    const int score = consultationPreparationScore(quality, coverage, safetyComplete, goalRecorded);
    const QString scoreLabel = QString::fromUtf8(score >= P::kReadyScore  ? P::kLabelReady
                                                 : score >= P::kGoodScore ? P::kLabelGood
                                                                          : P::kLabelMore);
    QJsonObject preparation;
    preparation.insert(QStringLiteral("score"), score);
    preparation.insert(QStringLiteral("label"), scoreLabel);
    preparation.insert(QStringLiteral("analysis_quality_score"), quality);
    preparation.insert(QStringLiteral("intake_coverage_percent"), coverage);
    preparation.insert(QStringLiteral("safety_context_complete"), safetyComplete);
    preparation.insert(QStringLiteral("goal_recorded"), goalRecorded);
    preparation.insert(QStringLiteral("explanation"), QString::fromUtf8(P::kPreparationExplanation));
    preparation.insert(QStringLiteral("score_scope"), QString::fromUtf8(P::kPreparationScope));

    // Action evidence and trackers; the aligned system is entry min(i, last).
    QJsonArray actionEvidence;
    QJsonArray outcomeTracker;
    for (int i = 0; i < todayActions.size(); ++i) {
        const QJsonValue action = todayActions.at(i);
        const bool aligned = !goalAlignment.isEmpty();
        const QJsonObject system =
            aligned ? goalAlignment.at(qMin(i, goalAlignment.size() - 1)).toObject() : QJsonObject();
        const QJsonValue focus = aligned ? system.value(QStringLiteral("focus"))
                                         : QJsonValue(preferredFocus == QLatin1String(P::kPreferredFocusFallback)
                                                          ? QString::fromUtf8(P::kClientSelectedFocus)
                                                          : preferredFocus);
        const QString n = QString::number(i + 1);

        QJsonObject evidence;
        evidence.insert(QStringLiteral("id"), QStringLiteral("action_") + n);
        evidence.insert(QStringLiteral("focus"), focus);
        evidence.insert(QStringLiteral("action"), action);
        evidence.insert(QStringLiteral("intake_basis"), aligned
                                                            ? system.value(QStringLiteral("intake_basis"))
                                                            : QJsonValue(QString::fromUtf8(P::kEvidenceBasisFallback)));
        evidence.insert(QStringLiteral("client_goal"), goalText);
        evidence.insert(QStringLiteral("evidence_strength"),
                        aligned ? system.value(QStringLiteral("evidence_strength"))
                                : QJsonValue(QString::fromUtf8(P::kEvidenceStrengthFallback)));
        evidence.insert(QStringLiteral("traceability"), QString::fromUtf8(P::kTraceability));
        actionEvidence.append(evidence);

        QJsonObject tracker;
        tracker.insert(QStringLiteral("id"), QStringLiteral("tracker_") + n);
        tracker.insert(QStringLiteral("focus"), focus);
        tracker.insert(QStringLiteral("action"), action);
        tracker.insert(QStringLiteral("baseline_prompt"), QString::fromUtf8(P::kBaselinePrompt));
        tracker.insert(QStringLiteral("tracking_method"),
                       trackingPrompts.isEmpty()
                           ? QString::fromUtf8(P::kTrackingFallback)
                           : jsonValueToText(trackingPrompts.at(qMin(i, trackingPrompts.size() - 1))));
        tracker.insert(QStringLiteral("review_window"), followup);
        tracker.insert(QStringLiteral("success_definition"), QString::fromUtf8(P::kSuccessDefinition));
        tracker.insert(QStringLiteral("status"), QStringLiteral("not_started"));
        outcomeTracker.append(tracker);
    }

    // Script, timeline, agenda and summary text. Every template is filled in
    // one pass, so a client's text that happens to hold "%2" is copied as it
    // stands instead of being replaced by a later value.
    const QString leadingFocus =
        focusAreas.isEmpty() ? QString::fromUtf8(P::kLeadingFocusFallback) : jsonValueToText(focusAreas.first());
    const QString lowerFallback = QString::fromUtf8(C::kNotYetRecorded);
    QJsonArray script;
    script.append(
        numberedText(1, QStringLiteral("Reflect"), QStringLiteral("prompt"),
                     QString::fromUtf8(P::kScriptReflect)
                         .arg(withinSentence(intakeText(intake, QStringLiteral("concerns"), lowerFallback)),
                              withinSentence(intakeText(intake, QStringLiteral("wellness_goals"), lowerFallback)))));
    script.append(
        numberedText(2, QStringLiteral("Confirm"), QStringLiteral("prompt"), QString::fromUtf8(P::kScriptConfirm)));
    script.append(numberedText(3, QStringLiteral("Explain"), QStringLiteral("prompt"),
                               QString::fromUtf8(P::kScriptExplain).arg(leadingFocus)));
    script.append(numberedText(4, QStringLiteral("Agree"), QStringLiteral("prompt"),
                               QString::fromUtf8(P::kScriptAgree).arg(readiness)));
    script.append(numberedText(5, QStringLiteral("Review"), QStringLiteral("prompt"),
                               QString::fromUtf8(P::kScriptReview).arg(withinSentence(followup))));

    QJsonArray timeline;
    timeline.append(timelineEntry(QStringLiteral("Today"), QStringLiteral("Agree on the starting point"),
                                  QString::fromUtf8(P::kTimelineToday).arg(preferredFocus)));
    timeline.append(timelineEntry(QStringLiteral("Next 7 days"), QStringLiteral("Try and observe"),
                                  trackingPrompts.isEmpty() ? QJsonValue(QString::fromUtf8(P::kTimelineWeekFallback))
                                                            : trackingPrompts.first()));
    timeline.append(timelineEntry(QStringLiteral("Review"), QStringLiteral("Learn from the pattern"),
                                  QString::fromUtf8(P::kTimelineReview).arg(followup)));

    QJsonArray agenda;
    int agendaStep = 0;
    for (const P::AgendaStep &step : P::kAgenda)
        agenda.append(numberedText(++agendaStep, QString::fromUtf8(step.title), QStringLiteral("detail"),
                                   QString::fromUtf8(step.detail)));

    const QStringList focusTexts = texts(focusAreas);
    const QStringList trackingTexts = texts(trackingPrompts);
    const QString summaryText =
        QString::fromUtf8(P::kSummaryTemplate)
            .arg(intakeText(intake, QStringLiteral("name"), notRecorded),
                 intakeText(intake, QStringLiteral("concerns"), notRecorded),
                 intakeText(intake, QStringLiteral("wellness_goals"), notRecorded), QString::number(score), scoreLabel,
                 focusTexts.isEmpty() ? QString::fromUtf8(P::kSummaryNoFocus) : focusTexts.join(QStringLiteral(", ")),
                 joinAsList(texts(todayActions)),
                 trackingTexts.isEmpty() ? QString::fromUtf8(P::kSummaryNoTracking) : joinAsList(trackingTexts),
                 followup);

    QJsonObject section;
    section.insert(QStringLiteral("profile"), profile);
    section.insert(QStringLiteral("client_voice"), clientVoice);
    section.insert(QStringLiteral("daily_pattern"), dailyPattern);
    section.insert(QStringLiteral("recorded_measures"), recordedMeasures);
    section.insert(QStringLiteral("safety_context"), safetyContext);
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
    section.insert(QStringLiteral("consultation_summary_text"), summaryText);
    section.insert(QStringLiteral("followup_questions"), followupQuestions);
    section.insert(QStringLiteral("action_timeline"), timeline);
    section.insert(QStringLiteral("readiness"), readiness);
    section.insert(QStringLiteral("preferred_focus"), preferredFocus);
    section.insert(QStringLiteral("intake_gap_labels"), gapLabels);
    section.insert(QStringLiteral("consultation_agenda"), agenda);
    section.insert(QStringLiteral("personalization_source"), QString::fromUtf8(P::kPersonalizationSource));
    return section;
}
