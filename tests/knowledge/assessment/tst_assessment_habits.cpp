// The estimated wellness habits score: the four domains, their points, the
// average and its rounding, and who is scored.
#include "AssessmentTestSupport.h"
#include "TestSupport.h"

#include "knowledge/WellnessHabitsScore.h"

#include <QJsonArray>

// Checks how intake answers become a habits score from 0 to 100. Table rows feed small JSON
// intakes to computeWellnessHabitsScore, first to look at single domain records and then at the
// averaged result with its status and missing list. In the tables -1 stands for no points or no
// score. The last test also fills a HabitScoreAccumulator directly, which checks the averaging
// apart from the answer scales and from the rule on who is scored.
class TestAssessmentHabits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movement_data();
    void movement();
    void answerScales_data();
    void answerScales();
    void score_data();
    void score();
    void accumulatorKeepsDomainOrder();
};

namespace {

// Returns an empty object when no domain has the name. The callers compare the input text first,
// so a missing domain fails there instead of passing as an unavailable one.
QJsonObject domainNamed(const QJsonObject &score, const QString &name)
{
    for (const QJsonValue &value : score.value("domains").toArray()) {
        if (value.toObject().value("name").toString() == name)
            return value.toObject();
    }
    return {};
}

// Compared word for word, so a change of wording has to be made in the scoring code and here
// together. Rejected or missing minutes keep this text; a conflict replaces it with the one below.
const QString kFormulaRule =
    QStringLiteral("Moderate minutes / 150 × 100, capped at 100. No extra points above 150 minutes.");
const QString kConflictRule = QStringLiteral("Activity answers conflict; confirm them before scoring.");

} // namespace

// The expected input text repeats the recorded answer even when no points are given, so the record
// still shows which answer was rejected.
void TestAssessmentHabits::movement_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<double>("points"); // -1: unavailable
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("rule");

    QTest::newRow("75 minutes") << QByteArray(R"({"activity_minutes_week":75})") << 50.0 << "75 min/week"
                                << kFormulaRule;
    // 100 / 150 × 100 = 66.67 stays a fraction in the domain record. Rounding it here and the
    // average again later could shift the score.
    QTest::newRow("100 minutes unrounded")
        << QByteArray(R"({"activity_minutes_week":100})") << 100.0 / 150.0 * 100.0 << "100 min/week" << kFormulaRule;
    QTest::newRow("150 minutes") << QByteArray(R"({"activity_minutes_week":"150"})") << 100.0 << "150 min/week"
                                 << kFormulaRule;
    QTest::newRow("500 minutes capped") << QByteArray(R"({"activity_minutes_week":500})") << 100.0 << "500 min/week"
                                        << kFormulaRule;
    QTest::newRow("0 minutes count") << QByteArray(R"({"activity_minutes_week":0})") << 0.0 << "0 min/week"
                                     << kFormulaRule;
    // A week has 7 × 24 × 60 = 10080 minutes, which is the highest accepted entry. One minute
    // more, in the next row, makes the domain unavailable instead of being capped.
    QTest::newRow("a whole week") << QByteArray(R"({"activity_minutes_week":10080})") << 100.0 << "10080 min/week"
                                  << kFormulaRule;
    QTest::newRow("more than a week") << QByteArray(R"({"activity_minutes_week":10081})") << -1.0 << "10081 min/week"
                                      << kFormulaRule;
    QTest::newRow("not a number") << QByteArray(R"({"activity_minutes_week":"most days"})") << -1.0
                                  << "most days min/week" << kFormulaRule;
    QTest::newRow("not recorded") << QByteArray(R"({})") << -1.0 << "Not recorded" << kFormulaRule;
    // A no to the activity question contradicts 150 minutes or more. With 149, in the next row,
    // the same answer is accepted and gives 99.33 points.
    QTest::newRow("not active and 150 minutes") << QByteArray(R"({"activity_minutes_week":150,"screen_active":"no"})")
                                                << -1.0 << "150 min/week" << kConflictRule;
    QTest::newRow("not active and 149 minutes") << QByteArray(R"({"activity_minutes_week":149,"screen_active":"no"})")
                                                << 149.0 / 150.0 * 100.0 << "149 min/week" << kFormulaRule;
    QTest::newRow("active and sedentary")
        << QByteArray(R"({"activity_minutes_week":60,"screen_active":"Yes","activity":"Sedentary"})") << -1.0
        << "60 min/week" << kConflictRule;
    QTest::newRow("not active and active")
        << QByteArray(R"({"activity_minutes_week":60,"screen_active":"no","activity":"active"})") << -1.0
        << "60 min/week" << kConflictRule;
    // Without a yes or no in screen_active there is nothing to contradict, so sedentary with 60
    // minutes still gives 60 / 150 × 100 = 40.
    QTest::newRow("unanswered never conflicts") << QByteArray(R"({"activity_minutes_week":60,"activity":"sedentary"})")
                                                << 40.0 << "60 min/week" << kFormulaRule;
}

