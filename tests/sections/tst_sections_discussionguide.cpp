// The client discussion guide: bounded selections from earlier sections,
// the review window, and the two different fallbacks of its texts.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "sections/ClientDiscussionGuide.h"

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;

namespace {

// Returns count + 1 systems: a baseline entry, then s1 to s<count> with the discussion_priority
// status. The points of these start with a blank text, so the two-point limit can be checked
// together with the skipping of blanks.
QJsonArray prioritySystems(int count)
{
    QJsonArray systems;
    // The baseline entry comes first on purpose: a guide that took the first three elements
    // without looking at the status would start with "skip".
    systems.append(jsonObject(R"({"id": "skip", "name": "Baseline", "status": "baseline"})"));
    for (int i = 1; i <= count; ++i)
        systems.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("s%1").arg(i)},
                                   {QStringLiteral("name"), QStringLiteral("System %1").arg(i)},
                                   {QStringLiteral("status"), QStringLiteral("discussion_priority")},
                                   {QStringLiteral("discussion_points"),
                                    jsonArray(R"(["  ", " First point", "Second point", "Third point"])")}});
    return systems;
}

// Numbers the prompts from 1, so an expected list shows directly which questions were kept and
// which were cut off.
QJsonObject symptomQuestions(int count)
{
    QJsonArray questions;
    for (int i = 1; i <= count; ++i)
        questions.append(QJsonObject{{QStringLiteral("body_system_name"), QStringLiteral("System %1").arg(i)},
                                     {QStringLiteral("prompt"), QStringLiteral("Symptom question %1?").arg(i)}});
    return QJsonObject{{QStringLiteral("confirmation_questions"), questions}};
}

// Keeps the order of the guide, so comparisons also prove that symptom questions come before
// follow-ups.
QStringList questionTexts(const QJsonObject &guide)
{
    QStringList texts;
    for (const QJsonValue &question : guide.value(QStringLiteral("questions_to_clarify")).toArray())
        texts.append(question.toObject().value(QStringLiteral("question")).toString());
    return texts;
}

// The index counts from 0. An index past the end gives an empty string instead of a crash, so a
// missing step shows up as a text mismatch.
QString stepPrompt(const QJsonObject &guide, int index)
{
    return guide.value(QStringLiteral("conversation_steps"))
        .toArray()
        .at(index)
        .toObject()
        .value(QStringLiteral("prompt"))
        .toString();
}

} // namespace

// Each slot calls buildClientDiscussionGuide() with only the arguments it needs filled and leaves
// the others empty. A result can then be traced to one source: systems, symptom questions,
// scenarios or the personalized consultation.
class DiscussionGuideTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void highlightsTakeTheFirstThreeFocusSystemsWithTwoPoints();
    void questionsTakeThreeSymptomConfirmationsThenFollowups();
    void blankFollowupsAreSkipped();
    void reviewWindowComesFromTheThirdTimelineEntry();
    void missingAnswersUseTwoDifferentFallbacks();
    void clientTextHoldingPlaceholdersIsCopiedVerbatim();
    void actionOptionsAndPreventionTopicsAreBounded();
};

void DiscussionGuideTest::highlightsTakeTheFirstThreeFocusSystemsWithTwoPoints()
{
    const QJsonObject guide =
        buildClientDiscussionGuide(QJsonObject(), prioritySystems(5), QJsonObject(), QJsonObject(), QJsonObject());
    // Five systems qualify and three are kept, s1 to s3.
    const QJsonArray highlights = guide.value(QStringLiteral("top_highlights")).toArray();
    QCOMPARE(highlights.size(), 3);
    QCOMPARE(highlights.at(0).toObject().value(QStringLiteral("system_id")).toString(), QStringLiteral("s1"));
    // The blank point does not use up one of the two places, so the second and third real points
    // are weighed after it and "Third point" falls out. The leading space of " First point" stays:
    // blanks are detected, but a kept point is copied unchanged.
    QCOMPARE(highlights.at(0).toObject().value(QStringLiteral("talking_points")).toArray(),
             (QJsonArray{QStringLiteral(" First point"), QStringLiteral("Second point")}));
    // The prompt names the same three systems as the highlights, so the selection and the sentence
    // must stay in step.
    QCOMPARE(
        stepPrompt(guide, 1),
        QStringLiteral("Explain why the intake highlights System 1, System 2, System 3 using one idea at a time."));
}

