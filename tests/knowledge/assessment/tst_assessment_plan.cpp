// The draft consultation plan: its checks and actions from the intake and the
// four calculations.
#include "AssessmentTestSupport.h"
#include "TestSupport.h"

#include "knowledge/ConsultationPlan.h"
#include "knowledge/IntakeAssessment.h"

#include <QJsonArray>

// Tests the consultation plan by two routes. bloodPressure, checks and emptyIntake hand an intake
// to planFor, so the real calculations feed the plan, while actionsFromCalculations passes
// hand-made metric records straight to buildConsultationPlan so that a limit can be hit exactly.
// The helpers reduce a plan to its action ids or check texts, and where those whole lists are
// compared, order counts as well as content. Qt Test pairs a test slot with its _data slot by
// name, so the two must be renamed together.
class TestAssessmentPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bloodPressure_data();
    void bloodPressure();
    void actionsFromCalculations_data();
    void actionsFromCalculations();
    void checks_data();
    void checks();
    void emptyIntake();
};

namespace {

// Compared as a whole string against the plan's checks, so a change of wording in the plan has to
// be made here too. Rows that expect no confirmation would not notice a mismatch; the unusable
// readings in bloodPressure_data do.
const QString kBpConfirmCheck =
    QStringLiteral("Blood pressure: confirm the entered numbers and units before interpreting this reading.");

// The assessment the plan is built from: the real calculations.
QJsonObject planFor(const QJsonObject &intake)
{
    // A missing "consultation" key gives an empty object rather than a crash, so it shows up later
    // as empty lists and failed comparisons.
    return buildIntakeAssessment(intake).value("consultation").toObject();
}

// Keeps the plan's own order, which lets a QStringList comparison check the priority of the
// actions along with their presence.
QStringList actionIds(const QJsonObject &plan)
{
    QStringList ids;
    for (const QJsonValue &action : plan.value("actions").toArray())
        ids << action.toObject().value("id").toString();
    return ids;
}

// Checks are plain strings in the array, unlike actions, which are objects with an id. An entry
// that is not a string would come out as an empty text.
QStringList checkTexts(const QJsonObject &plan)
{
    QStringList texts;
    for (const QJsonValue &check : plan.value("checks").toArray())
        texts << check.toString();
    return texts;
}

// A metric record holding only what the plan reads.
QJsonObject metric(const QString &name, const QString &value, double number)
{
    // The interpretation and source are derived from the name, so a test can tell which record a
    // plan text or link came from: the name "diabetes" gives a source ending in "/diabetes".
    QJsonObject record{{"name", name},
                       {"value", value},
                       {"interpretation", name + " pending"},
                       {"source", "https://example.org/" + name}};
    // A negative number stands for a calculation without a result and leaves the key out. Zero is
    // a real value and is written, which the row with 0 minutes of activity depends on.
    if (number >= 0)
        record.insert("numeric_value", number);
    return record;
}

} // namespace