void TestAssessmentHabits::movement()
{
    QFETCH(QByteArray, intake);
    QFETCH(double, points);
    QFETCH(QString, input);
    QFETCH(QString, rule);
    const QJsonObject domain = domainNamed(computeWellnessHabitsScore(intakeFromJson(intake)), "Movement");
    QCOMPARE(domain.value("input").toString(), input);
    QCOMPARE(domain.value("rule").toString(), rule);
    QCOMPARE(domain.value("available").toBool(), points >= 0);
    // An unavailable domain has no points key at all, which keeps it apart from a recorded zero.
    QCOMPARE(domain.contains("points"), points >= 0);
    if (points >= 0)
        QCOMPARE(domain.value("points").toDouble(), points);
}

// An answer outside its scale is unavailable, not zero. It therefore lowers the number of recorded
// habits and does not pull the average down.
void TestAssessmentHabits::answerScales_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<double>("points"); // -1: unavailable

    QTest::newRow("sleep Good") << "sleep"
                                << "Sleep quality"
                                << "Good" << 100.0;
    QTest::newRow("sleep excellent") << "sleep"
                                     << "Sleep quality"
                                     << "excellent" << 100.0;
    QTest::newRow("sleep AVERAGE") << "sleep"
                                   << "Sleep quality"
                                   << "AVERAGE" << 50.0;
    QTest::newRow("sleep poor") << "sleep"
                                << "Sleep quality"
                                << "poor" << 0.0;
    QTest::newRow("sleep 7 hours") << "sleep"
                                   << "Sleep quality"
                                   << "7 hours" << -1.0;
    QTest::newRow("stress low") << "stress"
                                << "Stress support"
                                << "Low" << 100.0;
    QTest::newRow("stress moderate") << "stress"
                                     << "Stress support"
                                     << "moderate" << 50.0;
    QTest::newRow("stress high") << "stress"
                                 << "Stress support"
                                 << "High" << 0.0;
    QTest::newRow("stress none") << "stress"
                                 << "Stress support"
                                 << "none" << -1.0;
    QTest::newRow("smoking no") << "smoking"
                                << "Smoking"
                                << "No" << 100.0;
    QTest::newRow("smoking yes") << "smoking"
                                 << "Smoking"
                                 << "yes" << 0.0;
    // Smoking now and then gets the same zero as yes, while quit in the next row is not on the
    // scale and gets no points.
    QTest::newRow("smoking occasionally") << "smoking"
                                          << "Smoking"
                                          << "Occasionally" << 0.0;
    QTest::newRow("smoking quit") << "smoking"
                                  << "Smoking"
                                  << "quit" << -1.0;
}

