// Shared section records and intake queries, and the BMI section.

#include "TestSupport.h"

#include "knowledge/BmiSection.h"
#include "knowledge/BodyMassIndex.h"
#include "knowledge/SectionRecords.h"

#include <QJsonArray>

#include <cmath>

// Each slot calls the section builders and intake queries on small hand-made JSON objects and
// compares the records that come back. The record builders append to an array the caller owns, so
// the tests watch its size as closely as its content: a skipped record shows only as a missing
// entry. Two slots also carry state from call to call, the driver index in continuationScenario
// and the set of seen ids in reportedSymptoms.
class SectionRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bmiBands_data();
    void bmiBands();
    void bmiUnavailable();
    void routineDriver_data();
    void routineDriver();
    void continuationScenario();
    void considerationAndClarification();
    void contextToConfirm();
    void reportedSymptoms();
    void fieldValueAndCompleteness();
    void noneAnswers_data();
    void noneAnswers();
    void queries();
    void limitedEntries();
    void levelOrder();
};

// The first column is the raw BMI; the others are what the section must make of it. Rows sit on or
// close to the edges where a label changes, 18.5, 23, 25 and 30, since a wrong comparison or an
// early rounding shows up there first.
void SectionRecordsTest::bmiBands_data()
{
    QTest::addColumn<double>("bmi");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("classification");
    QTest::addColumn<QString>("asiaPacific");
    QTest::addColumn<QString>("display");
    // The bands read the value the display prints, rounded to one decimal.
    QTest::newRow("18.44") << 18.44 << 18.4 << "Underweight range"
                           << "Below adult reference" << QString::fromUtf8("18.4 kg/m² · Underweight range");
    // The raw 18.49 lies below the edge, but the client sees 18.5. Banding the raw number would
    // print 18.5 next to "Underweight range".
    QTest::newRow("18.49 prints 18.5") << 18.49 << 18.5 << "WHO reference range"
                                       << "Within Asia-Pacific reference grouping"
                                       << QString::fromUtf8("18.5 kg/m² · WHO reference range");
    QTest::newRow("18.5") << 18.5 << 18.5 << "WHO reference range"
                          << "Within Asia-Pacific reference grouping"
                          << QString::fromUtf8("18.5 kg/m² · WHO reference range");
    // The two scales change at different values: at 23 the Asia-Pacific grouping moves up while
    // the WHO label stays. The display drops a zero decimal and prints "23", not "23.0".
    QTest::newRow("22.99 prints 23") << 22.99 << 23.0 << "WHO reference range"
                                     << "Asia-Pacific increased-risk grouping"
                                     << QString::fromUtf8("23 kg/m² · WHO reference range");
    QTest::newRow("23") << 23.0 << 23.0 << "WHO reference range"
                        << "Asia-Pacific increased-risk grouping"
                        << QString::fromUtf8("23 kg/m² · WHO reference range");
    // 25 is an edge on both scales, so rounding 24.96 up changes both labels together.
    QTest::newRow("24.96 prints 25") << 24.96 << 25.0 << "Overweight range"
                                     << "Asia-Pacific high-BMI grouping"
                                     << QString::fromUtf8("25 kg/m² · Overweight range");
    QTest::newRow("25") << 25.0 << 25.0 << "Overweight range"
                        << "Asia-Pacific high-BMI grouping" << QString::fromUtf8("25 kg/m² · Overweight range");
    // 160 cm and 64 kg are exactly 25 with the one formula of the system;
    // weight / (height/100)^2 would give 24.999999999999996, the wrong band.
    QTest::newRow("160 cm 64 kg") << bodyMassIndex(160, 64) << 25.0 << "Overweight range"
                                  << "Asia-Pacific high-BMI grouping"
                                  << QString::fromUtf8("25 kg/m² · Overweight range");
    // 65 / 1.7² is about 22.49, which rounds to 22.5 and so stays below 23 on the Asia-Pacific
    // scale.
    QTest::newRow("170 cm 65 kg") << bodyMassIndex(170, 65) << 22.5 << "WHO reference range"
                                  << "Within Asia-Pacific reference grouping"
                                  << QString::fromUtf8("22.5 kg/m² · WHO reference range");
    QTest::newRow("29.99 prints 30") << 29.99 << 30.0 << "Obesity range"
                                     << "Asia-Pacific high-BMI grouping"
                                     << QString::fromUtf8("30 kg/m² · Obesity range");
    // The one shared rounding works on the decimal value: 26.049999999999997
    // is below the half, although ten times it rounds to 260.5 in doubles.
    QTest::newRow("just below 26.05") << std::nextafter(26.05, 0.0) << 26.0 << "Overweight range"
                                      << "Asia-Pacific high-BMI grouping"
                                      << QString::fromUtf8("26 kg/m² · Overweight range");
    // A decimal half goes up: 29.95 becomes 30 and enters the obesity range, while 29.94 in the
    // next row becomes 29.9 and stays below it.
    QTest::newRow("29.95 prints 30") << 29.95 << 30.0 << "Obesity range"
                                     << "Asia-Pacific high-BMI grouping"
                                     << QString::fromUtf8("30 kg/m² · Obesity range");
    QTest::newRow("29.94") << 29.94 << 29.9 << "Overweight range"
                           << "Asia-Pacific high-BMI grouping" << QString::fromUtf8("29.9 kg/m² · Overweight range");
    QTest::newRow("30") << 30.0 << 30.0 << "Obesity range"
                        << "Asia-Pacific high-BMI grouping" << QString::fromUtf8("30 kg/m² · Obesity range");
    // 42.25 is stored exactly in a double, so this is a true half. Rounding halves to the even
    // digit would give 42.2; the expected 42.3 rules that out.
    QTest::newRow("42.25") << 42.25 << 42.3 << "Obesity range"
                           << "Asia-Pacific high-BMI grouping" << QString::fromUtf8("42.3 kg/m² · Obesity range");
}

