// The personalized consultation: client context, preparation score, first
// actions with their evidence and trackers, and the words of the
// conversation, including the exact summary text.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "sections/PersonalizedConsultation.h"

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;

namespace {

// Three leading systems and one baseline system, as the body-system
// assessments store them.
QJsonArray richBodySystems()
{
    // The entries are arranged to expose shortcuts. The baseline system stands second, so taking
    // the first three by position would pick it up. The sleep entry has two tracking texts, of
    // which the first counts, and the energy entry has no discussion points and so needs the
    // fallback action. One test takes the energy entry by its index 2, so keep the order.
    return jsonArray(R"([
      {"id": "sleep", "name": "Sleep and recovery", "status": "discussion_priority", "basis": "Poor sleep recorded",
       "evidence_strength": "direct", "discussion_points": ["Keep one wind-down hour", "Note waking times"],
       "naturopathic_guidance": [{"type": "daily_routine", "guidance": "Dim screens"},
                                 {"type": "simple_tracking", "guidance": "Note bedtime and waking time"},
                                 {"type": "simple_tracking", "guidance": "Second tracking is never used"}]},
      {"id": "baseline", "name": "Skin", "status": "baseline",
       "naturopathic_guidance": [{"type": "simple_tracking", "guidance": "Not leading"}]},
      {"id": "energy", "name": "Energy and metabolism", "status": "wellness_support", "basis": "Afternoon fatigue",
       "evidence_strength": "supporting", "discussion_points": [],
       "naturopathic_guidance": [{"type": "simple_tracking", "guidance": "Rate afternoon energy 1 to 5"}]},
      {"id": "digestive", "name": "Digestive comfort", "status": "wellness_support", "basis": "Irregular meals",
       "evidence_strength": "supporting", "discussion_points": ["Regular meal times"],
       "naturopathic_guidance": [{"type": "simple_tracking", "guidance": "Record meal times"}]}
    ])");
}

// There are four next steps because three is the highest number offered; the fourth shows that the
// list is cut. The first priority name also serves the opening statement when no body systems are
// passed.
QJsonObject richSummary()
{
    return jsonObject(R"({
      "priority_systems": ["Sleep and recovery", "Energy and metabolism", "Digestive comfort"],
      "key_next_steps": ["Set a fixed bedtime", "Take a short walk after lunch", "Eat breakfast before 8",
                         "A fourth step is never taken"]
    })");
}

// The expected coverage figures depend on which keys are filled here. Seven daily-pattern answers
// out of 11 give 64 percent and four preferences out of 7 give 57. Movement is left out on purpose
// for the tests, since it must be the one open follow-up question. Adding or removing a key
// changes those numbers.
QJsonObject richIntake()
{
    return jsonObject(R"({
      "name": "Maria Santos", "age": 42, "gender": "Female", "height": "158", "weight": "60",
      "blood_pressure": "124/82",
      "diet": "Balanced", "meals": "Regular", "hydration": "4-6 glasses", "sleep": "Poor", "sleep_hours": "6",
      "stress": "Moderate", "activity": "Light",
      "concerns": "Low energy in the afternoon", "wellness_goals": "Sleep better and feel more energetic",
      "concern_duration": "Three months",
      "medications": "None", "supplements": "Vitamin C", "allergies": "Shrimp", "pregnancy_status": "Not pregnant",
      "readiness": "Ready to begin", "preferred_focus": "Sleep", "followup_preference": "In two weeks",
      "daily_barriers": "Long commute"
    })");
}

// Builds an intake analysis that holds nothing but the quality percentage, the part that enters
// the preparation score.
QJsonObject quality(int percent)
{
    QJsonObject result;
    result.insert(QStringLiteral("quality_percent"), percent);
    return result;
}

// Returns one line of the summary, counted from 0. value() gives an empty string past the end, so
// a summary that is too short fails a comparison and does not stop the run.
QString line(const QString &text, int index)
{
    return text.split(QLatin1Char('\n')).value(index);
}

} // namespace

// The tests check the small calculations directly first and then the same rules through the
// complete builder, so a wrong number in the section can be traced to its source. Slots ending in
// _data supply rows to the slot of the same name.
class PersonalizedConsultationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preparationScoreRoundsExactHalvesUp_data();
    void preparationScoreRoundsExactHalvesUp();
    void coverageMeanRoundsHalvesUpInWholeNumbers();
    void readinessDecidesHowManyActionsAreOffered_data();
    void readinessDecidesHowManyActionsAreOffered();
    void bmiContextIsGroupedOnThePrintedValue_data();
    void bmiContextIsGroupedOnThePrintedValue();
    void emptyIntakeFallsBackEverywhere();
    void emptyIntakeSummaryTextReadsExactly();
    void richIntakeSummaryTextReadsExactly();
    void richIntakeLinksActionsToLeadingSystems();
    void clientTextHoldingPlaceholdersIsCopiedVerbatim();
    void fewerAlignedSystemsThanActionsReuseTheLastOne();
    void answersSpokenMidSentenceLoseTheirClosingStop();
    void summaryListsDropTheStopBeforeEachSemicolon();
    void recordedFollowupKeysAndSafetyLeaveNoQuestions();
    void aDeclinedSafetyAnswerAsksTheSafetyQuestion_data();
    void aDeclinedSafetyAnswerAsksTheSafetyQuestion();
    void gapLabelsListOptionalGapsBeforeInvalidFields();
};