void TestAssessmentHabits::answerScales()
{
    QFETCH(QString, key);
    QFETCH(QString, domain);
    QFETCH(QString, answer);
    QFETCH(double, points);
    // The added leading space must be gone from the recorded input, while the letter case stays as
    // typed, as in AVERAGE.
    const QJsonObject score = computeWellnessHabitsScore(QJsonObject{{key, QStringLiteral(" ") + answer}});
    const QJsonObject record = domainNamed(score, domain);
    QCOMPARE(record.value("input").toString(), answer);
    QCOMPARE(record.value("available").toBool(), points >= 0);
    // The fallback turns an absent points key into the -1 that the table uses.
    QCOMPARE(record.value("points").toDouble(-1), points);
    QCOMPARE(score.value("missing").toArray().contains(domain), points < 0);
}

void TestAssessmentHabits::score_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<int>("value"); // -1: no numeric_value
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("recorded");
    QTest::addColumn<QStringList>("missing");

    QTest::newRow("four habits 62.5 rounds up")
        << QByteArray(R"({"age":40,"activity_minutes_week":150,"sleep":"average","stress":"high","smoking":"no"})")
        << 63 << "All four habits recorded" << 4 << QStringList();
    // Worked out in doubles in the order of the rule text, 87 / 150 × 100 comes out slightly below
    // 58 and its quarter slightly below 14.5. Plain rounding would then give 14, so the scoring
    // has to treat such a value as the half it stands for.
    QTest::newRow("exact half from minutes rounds up")
        // 87 minutes are 58 points; 58 / 4 = 14.5 exactly, which rounds to 15.
        << QByteArray(R"({"age":40,"activity_minutes_week":87,"sleep":"poor","stress":"high","smoking":"yes"})") << 15
        << "All four habits recorded" << 4 << QStringList();
    QTest::newRow("exact half of three rounds up")
        // 42.75 minutes are 28.5 points; 28.5 / 3 = 9.5 exactly.
        << QByteArray(R"({"age":40,"activity_minutes_week":"42.75","sleep":"poor","stress":"high"})") << 10
        << "Provisional — one habit missing" << 3 << QStringList{"Smoking"};
    // The missing habit leaves the divisor too: (100 + 100 + 0) / 3 = 66.67, rounded to 67.
    // Dividing by four would give 50.
    QTest::newRow("three habits") << QByteArray(R"({"age":40,"sleep":"good","stress":"low","smoking":"occasionally"})")
                                  << 67 << "Provisional — one habit missing" << 3 << QStringList{"Movement"};
    QTest::newRow("three habits 83") << QByteArray(
        R"({"age":40,"sleep":"good","stress":"low","smoking":"unknown","activity_minutes_week":75})")
                                     << 83 << "Provisional — one habit missing" << 3 << QStringList{"Smoking"};
    QTest::newRow("two habits") << QByteArray(R"({"age":40,"sleep":"good","stress":"low"})") << -1
                                << "More intake needed — record at least three habits" << 2
                                << QStringList{"Movement", "Smoking"};
    // The conflict takes Movement out although its minutes were recorded. That leaves two habits,
    // one short of the three needed for a score.
    QTest::newRow("conflict leaves two") << QByteArray(
        R"({"age":40,"sleep":"good","stress":"low","screen_active":"no","activity":"very active","activity_minutes_week":60})")
                                         << -1 << "More intake needed — record at least three habits" << 2
                                         << QStringList{"Movement", "Smoking"};
    // Being ineligible withholds the number but not the bookkeeping: all four habits are still
    // counted as recorded.
    QTest::newRow("pregnant") << QByteArray(
        R"({"age":30,"pregnancy_status":"Pregnant","activity_minutes_week":150,"sleep":"good","stress":"low","smoking":"no"})")
                              << -1 << "Not scored — this model covers adults 20+ outside pregnancy" << 4
                              << QStringList();
    // Age must be a whole number, so 20.5 is refused although it is above 20.
    QTest::newRow("age 20.5") << QByteArray(
        R"({"age":20.5,"activity_minutes_week":150,"sleep":"good","stress":"low","smoking":"no"})")
                              << -1 << "Not scored — this model covers adults 20+ outside pregnancy" << 4
                              << QStringList();
    QTest::newRow("age 121") << QByteArray(R"({"age":"121","sleep":"good","stress":"low","smoking":"no"})") << -1
                             << "Not scored — this model covers adults 20+ outside pregnancy" << 3
                             << QStringList{"Movement"};
    // Gender plays no part in this score, whereas the BMI calculation gives no value for the same
    // gender answer.
    QTest::newRow("age 20 is eligible whatever the gender")
        << QByteArray(R"({"age":"20","gender":"other","sleep":"good","stress":"low","smoking":"no"})") << 100
        << "Provisional — one habit missing" << 3 << QStringList{"Movement"};
    // Without an age the not-scored status comes first, ahead of the one that asks for more
    // habits.
    QTest::newRow("empty intake") << QByteArray(R"({})") << -1
                                  << "Not scored — this model covers adults 20+ outside pregnancy" << 0
                                  << QStringList{"Movement", "Sleep quality", "Stress support", "Smoking"};
}