void SectionRecordsTest::bmiBands()
{
    QFETCH(double, bmi);
    QFETCH(double, value);
    QFETCH(QString, classification);
    QFETCH(QString, asiaPacific);
    QFETCH(QString, display);
    const QJsonObject section = buildBmiSection(true, bmi);
    QCOMPARE(section.value(QStringLiteral("available")).toBool(), true);
    // QCOMPARE allows doubles a tiny relative difference, so this line alone would not catch a
    // value that is off in its last bits. The display string below pins the printed digits.
    QCOMPARE(section.value(QStringLiteral("value")).toDouble(), value);
    QCOMPARE(section.value(QStringLiteral("classification")).toString(), classification);
    QCOMPARE(section.value(QStringLiteral("asia_pacific_context")).toString(), asiaPacific);
    QCOMPARE(section.value(QStringLiteral("display")).toString(), display);
    QCOMPARE(section.value(QStringLiteral("unit")).toString(), QString::fromUtf8("kg/m²"));
    QCOMPARE(section.value(QStringLiteral("source_ids")).toArray(),
             (QJsonArray{QStringLiteral("WHO-BMI-2025"), QStringLiteral("CDC-BMI-2025")}));
    // Seven keys are compared above. The count makes the test fail when a key is added to the
    // section or lost from it.
    QCOMPARE(section.size(), 8);
}

