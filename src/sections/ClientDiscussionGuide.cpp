/*
 * Selects entries from finished report sections and reshapes them into a talk script, without
 * scoring or rewording the entries it takes. The recorded concern and goal are read first because
 * they serve twice, in client_voice and again inside conversation steps 1 and 4. The loop over
 * bodySystems likewise has two products, the highlight objects and the list of their names that
 * step 2 speaks, so it must run before the steps are written. Symptom prompts and follow-up
 * questions then fill one shared array in that order, and their order decides which questions
 * survive the limit. Input order is kept throughout, so callers must pass lists with the most
 * relevant entries first.
 */
#include "sections/ClientDiscussionGuide.h"

#include "sections/SectionsConstants.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "platform/ClientValue.h"

#include <QStringList>

namespace C = SectionsConstants;
namespace G = SectionsConstants::Guide;

namespace {

// Attached to symptom confirmations because their prompt can name an example the client never
// reported.
constexpr char kSymptomScope[] = "Ask without assuming the example is present.";

constexpr char kFollowupScope[] = "Complete missing context; do not guess the answer.";

// The u8 prefix guarantees UTF-8 bytes for the curly apostrophe, which the fromUtf8 call at the
// end of the builder relies on. Such a literal fits a const char * only before C++20, where its
// type becomes char8_t.
constexpr const char *kOperatorTips[] = {u8"Lead with the client\u2019s concern and goal.",
                                         "Explain one important idea at a time using familiar words.",
                                         "Ask open questions and record the answer before treating it as current.",
                                         "Offer practical options and let the client choose the starting step.",
                                         "Close with teach-back and a specific follow-up observation."};

// Tests for zero length only, so a text made of blanks would be kept rather than replaced.
QString orFallback(const QString &text, const char *fallback)
{
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Topic and text are QJsonValue so that entries from other sections pass through with their type
// unchanged. An undefined value makes QJsonObject::insert leave the key out, so readers of the
// section must allow for a question without a topic or question key.
QJsonObject question(const char *type, const QJsonValue &topic, const QJsonValue &text, const char *scope)
{
    QJsonObject item;
    item.insert(QStringLiteral("type"), QString::fromUtf8(type));
    item.insert(QStringLiteral("topic"), topic);
    item.insert(QStringLiteral("question"), text);
    // Fixed here because the guide is written before the conversation takes place; no answer is
    // looked up for it.
    item.insert(QStringLiteral("answer_status"), QStringLiteral("not_recorded"));
    item.insert(QStringLiteral("scope"), QString::fromUtf8(scope));
    return item;
}

// The number comes from the caller and not from the position in the array, so inserting or moving
// a step means renumbering the calls after it.
QJsonObject conversationStep(int step, const QString &title, const QString &prompt)
{
    QJsonObject item;
    item.insert(QStringLiteral("step"), step);
    item.insert(QStringLiteral("title"), title);
    item.insert(QStringLiteral("prompt"), prompt);
    return item;
}

} // namespace

QJsonObject buildClientDiscussionGuide(const QJsonObject &intake, const QJsonArray &bodySystems,
                                       const QJsonObject &symptomReview, const QJsonObject &continuationScenarios,
                                       const QJsonObject &personalizedConsultation)
{
    // Concern and goal are read with an empty fallback so that absence stays detectable. Both go
    // on to ClientValue in steps 1 and 4, where a placeholder put in here would be handled as if
    // the client had said it.
    const QString concern = intakeText(intake, QStringLiteral("concerns"), QString());
    const QString goal = intakeText(intake, QStringLiteral("wellness_goals"), QString());
    QJsonObject clientVoice;
    clientVoice.insert(QStringLiteral("concern"), orFallback(concern, C::kNotRecorded));
    clientVoice.insert(QStringLiteral("goal"), orFallback(goal, C::kNotRecorded));
    // Focus and readiness are not used again below, so the placeholder can be supplied directly by
    // the lookup.
    clientVoice.insert(QStringLiteral("preferred_focus"),
                       intakeText(intake, QStringLiteral("preferred_focus"), QString::fromUtf8(C::kNotRecorded)));
    clientVoice.insert(QStringLiteral("readiness"),
                       intakeText(intake, QStringLiteral("readiness"), QString::fromUtf8(C::kNotRecorded)));

    // Highlights and focusNames grow together, one name for one highlight, so step 2 names exactly
    // the systems shown, in the same order. The limit counts accepted systems only: with a limit
    // of three, a run of priority, other, support, support, support keeps the first, third and
    // fourth and drops the fifth.
    QJsonArray highlights;
    QStringList focusNames;
    for (const QJsonValue &value : bodySystems) {
        if (highlights.size() >= G::kHighlightLimit)
            break;
        const QJsonObject system = value.toObject();
        const QString status = system.value(QStringLiteral("status")).toString();
        // Skips rather than stops, so a system with another status in front of a focus system does
        // not hide it.
        if (status != QLatin1String(C::kStatusDiscussionPriority) && status != QLatin1String(C::kStatusWellnessSupport))
            continue;
        // Blank points are passed over without using up a place: with a limit of two, the points
        // "", "A", "B" give A and B. The trimmed text serves only for this test; the stored point
        // is the original value.
        QJsonArray points;
        for (const QJsonValue &point : system.value(QStringLiteral("discussion_points")).toArray()) {
            if (points.size() >= G::kTalkingPointLimit)
                break;
            if (!jsonValueToText(point).trimmed().isEmpty())
                points.append(point);
        }
        QJsonObject highlight;
        highlight.insert(QStringLiteral("system_id"), system.value(QStringLiteral("id")));
        highlight.insert(QStringLiteral("title"), system.value(QStringLiteral("name")));
        highlight.insert(QStringLiteral("attention_label"), system.value(QStringLiteral("wellness_attention_label")));
        highlight.insert(QStringLiteral("plain_explanation"), system.value(QStringLiteral("explanation")));
        highlight.insert(QStringLiteral("why_shown"), system.value(QStringLiteral("basis")));
        highlight.insert(QStringLiteral("talking_points"), points);
        highlight.insert(QStringLiteral("status"), QString::fromUtf8(G::kHighlightStatus));
        highlights.append(highlight);
        focusNames.append(jsonValueToText(system.value(QStringLiteral("name"))));
    }

    // Both sources append to one array, and the second loop tests its total size. With limits of
    // three and five, two symptom questions leave room for three follow-ups, and no symptom
    // questions leave room for five. Swapping the loops could let follow-ups crowd out the
    // confirmations.
    QJsonArray questions;
    for (const QJsonValue &value : symptomReview.value(QStringLiteral("confirmation_questions")).toArray()) {
        if (questions.size() >= G::kSymptomQuestionLimit)
            break;
        const QJsonObject confirmation = value.toObject();
        questions.append(question("symptom_confirmation", confirmation.value(QStringLiteral("body_system_name")),
                                  confirmation.value(QStringLiteral("prompt")), kSymptomScope));
    }
    // These entries are read as plain texts and not as objects, so they carry no topic of their
    // own and get a fixed one.
    for (const QJsonValue &value : personalizedConsultation.value(QStringLiteral("followup_questions")).toArray()) {
        if (questions.size() >= G::kQuestionLimit)
            break;
        const QString text = jsonValueToText(value).trimmed();
        if (!text.isEmpty())
            questions.append(
                question("open_intake_context", QStringLiteral("Complete the conversation"), text, kFollowupScope));
    }

    // Actions are offered, not assigned: the status and instruction are the same for each entry
    // and leave the choice to the client. Blank entries do not count towards the limit.
    QJsonArray actions;
    for (const QJsonValue &value : personalizedConsultation.value(QStringLiteral("today_actions")).toArray()) {
        if (actions.size() >= G::kActionLimit)
            break;
        if (jsonValueToText(value).trimmed().isEmpty())
            continue;
        QJsonObject option;
        option.insert(QStringLiteral("action"), value);
        option.insert(QStringLiteral("selection_status"), QString::fromUtf8(G::kActionStatus));
        option.insert(QStringLiteral("instruction"),
                      QStringLiteral("Invite the client to choose or adapt this into one realistic starting step."));
        actions.append(option);
    }

    // Scenarios are taken from the front without a blank test, so an incomplete one still uses up
    // a place. The fixed prediction_status keeps the continued-pattern wording from being read as
    // a forecast.
    QJsonArray prevention;
    for (const QJsonValue &value : continuationScenarios.value(QStringLiteral("scenarios")).toArray()) {
        if (prevention.size() >= G::kPreventionLimit)
            break;
        const QJsonObject scenario = value.toObject();
        QJsonObject topic;
        topic.insert(QStringLiteral("recorded_pattern"), scenario.value(QStringLiteral("recorded_pattern")));
        topic.insert(QStringLiteral("discussion"), scenario.value(QStringLiteral("continued_pattern_statement")));
        topic.insert(QStringLiteral("protective_direction"), scenario.value(QStringLiteral("protective_direction")));
        topic.insert(QStringLiteral("prediction_status"), QStringLiteral("not_predicted"));
        prevention.append(topic);
    }

    // The review time is taken by position, from the third timeline entry, so reordering
    // action_timeline changes what is shown here. A timeline of four entries uses index 2; one of
    // two entries, or a missing timeline, gives the general sentence.
    const QJsonArray timeline = personalizedConsultation.value(QStringLiteral("action_timeline")).toArray();
    const QJsonValue reviewWindow =
        timeline.size() >= 3 ? timeline.at(2).toObject().value(QStringLiteral("detail"))
                             : QJsonValue(QStringLiteral("Agree on a practical review time with the client."));

    // Client text is inserted by a single arg call, so a "%1" typed by the client is not expanded
    // again. Chaining a second arg onto this string would break that.
    QJsonArray steps;
    steps.append(conversationStep(1, QStringLiteral("Listen"),
                                  QStringLiteral("Start with the client\u2019s own concern: %1")
                                      .arg(ClientValue(concern).quotedOr(QString::fromUtf8(C::kNotYetRecorded)))));
    // The list is empty only when no system was highlighted, and then the step turns to the
    // client's goal so that the sentence still has a subject.
    steps.append(
        conversationStep(2, QStringLiteral("Explain"),
                         QStringLiteral("Explain why the intake highlights %1 using one idea at a time.")
                             .arg(focusNames.isEmpty() ? QStringLiteral("the client\u2019s stated wellness goal")
                                                       : focusNames.join(QStringLiteral(", ")))));
    steps.append(conversationStep(
        3, QStringLiteral("Clarify"),
        QStringLiteral("Ask the targeted questions and record the answers before adding them to the summary.")));
    steps.append(
        conversationStep(4, QStringLiteral("Choose"),
                         QStringLiteral("Let the client select one realistic action connected to their goal: %1")
                             .arg(ClientValue(goal).quotedOr(QString::fromUtf8(C::kNotYetRecorded)))));
    steps.append(conversationStep(
        5, QStringLiteral("Check & review"),
        QStringLiteral(
            "Ask for the plan in the client\u2019s own words, then confirm what will be tracked and when it will be "
            "reviewed.")));

    // Supplies the wording for the check that step 5 calls for; the three parts it asks about
    // (change, observation, review time) should stay in line with that step.
    QJsonObject teachBack;
    teachBack.insert(QStringLiteral("prompt"),
                     QStringLiteral("I want to make sure I explained this clearly. In your own words, what is the main "
                                    "change you plan to try, what "
                                    "will you observe, and when will you review it?"));
    teachBack.insert(QStringLiteral("purpose"),
                     QStringLiteral("Checks the clarity of the explanation; it is not a memory test of the client."));
    teachBack.insert(
        QStringLiteral("if_unclear"),
        QStringLiteral(
            "Explain again using fewer and simpler words, then invite the client to describe the plan again."));
    QJsonArray tips;
    for (const char *tip : kOperatorTips)
        tips.append(QString::fromUtf8(tip));

    QJsonObject section;
    section.insert(QStringLiteral("client_voice"), clientVoice);
    section.insert(QStringLiteral("top_highlights"), highlights);
    section.insert(QStringLiteral("questions_to_clarify"), questions);
    section.insert(QStringLiteral("action_options"), actions);
    section.insert(QStringLiteral("prevention_topics"), prevention);
    // The tracker is passed on whole, without a limit. Through toArray a missing or non-array
    // value becomes an empty array, so the key is present either way.
    section.insert(QStringLiteral("tracking_plan"),
                   personalizedConsultation.value(QStringLiteral("outcome_tracker")).toArray());
    section.insert(QStringLiteral("review_window"), reviewWindow);
    section.insert(QStringLiteral("conversation_steps"), steps);
    section.insert(QStringLiteral("teach_back"), teachBack);
    section.insert(QStringLiteral("operator_tips"), tips);
    section.insert(QStringLiteral("source_ids"),
                   QJsonArray{QStringLiteral("AHRQ-TEACH-BACK-2024"), QStringLiteral("CDC-PLAIN-LANGUAGE-2025")});
    section.insert(
        QStringLiteral("scope"),
        QStringLiteral(
            "Offline communication support assembled only from validated intake-derived content. It does not add a "
            "diagnosis, measurement, symptom, treatment, or product claim."));
    return section;
}
