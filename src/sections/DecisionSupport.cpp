/*
 * Condenses results that other sections have already worked out into one record on how well the
 * consultation is supported. One walk over the body systems yields the two counts and the signal
 * list; the personalized consultation then yields four yes/no findings, and these feed both the
 * quality gates and the coherence points, so the two views cannot disagree. That consultation has
 * to be built first, because its arrays and flags are read here by key. The raw intake is not
 * read, and no gate result stops the rest of the record from being written.
 */
#include "sections/DecisionSupport.h"

#include "sections/SectionsConstants.h"

namespace C = SectionsConstants;
namespace D = SectionsConstants::Decision;

namespace {

// These lines go out in this order whatever the input holds.
constexpr const char *kNonClaims[] = {"No disease is diagnosed or ruled out.",
                                      "No causal relationship is inferred from lifestyle patterns.",
                                      "No VORN measurement is created from USB presence or ON/OFF packets.",
                                      "No product need, suitability, dose, or treatment effect is inferred."};

// The required flag is only reported to the reader of the document: nothing in this code acts on
// it, so a failed required gate still leaves the whole section in place.
QJsonObject gate(const char *id, const char *label, bool passed, bool required)
{
    QJsonObject item;
    item.insert(QStringLiteral("id"), QString::fromUtf8(id));
    item.insert(QStringLiteral("label"), QString::fromUtf8(label));
    item.insert(QStringLiteral("passed"), passed);
    item.insert(QStringLiteral("required"), required);
    return item;
}

} // namespace

