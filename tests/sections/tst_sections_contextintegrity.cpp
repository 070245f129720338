// Context integrity and decision support: the integrity score with its
// clamps, the clarification checks, the quality gates and plan coherence.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "sections/ContextIntegrity.h"
#include "sections/DecisionSupport.h"

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;

namespace {

// Builds the intake analysis that both builders take. The entries are placeholders, as the tests
// look only at how many there are. The percentage is not checked here, so rows can pass values
// outside 0 to 100.
QJsonObject analysis(int qualityPercent, int invalid, int missing)
{
    QJsonArray invalidFields;
    for (int i = 0; i < invalid; ++i)
        invalidFields.append(QJsonObject{{QStringLiteral("field"), QStringLiteral("f%1").arg(i)}});
    QJsonArray missingRequired;
    for (int i = 0; i < missing; ++i)
        missingRequired.append(QStringLiteral("m%1").arg(i));
    QJsonObject result;
    result.insert(QStringLiteral("quality_percent"), qualityPercent);
    result.insert(QStringLiteral("invalid_fields"), invalidFields);
    result.insert(QStringLiteral("missing_required"), missingRequired);
    return result;
}

// Keeps the order of the prompts, so a comparison with an expected list checks order as well as
// content. A section without prompts gives an empty list.
QStringList promptIds(const QJsonObject &section)
{
    QStringList ids;
    for (const QJsonValue &prompt : section.value(QStringLiteral("clarification_prompts")).toArray())
        ids.append(prompt.toObject().value(QStringLiteral("id")).toString());
    return ids;
}

// Every action traced and tracked, goal recorded, safety complete.
QJsonObject fullConsultation()
{
    // The list lengths matter. Two actions need two evidence entries and two trackers to earn full
    // coherence, and the three questions are part of the open question total in the device gate
    // test.
    return jsonObject(R"({
      "client_voice": {"wellness_goal": "Sleep better"}, "safety_context_complete": true,
      "today_actions": ["a", "b"], "action_evidence": [{}, {}], "outcome_tracker": [{}, {}],
      "followup_questions": ["q1", "q2", "q3"]
    })");
}

} // namespace

// Covers two builders. buildContextIntegrity judges the intake answers, and buildDecisionSupport
// takes its result as one input; here the tests pass that input as literal JSON or leave it empty,
// so a failure points to one builder only.
class ContextIntegrityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integrityScoreIsClampedToZeroToHundred_data();
    void integrityScoreIsClampedToZeroToHundred();
    void clarificationChecksCompareNormalisedAnswers_data();
    void clarificationChecksCompareNormalisedAnswers();
    void onlyRecordedMeasuresNeedContext();
    void withoutBmiASeventhBoundaryIsAdded();
    void planCoherenceAddsItsFourGates_data();
    void planCoherenceAddsItsFourGates();
    void deviceMappingGateNeverPassesAndIsNeverRequired();
    void signalsStopAtSixWhileCountsCoverEverySystem();
    void noPrioritySystemRoutesToIntakeCompletion();
};

void ContextIntegrityTest::integrityScoreIsClampedToZeroToHundred_data()
{
    QTest::addColumn<int>("qualityPercent");
    QTest::addColumn<int>("invalid");
    QTest::addColumn<int>("missing");
    // The intake is a byte array column, so its values must be real QByteArray objects. The status
    // column is a QString, for which Qt Test accepts plain literals.
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("status");
    const QByteArray none = "{}";
    // Sets off three checks at once: good sleep with 5 hours, a balanced diet with irregular
    // meals, and an active client with knee pain.
    const QByteArray threePrompts = R"({"sleep": "good", "sleep_hours": "5", "diet": "balanced",
        "meals": "irregular", "activity": "active", "movement_context": "Knee pain when climbing stairs"})";
    QTest::newRow("clean 100") << 100 << 0 << 0 << none << 100 << "internally_consistent";
    // Three prompts take 9 points off, 100 to 91. Prompts alone ask for clarification, not for a
    // review.
    QTest::newRow("three prompts") << 100 << 0 << 0 << threePrompts << 91 << "clarification_recommended";
    // One invalid field costs 7 points, 90 to 83, and one missing field in the next row costs 8,
    // 90 to 82. Either one is enough for review_required, however high the score stays.
    QTest::newRow("one invalid") << 90 << 1 << 0 << none << 83 << "review_required";
    QTest::newRow("one missing") << 90 << 0 << 1 << none << 82 << "review_required";
    // 5 - 7 would be -2, so the score stops at 0. The next row checks the other end, where 140 is
    // cut to 100.
    QTest::newRow("floor at 0") << 5 << 1 << 0 << none << 0 << "review_required";
    QTest::newRow("cap at 100") << 140 << 0 << 0 << none << 100 << "internally_consistent";
    // -1 is a marker for the test body, which then removes the key. The score is 0, but the status
    // stays consistent because it follows the findings and not the score.
    QTest::newRow("no quality") << -1 << 0 << 0 << none << 0 << "internally_consistent";
}