void DiscussionGuideTest::questionsTakeThreeSymptomConfirmationsThenFollowups()
{
    const QJsonObject pc = jsonObject(R"({"followup_questions": ["F1?", "F2?", "F3?", "F4?"]})");
    const QJsonObject guide =
        buildClientDiscussionGuide(QJsonObject(), QJsonArray(), symptomQuestions(4), QJsonObject(), pc);
    // Four of each kind go in. Symptom questions stop at three, and follow-ups fill the list up to
    // five, so 3 + 2 leaves out "Symptom question 4?", "F3?" and "F4?".
    QCOMPARE(questionTexts(guide),
             (QStringList{"Symptom question 1?", "Symptom question 2?", "Symptom question 3?", "F1?", "F2?"}));
    const QJsonArray questions = guide.value(QStringLiteral("questions_to_clarify")).toArray();
    QCOMPARE(questions.at(0).toObject().value(QStringLiteral("type")).toString(),
             QStringLiteral("symptom_confirmation"));
    // Index 4 is "F2?", a follow-up. Follow-ups are plain strings without a body system, so they
    // carry this general topic.
    QCOMPARE(questions.at(4).toObject().value(QStringLiteral("topic")).toString(),
             QStringLiteral("Complete the conversation"));
    QCOMPARE(questions.at(4).toObject().value(QStringLiteral("answer_status")).toString(),
             QStringLiteral("not_recorded"));
}

void DiscussionGuideTest::blankFollowupsAreSkipped()
{
    const QJsonObject pc = jsonObject(R"({"followup_questions": [" F1? ", "   ", "F2?", "F3?", "F4?", "F5?", "F6?"]})");
    const QJsonObject guide = buildClientDiscussionGuide(QJsonObject(), QJsonArray(), QJsonObject(), QJsonObject(), pc);
    // Without symptom questions the follow-ups may take all five places. The blank entry takes
    // none, so "F5?" is still in and "F6?" is cut. Unlike the discussion points, " F1? " is
    // trimmed.
    QCOMPARE(questionTexts(guide), (QStringList{"F1?", "F2?", "F3?", "F4?", "F5?"}));
}

void DiscussionGuideTest::reviewWindowComesFromTheThirdTimelineEntry()
{
    const QJsonObject three = jsonObject(R"({"action_timeline": [{"detail": "a"}, {"detail": "b"},
                                                                  {"detail": "In two weeks · Review"}]})");
    // The choice goes by position: the third entry supplies the text, whatever the first two say.
    QCOMPARE(buildClientDiscussionGuide(QJsonObject(), QJsonArray(), QJsonObject(), QJsonObject(), three)
                 .value(QStringLiteral("review_window"))
                 .toString(),
             QStringLiteral("In two weeks · Review"));
    const QJsonObject two = jsonObject(R"({"action_timeline": [{"detail": "a"}, {"detail": "b"}]})");
    // With two entries the fallback is used; the last available detail, "b", is not taken instead.
    QCOMPARE(buildClientDiscussionGuide(QJsonObject(), QJsonArray(), QJsonObject(), QJsonObject(), two)
                 .value(QStringLiteral("review_window"))
                 .toString(),
             QStringLiteral("Agree on a practical review time with the client."));
}