// There are two ways to have no BMI: the measurements are missing, or the client is not eligible.
// Both must return the same keys, so a reader of the section needs no special case.
void SectionRecordsTest::bmiUnavailable()
{
    // A plausible 31.0 is passed along with false. The flag has to win; the number must not show
    // up in the value or pick a label.
    const QJsonObject section = buildBmiSection(false, 31.0);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical.
    // asia_pacific_context and unit are left out when there is no value.
    QCOMPARE(section.keys(),
             (QStringList{QStringLiteral("available"), QStringLiteral("classification"), QStringLiteral("display"),
                          QStringLiteral("scope"), QStringLiteral("source_ids"), QStringLiteral("value")}));
    // isNull is true for a stored null but false for a missing key, so this checks that the key is
    // there and empty, not 0 or 31.
    QVERIFY(section.value(QStringLiteral("value")).isNull());
    QCOMPARE(section.value(QStringLiteral("classification")).toString(), QStringLiteral("Not calculated"));
    QCOMPARE(section.value(QStringLiteral("display")).toString(), QStringLiteral("Height and weight required"));
    QCOMPARE(section.value(QStringLiteral("source_ids")).toArray().size(), 2);

    // A client not eligible for an adult BMI keeps the keys; display and
    // scope say what the BMI requires.
    const QJsonObject ineligible = buildIneligibleBmiSection();
    QCOMPARE(ineligible.keys(), section.keys());
    QVERIFY(ineligible.value(QStringLiteral("value")).isNull());
    QCOMPARE(ineligible.value(QStringLiteral("available")).toBool(), false);
    QCOMPARE(ineligible.value(QStringLiteral("classification")).toString(), QStringLiteral("Not calculated"));
    const QString requirement = QString::fromUtf8(
        "Requires age 20–120, valid height (cm), weight (kg), and explicit pregnancy status for women.");
    QCOMPARE(ineligible.value(QStringLiteral("display")).toString(), requirement);
    QCOMPARE(ineligible.value(QStringLiteral("scope")).toString(), requirement);
    QCOMPARE(ineligible.value(QStringLiteral("source_ids")), section.value(QStringLiteral("source_ids")));
}

// level is what the caller asks for and attention what the record must hold: the level held within
// 1 to 4, or 0 when there is no usable answer. Status and label follow from attention, so 7 ends
// as 4, "discuss_first".
void SectionRecordsTest::routineDriver_data()
{
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("attention");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("statusLabel");
    QTest::newRow("level above 4") << QJsonValue(QStringLiteral("High")) << 7 << 4 << "discuss_first"
                                   << "Discuss first";
    // 0 is raised to 1, because attention 0 is kept for "not recorded". The blanks around " Low "
    // are there to check that the recorded value is trimmed.
    QTest::newRow("level 0") << QJsonValue(QStringLiteral(" Low ")) << 0 << 1 << "supportive_routine"
                             << "Supportive routine";
    QTest::newRow("level negative") << QJsonValue(QStringLiteral("Low")) << -3 << 1 << "supportive_routine"
                                    << "Supportive routine";
    QTest::newRow("level 2") << QJsonValue(QStringLiteral("Average")) << 2 << 2 << "observe"
                             << "Observe together";
    QTest::newRow("level 3") << QJsonValue(QStringLiteral("Average")) << 3 << 3 << "support_opportunity"
                             << "Build support";
    // A number does not count as an answer to a routine question, so the requested level 4 is
    // ignored. makeContextToConfirmRecord differs here: it accepts a number.
    QTest::newRow("number answer") << QJsonValue(7) << 4 << 0 << "not_recorded"
                                   << "Not recorded";
    // Blanks alone are no answer either, although the intake does have the key.
    QTest::newRow("blank answer") << QJsonValue(QStringLiteral("  ")) << 4 << 0 << "not_recorded"
                                  << "Not recorded";
}

void SectionRecordsTest::routineDriver()
{
    QFETCH(QJsonValue, answer);
    QFETCH(int, level);
    QFETCH(int, attention);
    QFETCH(QString, status);
    QFETCH(QString, statusLabel);
    // The array starts with an entry, so the size of 2 below proves that the record is appended
    // and the earlier content stays.
    QJsonArray drivers{QStringLiteral("existing")};
    // The first "stress" is the id of the driver and the second the intake field it reads. They
    // happen to be equal here; continuationScenario uses different ones.
    makeRoutineDriverRecord(QJsonObject{{QStringLiteral("stress"), answer}}, drivers, QStringLiteral("stress"),
                            QStringLiteral("Stress"), QStringLiteral("stress"), level, QStringLiteral("Explained."),
                            {QStringLiteral("DOH-HEALTHY-HABITS")});
    QCOMPARE(drivers.size(), 2);
    const QJsonObject record = drivers.last().toObject();
    QCOMPARE(record.value(QStringLiteral("attention_level")).toInt(), attention);
    QCOMPARE(record.value(QStringLiteral("status")).toString(), status);
    QCOMPARE(record.value(QStringLiteral("status_label")).toString(), statusLabel);
    // Attention 0 and "not recorded" must go together, so the expected flag is derived from the
    // attention column instead of having a column of its own.
    QCOMPARE(record.value(QStringLiteral("recorded")).toBool(), attention > 0);
    // QJsonValue::toString returns an empty string for a number, so for the answer 7 the record
    // must hold an empty value, not "7".
    QCOMPARE(record.value(QStringLiteral("recorded_value")).toString(), answer.toString().trimmed());
    // Without an answer the caller's explanation is replaced, as it would describe a routine the
    // client never reported.
    QCOMPARE(record.value(QStringLiteral("explanation")).toString(),
             attention > 0 ? QStringLiteral("Explained.")
                           : QStringLiteral("Complete this intake field before discussing the routine."));
    QCOMPARE(record.value(QStringLiteral("basis")).toString(), QStringLiteral("validated_structured_client_intake"));
}