void ContextIntegrityTest::integrityScoreIsClampedToZeroToHundred()
{
    QFETCH(int, qualityPercent);
    QFETCH(int, invalid);
    QFETCH(int, missing);
    QFETCH(QByteArray, intake);
    QFETCH(int, score);
    QFETCH(QString, status);
    QJsonObject quality = analysis(qualityPercent, invalid, missing);
    // Takes the key out, so the row covers an absent percentage and not a negative one.
    if (qualityPercent < 0)
        quality.remove(QStringLiteral("quality_percent"));
    const QJsonObject section = buildContextIntegrity(jsonObject(intake), quality, true);
    QCOMPARE(section.value(QStringLiteral("integrity_score")).toInt(), score);
    QCOMPARE(section.value(QStringLiteral("status")).toString(), status);
    QCOMPARE(section.value(QStringLiteral("invalid_value_count")).toInt(), invalid);
    QCOMPARE(section.value(QStringLiteral("missing_required_count")).toInt(), missing);
}

void ContextIntegrityTest::clarificationChecksCompareNormalisedAnswers_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QStringList>("ids");
    // The answer matches after trimming and ignoring case, and the hours may be a number or text.
    // 5.9 is below the limit of 6, while exactly 6 in the next row gives no prompt.
    QTest::newRow("good 5.9 h") << QByteArray(R"({"sleep": "Good ", "sleep_hours": 5.9})")
                                << QStringList{"sleep-quality-duration"};
    QTest::newRow("good 6 h") << QByteArray(R"({"sleep": "good", "sleep_hours": "6"})") << QStringList{};
    // Long sleep rated poor is asked about at 9 hours but not yet at 8.5, as the next row shows.
    QTest::newRow("poor 9 h") << QByteArray(R"({"sleep": "poor", "sleep_hours": "9"})")
                              << QStringList{"sleep-duration-quality"};
    QTest::newRow("poor 8.5 h") << QByteArray(R"({"sleep": "poor", "sleep_hours": "8.5"})") << QStringList{};
    // Hours that are not a number skip the check; they are not read as 0, which would count as
    // short sleep.
    QTest::newRow("hours in words") << QByteArray(R"({"sleep": "excellent", "sleep_hours": "about six"})")
                                    << QStringList{};
    // The whole answer is compared, so "very good" does not match "good", even with only 4 hours.
    QTest::newRow("very good") << QByteArray(R"({"sleep": "very good", "sleep_hours": "4"})") << QStringList{};
    QTest::newRow("balanced irregular") << QByteArray(R"({"diet": "Balanced", "meals": "IRREGULAR"})")
                                        << QStringList{"food-quality-timing"};
    QTest::newRow("active knee pain") << QByteArray(R"({"activity": "active", "movement_context": "Knee pain"})")
                                      << QStringList{"activity-comfort"};
    // Pain has to appear as a word of its own. A plain substring search would find it in "painful"
    // and give a prompt.
    QTest::newRow("painful is not pain") << QByteArray(R"({"activity": "active", "movement_context": "painful knees"})")
                                         << QStringList{};
    QTest::newRow("very active limited") << QByteArray(R"({"activity": "very active", "movement_context": "limited"})")
                                         << QStringList{};
}

void ContextIntegrityTest::clarificationChecksCompareNormalisedAnswers()
{
    QFETCH(QByteArray, intake);
    QFETCH(QStringList, ids);
    // A clean analysis is passed so that only the intake answers vary between rows.
    const QJsonObject section = buildContextIntegrity(jsonObject(intake), analysis(100, 0, 0), true);
    QCOMPARE(promptIds(section), ids);
}