// The score is 0.45 times the quality plus 0.35 times the coverage, with 10 added for complete
// safety answers and 10 for a recorded goal, rounded and held between 0 and 100.
void PersonalizedConsultationTest::preparationScoreRoundsExactHalvesUp_data()
{
    QTest::addColumn<int>("qualityPercent");
    QTest::addColumn<int>("coverage");
    QTest::addColumn<bool>("safety");
    QTest::addColumn<bool>("goal");
    QTest::addColumn<int>("score");
    // 0.45 x 14 + 0.35 x 92 + 10 is 48.5, which doubles compute as 48.4999...
    QTest::newRow("q14 c92 safe") << 14 << 92 << true << false << 49;
    // 27 plus 17.5 plus 10 is 54.5, another exact half, which goes up to 55.
    QTest::newRow("q60 c50 goal") << 60 << 50 << false << true << 55;
    // 36 plus 21 plus 10 is exactly 67, so a correction made for halves must not lift a whole
    // result.
    QTest::newRow("q80 c60 safe") << 80 << 60 << true << false << 67;
    QTest::newRow("all full") << 100 << 100 << true << true << 100;
    QTest::newRow("nothing") << 0 << 0 << false << false << 0;
    // 0.45 rounds to 0, so rounding is to the nearest number and not always upwards.
    QTest::newRow("q1 c0 rounds down") << 1 << 0 << false << false << 0;
    // The weighted sum is -22.5; the score stops at 0.
    QTest::newRow("negative quality clamps at 0") << -50 << 0 << false << false << 0;
    // 54 plus 35 plus 20 would be 109; the score stops at 100.
    QTest::newRow("overfull clamps at 100") << 120 << 100 << true << true << 100;
}

void PersonalizedConsultationTest::preparationScoreRoundsExactHalvesUp()
{
    QFETCH(int, qualityPercent);
    QFETCH(int, coverage);
    QFETCH(bool, safety);
    QFETCH(bool, goal);
    QFETCH(int, score);
    QCOMPARE(consultationPreparationScore(qualityPercent, coverage, safety, goal), score);
}

void PersonalizedConsultationTest::coverageMeanRoundsHalvesUpInWholeNumbers()
{
    // These are the six group percentages of the rich intake: they add up to 416, and a sixth of
    // that is the 69 its summary test expects.
    QCOMPARE(meanPercentHalfUp({100, 20, 64, 75, 100, 57}), 69); // 69.33
    QCOMPARE(meanPercentHalfUp({100, 0, 0, 0, 0, 1}), 17);       // 16.83
    QCOMPARE(meanPercentHalfUp({50, 50, 50, 50, 50, 53}), 51);   // 50.5 exactly
    // An empty list has no mean; the result is 0, with no division by the list's length.
    QCOMPARE(meanPercentHalfUp({}), 0);
}

void PersonalizedConsultationTest::readinessDecidesHowManyActionsAreOffered_data()
{
    QTest::addColumn<QString>("readiness");
    QTest::addColumn<int>("count");
    QTest::newRow("ready to begin") << "Ready to begin" << 3;
    // Case is ignored, the hyphens are read as blanks, and the phrase may be followed by further
    // words.
    QTest::newRow("hyphenated capitals") << "READY-TO-BEGIN now" << 3;
    // When both phrases occur, the readier one decides, so "ready to begin" has to be looked for
    // before "considering".
    QTest::newRow("both phrases") << "considering, but ready to begin" << 3;
    QTest::newRow("considering") << "Still considering" << 2;
    // The word "ready" alone is not enough. Looking for it without "to begin" would give this
    // refusal three actions.
    QTest::newRow("other") << "Not ready" << 1;
    QTest::newRow("fallback") << "Not recorded" << 1;
    QTest::newRow("empty") << "" << 1;
}