// Follows an answer through two steps: makeRoutineDriverRecord turns it into a driver, and
// makeContinuationScenario picks the driver up by its id. The drivers must exist before the
// scenarios, which read the answer from the driver and not from the intake.
void SectionRecordsTest::continuationScenario()
{
    QJsonArray drivers;
    // Each field has its own answer, so a scenario that took the wrong driver would show the wrong
    // letter.
    const QJsonObject intake{{QStringLiteral("a"), QStringLiteral("x")},
                             {QStringLiteral("b"), QStringLiteral("y")},
                             {QStringLiteral("c"), QStringLiteral("z")}};
    makeRoutineDriverRecord(intake, drivers, QStringLiteral("d2"), QStringLiteral("Two"), QStringLiteral("a"), 2,
                            QString(), {});
    makeRoutineDriverRecord(intake, drivers, QStringLiteral("d3"), QStringLiteral("Three"), QStringLiteral("b"), 3,
                            QString(), {});
    makeRoutineDriverRecord(intake, drivers, QStringLiteral("d4"), QStringLiteral("Four"), QStringLiteral("c"), 4,
                            QString(), {});
    // The builder appends drivers to an array, but scenarios look them up by id, so the array is
    // indexed first.
    QMap<QString, QJsonObject> byId;
    for (const QJsonValue &driver : drivers)
        byId.insert(driver.toObject().value(QStringLiteral("id")).toString(), driver.toObject());

    QJsonArray scenarios;
    // Four ids go in and two scenarios come out. "d2" exists but has attention 2, too low for a
    // scenario, and "unknown" is not in the index; both are skipped without adding an entry.
    for (const char *id : {"d2", "d3", "d4", "unknown"})
        makeContinuationScenario(byId, scenarios, QStringLiteral("s-%1").arg(QLatin1String(id)), QLatin1String(id),
                                 QStringLiteral("Title"), {QStringLiteral("topic")}, QStringLiteral("assoc"),
                                 QStringLiteral("protect"), {QStringLiteral("SRC")});
    QCOMPARE(scenarios.size(), 2);
    // The scenarios keep the order of the calls, so the first is d3, the lowest attention that
    // still gets one.
    const QJsonObject first = scenarios.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("driver_id")).toString(), QStringLiteral("d3"));
    QCOMPARE(first.value(QStringLiteral("driver_label")).toString(), QStringLiteral("Three"));
    // "y" was recorded in field b and reached the scenario by way of driver d3.
    QCOMPARE(first.value(QStringLiteral("recorded_pattern")).toString(), QStringLiteral("y"));
    QCOMPARE(first.value(QStringLiteral("conversation_attention_level")).toInt(), 3);
    // These three fields state outright that the scenario is no forecast: no prediction, no
    // probability and no time span. They are fixed texts, not results.
    QCOMPARE(first.value(QStringLiteral("prediction_status")).toString(), QStringLiteral("not_predicted"));
    QCOMPARE(first.value(QStringLiteral("probability_status")).toString(), QStringLiteral("not_calculated"));
    QCOMPARE(first.value(QStringLiteral("time_horizon_status")).toString(), QStringLiteral("not_estimated"));
    QCOMPARE(scenarios.at(1).toObject().value(QStringLiteral("driver_id")).toString(), QStringLiteral("d4"));
}