void DiscussionGuideTest::missingAnswersUseTwoDifferentFallbacks()
{
    const QJsonObject guide =
        buildClientDiscussionGuide(QJsonObject(), QJsonArray(), QJsonObject(), QJsonObject(), QJsonObject());
    const QJsonObject voice = guide.value(QStringLiteral("client_voice")).toObject();
    // The client_voice fields use the capitalised "Not recorded", because they stand alone. The
    // prompts below put "not yet recorded" in the middle of a sentence, so the two fallbacks
    // cannot share one constant.
    for (const char *key : {"concern", "goal", "preferred_focus", "readiness"})
        QCOMPARE(voice.value(QLatin1String(key)).toString(), QStringLiteral("Not recorded"));
    QCOMPARE(stepPrompt(guide, 0), QString::fromUtf8("Start with the client’s own concern: not yet recorded"));
    // With no highlighted systems to name, the sentence falls back to the client's goal as its
    // subject and stays readable.
    QCOMPARE(stepPrompt(guide, 1),
             QString::fromUtf8(
                 "Explain why the intake highlights the client’s stated wellness goal using one idea at a time."));
    QCOMPARE(stepPrompt(guide, 3),
             QStringLiteral("Let the client select one realistic action connected to their goal: not yet recorded"));
    // Steps and tips do not depend on the input and keep their five entries; action options have
    // no fallback and stay empty.
    QCOMPARE(guide.value(QStringLiteral("conversation_steps")).toArray().size(), 5);
    QCOMPARE(guide.value(QStringLiteral("action_options")).toArray(), QJsonArray());
    QCOMPARE(guide.value(QStringLiteral("operator_tips")).toArray().size(), 5);
}

void DiscussionGuideTest::clientTextHoldingPlaceholdersIsCopiedVerbatim()
{
    const QJsonObject intake = jsonObject(R"({"concerns": " Tired %1 %2 ", "wellness_goals": "Rest %9"})");
    const QJsonObject guide =
        buildClientDiscussionGuide(intake, QJsonArray(), QJsonObject(), QJsonObject(), QJsonObject());
    // The outer spaces are trimmed, but %1 and %2 must survive. If the text were filled in with
    // one arg() call and another followed, the second call would replace the markers typed by the
    // client.
    QCOMPARE(stepPrompt(guide, 0), QString::fromUtf8("Start with the client’s own concern: Tired %1 %2"));
    QCOMPARE(stepPrompt(guide, 3),
             QStringLiteral("Let the client select one realistic action connected to their goal: Rest %9"));
    QCOMPARE(guide.value(QStringLiteral("client_voice")).toObject().value(QStringLiteral("concern")).toString(),
             QStringLiteral("Tired %1 %2"));
}

void DiscussionGuideTest::actionOptionsAndPreventionTopicsAreBounded()
{
    const QJsonObject pc = jsonObject(R"({"today_actions": ["", "A1", 7, "A2", "A3", "A4"],
                                          "outcome_tracker": [{"id": "tracker_1"}]})");
    const QJsonObject scenarios = jsonObject(R"({"scenarios": [
        {"recorded_pattern": "Daily smoker", "continued_pattern_statement": "If it continues",
         "protective_direction": "Quit support"},
        {"recorded_pattern": "Sedentary"}, {"recorded_pattern": "Third is left out"}]})");
    const QJsonObject guide = buildClientDiscussionGuide(QJsonObject(), QJsonArray(), QJsonObject(), scenarios, pc);
    const QJsonArray options = guide.value(QStringLiteral("action_options")).toArray();
    // Six entries go in and three come out. The empty text is passed over without using a place,
    // so "A1" is the first option.
    QCOMPARE(options.size(), 3);
    QCOMPARE(options.at(0).toObject().value(QStringLiteral("action")).toString(), QStringLiteral("A1"));
    QCOMPARE(options.at(1).toObject().value(QStringLiteral("action")).toInt(), 7); // copied as stored
    const QJsonArray topics = guide.value(QStringLiteral("prevention_topics")).toArray();
    // Three scenarios go in and two topics come out.
    QCOMPARE(topics.size(), 2);
    QCOMPARE(topics.at(0).toObject().value(QStringLiteral("protective_direction")).toString(),
             QStringLiteral("Quit support"));
    // The second scenario holds only a recorded pattern, yet its topic still states that nothing
    // was predicted.
    QCOMPARE(topics.at(1).toObject().value(QStringLiteral("prediction_status")).toString(),
             QStringLiteral("not_predicted"));
    // The tracking plan is the outcome tracker taken over whole, so the array must match element
    // for element.
    QCOMPARE(guide.value(QStringLiteral("tracking_plan")).toArray(),
             pc.value(QStringLiteral("outcome_tracker")).toArray());
}

VORNEXA_TEST_MAIN_CORE(DiscussionGuideTest)
#include "tst_sections_discussionguide.moc"