void ContextIntegrityTest::onlyRecordedMeasuresNeedContext()
{
    // Blank text and an empty array count as not recorded, which leaves blood pressure as the only
    // measure whose context has to be confirmed.
    const QJsonObject section = buildContextIntegrity(
        jsonObject(R"({"blood_pressure": "120/80", "temperature": "  ", "pulse": []})"), analysis(100, 0, 0), true);
    const QJsonArray measures = section.value(QStringLiteral("measurement_context")).toArray();
    QCOMPARE(measures.size(), 1);
    QCOMPARE(measures.first().toObject().value(QStringLiteral("field")).toString(), QStringLiteral("blood_pressure"));
    QCOMPARE(measures.first().toObject().value(QStringLiteral("context_to_confirm")).toArray().size(), 4);
}

void ContextIntegrityTest::withoutBmiASeventhBoundaryIsAdded()
{
    // The last argument tells whether a BMI context exists. With it there are six fixed
    // boundaries; without it one more is added at the end, which is why the test below reads the
    // last entry.
    QCOMPARE(
        buildContextIntegrity(QJsonObject(), QJsonObject(), true).value(QStringLiteral("boundaries")).toArray().size(),
        6);
    const QJsonArray boundaries =
        buildContextIntegrity(QJsonObject(), QJsonObject(), false).value(QStringLiteral("boundaries")).toArray();
    QCOMPARE(boundaries.size(), 7);
    QCOMPARE(boundaries.last().toString(), QStringLiteral("No BMI context was calculated for this intake."));
}

void ContextIntegrityTest::planCoherenceAddsItsFourGates_data()
{
    // The rows together give the weights: goal 25, evidence for the actions 35, trackers for the
    // evidence 25 and complete safety context 15, which add up to 100.
    QTest::addColumn<QByteArray>("consultation");
    QTest::addColumn<int>("coherence");
    // An empty byte array stands for the full consultation, which the test body puts in.
    QTest::newRow("everything") << QByteArray() << 100;
    QTest::newRow("goal only") << QByteArray(R"({"client_voice": {"wellness_goal": "Walk more"}})") << 25;
    QTest::newRow("no client voice") << QByteArray(R"({"safety_context_complete": true})") << 15;
    QTest::newRow("blank goal") << QByteArray(R"({"client_voice": {"wellness_goal": " "}})") << 0;
    // "Not recorded" is treated as a missing goal, so only the 15 for safety remain.
    QTest::newRow("goal not recorded") << QByteArray(
        R"({"client_voice": {"wellness_goal": "Not recorded"}, "safety_context_complete": true})")
                                       << 15;
    // Three empty lists have equal lengths but earn nothing: there must be at least one action
    // before evidence or trackers count.
    QTest::newRow("no actions at all") << QByteArray(R"({"client_voice": {"wellness_goal": "Not recorded"},
        "today_actions": [], "action_evidence": [], "outcome_tracker": []})")
                                       << 0;
    // One evidence entry for two actions fails the 35 point gate. The tracker gate compares with
    // the evidence, not with the actions, so one tracker for one entry still earns 25.
    QTest::newRow("evidence short of actions") << QByteArray(R"({"client_voice": {"wellness_goal": "Not recorded"},
        "today_actions": ["a", "b"], "action_evidence": [{}], "outcome_tracker": [{}]})")
                                               << 25;
    // The reverse case: the single action has its evidence and earns 35, but that entry has no
    // tracker.
    QTest::newRow("trackers short of evidence") << QByteArray(R"({"client_voice": {"wellness_goal": "Not recorded"},
        "today_actions": ["a"], "action_evidence": [{}], "outcome_tracker": []})")
                                                << 35;
}