void SectionRecordsTest::considerationAndClarification()
{
    QJsonArray considerations;
    // The fourth argument picks both the label and the type of evidence. "confirm" marks a value
    // the client entered that needs checking, "discuss" an association known from populations.
    makeConsiderationRecord(considerations, QStringLiteral("c1"), QStringLiteral("T"), QStringLiteral("confirm"),
                            QStringLiteral("basis"), {QStringLiteral("p")}, QStringLiteral("e"),
                            QStringLiteral("prompt"), {QStringLiteral("S")});
    // The lists of prompts and sources are empty here, and the record must still be made.
    makeConsiderationRecord(considerations, QStringLiteral("c2"), QStringLiteral("T"), QStringLiteral("discuss"),
                            QStringLiteral("basis"), {}, QStringLiteral("e"), QStringLiteral("prompt"), {});
    QCOMPARE(considerations.at(0).toObject().value(QStringLiteral("level_label")).toString(),
             QStringLiteral("Needs confirmation"));
    QCOMPARE(considerations.at(0).toObject().value(QStringLiteral("evidence_basis_type")).toString(),
             QStringLiteral("client_entered_value_needs_confirmation"));
    QCOMPARE(considerations.at(1).toObject().value(QStringLiteral("level_label")).toString(),
             QStringLiteral("Possible association"));
    QCOMPARE(considerations.at(1).toObject().value(QStringLiteral("evidence_basis_type")).toString(),
             QStringLiteral("documented_population_association"));
    // Considerations say "not_calculated" where scenarios say "not_predicted" under the same key.
    // Code that reads both kinds of record cannot test for one word.
    QCOMPARE(considerations.at(1).toObject().value(QStringLiteral("prediction_status")).toString(),
             QStringLiteral("not_calculated"));

    QJsonArray prompts;
    // The resolution is not passed in; the builder adds the fixed sentence that tells staff to ask
    // the client and leave the answers alone.
    makeClarificationRecord(prompts, QStringLiteral("p1"), QStringLiteral("T"), QStringLiteral("D"),
                            {QStringLiteral("smoking"), QStringLiteral("concerns")});
    QCOMPARE(prompts.at(0).toObject().value(QStringLiteral("fields")).toArray().size(), 2);
    QCOMPARE(prompts.at(0).toObject().value(QStringLiteral("resolution")).toString(),
             QStringLiteral("Confirm with the client; do not guess or overwrite the recorded answers."));
}

void SectionRecordsTest::contextToConfirm()
{
    // The fields cover text with blanks around it, blanks alone, a number and a list. "pulse",
    // asked for below, is absent altogether.
    const QJsonObject intake{{QStringLiteral("blood_pressure"), QStringLiteral(" 120/80 ")},
                             {QStringLiteral("blood_sugar"), QStringLiteral("  ")},
                             {QStringLiteral("oxygen_saturation"), 97},
                             {QStringLiteral("readings"), QJsonArray{QStringLiteral("a"), QStringLiteral("b")}}};
    QJsonArray items;
    // Five fields give three records: "blood_sugar" holds only blanks and "pulse" is missing, so
    // both are skipped. The others keep the order of the calls, which the indexes below rely on.
    for (const char *field : {"blood_pressure", "blood_sugar", "oxygen_saturation", "pulse", "readings"})
        makeContextToConfirmRecord(intake, items, QLatin1String(field), QStringLiteral("Label"),
                                   {QStringLiteral("time")});
    QCOMPARE(items.size(), 3);
    // The value is kept exactly as entered, blanks included, because it still has to be confirmed.
    // Routine drivers trim theirs.
    QCOMPARE(items.at(0).toObject().value(QStringLiteral("recorded_value")).toString(), QStringLiteral(" 120/80 "));
    // Values that are not text become text: the number 97 turns into "97" and the list into its
    // entries joined by ", ".
    QCOMPARE(items.at(1).toObject().value(QStringLiteral("recorded_value")).toString(), QStringLiteral("97"));
    QCOMPARE(items.at(2).toObject().value(QStringLiteral("recorded_value")).toString(), QStringLiteral("a, b"));
    QCOMPARE(items.at(0).toObject().value(QStringLiteral("status")).toString(),
             QStringLiteral("recorded_context_to_confirm"));
}