void PersonalizedConsultationTest::readinessDecidesHowManyActionsAreOffered()
{
    QFETCH(QString, readiness);
    QFETCH(int, count);
    QCOMPARE(readinessStepCount(readiness), count);

    // Through the builder, the count caps the summary's next steps.
    QJsonObject intake;
    intake.insert(QStringLiteral("readiness"), readiness);
    const QJsonObject section =
        buildPersonalizedConsultation(intake, QJsonArray(), richSummary(), QJsonObject(), false, 0);
    // The summary offers four steps, so the count alone sets the length. Evidence and trackers
    // must have the same length as the actions, since the three lists belong together entry by
    // entry.
    QCOMPARE(section.value(QStringLiteral("today_actions")).toArray().size(), count);
    QCOMPARE(section.value(QStringLiteral("action_evidence")).toArray().size(), count);
    QCOMPARE(section.value(QStringLiteral("outcome_tracker")).toArray().size(), count);
}

void PersonalizedConsultationTest::bmiContextIsGroupedOnThePrintedValue_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<double>("bmi");
    QTest::addColumn<QString>("text");
    // 18.44 goes down to 18.4 and stays below the 18.5 limit, while 18.49 in the next row goes up
    // to 18.5 and is already within the next group.
    QTest::newRow("18.44") << true << 18.44 << QString::fromUtf8("18.4 · below adult reference grouping");
    QTest::newRow("18.49") << true << 18.49 << QString::fromUtf8("18.5 · within adult Asia-Pacific reference grouping");
    QTest::newRow("18.5") << true << 18.5 << QString::fromUtf8("18.5 · within adult Asia-Pacific reference grouping");
    // 22.96 becomes 23.0, which opens the middle group and prints as "23"; 24.94 in the next row
    // becomes 24.9, its last value.
    QTest::newRow("22.96") << true << 22.96 << QString::fromUtf8("23 · 23.0–24.9 adult grouping");
    QTest::newRow("24.94") << true << 24.94 << QString::fromUtf8("24.9 · 23.0–24.9 adult grouping");
    QTest::newRow("24.99") << true << 24.99 << QString::fromUtf8("25 · 25.0 or higher adult grouping");
    // 24.95 lies a hair below in binary; it still reads 25 to one decimal,
    // and its grouping follows what is printed.
    QTest::newRow("24.95") << true << 24.95 << QString::fromUtf8("25 · 25.0 or higher adult grouping");
    QTest::newRow("25.0") << true << 25.0 << QString::fromUtf8("25 · 25.0 or higher adult grouping");
    // There is no further group above 25.0 in this text, so 31.3 carries the same label as 25.
    QTest::newRow("31.26") << true << 31.26 << QString::fromUtf8("31.3 · 25.0 or higher adult grouping");
    // 22.0 is a usable number, but the flag says no BMI is available, and the flag wins.
    QTest::newRow("none") << false << 22.0 << QStringLiteral("Not calculated");
}

void PersonalizedConsultationTest::bmiContextIsGroupedOnThePrintedValue()
{
    QFETCH(bool, available);
    QFETCH(double, bmi);
    QFETCH(QString, text);
    QCOMPARE(bmiContextText(available, bmi), text);
    // The same text has to appear in the profile and in the measures, so both must come from one
    // grouping rule and cannot disagree for a client.
    const QJsonObject section =
        buildPersonalizedConsultation(QJsonObject(), QJsonArray(), QJsonObject(), QJsonObject(), available, bmi);
    QCOMPARE(section.value(QStringLiteral("profile")).toObject().value(QStringLiteral("bmi_context")).toString(), text);
    // The BMI is the last of the recorded measures; appending a measure after it would break this
    // lookup.
    const QJsonObject bmiItem = section.value(QStringLiteral("recorded_measures")).toArray().last().toObject();
    QCOMPARE(bmiItem.value(QStringLiteral("id")).toString(), QStringLiteral("bmi"));
    QCOMPARE(bmiItem.value(QStringLiteral("value")).toString(), text);
    QCOMPARE(bmiItem.value(QStringLiteral("recorded")).toBool(), available);
}

