/*
 * Condenses the leading focus systems into table rows that join a reason, a first action and an
 * observation, then judges whether the plan can be discussed. Row texts come from the body system
 * itself, falling back step by step to fixed sentences so that action and tracking are never
 * blank. The verdict depends on the finished rows as well as on the coherence figure, so it has to
 * be worked out after the loop. The personalized consultation contributes only its source label.
 */
#include "sections/ConsultationActionMatrix.h"

#include "sections/SectionsConstants.h"

#include "knowledge/TermText.h"

namespace C = SectionsConstants;
namespace M = SectionsConstants::Matrix;

namespace {

// Array order is the order of the conversation, since the builder copies the entries one after
// another.
constexpr const char *kSequence[] = {"Explain why the focus appears", "Choose one realistic lifestyle action",
                                     "Agree on what the client will observe and when to review"};

} // namespace

QJsonObject buildConsultationActionMatrix(const QJsonObject &intake, const QJsonArray &bodySystems,
                                          const QJsonObject &personalizedConsultation,
                                          const QJsonObject &decisionSupport)
{
    QJsonArray rows;
    for (const QJsonValue &value : bodySystems) {
        // Counts rows already accepted, so systems skipped for their status do not use up the
        // limit. The order of bodySystems decides which focus systems get in.
        if (rows.size() >= M::kRowLimit)
            break;
        const QJsonObject system = value.toObject();
        const QString status = system.value(QStringLiteral("status")).toString();
        if (status != QLatin1String(C::kStatusDiscussionPriority) && status != QLatin1String(C::kStatusWellnessSupport))
            continue;
        // An empty string means "nothing found yet", so the first non-blank text of each type
        // wins. With daily_routine texts "", "Walk after lunch" and "Stretch", the blank one
        // leaves the search open, the second is taken and the third is ignored.
        QString startAction;
        QString trackNext;
        for (const QJsonValue &guidanceValue : system.value(QStringLiteral("naturopathic_guidance")).toArray()) {
            const QJsonObject guidance = guidanceValue.toObject();
            const QString type = guidance.value(QStringLiteral("type")).toString();
            // Simplifying trims the ends and collapses inner whitespace, which turns a text of
            // blanks into an empty one and lets the fallbacks below take over.
            const QString text = jsonValueToText(guidance.value(QStringLiteral("guidance"))).simplified();
            if (type == QLatin1String("daily_routine")) {
                if (startAction.isEmpty())
                    startAction = text;
            } else if (type == QLatin1String("simple_tracking") && trackNext.isEmpty()) {
                trackNext = text;
            }
        }
        // Only the first discussion point is tried. If it is blank, later points are not searched
        // and the fixed sentence applies.
        const QJsonArray points = system.value(QStringLiteral("discussion_points")).toArray();
        if (startAction.isEmpty() && !points.isEmpty())
            startAction = jsonValueToText(points.first()).simplified();
        if (startAction.isEmpty())
            startAction = QStringLiteral("Choose one realistic routine connected to this focus area.");
        // Tracking has no discussion-point fallback, because those points stand in for an action
        // and do not say what to observe.
        if (trackNext.isEmpty())
            trackNext = QStringLiteral("Record completion and the client's own observation for seven days.");

        QJsonObject row;
        // Taken before the row is appended, so ranks start at 1 and have no gaps: if the first
        // system is skipped and the second kept, the second gets rank 1.
        row.insert(QStringLiteral("rank"), rows.size() + 1);
        row.insert(QStringLiteral("system_id"), system.value(QStringLiteral("id")));
        row.insert(QStringLiteral("focus"), system.value(QStringLiteral("name")));
        row.insert(QStringLiteral("status"), status);
        row.insert(QStringLiteral("attention_level"), system.value(QStringLiteral("wellness_attention_level")));
        row.insert(QStringLiteral("attention_label"), system.value(QStringLiteral("wellness_attention_label")));
        // Several values change their key on the way, here basis to why_now and below signal_count
        // to evidence_count. Renaming a key in the assessments needs a matching change here,
        // otherwise the value is undefined and the row lacks that key.
        row.insert(QStringLiteral("why_now"), system.value(QStringLiteral("basis")));
        row.insert(QStringLiteral("evidence_count"), system.value(QStringLiteral("signal_count")));
        row.insert(QStringLiteral("explanation_confidence_percent"),
                   system.value(QStringLiteral("explanation_confidence_percent")));
        row.insert(QStringLiteral("start_action"), startAction);
        row.insert(QStringLiteral("track_next"), trackNext);
        rows.append(row);
    }

    // toInt gives 0 for a missing value, for text and also for a number with a fraction, so 90.5
    // would be treated as no coherence. Whoever supplies it must keep it whole.
    const int coherence = decisionSupport.value(QStringLiteral("plan_coherence_percent")).toInt();
    // Missing rows are tested first, so even a coherence of 100 cannot make an empty matrix ready.
    // With rows present and a threshold of 85, 85 is ready and 84 asks for a review.
    const char *readiness = rows.isEmpty()                    ? M::kReadinessIncomplete
                            : coherence >= M::kReadyCoherence ? M::kReadinessReady
                                                              : M::kReadinessReview;
    const QString goal = jsonValueToText(intake.value(QStringLiteral("wellness_goals"))).simplified();
    QJsonArray sequence;
    for (const char *step : kSequence)
        sequence.append(QString::fromUtf8(step));

    QJsonObject section;
    section.insert(QStringLiteral("engine_version"), QString::fromUtf8(M::kEngineVersion));
    section.insert(QStringLiteral("recorded_goal"),
                   goal.isEmpty() ? QStringLiteral("Clarify one wellness goal") : goal);
    section.insert(QStringLiteral("rows"), rows);
    section.insert(QStringLiteral("focus_count"), rows.size());
    section.insert(QStringLiteral("plan_coherence_percent"), coherence);
    section.insert(QStringLiteral("readiness"), QString::fromUtf8(readiness));
    section.insert(QStringLiteral("consultation_sequence"), sequence);
    section.insert(QStringLiteral("scope"),
                   QStringLiteral("A deterministic bridge from recorded intake to explanation, action and follow-up. "
                                  "It does not add a diagnosis."));
    section.insert(QStringLiteral("source"), personalizedConsultation.value(QStringLiteral("personalization_source")));
    return section;
}