QJsonObject buildDecisionSupport(const QJsonObject &analysisQuality, const QJsonObject &contextIntegrity,
                                 const QJsonArray &bodySystems, const QJsonObject &personalizedConsultation)
{
    // Both counters cover every matching system, while the list below is capped, so their sum can
    // be larger than the number of signals.
    int priorityCount = 0;
    int supportCount = 0;
    QJsonArray signalList;
    for (const QJsonValue &value : bodySystems) {
        const QJsonObject system = value.toObject();
        const QString status = system.value(QStringLiteral("status")).toString();
        const bool priority = status == QLatin1String(C::kStatusDiscussionPriority);
        const bool support = status == QLatin1String(C::kStatusWellnessSupport);
        if (!priority && !support)
            continue;
        // Counting has to come before the size check. With a limit of six, four priority and four
        // support systems give counts of 4 and 4 but only six signals; counting after the check
        // would stop at six.
        priority ? ++priorityCount : ++supportCount;
        // Nothing is sorted here, so the order of bodySystems decides which systems are kept once
        // the limit is reached.
        if (signalList.size() >= D::kSignalLimit)
            continue;
        const QJsonArray evidence = system.value(QStringLiteral("evidence")).toArray();
        QJsonObject signal;
        signal.insert(QStringLiteral("system_id"), system.value(QStringLiteral("id")));
        signal.insert(QStringLiteral("focus"), system.value(QStringLiteral("name")));
        signal.insert(QStringLiteral("status"), status);
        signal.insert(QStringLiteral("explanation_confidence_percent"),
                      system.value(QStringLiteral("explanation_confidence_percent")));
        // Both branches must be a QJsonValue for the conditional to have one type. Inserting an
        // undefined value into a QJsonObject leaves the key out, so a first evidence entry without
        // a reason gives a signal without top_reason.
        signal.insert(QStringLiteral("top_reason"), evidence.isEmpty()
                                                        ? QJsonValue(QStringLiteral("No defined priority signal"))
                                                        : evidence.first().toObject().value(QStringLiteral("reason")));
        signalList.append(signal);
    }

    const QJsonObject &pc = personalizedConsultation;
    const int actionCount = pc.value(QStringLiteral("today_actions")).toArray().size();
    const int evidenceCount = pc.value(QStringLiteral("action_evidence")).toArray().size();
    const int trackerCount = pc.value(QStringLiteral("outcome_tracker")).toArray().size();
    // An absent list reads as an empty array, so it is listed entries, not missing keys, that make
    // this false. Missing optional fields do not count against it.
    const bool coreValid = analysisQuality.value(QStringLiteral("missing_required")).toArray().isEmpty()
                           && analysisQuality.value(QStringLiteral("invalid_fields")).toArray().isEmpty();
    // A consultation without a client voice has no goal to pass on, so the
    // gate fails instead of passing on an empty text.
    const QString goalText =
        pc.value(QStringLiteral("client_voice")).toObject().value(QStringLiteral("wellness_goal")).toString();
    // The placeholder has to be tested as well as blank text, because the consultation writes it
    // into client_voice when the client gave no goal.
    const bool goal = !goalText.trimmed().isEmpty() && goalText != QLatin1String(C::kNotRecorded);
    // The first test keeps 0 == 0 from passing. Two actions with two evidence entries pass; two
    // actions with one do not.
    const bool traced = evidenceCount > 0 && evidenceCount == actionCount;
    // Trackers are compared with evidence entries rather than actions, so only together with the
    // previous test does this show that all three lists have the same length.
    const bool tracked = trackerCount > 0 && trackerCount == evidenceCount;
    const bool safety = pc.value(QStringLiteral("safety_context_complete")).toBool();

    QJsonArray gates;
    gates.append(gate("valid_core_intake", "Core intake values validated", coreValid, true));
    gates.append(gate("client_goal", "Client wellness goal recorded", goal, true));
    gates.append(gate("action_traceability", "Every action linked to intake evidence", traced, true));
    gates.append(gate("outcome_tracking", "Every action has a review method", tracked, true));
    gates.append(gate("consultation_safety_context", "Consultation safety context completed", safety, false));
    gates.append(gate("vorn_parameter_mapping", "Official VORN measurement mapping supplied", false, false));
    // Core validity and the device mapping carry no points. With the goal, tracking and
    // traceability in place but the safety context open, the sum is 25 + 25 + 35 = 85.
    const int coherence = (goal ? D::kGoalPoints : 0) + (safety ? D::kSafetyPoints : 0)
                          + (tracked ? D::kTrackingPoints : 0) + (traced ? D::kTraceabilityPoints : 0);

    QJsonObject boundary;
    boundary.insert(QStringLiteral("status"), QString::fromUtf8(D::kBoundaryStatus));
    boundary.insert(QStringLiteral("label"), QStringLiteral("Urgent symptoms are outside this wellness analysis"));
    boundary.insert(
        QStringLiteral("operator_action"),
        QStringLiteral(
            "If the client reports a current severe or rapidly worsening symptom, pause the wellness conversation and "
            "follow the organization's emergency procedure."));
    boundary.insert(
        QStringLiteral("score_effect"),
        QStringLiteral(
            "This boundary is reported separately and never changes a wellness, integrity, or confidence score."));
    QJsonArray nonClaims;
    for (const char *claim : kNonClaims)
        nonClaims.append(QString::fromUtf8(claim));

    QJsonObject section;
    section.insert(QStringLiteral("engine_version"), QString::fromUtf8(D::kEngineVersion));
    // Support systems alone do not select the focused route; it takes at least one priority
    // system.
    section.insert(QStringLiteral("consultation_route"),
                   QString::fromUtf8(priorityCount > 0 ? D::kRouteFocused : D::kRouteCompletion));
    section.insert(QStringLiteral("priority_count"), priorityCount);
    section.insert(QStringLiteral("support_count"), supportCount);
    section.insert(QStringLiteral("plan_coherence_percent"), coherence);
    section.insert(QStringLiteral("context_integrity_score"),
                   contextIntegrity.value(QStringLiteral("integrity_score")));
    section.insert(QStringLiteral("quality_gates"), gates);
    section.insert(QStringLiteral("strongest_signals"), signalList);
    // Two clarification prompts and three follow-up questions give 5. Either list may be absent
    // and then adds 0.
    section.insert(QStringLiteral("open_question_count"),
                   contextIntegrity.value(QStringLiteral("clarification_prompts")).toArray().size()
                       + pc.value(QStringLiteral("followup_questions")).toArray().size());
    section.insert(QStringLiteral("wellness_safety_boundary"), boundary);
    section.insert(
        QStringLiteral("confidence_scope"),
        QStringLiteral(
            "Scores describe input coverage, rule traceability, and plan coherence only. They do not estimate health, "
            "disease, severity, treatment response, or VORN organ function."));
    section.insert(QStringLiteral("non_claims"), nonClaims);
    return section;
}