void PersonalizedConsultationTest::emptyIntakeFallsBackEverywhere()
{
    const QJsonObject section =
        buildPersonalizedConsultation(QJsonObject(), QJsonArray(), QJsonObject(), QJsonObject(), false, 0);
    // The section keeps its 25 keys even when every input is empty, so a reader of it meets
    // fallback values and not absent keys.
    QCOMPARE(section.size(), 25);
    // Four lists follow the same item shape, with an id, a value and a recorded flag, so one loop
    // covers them.
    for (const char *list : {"daily_pattern", "recorded_measures", "safety_context", "preference_context"})
        for (const QJsonValue &item : section.value(QLatin1String(list)).toArray()) {
            QCOMPARE(item.toObject().value(QStringLiteral("recorded")).toBool(), false);
            // The BMI item is excepted because its fallback text is "Not calculated" and not "Not
            // recorded".
            QVERIFY(item.toObject().value(QStringLiteral("value")).toString() == QLatin1String("Not recorded")
                    || item.toObject().value(QStringLiteral("id")).toString() == QLatin1String("bmi"));
        }
    QCOMPARE(section.value(QStringLiteral("daily_pattern")).toArray().size(), 11);
    QCOMPARE(section.value(QStringLiteral("preference_context")).toArray().size(), 7);
    const QJsonArray groups = section.value(QStringLiteral("consultation_completeness")).toArray();
    // The six groups are the ones whose percentages are averaged into the coverage; all must start
    // at zero, without a share for fallback texts.
    QCOMPARE(groups.size(), 6);
    for (const QJsonValue &group : groups) {
        QCOMPARE(group.toObject().value(QStringLiteral("completed")).toInt(), 0);
        QCOMPARE(group.toObject().value(QStringLiteral("percent")).toInt(), 0);
    }
    QCOMPARE(section.value(QStringLiteral("safety_context_complete")).toBool(), false);
    QCOMPARE(section.value(QStringLiteral("readiness")).toString(), QStringLiteral("Not recorded"));
    QCOMPARE(section.value(QStringLiteral("preferred_focus")).toString(),
             QStringLiteral("To be selected with the client"));
    QCOMPARE(
        section.value(QStringLiteral("opening_statement")).toString(),
        QStringLiteral("Begin by confirming the client's main wellness goal and completing the open intake items."));
    // One question for each of the six open follow-up topics and one for the safety answers make
    // seven. The safety question comes last.
    QCOMPARE(section.value(QStringLiteral("followup_questions")).toArray().size(), 7);
    QCOMPARE(
        section.value(QStringLiteral("followup_questions")).toArray().last().toString(),
        QStringLiteral("Can we complete medicines, supplements, allergies, and pregnancy or breastfeeding context?"));

    // With no next steps in the summary there is still one starting action, so an evidence entry
    // exists and is filled with fallback wording.
    const QJsonObject evidence = section.value(QStringLiteral("action_evidence")).toArray().first().toObject();
    QCOMPARE(evidence.value(QStringLiteral("focus")).toString(), QStringLiteral("Client-selected wellness focus"));
    QCOMPARE(evidence.value(QStringLiteral("intake_basis")).toString(),
             QStringLiteral("Client goal and validated intake context"));
    QCOMPARE(evidence.value(QStringLiteral("evidence_strength")).toString(), QStringLiteral("contextual"));
    QCOMPARE(evidence.value(QStringLiteral("client_goal")).toString(), QStringLiteral("Goal not yet recorded"));

    // The script is read by position: 0 repeats the concern and goal, 2 explains the priority, 3
    // asks for an action and 4 settles the review.
    const QJsonArray script = section.value(QStringLiteral("conversation_script")).toArray();
    // Inside the spoken sentence the fallback reads "not yet recorded" in lower case, not the "Not
    // recorded" shown in the lists.
    QCOMPARE(script.at(0).toObject().value(QStringLiteral("prompt")).toString(),
             QStringLiteral("I heard that your main concern is not yet recorded, and your goal is not yet recorded. "
                            "Is that the right place to begin?"));
    QCOMPARE(script.at(2).toObject().value(QStringLiteral("prompt")).toString(),
             QStringLiteral("The intake places the client's selected wellness priority first because of the details "
                            "you recorded; this is a discussion focus, not a diagnosis."));
    QCOMPARE(script.at(4).toObject().value(QStringLiteral("prompt")).toString(),
             QStringLiteral("We'll track one simple observation and review it at: Choose a practical review time."));
    const QJsonArray timeline = section.value(QStringLiteral("action_timeline")).toArray();
    QCOMPARE(timeline.at(2).toObject().value(QStringLiteral("detail")).toString(),
             QString::fromUtf8("Choose a practical review time · Review what was practical, what changed, and what "
                               "should be adjusted."));
    QCOMPARE(section.value(QStringLiteral("consultation_agenda")).toArray().size(), 4);
}

// The whole text is compared, line breaks included, so a change to its wording or its order of
// lines has to be made here too.
void PersonalizedConsultationTest::emptyIntakeSummaryTextReadsExactly()
{
    // The age arrives as text and is the only answer. It fills a part of the profile group, which
    // is where the 20 in the coverage sum below comes from.
    const QJsonObject intake = jsonObject(R"({"age": "34"})");
    const QJsonObject section =
        buildPersonalizedConsultation(intake, QJsonArray(), QJsonObject(), quality(72), false, 0);
    // Quality 72, coverage round(20 / 6) = 3: 32.4 + 1.05 = 33.45 gives 33.
    const QString expected = QString::fromUtf8(
        "WELLNESS CONSULTATION SUMMARY\n"
        "Client: Not recorded\n"
        "Primary concern: Not recorded\n"
        "Wellness goal: Not recorded\n"
        "Consultation preparation: 33% — Complete more intake context\n"
        "Priority discussion areas: Complete intake to identify\n"
        "Agreed starting actions: Clarify one client-selected wellness goal before choosing an action.\n"
        "Follow-up tracking: Select one simple daily observation\n"
        "Review timing: Choose a practical review time\n"
        "\n"
        "Scope: Intake-based wellness consultation support only. This summary is not a diagnosis, health score, risk "
        "prediction, or VORN measurement.");
    QCOMPARE(section.value(QStringLiteral("consultation_summary_text")).toString(), expected);
}