void TestAssessmentPlan::bloodPressure_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QJsonValue>("age");
    QTest::addColumn<QString>("title"); // empty: no blood-pressure action
    QTest::addColumn<bool>("confirmCheck");

    const QString confirm = QStringLiteral("Confirm the entered blood pressure");
    // The prevention review's words: every page names a very high reading alike.
    const QString veryHigh = QString::fromUtf8(u8"Very high entered blood pressure \u2014 review promptly");
    // The rows from here to 185/100 walk the limits. A reading is high from 140 systolic or 90
    // diastolic, and very high from 180 or 120, with one of the two numbers being enough: 120/90
    // is high by its diastolic alone, and 175/120 is very high although 175 is below 180.
    QTest::newRow("139/89 is not high") << "139/89" << QJsonValue(50) << "" << false;
    QTest::newRow("130/85 is not high") << "130/85" << QJsonValue(50) << "" << false;
    QTest::newRow("140/80 systolic high") << "140/80" << QJsonValue(50) << confirm << false;
    QTest::newRow("120/90 diastolic high") << "120/90" << QJsonValue(50) << confirm << false;
    QTest::newRow("150/95") << "150/95" << QJsonValue(50) << confirm << false;
    QTest::newRow("179/119 is high, not very high") << "179/119" << QJsonValue(45) << confirm << false;
    QTest::newRow("180/120 very high") << "180/120" << QJsonValue(50) << veryHigh << false;
    QTest::newRow("180/110 very high by the systolic") << "180/110" << QJsonValue(45) << veryHigh << false;
    QTest::newRow("175/120 very high by the diastolic") << "175/120" << QJsonValue(45) << veryHigh << false;
    QTest::newRow("181/100 very high") << "181/100" << QJsonValue(50) << veryHigh << false;
    QTest::newRow("180/121 very high") << "180/121" << QJsonValue(50) << veryHigh << false;
    QTest::newRow("185/100 very high") << "185/100" << QJsonValue(50) << veryHigh << false;
    // Spaces around the slash and an mmHg suffix in either letter case are accepted. Another unit
    // is not converted: 16/10 kPa further down leads to the confirmation check instead.
    QTest::newRow("with mmHg") << "150/95 mmHg" << QJsonValue(50) << confirm << false;
    QTest::newRow("spaced") << "150 / 95" << QJsonValue(50) << confirm << false;
    QTest::newRow("MMHG upper case") << "150/95MMHG" << QJsonValue(50) << confirm << false;
    QTest::newRow("age as text, not whole") << "150/95" << QJsonValue("45.5") << confirm << false;
    QTest::newRow("age 20") << "150/95" << QJsonValue(20) << confirm << false;
    // Age decides whether a merely high reading is named: 150/95 gives an action at 20 but none at
    // 17 or without an age. A very high reading is named whatever the age, as the three rows after
    // these show.
    QTest::newRow("high at 17 adds nothing") << "150/95" << QJsonValue(17) << "" << false;
    QTest::newRow("high without an age adds nothing") << "150/95" << QJsonValue() << "" << false;
    QTest::newRow("very high at 17 is named") << "185/100" << QJsonValue(17) << veryHigh << false;
    QTest::newRow("very high at 19 is named") << "170/121" << QJsonValue(19) << veryHigh << false;
    QTest::newRow("very high without an age is named") << "170/121" << QJsonValue() << veryHigh << false;
    // Unusable readings give the confirmation check and no blood-pressure action. The rows cover
    // the form (separator, count of numbers, digits, unit), the order (systolic must be greater
    // than diastolic, so 90/90 fails) and the range: 59 and 301 are rejected as systolic, 29 as
    // diastolic. The last row shows that this check does not depend on an adult age.
    QTest::newRow("dash") << "120-80" << QJsonValue(50) << "" << true;
    QTest::newRow("three numbers") << "120/80/60" << QJsonValue(50) << "" << true;
    QTest::newRow("four digits") << "1200/80" << QJsonValue(50) << "" << true;
    QTest::newRow("diastolic above systolic") << "80/120" << QJsonValue(50) << "" << true;
    QTest::newRow("equal numbers") << "90/90" << QJsonValue(50) << "" << true;
    QTest::newRow("systolic below 60") << "59/40" << QJsonValue(50) << "" << true;
    QTest::newRow("systolic above 300") << "301/90" << QJsonValue(50) << "" << true;
    QTest::newRow("diastolic below 30") << "100/29" << QJsonValue(50) << "" << true;
    QTest::newRow("other unit") << "16/10 kPa" << QJsonValue(50) << "" << true;
    QTest::newRow("unusable even for a child") << "high" << QJsonValue(10) << "" << true;
}