void ContextIntegrityTest::planCoherenceAddsItsFourGates()
{
    QFETCH(QByteArray, consultation);
    QFETCH(int, coherence);
    const QJsonObject pc = consultation.isEmpty() ? fullConsultation() : jsonObject(consultation);
    const QJsonObject section = buildDecisionSupport(analysis(100, 0, 0), QJsonObject(), QJsonArray(), pc);
    QCOMPARE(section.value(QStringLiteral("plan_coherence_percent")).toInt(), coherence);
    // A missing required field fails its gate but leaves coherence alone.
    const QJsonObject missing = buildDecisionSupport(analysis(100, 0, 1), QJsonObject(), QJsonArray(), pc);
    QCOMPARE(missing.value(QStringLiteral("plan_coherence_percent")).toInt(), coherence);
    // The gate for required fields is read by position, so it has to stay first in the list.
    QCOMPARE(missing.value(QStringLiteral("quality_gates"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("passed"))
                 .toBool(),
             false);
}

void ContextIntegrityTest::deviceMappingGateNeverPassesAndIsNeverRequired()
{
    // Only the score and the number of prompts matter here, so the two prompts are empty objects.
    const QJsonObject integrity = jsonObject(R"({"integrity_score": 91, "clarification_prompts": [{}, {}]})");
    const QJsonObject section = buildDecisionSupport(analysis(100, 0, 0), integrity, QJsonArray(), fullConsultation());
    const QJsonArray gates = section.value(QStringLiteral("quality_gates")).toArray();
    QCOMPARE(gates.size(), 6);
    // The device gate is expected last. It stays unpassed even with a full consultation, and since
    // it is not required it does not hold the plan back.
    const QJsonObject device = gates.last().toObject();
    QCOMPARE(device.value(QStringLiteral("id")).toString(), QStringLiteral("vorn_parameter_mapping"));
    QCOMPARE(device.value(QStringLiteral("passed")).toBool(), false);
    QCOMPARE(device.value(QStringLiteral("required")).toBool(), false);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(gates.at(i).toObject().value(QStringLiteral("passed")).toBool(), true);
    // Two clarification prompts plus three follow-up questions make 5.
    QCOMPARE(section.value(QStringLiteral("open_question_count")).toInt(), 5);
    QCOMPARE(section.value(QStringLiteral("context_integrity_score")).toInt(), 91);
    QCOMPARE(section.value(QStringLiteral("non_claims")).toArray().size(), 4);
}

void ContextIntegrityTest::signalsStopAtSixWhileCountsCoverEverySystem()
{
    QJsonArray systems;
    // Eight priority systems are two more than the signal list holds. The first has no evidence,
    // so it shows the fallback reason.
    for (int i = 0; i < 8; ++i)
        systems.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("s%1").arg(i)},
            {QStringLiteral("name"), QStringLiteral("System %1").arg(i)},
            {QStringLiteral("status"), QStringLiteral("discussion_priority")},
            {QStringLiteral("evidence"), i == 0 ? QJsonArray() : jsonArray(R"([{"reason": "Recorded"}])")}});
    // A baseline system belongs to neither count, so the ten systems give 8 priority and 1
    // support.
    systems.append(jsonObject(R"({"id": "b", "status": "baseline"})"));
    systems.append(jsonObject(R"({"id": "w", "status": "wellness_support", "evidence": []})"));
    const QJsonObject section = buildDecisionSupport(QJsonObject(), QJsonObject(), systems, QJsonObject());
    QCOMPARE(section.value(QStringLiteral("priority_count")).toInt(), 8);
    QCOMPARE(section.value(QStringLiteral("support_count")).toInt(), 1);
    const QJsonArray signalList = section.value(QStringLiteral("strongest_signals")).toArray();
    QCOMPARE(signalList.size(), 6);
    QCOMPARE(signalList.first().toObject().value(QStringLiteral("top_reason")).toString(),
             QStringLiteral("No defined priority signal"));
    // The list keeps the input order and stops after six, so it runs from s0 to s5.
    QCOMPARE(signalList.last().toObject().value(QStringLiteral("system_id")).toString(), QStringLiteral("s5"));
    QCOMPARE(section.value(QStringLiteral("consultation_route")).toString(),
             QStringLiteral("focused_person_centered_conversation"));
}

void ContextIntegrityTest::noPrioritySystemRoutesToIntakeCompletion()
{
    // Support systems alone do not open the focused route; that takes at least one priority
    // system, as in the test above. They are still counted.
    const QJsonArray systems = jsonArray(R"([{"id": "a", "status": "wellness_support"},
                                             {"id": "b", "status": "wellness_support"}])");
    const QJsonObject section = buildDecisionSupport(QJsonObject(), QJsonObject(), systems, QJsonObject());
    QCOMPARE(section.value(QStringLiteral("consultation_route")).toString(),
             QStringLiteral("intake_completion_and_goal_clarification"));
    QCOMPARE(section.value(QStringLiteral("support_count")).toInt(), 2);
}

// The moc include that follows serves the class above and must match the name of this file.
VORNEXA_TEST_MAIN_CORE(ContextIntegrityTest)
#include "tst_sections_contextintegrity.moc"