void PersonalizedConsultationTest::richIntakeSummaryTextReadsExactly()
{
    const QJsonObject section =
        buildPersonalizedConsultation(richIntake(), richBodySystems(), richSummary(), quality(90), true, 24.03);
    // Coverage: profile 100, measures 20, daily pattern 64, voice 75, safety
    // 100, preferences 57; mean 69. Score 40.5 + 24.15 + 10 + 10 = 84.65.
    const QJsonObject preparation = section.value(QStringLiteral("consultation_preparation")).toObject();
    // The coverage is checked before the score and the text, because both depend on it; a failure
    // here names the cause directly.
    QCOMPARE(preparation.value(QStringLiteral("intake_coverage_percent")).toInt(), 69);
    QCOMPARE(preparation.value(QStringLiteral("score")).toInt(), 85);
    const QString expected = QString::fromUtf8(
        "WELLNESS CONSULTATION SUMMARY\n"
        "Client: Maria Santos\n"
        "Primary concern: Low energy in the afternoon\n"
        "Wellness goal: Sleep better and feel more energetic\n"
        "Consultation preparation: 85% — Ready for a focused consultation\n"
        "Priority discussion areas: Sleep and recovery, Energy and metabolism, Digestive comfort\n"
        "Agreed starting actions: Set a fixed bedtime; Take a short walk after lunch; Eat breakfast before 8\n"
        "Follow-up tracking: Note bedtime and waking time; Rate afternoon energy 1 to 5; Record meal times\n"
        "Review timing: In two weeks\n"
        "\n"
        "Scope: Intake-based wellness consultation support only. This summary is not a diagnosis, health score, risk "
        "prediction, or VORN measurement.");
    const QString text = section.value(QStringLiteral("consultation_summary_text")).toString();
    QCOMPARE(text, expected);
    // Ten line breaks make eleven lines, with none after the last. The count also gives the next
    // check its meaning, since line() would return an empty string for a line that does not exist.
    QCOMPARE(text.count(QLatin1Char('\n')), 10);
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    QCOMPARE(line(text, 9), QString());
}

void PersonalizedConsultationTest::richIntakeLinksActionsToLeadingSystems()
{
    const QJsonObject section =
        buildPersonalizedConsultation(richIntake(), richBodySystems(), richSummary(), quality(90), true, 24.03);
    QCOMPARE(section.value(QStringLiteral("safety_context_complete")).toBool(), true);
    // Only the first name is spoken, while the summary prints the full name.
    QCOMPARE(section.value(QStringLiteral("opening_statement")).toString(),
             QStringLiteral("Begin with Maria's own goal, then explore Sleep and recovery in everyday language."));
    // The age was stored as the number 42 and must come out as text; toString() on a number would
    // return an empty string.
    QCOMPARE(section.value(QStringLiteral("profile")).toObject().value(QStringLiteral("age")).toString(),
             QStringLiteral("42"));

    // Four systems go in and three come out, as the baseline one does not lead.
    const QJsonArray alignment = section.value(QStringLiteral("goal_alignment")).toArray();
    QCOMPARE(alignment.size(), 3);
    // The first discussion point of the system becomes its proposed action. The energy system has
    // none, so the next check expects the fallback wording.
    QCOMPARE(alignment.at(0).toObject().value(QStringLiteral("proposed_action")).toString(),
             QStringLiteral("Keep one wind-down hour"));
    QCOMPARE(alignment.at(1).toObject().value(QStringLiteral("proposed_action")).toString(),
             QStringLiteral("Clarify one practical next step"));
    QCOMPARE(alignment.at(2).toObject().value(QStringLiteral("system_id")).toString(), QStringLiteral("digestive"));

    // Action, evidence and tracker with the same index belong together: the second action is
    // backed by the energy system and the third is tracked by the digestive one.
    const QJsonArray evidence = section.value(QStringLiteral("action_evidence")).toArray();
    const QJsonArray trackers = section.value(QStringLiteral("outcome_tracker")).toArray();
    QCOMPARE(evidence.size(), 3);
    QCOMPARE(evidence.at(1).toObject().value(QStringLiteral("focus")).toString(),
             QStringLiteral("Energy and metabolism"));
    QCOMPARE(evidence.at(1).toObject().value(QStringLiteral("intake_basis")).toString(),
             QStringLiteral("Afternoon fatigue"));
    // The ids count from 1 while the array counts from 0, so the third entry is "action_3".
    QCOMPARE(evidence.at(2).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("action_3"));
    QCOMPARE(evidence.at(0).toObject().value(QStringLiteral("traceability")).toString(),
             QString::fromUtf8("Validated intake → wellness focus → agreed action"));
    QCOMPARE(trackers.at(2).toObject().value(QStringLiteral("tracking_method")).toString(),
             QStringLiteral("Record meal times"));
    QCOMPARE(trackers.at(0).toObject().value(QStringLiteral("review_window")).toString(),
             QStringLiteral("In two weeks"));

    const QJsonArray timeline = section.value(QStringLiteral("action_timeline")).toArray();
    // The preferred focus is the client's own "Sleep", not the longer name of the leading system.
    QCOMPARE(timeline.at(0).toObject().value(QStringLiteral("detail")).toString(),
             QStringLiteral("Use Sleep as the preferred focus and select only the actions the client accepts."));
    // The second tracking text of the sleep system must not appear: the first one stands for the
    // system.
    QCOMPARE(timeline.at(1).toObject().value(QStringLiteral("detail")).toString(),
             QStringLiteral("Note bedtime and waking time"));
    QCOMPARE(section.value(QStringLiteral("conversation_script"))
                 .toArray()
                 .at(3)
                 .toObject()
                 .value(QStringLiteral("prompt"))
                 .toString(),
             QStringLiteral(
                 "Based on your readiness (Ready to begin), which practical action feels realistic to begin with?"));
    // Recorded: goal, duration, readiness, focus, barriers; open: movement.
    QCOMPARE(section.value(QStringLiteral("followup_questions")).toArray(),
             QJsonArray{QStringLiteral("Which movements feel comfortable, difficult, or unrealistic for you?")});
}