void TestAssessmentPlan::bloodPressure()
{
    QFETCH(QString, reading);
    QFETCH(QJsonValue, age);
    QFETCH(QString, title);
    QFETCH(bool, confirmCheck);

    QJsonObject intake{{"blood_pressure", reading}};
    // A null age in the table means the key is absent from the intake, which is how the rows
    // "without an age" are made.
    if (!age.isNull())
        intake.insert("age", age);
    const QJsonObject plan = planFor(intake);
    // Compares two booleans, so the check must be present for unusable readings and absent for
    // usable ones.
    QCOMPARE(checkTexts(plan).contains(kBpConfirmCheck), confirmCheck);

    const QJsonArray actions = plan.value("actions").toArray();
    // With no expected title, just the blood-pressure action must be absent. Other actions may
    // still be in the plan, so the list is not compared with an empty one.
    if (title.isEmpty()) {
        QVERIFY(!actionIds(plan).contains("blood-pressure"));
        return;
    }
    // Taking the first action also fixes the priority: a blood-pressure action has to lead the
    // plan. On an empty array first() gives an undefined value, so the id comparison fails without
    // a crash.
    const QJsonObject action = actions.first().toObject();
    QCOMPARE(action.value("id").toString(), QStringLiteral("blood-pressure"));
    QCOMPARE(action.value("title").toString(), title);
    // The reason quotes the reading as it was typed, not a normalised form: "150 / 95" keeps its
    // spaces and "150/95MMHG" its capitals.
    QCOMPARE(action.value("reason").toString(),
             QStringLiteral("Recorded blood pressure: ") + reading
                 + QStringLiteral(". This is an intake entry, not a verified USB reading or diagnosis."));
    // Ties the advice to the title in both directions: the prompt-review wording must open the
    // action of a very high reading and must not open that of a high one.
    QCOMPARE(action.value("action").toString().startsWith("Arrange prompt clinical review;"),
             title.startsWith("Very high"));
    QVERIFY(action.value("source").toString().startsWith("https://"));
}

void TestAssessmentPlan::actionsFromCalculations_data()
{
    QTest::addColumn<QJsonObject>("intake");
    QTest::addColumn<QJsonObject>("assessment");
    QTest::addColumn<QStringList>("ids");

    // The starting point in which none of the four calculations has a number. On its own it
    // triggers no action from a calculation, so whatever a row adds is the cause of the ids it
    // expects.
    const QJsonObject none{{"bmi", metric("Adult BMI", "Not calculated", -1)},
                           {"waist", metric("Waist-to-height ratio", "Not calculated", -1)},
                           {"diabetes", metric("Screening points", "Incomplete", -1)},
                           {"activity", metric("Weekly moderate activity", "Not recorded", -1)}};
    auto with = [&none](const QString &key, const QString &value, double number) {
        QJsonObject assessment = none;
        assessment.insert(key, metric(key, value, number));
        return assessment;
    };

    // "review-context" is the fallback: it stands alone when nothing else applies and is absent as
    // soon as another action is present.
    QTest::newRow("BMI 18.5 no action") << QJsonObject() << with("bmi", "18.5 kg/m²", 18.5)
                                        << QStringList{"review-context"};
    // The limits read the BMI as shown, rounded to one decimal.
    QTest::newRow("BMI 24.94 no action") << QJsonObject() << with("bmi", "24.9 kg/m²", 24.94)
                                         << QStringList{"review-context"};
    // Rounding to one decimal comes before the comparison. 24.99 becomes 25.0 and reaches the
    // upper limit, while 24.94 becomes 24.9 and stays below it. At the lower end 18.49 becomes
    // 18.5 and passes, but 18.44 becomes 18.4 and gives the action.
    QTest::newRow("BMI 24.99 shown as 25.0 action")
        << QJsonObject() << with("bmi", "25.0 kg/m²", 24.99) << QStringList{"body-size"};
    QTest::newRow("BMI 25 action") << QJsonObject() << with("bmi", "25.0 kg/m²", 25.0) << QStringList{"body-size"};
    QTest::newRow("BMI 18.49 shown as 18.5 no action")
        << QJsonObject() << with("bmi", "18.5 kg/m²", 18.49) << QStringList{"review-context"};
    QTest::newRow("BMI 18.44 action") << QJsonObject() << with("bmi", "18.4 kg/m²", 18.44) << QStringList{"body-size"};
    // Unlike the BMI, the waist ratio is compared unrounded: 0.4999 is shown as "0.50" yet stays
    // below the 0.5 limit.
    QTest::newRow("waist 0.4999 no action")
        << QJsonObject() << with("waist", "0.50", 0.4999) << QStringList{"review-context"};
    QTest::newRow("waist 0.5 action") << QJsonObject() << with("waist", "0.50", 0.5) << QStringList{"waist-review"};
    // What matters is that a number of minutes exists, not how large it is, so a recorded 0 gives
    // the movement action while a missing number does not.
    QTest::newRow("any activity, 0 minutes too")
        << QJsonObject() << with("activity", "0 min/week", 0) << QStringList{"movement"};
    QTest::newRow("5 points") << QJsonObject() << with("diabetes", "5 points", 5) << QStringList{"glucose-screening"};
    QTest::newRow("4 points") << QJsonObject() << with("diabetes", "4 points", 4) << QStringList{"review-context"};
    // The answer is matched without regard to case or surrounding spaces. Eight points would
    // otherwise reach the 5-point threshold, so the row shows that a known diagnosis replaces the
    // screening action instead of adding to it.
    QTest::newRow("known diabetes wins over 8 points")
        << QJsonObject{{"screen_known_diabetes", " YES "}} << with("diabetes", "8 points", 8)
        << QStringList{"existing-diabetes"};
    QTest::newRow("concerns") << QJsonObject{{"concerns", "tired after lunch"}} << none
                              << QStringList{"reported-concerns"};

    // Each of the four records gets a value past its limit, and the intake adds a high reading and
    // a concern, so six actions appear together. The expected list is the plan's fixed order; a
    // new kind of action needs its place here.
    QJsonObject all = none;
    all.insert("bmi", metric("bmi", "31.0 kg/m²", 31));
    all.insert("waist", metric("waist", "0.62", 0.62));
    all.insert("diabetes", metric("diabetes", "7 points", 7));
    all.insert("activity", metric("activity", "30 min/week", 30));
    QTest::newRow("every action in order")
        << QJsonObject{{"age", 50}, {"blood_pressure", "150/95"}, {"concerns", "x"}} << all
        << QStringList{"blood-pressure", "glucose-screening", "body-size",
                       "waist-review",   "movement",          "reported-concerns"};
}