// Several questions may report the same symptom, but it should be listed once. The caller owns the
// set of seen ids and passes it to each call, so the first question that matches wins.
void SectionRecordsTest::reportedSymptoms()
{
    // q1 and q2 say the same thing with different case, punctuation and blanks. They must be equal
    // after normalising.
    const QJsonObject intake{{QStringLiteral("q1"), QStringLiteral(" Yes, often ")},
                             {QStringLiteral("q2"), QStringLiteral("yes often")},
                             {QStringLiteral("q3"), QStringLiteral("no")}};
    QSet<QString> seen;
    QJsonArray entries;
    // "no" is not the answer looked for, so nothing is added. The id must not be marked as seen
    // either, or the matching q1 in the next call would be dropped.
    buildReportedSymptomEntries(intake, seen, entries, QStringLiteral("sleep-recovery"), QStringLiteral("Sleep"),
                                QStringLiteral("q3"), QStringLiteral("yes often"));
    QCOMPARE(entries.size(), 0);
    // The expected answer is written in another case on purpose: both sides are normalised, not
    // just the client's.
    buildReportedSymptomEntries(intake, seen, entries, QStringLiteral("sleep-recovery"), QStringLiteral("Sleep"),
                                QStringLiteral("q1"), QStringLiteral("YES often"));
    // q2 matches as well, but its id is already in the set, so the list stays at one entry.
    buildReportedSymptomEntries(intake, seen, entries, QStringLiteral("sleep-recovery"), QStringLiteral("Sleep"),
                                QStringLiteral("q2"), QStringLiteral("yes often"));
    QCOMPARE(entries.size(), 1);
    const QJsonObject entry = entries.at(0).toObject();
    QCOMPARE(entry.value(QStringLiteral("id")).toString(), QStringLiteral("reported-sleep-recovery"));
    // Only the comparison uses the normalised text. The entry keeps the client's case and comma,
    // with the outer blanks trimmed.
    QCOMPARE(entry.value(QStringLiteral("recorded_term")).toString(), QStringLiteral("Yes, often"));
    QCOMPARE(entry.value(QStringLiteral("source_field")).toString(), QStringLiteral("q1"));
    QVERIFY(seen.contains(QStringLiteral("sleep-recovery")));
}

void SectionRecordsTest::fieldValueAndCompleteness()
{
    const QJsonObject intake{{QStringLiteral("height"), 170},
                             {QStringLiteral("name"), QStringLiteral("Ana")},
                             {QStringLiteral("notes"), QStringLiteral("  ")},
                             {QStringLiteral("conditions"), QJsonArray{QStringLiteral("x")}}};
    // A whole number is written without decimals, "170", so a form shows it as it was entered.
    const QJsonObject height =
        intakeFieldValue(intake, QStringLiteral("h"), QStringLiteral("Height"), QStringLiteral("height"));
    QCOMPARE(height.value(QStringLiteral("value")).toString(), QStringLiteral("170"));
    QVERIFY(height.value(QStringLiteral("recorded")).toBool());
    // A blank answer gives a readable placeholder as its value, so code must ask the recorded flag
    // and not test the value for being empty.
    const QJsonObject notes =
        intakeFieldValue(intake, QStringLiteral("n"), QStringLiteral("Notes"), QStringLiteral("notes"));
    QCOMPARE(notes.value(QStringLiteral("value")).toString(), QStringLiteral("Not recorded"));
    QVERIFY(!notes.value(QStringLiteral("recorded")).toBool());

    // height and conditions are filled and notes is blank, so 2 of 3 count. 2 / 3 is 66.7 percent,
    // rounded to 67 where cutting off would give 66.
    const QJsonObject twoOfThree =
        computeInputCompleteness(intake, QStringLiteral("id"), QStringLiteral("L"),
                                 {QStringLiteral("height"), QStringLiteral("notes"), QStringLiteral("conditions")});
    QCOMPARE(twoOfThree.value(QStringLiteral("completed")).toInt(), 2);
    QCOMPARE(twoOfThree.value(QStringLiteral("total")).toInt(), 3);
    QCOMPARE(twoOfThree.value(QStringLiteral("percent")).toInt(), 67);
    // With no fields to check the total is 0. The percentage must then be 0 and not the result of
    // dividing by zero.
    const QJsonObject none = computeInputCompleteness(intake, QStringLiteral("id"), QStringLiteral("L"), {});
    QCOMPARE(none.value(QStringLiteral("completed")).toInt(), 0);
    QCOMPARE(none.value(QStringLiteral("total")).toInt(), 0);
    QCOMPARE(none.value(QStringLiteral("percent")).toInt(), 0);
}