// Client text is data and never a format. With chained arg() calls, "No fever %1 and %9" would
// bring a new lowest marker into the sentence, and the next call would put the goal inside the
// concern.
void PersonalizedConsultationTest::clientTextHoldingPlaceholdersIsCopiedVerbatim()
{
    const QJsonObject intake = jsonObject(R"({
      "name": "Lia%2 Cruz%9", "concerns": "No fever %1 and %9", "wellness_goals": "Walk %2 more",
      "followup_preference": "Friday %1", "preferred_focus": "Food %3", "readiness": "Considering %8"
    })");
    // No body systems are passed, so the focus has to come from the summary and from the client's
    // preference, which brings the other client texts into play.
    const QJsonObject section =
        buildPersonalizedConsultation(intake, QJsonArray(), richSummary(), quality(50), false, 0);
    const QString text = section.value(QStringLiteral("consultation_summary_text")).toString();
    QCOMPARE(line(text, 1), QStringLiteral("Client: Lia%2 Cruz%9"));
    QCOMPARE(line(text, 2), QStringLiteral("Primary concern: No fever %1 and %9"));
    QCOMPARE(line(text, 3), QStringLiteral("Wellness goal: Walk %2 more"));
    QCOMPARE(line(text, 8), QStringLiteral("Review timing: Friday %1"));
    const QJsonArray script = section.value(QStringLiteral("conversation_script")).toArray();
    QCOMPARE(script.at(0).toObject().value(QStringLiteral("prompt")).toString(),
             QStringLiteral("I heard that your main concern is No fever %1 and %9, and your goal is Walk %2 more. "
                            "Is that the right place to begin?"));
    QCOMPARE(script.at(3).toObject().value(QStringLiteral("prompt")).toString(),
             QStringLiteral(
                 "Based on your readiness (Considering %8), which practical action feels realistic to begin with?"));
    // The first name ends at the blank, so "Lia%2" is what gets spoken, marker included. The
    // system name comes from the summary.
    QCOMPARE(section.value(QStringLiteral("opening_statement")).toString(),
             QStringLiteral("Begin with Lia%2's own goal, then explore Sleep and recovery in everyday language."));
    // Without a leading system the evidence falls back to the preferred focus, again with its
    // marker intact.
    QCOMPARE(section.value(QStringLiteral("action_evidence"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("focus"))
                 .toString(),
             QStringLiteral("Food %3"));
}