void TestAssessmentHabits::score()
{
    QFETCH(QByteArray, intake);
    QFETCH(int, value);
    QFETCH(QString, status);
    QFETCH(int, recorded);
    QFETCH(QStringList, missing);

    const QJsonObject score = computeWellnessHabitsScore(intakeFromJson(intake));
    QCOMPARE(score.value("status").toString(), status);
    QCOMPARE(score.contains("numeric_value"), value >= 0);
    if (value >= 0) {
        QVERIFY(score.value("numeric_value").isDouble());
        QCOMPARE(score.value("numeric_value").toDouble(), double(value));
    }
    QCOMPARE(score.value("recorded_domains").toInt(), recorded);
    QCOMPARE(score.value("coverage_percent").toInt(), recorded * 25);
    QCOMPARE(score.value("total_domains").toInt(), 4);
    QCOMPARE(score.value("missing").toArray(), QJsonArray::fromStringList(missing));
    QCOMPARE(score.value("domains").toArray().size(), 4);
    // Too few habits still counts as eligible; only the status that begins with Not scored does
    // not.
    QCOMPARE(score.value("eligible").toBool(), !status.startsWith("Not scored"));
    QCOMPARE(score.value("version").toString(), QStringLiteral("wellness-habits-v1"));
    QCOMPARE(score.value("title").toString(), QStringLiteral("Estimated wellness habits score"));
}

void TestAssessmentHabits::accumulatorKeepsDomainOrder()
{
    // A single answer still yields four domain records, in a fixed order.
    const QJsonObject score = computeWellnessHabitsScore(intakeFromJson(R"({"smoking":"no"})"));
    QStringList names;
    for (const QJsonValue &domain : score.value("domains").toArray())
        names << domain.toObject().value("name").toString();
    QCOMPARE(names, (QStringList{"Movement", "Sleep quality", "Stress support", "Smoking"}));

    HabitScoreAccumulator accumulator;
    addHabitDomain(accumulator, "A", "a", 66.5, "r", "x");
    // Negative points mark a domain as missing and keep it out of the sum. The zero in the next
    // call is a real result and counts as recorded.
    addHabitDomain(accumulator, "B", "Not recorded", -1, "r", "x");
    addHabitDomain(accumulator, "C", "c", 0, "r", "x");
    QCOMPARE(accumulator.recordedDomains, 2);
    QCOMPARE(accumulator.missing, QJsonArray{"B"});
    // The average has no minimum of its own and accepts two domains. The three-habit rule shows
    // only in computeWellnessHabitsScore.
    QCOMPARE(habitScoreAverage(accumulator), 33); // 66.5 / 2 = 33.25
    addHabitDomain(accumulator, "D", "d", 1, "r", "x");
    QCOMPARE(habitScoreAverage(accumulator), 23); // 67.5 / 3 = 22.5 rounds up
    // With nothing recorded there is no divisor, so the result is -1 and not a division by zero.
    QCOMPARE(habitScoreAverage(HabitScoreAccumulator()), -1);
}

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file; its
// meta-object code would otherwise not be part of this source.
VORNEXA_TEST_MAIN_CORE(TestAssessmentHabits)
#include "tst_assessment_habits.moc"