// isNoneAnswer sees through case, punctuation and extra blanks: "  NONE   Reported!! " counts like
// "none reported". Empty and blank texts count as none too, so the result does not tell whether
// the client wrote anything.
void SectionRecordsTest::noneAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("none");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blank") << "   " << true;
    QTest::newRow("none reported") << "  NONE   Reported!! " << true;
    // The hyphen has to act as a space. Removing it would join the two words and the phrase would
    // no longer be recognised.
    QTest::newRow("not applicable") << "Not-applicable" << true;
    QTest::newRow("unknown") << "(unknown)" << true;
    QTest::newRow("no") << "No." << true;
    // "nothing" starts with "no" but is not one of the accepted phrases, so the whole answer is
    // compared and not just its beginning.
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("asthma") << "asthma" << false;
}

void SectionRecordsTest::noneAnswers()
{
    QFETCH(QString, text);
    QFETCH(bool, none);
    QCOMPARE(isNoneAnswer(text), none);
}

// The helpers treat odd values alike where they overlap: false is an answer, while blank text is
// not.
void SectionRecordsTest::queries()
{
    const QJsonObject intake{
        {QStringLiteral("age"), 41},
        {QStringLiteral("flag"), false},
        {QStringLiteral("blank"), QStringLiteral(" ")},
        {QStringLiteral("list"), QJsonArray{QStringLiteral(" a "), QStringLiteral(""), QStringLiteral("b")}},
        {QStringLiteral("empty_list"), QJsonArray()},
        {QStringLiteral("object"), QJsonObject{{QStringLiteral("k"), 1}}}};
    QVERIFY(hasIntakeValue(intake, QStringLiteral("age")));
    // false is a recorded answer. A test for a truthy value would report the field as empty.
    QVERIFY(hasIntakeValue(intake, QStringLiteral("flag")));
    QVERIFY(hasIntakeValue(intake, QStringLiteral("list")));
    QVERIFY(!hasIntakeValue(intake, QStringLiteral("blank")));
    QVERIFY(!hasIntakeValue(intake, QStringLiteral("empty_list")));
    // An object is not counted as an intake value, even when it has content.
    QVERIFY(!hasIntakeValue(intake, QStringLiteral("object")));
    QVERIFY(!hasIntakeValue(intake, QStringLiteral("missing")));

    QCOMPARE(intakeText(intake, QStringLiteral("age"), QStringLiteral("n/a")), QStringLiteral("41"));
    // The fallback is for missing or blank answers, so false is written as "false" and not
    // replaced by "n/a" as the blank is in the next line.
    QCOMPARE(intakeText(intake, QStringLiteral("flag"), QStringLiteral("n/a")), QStringLiteral("false"));
    QCOMPARE(intakeText(intake, QStringLiteral("blank"), QStringLiteral("n/a")), QStringLiteral("n/a"));
    // Entries are trimmed and empty ones dropped before joining: " a ", "" and "b" give "a, b",
    // with no stray comma.
    QCOMPARE(joinedIntakeList(intake, QStringLiteral("list")), QStringLiteral("a, b"));
    // A single value may stand where a list is expected; it is returned as text.
    QCOMPARE(joinedIntakeList(intake, QStringLiteral("age")), QStringLiteral("41"));

    // The first term is not in the text and the second is, so one hit is enough, and the full stop
    // after "sleep" does not get in the way.
    QVERIFY(containsAnyTerm(QStringLiteral("Wants better sleep."), {QStringLiteral("rest"), QStringLiteral("sleep")}));
    QVERIFY(!containsAnyTerm(QStringLiteral("No sleep problems"), {QStringLiteral("sleep")}));
    QVERIFY(!containsAnyTerm(QStringLiteral("My mother has diabetes"), {QStringLiteral("diabetes")}));
    // The first mention belongs to the mother and the second to the client. The search has to go
    // on past the rejected one, and the family context must end with its sentence.
    QVERIFY(containsAnyTerm(QStringLiteral("My mother has diabetes. I have diabetes"), {QStringLiteral("diabetes")}));
}