// Three actions meet one system and one tracking text. Pairing strictly by index would leave the
// second and third action without a focus, so the last available entry is used again.
void PersonalizedConsultationTest::fewerAlignedSystemsThanActionsReuseTheLastOne()
{
    QJsonArray systems;
    systems.append(richBodySystems().at(2)); // energy only: one aligned system, one tracking prompt
    const QJsonObject intake = jsonObject(R"({"readiness": "ready to begin"})");
    const QJsonObject section = buildPersonalizedConsultation(intake, systems, richSummary(), QJsonObject(), false, 0);
    const QJsonArray evidence = section.value(QStringLiteral("action_evidence")).toArray();
    const QJsonArray trackers = section.value(QStringLiteral("outcome_tracker")).toArray();
    QCOMPARE(evidence.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(evidence.at(i).toObject().value(QStringLiteral("focus")).toString(),
                 QStringLiteral("Energy and metabolism"));
        // The tracking text is repeated in the same way as the focus, while the ids stay distinct,
        // from tracker_1 to tracker_3.
        QCOMPARE(trackers.at(i).toObject().value(QStringLiteral("tracking_method")).toString(),
                 QStringLiteral("Rate afternoon energy 1 to 5"));
        QCOMPARE(trackers.at(i).toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("tracker_%1").arg(i + 1));
    }
}

// The sentences around an answer bring their own punctuation. Without the trimming, the first
// prompt would read "heartburn., and your goal" and the last would end in two stops.
void PersonalizedConsultationTest::answersSpokenMidSentenceLoseTheirClosingStop()
{
    const QJsonObject intake = jsonObject(R"({"concerns": "Tired most afternoons; occasional heartburn.",
        "wellness_goals": "Sleep better.", "followup_preference": "In two weeks."})");
    const QJsonObject section =
        buildPersonalizedConsultation(intake, QJsonArray(), QJsonObject(), QJsonObject(), false, 0);
    const QJsonArray script = section.value(QStringLiteral("conversation_script")).toArray();
    // Only the stop at the end goes; the semicolon within the concern belongs to the client's text
    // and stays.
    QCOMPARE(script.at(0).toObject().value(QStringLiteral("prompt")).toString(),
             QStringLiteral("I heard that your main concern is Tired most afternoons; occasional heartburn, and your "
                            "goal is Sleep better. Is that the right place to begin?"));
    // The one stop seen here is the sentence's own, put back after the client's was removed.
    QCOMPARE(script.at(4).toObject().value(QStringLiteral("prompt")).toString(),
             QStringLiteral("We'll track one simple observation and review it at: In two weeks."));
    // Stored answers and the summary keep the client's own punctuation.
    const QString text = section.value(QStringLiteral("consultation_summary_text")).toString();
    QCOMPARE(line(text, 2), QStringLiteral("Primary concern: Tired most afternoons; occasional heartburn."));
    QCOMPARE(line(text, 8), QStringLiteral("Review timing: In two weeks."));
    // An answer of punctuation only is kept as it is.
    const QJsonObject dots = buildPersonalizedConsultation(jsonObject(R"({"concerns": "..."})"), QJsonArray(),
                                                           QJsonObject(), QJsonObject(), false, 0);
    // Removing stops from "..." could leave nothing to speak, so the answer stays as it is.
    QVERIFY(dots.value(QStringLiteral("conversation_script"))
                .toArray()
                .at(0)
                .toObject()
                .value(QStringLiteral("prompt"))
                .toString()
                .startsWith(QLatin1String("I heard that your main concern is ..., and")));
}

void PersonalizedConsultationTest::summaryListsDropTheStopBeforeEachSemicolon()
{
    // The knowledge base's tracking guidance ends in full stops; joined as
    // they are, the line would read "log.; Record".
    const QJsonArray systems = jsonArray(R"([
      {"id": "sleep", "name": "Sleep", "status": "discussion_priority",
       "naturopathic_guidance": [{"type": "simple_tracking", "guidance": "Keep a short sleep log."}]},
      {"id": "heart", "name": "Heart", "status": "wellness_support",
       "naturopathic_guidance": [{"type": "simple_tracking", "guidance": "Record the time of day..."}]},
      {"id": "food", "name": "Food", "status": "wellness_support",
       "naturopathic_guidance": [{"type": "simple_tracking", "guidance": "Record meal times."}]}])");
    // The three steps cover the cases: one ending in a stop before a separator, one without a
    // stop, and one ending in a stop at the end of the line.
    const QJsonObject summary = jsonObject(R"({"priority_systems": ["Sleep"],
        "key_next_steps": ["Set a bedtime.", "Walk after lunch", "Eat breakfast."]})");
    const QJsonObject section = buildPersonalizedConsultation(jsonObject(R"({"readiness": "Ready to begin"})"), systems,
                                                              summary, QJsonObject(), false, 0);
    const QString text = section.value(QStringLiteral("consultation_summary_text")).toString();
    // Only a stop directly before a semicolon is dropped. The last entry has no semicolon after it
    // and keeps its own.
    QCOMPARE(line(text, 6), QStringLiteral("Agreed starting actions: Set a bedtime; Walk after lunch; Eat breakfast."));
    // An ellipsis is not a closing stop and stays.
    QCOMPARE(line(text, 7), QStringLiteral("Follow-up tracking: Keep a short sleep log; Record the time of day...; "
                                           "Record meal times."));
    // The stored lists keep the texts as they are.
    QCOMPARE(section.value(QStringLiteral("today_actions")).toArray().first().toString(),
             QStringLiteral("Set a bedtime."));
    // The trimming is done for the summary line alone and must not be written back into the stored
    // lists.
    QCOMPARE(section.value(QStringLiteral("tracking_prompts")).toArray().first().toString(),
             QStringLiteral("Keep a short sleep log."));
}