void TestAssessmentPlan::actionsFromCalculations()
{
    QFETCH(QJsonObject, intake);
    QFETCH(QJsonObject, assessment);
    QFETCH(QStringList, ids);
    const QJsonObject plan = buildConsultationPlan(intake, assessment);
    QCOMPARE(actionIds(plan), ids);
    for (const QJsonValue &value : plan.value("actions").toArray()) {
        const QJsonObject action = value.toObject();
        const QString id = action.value("id").toString();
        if (id == "glucose-screening") {
            // The points in the text come from the record's numeric_value, so 7 points read "7
            // points, at or above the 5-point threshold". The BMI, waist and activity reasons
            // below quote the record's display value instead.
            QCOMPARE(action.value("reason").toString(),
                     QStringLiteral("Screening questionnaire: %1 points, at or above the 5-point threshold.")
                         .arg(assessment.value("diabetes").toObject().value("numeric_value").toInt()));
            QCOMPARE(action.value("source").toString(), QStringLiteral("https://example.org/diabetes"));
        } else if (id == "existing-diabetes") {
            QCOMPARE(action.value("source").toString(), QStringLiteral("https://example.org/diabetes"));
        } else if (id == "body-size") {
            QCOMPARE(action.value("reason").toString(),
                     QStringLiteral("Calculated BMI: ") + assessment.value("bmi").toObject().value("value").toString()
                         + ".");
        } else if (id == "waist-review") {
            QCOMPARE(action.value("reason").toString(),
                     QStringLiteral("Waist-to-height ratio: ")
                         + assessment.value("waist").toObject().value("value").toString() + ".");
        } else if (id == "movement") {
            QCOMPARE(action.value("reason").toString(),
                     QStringLiteral("Recorded moderate activity: ")
                         + assessment.value("activity").toObject().value("value").toString() + ".");
        } else if (id == "reported-concerns" || id == "review-context") {
            // These two actions rest on no calculation and so have no reference. The comparison
            // accepts an empty source as well as an absent one.
            QCOMPARE(action.value("source").toString(), QString());
        }
    }
}