// Covers the two reasons to leave out an entry: the field already has an answer, or the list is
// full.
void SectionRecordsTest::limitedEntries()
{
    const QJsonObject intake{{QStringLiteral("sleep"), QStringLiteral("Good")}};
    QJsonArray entries;
    // The sleep field is answered, so there is nothing left to ask and the array stays empty.
    appendLimitedEntry(intake, entries, QStringLiteral("sleep"), QStringLiteral("Ask about sleep"));
    QVERIFY(entries.isEmpty());
    // "stress" is not in the intake, so each call would add its entry. After seven, q0 to q6, the
    // list is full and q7 and q8 are dropped; the first entries stay and are not pushed out.
    for (int i = 0; i < 9; ++i)
        appendLimitedEntry(intake, entries, QStringLiteral("stress"), QStringLiteral("q%1").arg(i));
    QCOMPARE(entries.size(), 7);
    QCOMPARE(entries.last().toString(), QStringLiteral("q6"));
}

// Topics are ordered by level first: priority, attention, information, routine. The display order
// decides only between topics of the same level.
void SectionRecordsTest::levelOrder()
{
    const QMap<QString, QJsonObject> topics{
        {QStringLiteral("p"), QJsonObject{{QStringLiteral("level"), QStringLiteral("priority")}}},
        {QStringLiteral("a5"), QJsonObject{{QStringLiteral("level"), QStringLiteral("attention")}}},
        {QStringLiteral("a9"), QJsonObject{{QStringLiteral("level"), QStringLiteral("attention")}}},
        {QStringLiteral("i12"), QJsonObject{{QStringLiteral("level"), QStringLiteral("information")}}},
        {QStringLiteral("i35"), QJsonObject{{QStringLiteral("level"), QStringLiteral("information")}}},
        {QStringLiteral("r"), QJsonObject{{QStringLiteral("level"), QStringLiteral("routine")}}}};
    // The numbers work against the levels on purpose: the priority topic has 50 and the routine
    // one 1. Sorting by number alone would turn the list around.
    const QMap<QString, int> orders{{QStringLiteral("p"), 50},   {QStringLiteral("a5"), 5},   {QStringLiteral("a9"), 9},
                                    {QStringLiteral("i12"), 12}, {QStringLiteral("i35"), 35}, {QStringLiteral("r"), 1}};
    // The level outweighs the number: priority with 50 comes before attention with 5. The next
    // line swaps the two to show that the answer turns with them.
    QVERIFY(compareByLevel(QStringLiteral("p"), QStringLiteral("a5"), topics, orders));
    QVERIFY(!compareByLevel(QStringLiteral("a5"), QStringLiteral("p"), topics, orders));
    // Both topics are at level attention, so the smaller display order, 5 before 9, decides.
    QVERIFY(compareByLevel(QStringLiteral("a5"), QStringLiteral("a9"), topics, orders));
    QVERIFY(compareByLevel(QStringLiteral("i12"), QStringLiteral("i35"), topics, orders));
    QVERIFY(compareByLevel(QStringLiteral("i35"), QStringLiteral("r"), topics, orders));
    // A topic missing from the map ranks 1 with display order 0.
    QVERIFY(compareByLevel(QStringLiteral("missing"), QStringLiteral("r"), topics, orders));
    // A topic must not come before itself. std::sort requires this of a comparison, and one that
    // returns true for equal items makes sorting undefined.
    QVERIFY(!compareByLevel(QStringLiteral("a5"), QStringLiteral("a5"), topics, orders));
}

VORNEXA_TEST_MAIN_CORE(SectionRecordsTest)
#include "tst_knowledge_sectionrecords.moc"