void PersonalizedConsultationTest::recordedFollowupKeysAndSafetyLeaveNoQuestions()
{
    // The rich intake leaves only movement open among the follow-up topics, so this one added
    // answer should empty the list of questions.
    QJsonObject intake = richIntake();
    intake.insert(QStringLiteral("movement_context"), QStringLiteral("Walking is fine"));
    const QJsonObject section =
        buildPersonalizedConsultation(intake, QJsonArray(), QJsonObject(), QJsonObject(), false, 0);
    QCOMPARE(section.value(QStringLiteral("followup_questions")).toArray(), QJsonArray());
    // Taking away a single safety answer must reopen the safety question and nothing else, hence a
    // count of exactly one.
    intake.remove(QStringLiteral("pregnancy_status"));
    const QJsonObject unsafe =
        buildPersonalizedConsultation(intake, QJsonArray(), QJsonObject(), QJsonObject(), false, 0);
    QCOMPARE(unsafe.value(QStringLiteral("safety_context_complete")).toBool(), false);
    QCOMPARE(unsafe.value(QStringLiteral("followup_questions")).toArray().size(), 1);
}

void PersonalizedConsultationTest::aDeclinedSafetyAnswerAsksTheSafetyQuestion_data()
{
    QTest::addColumn<QString>("key");
    // Each key is tried by itself, so a rule that overlooks one of the four fields fails under
    // that field's name.
    for (const char *key : {"medications", "supplements", "allergies", "pregnancy_status"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void PersonalizedConsultationTest::aDeclinedSafetyAnswerAsksTheSafetyQuestion()
{
    QFETCH(QString, key);
    QJsonObject intake = richIntake();
    intake.insert(QStringLiteral("movement_context"), QStringLiteral("Walking is fine"));
    // insert() replaces the valid answer of this key, while the other three safety answers stay
    // complete.
    intake.insert(key, QStringLiteral("Prefer not to say"));
    const QJsonObject section =
        buildPersonalizedConsultation(intake, QJsonArray(), QJsonObject(), QJsonObject(), false, 0);
    QCOMPARE(section.value(QStringLiteral("safety_context_complete")).toBool(), false);
    // Comparing the complete list proves that the declined answer brings the safety question and
    // reopens no other topic.
    QCOMPARE(
        section.value(QStringLiteral("followup_questions")).toArray(),
        QJsonArray{QStringLiteral("Can we complete medicines, supplements, allergies, and pregnancy or breastfeeding "
                                  "context?")});
    // A declined answer may still be shown with the client's words, but then its flag must say it
    // is not recorded. The loop checks such items wherever they stand in the list.
    for (const QJsonValue &item : section.value(QStringLiteral("safety_context")).toArray())
        if (item.toObject().value(QStringLiteral("value")).toString() == QLatin1String("Prefer not to say"))
            QCOMPARE(item.toObject().value(QStringLiteral("recorded")).toBool(), false);
}

void PersonalizedConsultationTest::gapLabelsListOptionalGapsBeforeInvalidFields()
{
    // The invalid field stands after the missing ones in the expected result, and each list keeps
    // its own order: Pulse, Sleep, then Height.
    const QJsonObject analysis = jsonObject(R"({
      "missing_optional": [{"field": "pulse", "label": "Pulse"}, {"field": "sleep", "label": "Sleep"}],
      "invalid_fields": [{"field": "height", "label": "Height"}]
    })");
    const QJsonObject section =
        buildPersonalizedConsultation(QJsonObject(), QJsonArray(), QJsonObject(), analysis, false, 0);
    // The labels are compared, not the field names. The added parentheses protect the commas of
    // the list from the macro.
    QCOMPARE(section.value(QStringLiteral("intake_gap_labels")).toArray(),
             (QJsonArray{QStringLiteral("Pulse"), QStringLiteral("Sleep"), QStringLiteral("Height")}));
}

// The moc output for this file follows the class for the same reason as in the other tests:
// Q_OBJECT stands in a source file.
VORNEXA_TEST_MAIN_CORE(PersonalizedConsultationTest)
#include "tst_sections_personalizedconsultation.moc"