void TestAssessmentPlan::checks_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QStringList>("extraChecks"); // beyond the calculation checks

    const QString descriptions =
        QStringLiteral("Activity answers use different descriptions. Clarify the screening answer and the Lifestyle "
                       "activity choice before relying on the screening score.");
    const QString minutes =
        QStringLiteral("Weekly moderate activity is recorded as 150 minutes or more, while the screening answer says "
                       "not physically active. Review both answers; no automatic correction was made.");
    // The message names the raw intake key, such as waist_cm, and not a display label.
    auto numeric = [](const char *key) {
        return QStringLiteral("Review %1: the recorded value is not a usable non-negative number.")
            .arg(QLatin1String(key));
    };

    QTest::newRow("not active but active")
        << QByteArray(R"({"screen_active":"No","activity":"Active"})") << QStringList{descriptions};
    QTest::newRow("active but sedentary")
        << QByteArray(R"({"screen_active":"yes","activity":"sedentary"})") << QStringList{descriptions};
    QTest::newRow("agreeing answers") << QByteArray(R"({"screen_active":"yes","activity":"active"})") << QStringList();
    // The contradiction starts at exactly 150 minutes; 149 with the same answer adds nothing. The
    // age is needed because the check uses the calculated activity: at age 10 even 200 minutes add
    // nothing.
    QTest::newRow("150 minutes but not active")
        << QByteArray(R"({"age":30,"screen_active":"no","activity_minutes_week":150})") << QStringList{minutes};
    QTest::newRow("149 minutes and not active")
        << QByteArray(R"({"age":30,"screen_active":"no","activity_minutes_week":149})") << QStringList();
    QTest::newRow("minutes of a child are not calculated")
        << QByteArray(R"({"age":10,"screen_active":"no","activity_minutes_week":200})") << QStringList();
    QTest::newRow("height -5") << QByteArray(R"({"height":-5})") << QStringList{numeric("height")};
    QTest::newRow("height a word") << QByteArray(R"({"height":"tall"})") << QStringList{numeric("height")};
    // An empty text counts as not answered and zero as a usable number, so neither gives a check.
    // Negative numbers, words and "inf" do.
    QTest::newRow("empty height") << QByteArray(R"({"height":""})") << QStringList();
    QTest::newRow("zero weight is a number") << QByteArray(R"({"weight":0})") << QStringList();
    // The JSON lists the fields in reverse, so the expected order shows that the plan follows its
    // own sequence of fields and not that of the input.
    QTest::newRow("every numeric field in order")
        << QByteArray(R"({"activity_minutes_week":"lots","waist_cm":"-1","weight":"x","height":"inf"})")
        << QStringList{numeric("height"), numeric("weight"), numeric("waist_cm"), numeric("activity_minutes_week")};
}

void TestAssessmentPlan::checks()
{
    QFETCH(QByteArray, intake);
    QFETCH(QStringList, extraChecks);
    const QJsonObject plan = planFor(intakeFromJson(intake));
    const QStringList checks = checkTexts(plan);
    // Each calculation without a result puts one check at the head of the list, so four minus the
    // available ones is the number to skip. With one calculation available, three checks are
    // skipped and the rest must equal extraChecks. A fifth calculation would change the 4.
    const int calculationChecks = 4 - plan.value("available_calculations").toInt();
    QCOMPARE(checks.mid(calculationChecks), extraChecks);
}

void TestAssessmentPlan::emptyIntake()
{
    const QJsonObject plan = planFor(QJsonObject());
    QCOMPARE(plan.value("available_calculations").toInt(), 0);
    // Each text is the calculation's name, a colon and its interpretation, in the order BMI,
    // waist, screening points, activity. The parentheses around the list keep the preprocessor
    // from splitting QCOMPARE's arguments at the commas inside the braces.
    QCOMPARE(
        checkTexts(plan),
        (QStringList{
            "Adult BMI: Requires age 20–120, valid height (cm), weight (kg), and explicit pregnancy status for women.",
            "Waist-to-height ratio: Requires recorded waist circumference, eligible adult BMI below 35, and pregnancy "
            "exclusion.",
            "CDC/ADA prediabetes screening points: Not eligible for this implementation: adults 20+ only; pregnancy "
            "must be excluded. No pediatric or pregnancy risk model is included.",
            "Weekly moderate activity: Record minutes of moderate-intensity activity in the Lifestyle tab. Qualitative "
            "activity answers are not converted to minutes.",
        }));
    QCOMPARE(actionIds(plan), QStringList{"review-context"});
    QCOMPARE(plan.value("patient_goal").toString(), QString());
    QCOMPARE(plan.value("version").toString(), QStringLiteral("offline-consultation-v1"));
    QCOMPARE(plan.value("review_status").toString(), QStringLiteral("Draft for practitioner review"));
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after the class
// definition, as the next line does. Without it the meta-object code is missing and the test does
// not link.
VORNEXA_TEST_MAIN_CORE(TestAssessmentPlan)
#include "tst_assessment_plan.moc"
