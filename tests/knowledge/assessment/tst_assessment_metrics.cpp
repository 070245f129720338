// The four screening calculations of the intake assessment, the way it reads
// intake fields, and the input fingerprint.
#include "AssessmentTestSupport.h"
#include "TestSupport.h"

#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/IntakeAssessment.h"

#include <QJsonArray>
#include <QJsonDocument>

// Checks the BMI, diabetes, waist and weekly activity sections of an intake assessment, together
// with the field readers and the input fingerprint. The reader tests pass a single field to one
// function; the calculation tests send a whole intake through buildIntakeAssessment and look at
// one section of the result. The sections are not independent, because a waist ratio needs a BMI
// below 35. Where no value is expected, the calculation tables hold an empty text, Incomplete or
// -1, and the test body turns that into an absent numeric_value and a fixed sentence.
class TestAssessmentMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldText_data();
    void fieldText();
    void fieldNumber_data();
    void fieldNumber();
    void yesNo_data();
    void yesNo();
    void bmi_data();
    void bmi();
    void methodsWriteInputsAndTheRoundedCategoryRule();
    void diabetesPoints_data();
    void diabetesPoints();
    void waistRatio_data();
    void waistRatio();
    void weeklyActivity_data();
    void weeklyActivity();
    void fingerprintIsByteExact();
    void fingerprintFollowsValuesNotKeyOrder();
    void unreadablePackGivesNoPanels();
    void metricRecordShape();
    void anImportedAnswerCountsAsItsPrintedText_data();
    void anImportedAnswerCountsAsItsPrintedText();
};

// Text, numbers and booleans have a text form. Null, arrays and objects read the same as a missing
// key, so a caller needs just one check for an empty text.
void TestAssessmentMetrics::fieldText_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QString>("text");
    QTest::newRow("string") << QByteArray(R"({"v":"70"})") << "70";
    // Spaces and the tab are trimmed but the capital letter stays, so code that compares answers
    // has to ignore case by itself.
    QTest::newRow("string trimmed") << QByteArray(R"({"v":"  Good \t"})") << "Good";
    // JSON numbers are held as doubles, yet 70 must come out without a decimal point, so that a
    // typed and an imported value give the same text.
    QTest::newRow("whole number") << QByteArray(R"({"v":70})") << "70";
    QTest::newRow("fraction") << QByteArray(R"({"v":1.5})") << "1.5";
    // Read directly, a boolean becomes the word true and not Yes. The reading as Yes or No that
    // the imported-answer test expects is therefore not the work of this function.
    QTest::newRow("true") << QByteArray(R"({"v":true})") << "true";
    QTest::newRow("false") << QByteArray(R"({"v":false})") << "false";
    QTest::newRow("missing") << QByteArray(R"({})") << "";
    QTest::newRow("null") << QByteArray(R"({"v":null})") << "";
    QTest::newRow("array") << QByteArray(R"({"v":["a"]})") << "";
    QTest::newRow("object") << QByteArray(R"({"v":{"a":1}})") << "";
}

void TestAssessmentMetrics::fieldText()
{
    QFETCH(QByteArray, intake);
    QFETCH(QString, text);
    QCOMPARE(assessmentFieldText(intakeFromJson(intake), QStringLiteral("v")), text);
}

// Here -1 is the answer for anything that cannot be read as a finite number, including a missing
// key.
void TestAssessmentMetrics::fieldNumber_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<double>("number");
    QTest::newRow("text 70") << QByteArray(R"({"v":"70"})") << 70.0;
    QTest::newRow("text 1.5") << QByteArray(R"({"v":"1.5"})") << 1.5;
    QTest::newRow("number 1.5") << QByteArray(R"({"v":1.5})") << 1.5;
    QTest::newRow("padded text") << QByteArray(R"({"v":" 12 "})") << 12.0;
    // A decimal comma is refused whatever the computer's locale, so a record gives the same result
    // on each machine.
    QTest::newRow("decimal comma is not C locale") << QByteArray(R"({"v":"1,5"})") << -1.0;
    QTest::newRow("word") << QByteArray(R"({"v":"tall"})") << -1.0;
    QTest::newRow("bool") << QByteArray(R"({"v":true})") << -1.0;
    QTest::newRow("missing") << QByteArray(R"({})") << -1.0;
    // Qt's text conversion accepts inf and nan as doubles, so a successful conversion is not
    // enough and the value must be finite too. NaN is especially awkward, since a less-than or
    // greater-than test against it is false and a range check written that way lets it through.
    QTest::newRow("infinite") << QByteArray(R"({"v":"inf"})") << -1.0;
    QTest::newRow("not a number") << QByteArray(R"({"v":"nan"})") << -1.0;
    // The reader does not judge ranges. A recorded -1 looks the same as an unreadable value, so
    // callers have to refuse negative numbers through their own limits, as weekly activity does
    // with -5.
    QTest::newRow("negative stays") << QByteArray(R"({"v":"-5"})") << -5.0;
}

void TestAssessmentMetrics::fieldNumber()
{
    QFETCH(QByteArray, intake);
    QFETCH(double, number);
    QCOMPARE(assessmentFieldNumber(intakeFromJson(intake), QStringLiteral("v")), number);
}

// The result is 1 for yes, 0 for no and -1 for everything else. Keeping -1 apart from 0 lets the
// diabetes section stay incomplete when a question is unanswered, where a plain boolean would
// count it as no.
void TestAssessmentMetrics::yesNo_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << QByteArray(R"({"v":"yes"})") << 1;
    QTest::newRow("YES padded") << QByteArray(R"({"v":"  YES "})") << 1;
    QTest::newRow("No") << QByteArray(R"({"v":"No"})") << 0;
    QTest::newRow("empty") << QByteArray(R"({"v":""})") << -1;
    QTest::newRow("missing") << QByteArray(R"({})") << -1;
    // Only the words yes and no are answers to this function. A raw boolean has to be turned into
    // one of them before it gets here.
    QTest::newRow("bool true is not yes") << QByteArray(R"({"v":true})") << -1;
    QTest::newRow("y") << QByteArray(R"({"v":"y"})") << -1;
    QTest::newRow("not sure") << QByteArray(R"({"v":"not sure"})") << -1;
}

void TestAssessmentMetrics::yesNo()
{
    QFETCH(QByteArray, intake);
    QFETCH(int, answer);
    QCOMPARE(yesNoAnswer(intakeFromJson(intake), QStringLiteral("v")), answer);
}

// Many rows use a height of 200 cm because its square is 4 m², which makes the sums easy to
// follow: 74 kg gives 74 / 4 = 18.5. Weights are placed on a band limit or just beside it.
void TestAssessmentMetrics::bmi_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("category"); // empty: not calculated

    // Bands and their boundaries (the category uses the BMI as shown, rounded
    // to one decimal).
    QTest::newRow("160 cm 64 kg is exactly 25")
        << QByteArray(R"({"age":30,"gender":"male","height":160,"weight":64})") << "25.0 kg/m²"
        << "Overweight";
    // 81 / (1.8 × 1.8) = 81 / 3.24 = 25, a second pair that lies exactly on the limit. The limit
    // belongs to the upper band.
    QTest::newRow("180 cm 81 kg is exactly 25")
        << QByteArray(R"({"age":30,"gender":"male","height":180,"weight":81})") << "25.0 kg/m²"
        << "Overweight";
    QTest::newRow("18.0 underweight") << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":72})")
                                      << "18.0 kg/m²"
                                      << "Underweight";
    QTest::newRow("18.5 healthy") << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":74})")
                                  << "18.5 kg/m²"
                                  << "Healthy weight";
    // 99.6 / 4 = 24.9 is the highest printed value that is still healthy, since the next step of
    // one decimal is 25.0.
    QTest::newRow("24.9 healthy") << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":99.6})")
                                  << "24.9 kg/m²"
                                  << "Healthy weight";
    QTest::newRow("29.9 overweight") << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":119.6})")
                                     << "29.9 kg/m²"
                                     << "Overweight";
    // 99.88 / 4 = 24.97. Choosing the band from the unrounded value would put Healthy weight
    // beside a printed 25.0, and the record would contradict itself.
    QTest::newRow("24.97 shows 25.0 and is overweight")
        << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":99.88})") << "25.0 kg/m²"
        << "Overweight";
    QTest::newRow("29.96 shows 30.0 and is obesity class 1")
        << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":119.84})") << "30.0 kg/m²"
        << "Obesity, class 1";
    // 73.84 / 4 = 18.46. Here rounding lifts the client out of the underweight band, so the rule
    // works in the favourable direction as well.
    QTest::newRow("18.46 shows 18.5 and is healthy")
        << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":73.84})") << "18.5 kg/m²"
        << "Healthy weight";
    QTest::newRow("30 obesity 1") << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":120})")
                                  << "30.0 kg/m²"
                                  << "Obesity, class 1";
    // 140 / 4 = 35 exactly, and 160 / 4 = 40 in the next row. At both limits the client belongs to
    // the higher class.
    QTest::newRow("35 obesity 2") << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":140})")
                                  << "35.0 kg/m²"
                                  << "Obesity, class 2";
    QTest::newRow("40 obesity 3") << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":160})")
                                  << "40.0 kg/m²"
                                  << "Obesity, class 3";
    // The upper limits for age, height and weight are themselves accepted: 500 / (2.5 × 2.5) = 80.
    // The next row does the same for the lower limits, 20 / (1 × 1) = 20.
    QTest::newRow("input ranges upper") << QByteArray(R"({"age":120,"gender":"male","height":250,"weight":500})")
                                        << "80.0 kg/m²"
                                        << "Obesity, class 3";
    QTest::newRow("input ranges lower") << QByteArray(R"({"age":20,"gender":"male","height":100,"weight":20})")
                                        << "20.0 kg/m²"
                                        << "Healthy weight";
    // Texts and numbers are interchangeable as input and gender is matched without regard to case,
    // so this gives the same result as the numeric row with 160 cm and 64 kg.
    QTest::newRow("numbers as texts") << QByteArray(R"({"age":"30","gender":"Male","height":"160","weight":"64"})")
                                      << "25.0 kg/m²"
                                      << "Overweight";

    // Who is eligible.
    QTest::newRow("woman not pregnant") << QByteArray(
        R"({"age":30,"gender":"female","pregnancy_status":"Not Pregnant","height":160,"weight":64})")
                                        << "25.0 kg/m²"
                                        << "Overweight";
    // Breastfeeding is an explicit status other than pregnancy, so the adult bands still apply.
    QTest::newRow("woman breastfeeding") << QByteArray(
        R"({"age":30,"gender":"Female","pregnancy_status":"breastfeeding","height":160,"weight":64})")
                                         << "25.0 kg/m²"
                                         << "Overweight";
    // A woman's missing status is taken as unknown and not as not pregnant, so there is no value.
    // The men in the rows above need no status.
    QTest::newRow("woman without status")
        << QByteArray(R"({"age":30,"gender":"female","height":160,"weight":64})") << "Not calculated"
        << "";
    // Not applicable is explicit enough to exclude pregnancy. Prefer not to say, in the next row,
    // leaves the question open and gives no value.
    QTest::newRow("woman not applicable")
        << QByteArray(R"({"age":52,"gender":"Female","pregnancy_status":"Not applicable","height":160,"weight":64})")
        << "25.0 kg/m²"
        << "Overweight";
    QTest::newRow("woman prefer not to say")
        << QByteArray(R"({"age":30,"gender":"female","pregnancy_status":"Prefer not to say","height":160,"weight":64})")
        << "Not calculated"
        << "";
    // Details after the word must not hide a pregnancy, so comparing the status with the bare word
    // Pregnant would not be enough.
    QTest::newRow("woman pregnant 20 weeks") << QByteArray(
        R"({"age":30,"gender":"female","pregnancy_status":"Pregnant, 20 weeks","height":160,"weight":64})")
                                             << "Not calculated"
                                             << "";
    QTest::newRow("woman pregnant") << QByteArray(
        R"({"age":30,"gender":"female","pregnancy_status":"pregnant","height":160,"weight":64})")
                                    << "Not calculated"
                                    << "";
    // A recorded pregnancy excludes the client whatever the gender, so contradictory answers give
    // no value.
    QTest::newRow("man recorded pregnant")
        << QByteArray(R"({"age":30,"gender":"male","pregnancy_status":"Pregnant","height":160,"weight":64})")
        << "Not calculated"
        << "";
    // Pregnancy is excluded here and the measurements are valid, so it is the gender answer alone
    // that withholds the BMI.
    QTest::newRow("other gender") << QByteArray(
        R"({"age":30,"gender":"other","pregnancy_status":"not pregnant","height":160,"weight":64})")
                                  << "Not calculated"
                                  << "";
    QTest::newRow("age 19") << QByteArray(R"({"age":19,"gender":"male","height":160,"weight":64})") << "Not calculated"
                            << "";
    // Age has to be in whole years. 45.5 is refused although it lies between 20 and 120.
    QTest::newRow("age 45.5") << QByteArray(R"({"age":45.5,"gender":"male","height":160,"weight":64})")
                              << "Not calculated"
                              << "";
    QTest::newRow("age 121") << QByteArray(R"({"age":121,"gender":"male","height":160,"weight":64})")
                             << "Not calculated"
                             << "";
    // Just under the 100 cm minimum. An eligible client with a height or weight outside the limits
    // gets a different sentence from an ineligible one, and bmi() picks that sentence by the name
    // of this row.
    QTest::newRow("height 99.9") << QByteArray(R"({"age":30,"gender":"male","height":99.9,"weight":64})")
                                 << "Not calculated"
                                 << "";
    QTest::newRow("weight 501") << QByteArray(R"({"age":30,"gender":"male","height":160,"weight":501})")
                                << "Not calculated"
                                << "";
    QTest::newRow("weight 19.9") << QByteArray(R"({"age":30,"gender":"male","height":160,"weight":19.9})")
                                 << "Not calculated"
                                 << "";
    // A word gives no number that could lie outside the range, so this row expects the general
    // requirements sentence and not the one about limits.
    QTest::newRow("height a word") << QByteArray(R"({"age":30,"gender":"male","height":"tall","weight":64})")
                                   << "Not calculated"
                                   << "";
}

void TestAssessmentMetrics::bmi()
{
    QFETCH(QByteArray, intake);
    QFETCH(QString, value);
    QFETCH(QString, category);
    const QJsonObject bmi = buildIntakeAssessment(intakeFromJson(intake)).value("bmi").toObject();
    QCOMPARE(bmi.value("value").toString(), value);
    QCOMPARE(bmi.value("kind").toString(), QStringLiteral("Calculated screening measure"));
    if (category.isEmpty()) {
        // The key must be absent, not zero or null, so that its presence alone tells whether a BMI
        // was calculated.
        QVERIFY(!bmi.contains("numeric_value"));
        // An eligible client whose height or weight lies outside the adult
        // range is told so, in the consultation document's words.
        const QByteArray tag = QTest::currentDataTag();
        // Tied to row names in bmi_data. Renaming one of these three rows, or adding another
        // measurement outside the limits, means changing this line as well.
        const bool outsideRange = tag == "height 99.9" || tag == "weight 501" || tag == "weight 19.9";
        QCOMPARE(bmi.value("interpretation").toString(),
                 outsideRange
                     ? QStringLiteral("Adult BMI uses a height of 100–250 cm and a weight of 20–500 kg; the recorded "
                                      "values are outside it.")
                     : QStringLiteral("Requires age 20–120, valid height (cm), weight (kg), and explicit pregnancy "
                                      "status for women."));
    } else {
        QVERIFY(bmi.contains("numeric_value"));
        // The category is checked as part of its full sentence, so the words that rule out a
        // diagnosis cannot be dropped unnoticed.
        QCOMPARE(bmi.value("interpretation").toString(),
                 category + QStringLiteral(". Screening category; not a body-fat measurement or diagnosis."));
    }
}

// The method text repeats the client's own numbers, so they have to be printed in a short form:
// 160 cm appears as 1.6 m, without trailing zeros.
void TestAssessmentMetrics::methodsWriteInputsAndTheRoundedCategoryRule()
{
    const QJsonObject bmi =
        buildIntakeAssessment(intakeFromJson(R"({"age":30,"gender":"male","height":160,"weight":64})"))
            .value("bmi")
            .toObject();
    QCOMPARE(bmi.value("method").toString(),
             QStringLiteral("64 kg / (1.6 m × 1.6 m). Category uses the result rounded to one decimal."));
    // QCOMPARE accepts doubles that are nearly equal and would let a result a hair below 25 pass,
    // so the plain == is needed. Staying in centimetres, 64 × 10000 / (160 × 160) = 640000 /
    // 25600, gives 25 exactly.
    QVERIFY(bmi.value("numeric_value").toDouble() == 25.0); // exactly: 64 / (1.6 x 1.6) would fall below 25
    QCOMPARE(bmi.value("source").toString(),
             QStringLiteral("https://www.cdc.gov/bmi/adult-calculator/bmi-categories.html"));

    // Longer inputs show how far the text goes: the weight 70.1234567 is cut to 70.1235, while the
    // height of 1.7235 m keeps all its digits.
    const QJsonObject odd =
        buildIntakeAssessment(intakeFromJson(R"({"age":30,"gender":"male","height":172.35,"weight":70.1234567})"))
            .value("bmi")
            .toObject();
    QCOMPARE(odd.value("method").toString(),
             QStringLiteral("70.1235 kg / (1.7235 m × 1.7235 m). Category uses the result rounded to one decimal."));

    // The BMI of 81 / 3.24 = 25 is below 35, without which there would be no ratio to describe.
    // The waist keeps both of its decimals in the text.
    const QJsonObject waist =
        buildIntakeAssessment(intakeFromJson(R"({"age":30,"gender":"male","height":180,"weight":81,"waist_cm":90.25})"))
            .value("waist")
            .toObject();
    QCOMPARE(waist.value("method").toString(),
             QStringLiteral("90.25 cm waist / 180 cm height. Classification uses the ratio as printed; applies only to "
                            "eligible adults with BMI below 35."));
}

// Points are added up from age, gender, family history, high blood pressure, activity, weight and,
// for women, gestational diabetes. In these rows age gives 0 at 39, 1 at 45 and 49, 2 at 50, and 3
// at 60 and 65.
void TestAssessmentMetrics::diabetesPoints_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("interpretation"); // a short name for the fixed texts

    // Age 3, male 1, family history 1, high blood pressure 1, not active 1 and weight 3 add up to
    // 10.
    QTest::newRow("man 65 scores 10") << QByteArray(
        R"({"age":65,"gender":"male","screen_family_diabetes":"yes","screen_hypertension":"yes","screen_active":"no","screen_weight_points":3,"screen_known_diabetes":"no"})")
                                      << "10 points"
                                      << "meets";
    // Age 1, gestational history 1 and weight 1 add up to 3; being a woman adds nothing. The
    // weight answer is a text here and counts like the number 1.
    QTest::newRow("woman with gestational history scores 3") << QByteArray(
        R"({"age":45,"gender":"female","pregnancy_status":"not pregnant","screen_gestational":"yes","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"yes","screen_weight_points":"1","screen_known_diabetes":"no"})")
                                                             << "3 points"
                                                             << "below";
    // Age 2, male 1, not active 1 and weight 1 add up to 5, and the threshold itself counts as
    // met. At 49, in the next row, age gives one point less and the total of 4 falls below it.
    QTest::newRow("exactly 5 meets") << QByteArray(
        R"({"age":50,"gender":"male","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"no","screen_weight_points":1,"screen_known_diabetes":"no"})")
                                     << "5 points"
                                     << "meets";
    QTest::newRow("4 is below") << QByteArray(
        R"({"age":49,"gender":"male","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"no","screen_weight_points":1,"screen_known_diabetes":"no"})")
                                << "4 points"
                                << "below";
    // The single point is for being male. The unit stays in the plural, so the value reads 1
    // points.
    QTest::newRow("age 39 scores 0 for age") << QByteArray(
        R"({"age":39,"gender":"male","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"yes","screen_weight_points":0,"screen_known_diabetes":"no"})")
                                             << "1 points"
                                             << "below";
    QTest::newRow("age 60 scores 3 for age") << QByteArray(
        R"({"age":60,"gender":"male","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"yes","screen_weight_points":0,"screen_known_diabetes":"no"})")
                                             << "4 points"
                                             << "below";
    // The gestational question concerns women, so leaving it out does not make a man's answers
    // incomplete.
    QTest::newRow("man needs no gestational answer") << QByteArray(
        R"({"age":30,"gender":"male","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"yes","screen_weight_points":0,"screen_known_diabetes":"no"})")
                                                     << "1 points"
                                                     << "below";
    // Male 1 and not active 1 add up to 2. A no answer starts to conflict at 150 minutes, the same
    // limit as in the Movement domain of the habits score.
    QTest::newRow("149 minutes and not active is no conflict") << QByteArray(
        R"({"age":30,"gender":"male","activity_minutes_week":149,"screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"no","screen_weight_points":0,"screen_known_diabetes":"no"})")
                                                               << "2 points"
                                                               << "below";

    // Incomplete answers keep the first texts.
    QTest::newRow("woman without gestational answer") << QByteArray(
        R"({"age":45,"gender":"female","pregnancy_status":"not pregnant","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"yes","screen_weight_points":1,"screen_known_diabetes":"no"})")
                                                      << "Incomplete"
                                                      << "initial";
    // The weight answer runs from 0 to 3. A 4 is not cut to 3, and the -1 of the next row is not
    // raised to 0; both leave the score incomplete.
    QTest::newRow("weight points 4") << QByteArray(
        R"({"age":65,"gender":"male","screen_family_diabetes":"yes","screen_hypertension":"yes","screen_active":"no","screen_weight_points":4,"screen_known_diabetes":"no"})")
                                     << "Incomplete"
                                     << "initial";
    QTest::newRow("weight points -1") << QByteArray(
        R"({"age":65,"gender":"male","screen_family_diabetes":"yes","screen_hypertension":"yes","screen_active":"no","screen_weight_points":-1,"screen_known_diabetes":"no"})")
                                      << "Incomplete"
                                      << "initial";
    // The text 3.0 is refused although it equals a valid answer as a number, so replacing the
    // stricter reading of this field with a general number reader would change the result.
    QTest::newRow("weight points text 3.0") << QByteArray(
        R"({"age":65,"gender":"male","screen_family_diabetes":"yes","screen_hypertension":"yes","screen_active":"no","screen_weight_points":"3.0","screen_known_diabetes":"no"})")
                                            << "Incomplete"
                                            << "initial";
    // The answers that are given already add up to 3 + 1 + 1 + 1 + 3 = 9, above the threshold, yet
    // no partial total is shown.
    QTest::newRow("hypertension unanswered") << QByteArray(
        R"({"age":65,"gender":"male","screen_family_diabetes":"yes","screen_active":"no","screen_weight_points":3,"screen_known_diabetes":"no"})")
                                             << "Incomplete"
                                             << "initial";
    // This question adds no points but still has to be answered, because a yes makes the whole
    // score not applicable.
    QTest::newRow("known diabetes unanswered") << QByteArray(
        R"({"age":65,"gender":"male","screen_family_diabetes":"yes","screen_hypertension":"yes","screen_active":"no","screen_weight_points":3})")
                                               << "Incomplete"
                                               << "initial";

    // The other outcomes, in their order of precedence.
    QTest::newRow("known diabetes wins over ineligible")
        << QByteArray(R"({"age":19,"gender":"male","screen_known_diabetes":"Yes"})") << "Incomplete"
        << "known";
    // Known diabetes is reported ahead of the contradiction, which no longer matters once the
    // score does not apply.
    QTest::newRow("known diabetes wins over conflict") << QByteArray(
        R"({"age":40,"gender":"male","screen_active":"yes","activity":"Sedentary","screen_known_diabetes":"yes"})")
                                                       << "Incomplete"
                                                       << "known";
    // Every question a man needs is answered here, so the contradiction alone stops the score.
    QTest::newRow("active yes and sedentary conflict") << QByteArray(
        R"({"age":40,"gender":"male","screen_active":"yes","activity":"Sedentary","screen_family_diabetes":"no","screen_hypertension":"no","screen_weight_points":0,"screen_known_diabetes":"no"})")
                                                       << "Incomplete"
                                                       << "conflict";
    QTest::newRow("active no and 150 minutes conflict") << QByteArray(
        R"({"age":40,"gender":"male","screen_active":"no","activity_minutes_week":150,"screen_family_diabetes":"no","screen_hypertension":"no","screen_weight_points":0,"screen_known_diabetes":"no"})")
                                                        << "Incomplete"
                                                        << "conflict";
    // Several questions are unanswered too, but the conflict is reported ahead of the request to
    // complete them.
    QTest::newRow("active no and very active conflict") << QByteArray(
        R"({"age":40,"gender":"male","screen_active":"no","activity":"Very Active","screen_known_diabetes":"no"})")
                                                        << "Incomplete"
                                                        << "conflict";
    // The age alone would give the ineligible sentence, as the next row shows, so the conflict has
    // to be tested before eligibility.
    QTest::newRow("conflict wins over ineligible")
        << QByteArray(R"({"age":19,"gender":"male","screen_active":"yes","activity":"sedentary"})") << "Incomplete"
        << "conflict";
    QTest::newRow("age 19 not eligible") << QByteArray(
        R"({"age":19,"gender":"male","screen_family_diabetes":"no","screen_hypertension":"no","screen_active":"yes","screen_weight_points":0,"screen_known_diabetes":"no"})")
                                         << "Incomplete"
                                         << "ineligible";
    QTest::newRow("age 45.5 not eligible")
        << QByteArray(R"({"age":45.5,"gender":"male","screen_known_diabetes":"no"})") << "Incomplete"
        << "ineligible";
    QTest::newRow("pregnant not eligible")
        << QByteArray(R"({"age":30,"gender":"female","pregnancy_status":"pregnant","screen_known_diabetes":"no"})")
        << "Incomplete"
        << "ineligible";
    // A missing age makes the client ineligible, and that is reported before the unanswered
    // questions. The full order is known diabetes, conflict, ineligible and then incomplete.
    QTest::newRow("empty intake") << QByteArray(R"({})") << "Incomplete"
                                  << "ineligible";
}

void TestAssessmentMetrics::diabetesPoints()
{
    QFETCH(QByteArray, intake);
    QFETCH(QString, value);
    QFETCH(QString, interpretation);
    // The short names in the table stand for these sentences, which are compared word for word. A
    // name that is not in the hash yields an empty expected text, so a typing error in a row fails
    // against the real sentence.
    static const QHash<QString, QString> texts{
        {"meets",
         "Meets the screening threshold (5+). Discuss blood testing with a clinician; this is not a diagnosis."},
        {"below", "Below the 5-point screening threshold. This does not exclude prediabetes or diabetes."},
        {"initial", "Complete the optional screening questions in patient intake. No blood-sugar value or disease "
                    "probability is estimated."},
        {"known",
         "Known diabetes reported: use the existing clinical care plan; this screening score is not applicable."},
        {"conflict", "Physical-activity answers conflict. Confirm them in intake before calculating screening points."},
        {"ineligible", "Not eligible for this implementation: adults 20+ only; pregnancy must be excluded. No "
                       "pediatric or pregnancy risk model is included."},
    };
    const QJsonObject diabetes = buildIntakeAssessment(intakeFromJson(intake)).value("diabetes").toObject();
    QCOMPARE(diabetes.value("value").toString(), value);
    QCOMPARE(diabetes.value("interpretation").toString(), texts.value(interpretation));
    // Incomplete and a number exclude each other, so a partial sum cannot slip out through
    // numeric_value.
    QCOMPARE(diabetes.contains("numeric_value"), value != QLatin1String("Incomplete"));
    QCOMPARE(diabetes.value("kind").toString(), QStringLiteral("Screening points, not probability"));
    // The part before the space, 10 in 10 points, has to equal the number, which keeps the printed
    // and the numeric result in step.
    if (diabetes.contains("numeric_value"))
        QCOMPARE(diabetes.value("numeric_value").toInt(), value.section(' ', 0, 0).toInt());
}

void TestAssessmentMetrics::waistRatio_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("band"); // empty: not calculated

    // 90 / 180 = 0.5 with a BMI of 81 / 3.24 = 25. As with the BMI, a limit belongs to the band
    // above it.
    QTest::newRow("0.5 is increased") << QByteArray(
        R"({"age":30,"gender":"male","height":180,"weight":81,"waist_cm":90})")
                                      << "0.50"
                                      << "Increased central adiposity.";
    // The band reads the printed ratio: 0.4999 prints "0.50", 0.3999 "0.40".
    QTest::newRow("0.4999 prints 0.50, increased")
        << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":80,"waist_cm":99.98})") << "0.50"
        << "Increased central adiposity.";
    QTest::newRow("0.3999 prints 0.40, lower band")
        << QByteArray(R"({"age":30,"gender":"male","height":200,"weight":80,"waist_cm":79.98})") << "0.40"
        << "Within the lower central-adiposity band.";
    // 71 / 180 = 0.394 prints as 0.39 and stays below the first band. One centimetre more, in the
    // next row, gives 0.40 and reaches it.
    QTest::newRow("0.39 below bands")
        << QByteArray(R"({"age":30,"gender":"male","height":180,"weight":70,"waist_cm":71})") << "0.39"
        << "Below the listed NICE classification bands; review the measurement with a clinician.";
    QTest::newRow("0.4 lower band") << QByteArray(
        R"({"age":30,"gender":"male","height":180,"weight":70,"waist_cm":72})")
                                    << "0.40"
                                    << "Within the lower central-adiposity band.";
    QTest::newRow("0.6 high") << QByteArray(R"({"age":30,"gender":"male","height":180,"weight":70,"waist_cm":108})")
                              << "0.60"
                              << "High central adiposity.";
    // 30 cm is the smallest accepted waist, and 30 / 150 = 0.2. A waist of 29.9, further down,
    // gives no ratio at all.
    QTest::newRow("waist 30 lowest")
        << QByteArray(R"({"age":30,"gender":"male","height":150,"weight":50,"waist_cm":30})") << "0.20"
        << "Below the listed NICE classification bands; review the measurement with a clinician.";
    QTest::newRow("waist as text") << QByteArray(
        R"({"age":30,"gender":"female","pregnancy_status":"not pregnant","height":160,"weight":60,"waist_cm":"80"})")
                                   << "0.50"
                                   << "Increased central adiposity.";
    QTest::newRow("waist 29.9") << QByteArray(R"({"age":30,"gender":"male","height":180,"weight":70,"waist_cm":29.9})")
                                << "Not calculated"
                                << "";
    // 250.1 / 180 = 1.39 would simply fall into the highest band, so it takes a limit on the waist
    // itself to stop such an entry.
    QTest::newRow("waist 250.1") << QByteArray(
        R"({"age":30,"gender":"male","height":180,"weight":70,"waist_cm":250.1})")
                                 << "Not calculated"
                                 << "";
    // 140 / 4 = 35. The limit is exclusive, so a BMI of exactly 35 already withholds the ratio
    // although the waist and height are valid.
    QTest::newRow("BMI 35 suppresses") << QByteArray(
        R"({"age":30,"gender":"male","height":200,"weight":140,"waist_cm":90})")
                                       << "Not calculated"
                                       << "";
    // The woman has no pregnancy status, hence no BMI and no ratio, even though her waist and
    // height are recorded.
    QTest::newRow("no BMI") << QByteArray(R"({"age":30,"gender":"female","height":180,"weight":70,"waist_cm":90})")
                            << "Not calculated"
                            << "";
    // The ratio does not use the weight, yet an invalid weight withholds it, because a BMI below
    // 35 cannot then be established.
    QTest::newRow("weight 501 no BMI") << QByteArray(
        R"({"age":30,"gender":"male","height":180,"weight":501,"waist_cm":90})")
                                       << "Not calculated"
                                       << "";
    QTest::newRow("no waist") << QByteArray(R"({"age":30,"gender":"male","height":180,"weight":70})")
                              << "Not calculated"
                              << "";
}

void TestAssessmentMetrics::waistRatio()
{
    QFETCH(QByteArray, intake);
    QFETCH(QString, value);
    QFETCH(QString, band);
    const QJsonObject waist = buildIntakeAssessment(intakeFromJson(intake)).value("waist").toObject();
    QCOMPARE(waist.value("value").toString(), value);
    // Band and number belong together: a row without a band must not have numeric_value, and a row
    // with one must.
    QCOMPARE(waist.contains("numeric_value"), !band.isEmpty());
    QCOMPARE(waist.value("interpretation").toString(),
             band.isEmpty() ? QStringLiteral(
                 "Requires recorded waist circumference, eligible adult BMI below 35, and pregnancy exclusion.")
                            : band + QStringLiteral(" A screening calculation, not an organ-function result."));
}

// The value depends on the minutes and on a whole age of at least 20. Gender and pregnancy are not
// needed, so only the row that shows this records them.
void TestAssessmentMetrics::weeklyActivity_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("minutes"); // -1: not recorded

    // Zero is a recorded answer, which is why the table marks a missing value with -1.
    QTest::newRow("0 minutes") << QByteArray(R"({"age":30,"activity_minutes_week":0})") << "0 min/week" << 0.0;
    QTest::newRow("150 minutes") << QByteArray(R"({"age":30,"activity_minutes_week":"150"})") << "150 min/week"
                                 << 150.0;
    QTest::newRow("a whole week") << QByteArray(R"({"age":30,"activity_minutes_week":10080})") << "10080 min/week"
                                  << 10080.0;
    QTest::newRow("pregnancy plays no part")
        << QByteArray(R"({"age":30,"gender":"female","pregnancy_status":"pregnant","activity_minutes_week":100})")
        << "100 min/week" << 100.0;
    // One minute more than a week holds. The Movement domain of the habits score repeats such an
    // entry in its input text, while this section reports it as not recorded.
    QTest::newRow("10081 minutes") << QByteArray(R"({"age":30,"activity_minutes_week":10081})") << "Not recorded"
                                   << -1.0;
    QTest::newRow("negative minutes") << QByteArray(R"({"age":30,"activity_minutes_week":-5})") << "Not recorded"
                                      << -1.0;
    QTest::newRow("minutes a word") << QByteArray(R"({"age":30,"activity_minutes_week":"often"})") << "Not recorded"
                                    << -1.0;
    // The minutes are valid and the age withholds them. The Movement domain has no such condition
    // and gives points even when no age is recorded.
    QTest::newRow("age 19") << QByteArray(R"({"age":19,"activity_minutes_week":100})") << "Not recorded" << -1.0;
    QTest::newRow("age 45.5") << QByteArray(R"({"age":45.5,"activity_minutes_week":100})") << "Not recorded" << -1.0;
    QTest::newRow("no age") << QByteArray(R"({"activity_minutes_week":100})") << "Not recorded" << -1.0;
}

void TestAssessmentMetrics::weeklyActivity()
{
    QFETCH(QByteArray, intake);
    QFETCH(QString, value);
    QFETCH(double, minutes);
    const QJsonObject activity = buildIntakeAssessment(intakeFromJson(intake)).value("activity").toObject();
    QCOMPARE(activity.value("value").toString(), value);
    QCOMPARE(activity.value("kind").toString(), QStringLiteral("Recorded intake, not generated"));
    if (minutes < 0) {
        QVERIFY(!activity.contains("numeric_value"));
        QCOMPARE(activity.value("interpretation").toString(),
                 QStringLiteral("Record minutes of moderate-intensity activity in the Lifestyle tab. Qualitative "
                                "activity answers are not converted to minutes."));
    } else {
        QCOMPARE(activity.value("numeric_value").toDouble(), minutes);
        // Only the opening sentence is compared, so these rows do not fix what follows it.
        QVERIFY(activity.value("interpretation")
                    .toString()
                    .startsWith("Self-reported activity, not a fitness measurement."));
    }
}

void TestAssessmentMetrics::fingerprintIsByteExact()
{
    // The compact text below and its SHA-256 were worked out outside the
    // program (printf '%s' ... | sha256sum); stored records carry such
    // fingerprints, so they must never change.
    const QByteArray compact =
        R"({"age":45,"flag":true,"gender":"female","height":160.5,"list":["a","b"],"name":"María","nested":{"a":null,"z":1},"weight":64})";
    // The keys go in backwards at both levels and still come out sorted, because QJsonObject keeps
    // its keys in order. The hashed text therefore does not depend on the order of insertion.
    QJsonObject intake;
    intake.insert("weight", 64);
    intake.insert("nested", QJsonObject{{"z", 1}, {"a", QJsonValue::Null}});
    // The accented letter is written as UTF-8 and not as an escape sequence, and those bytes go
    // into the hash.
    intake.insert("name", QString::fromUtf8("María"));
    intake.insert("list", QJsonArray{"a", "b"});
    intake.insert("height", 160.5);
    intake.insert("gender", "female");
    intake.insert("flag", true);
    intake.insert("age", 45);
    // The text is checked before its hash, so a failure shows whether the JSON output changed or
    // the hashing did.
    QCOMPARE(QJsonDocument(intake).toJson(QJsonDocument::Compact), compact);
    QCOMPARE(assessmentInputFingerprint(intake),
             QStringLiteral("388ca703410d6f9ceea7d603258a43d8b52b0e65be5fe8e6c50d4780fa3b4506"));
    // An empty intake is hashed as the two braces of an empty object, so it has a fingerprint of
    // its own and not an empty text.
    QCOMPARE(assessmentInputFingerprint(QJsonObject()),
             QStringLiteral("44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a"));
    // The assessment carries the fingerprint of the intake it was given, which lets a result be
    // matched with its input later.
    QCOMPARE(buildIntakeAssessment(intake).value("input_fingerprint").toString(), assessmentInputFingerprint(intake));
}

void TestAssessmentMetrics::fingerprintFollowsValuesNotKeyOrder()
{
    const QJsonObject a = intakeFromJson(R"({"age":40,"name":"Ana","notes":"x"})");
    const QJsonObject b = intakeFromJson(R"({"notes":"x","name":"Ana","age":40})");
    // Both texts parse to equal objects, so a record that was saved with its keys in another order
    // keeps its fingerprint.
    QCOMPARE(assessmentInputFingerprint(a), assessmentInputFingerprint(b));
    // A key that no calculation reads still changes it, and so does a type.
    QVERIFY(assessmentInputFingerprint(a)
            != assessmentInputFingerprint(intakeFromJson(R"({"age":40,"name":"Ana","notes":"y"})")));
    // The number 40 and the text 40 count as the same age in the calculations but serialise
    // differently, with and without quotes, so the fingerprint tells them apart.
    QVERIFY(assessmentInputFingerprint(a)
            != assessmentInputFingerprint(intakeFromJson(R"({"age":"40","name":"Ana","notes":"x"})")));
    // It is taken over the intake as passed in, not a cleaned copy.
    QVERIFY(assessmentInputFingerprint(a)
            != assessmentInputFingerprint(intakeFromJson(R"({"age":40,"name":"Ana","notes":"x","extra":null})")));
}

void TestAssessmentMetrics::unreadablePackGivesNoPanels()
{
    const QJsonObject intake =
        intakeFromJson(R"({"age":30,"gender":"male","height":160,"weight":64,"activity_minutes_week":60})");
    // The empty object takes the place of an evidence pack that could not be read. The panels then
    // form an empty list, while the version and notice keys are left out altogether, so readers
    // must allow for their absence.
    const QJsonObject result = buildIntakeAssessment(intake, QJsonObject());
    QCOMPARE(result.value("panels").toArray().size(), 0);
    QCOMPARE(result.value("evidence_available").toBool(), false);
    QVERIFY(!result.contains("evidence_version"));
    QVERIFY(!result.contains("evidence_notice"));
    // The calculations do not depend on the pack.
    QCOMPARE(result.value("bmi").toObject().value("value").toString(), QStringLiteral("25.0 kg/m²"));
    // The two are BMI and weekly activity. No waist is recorded and the screening questions are
    // unanswered, so the other two calculations have no value to offer.
    QCOMPARE(result.value("consultation").toObject().value("available_calculations").toInt(), 2);

    // The same intake without the second argument gets its panels and version texts back. The
    // literals below have to change together with the evidence pack or the model.
    const QJsonObject full = buildIntakeAssessment(intake);
    QCOMPARE(full.value("panels").toArray().size(), 47);
    QCOMPARE(full.value("evidence_available").toBool(), true);
    QCOMPARE(full.value("evidence_version").toString(), QStringLiteral("2026-09-22"));
    QCOMPARE(full.value("model_version").toString(), QStringLiteral("intake-47-v4"));
}

void TestAssessmentMetrics::metricRecordShape()
{
    const QJsonObject record = makeMetricRecord("N", "V", "I", "M", "S");
    // Comparing whole objects also shows that no sixth key is written. A calculation that has a
    // number must add numeric_value to the record itself.
    QCOMPARE(record,
             (QJsonObject{{"name", "N"}, {"value", "V"}, {"interpretation", "I"}, {"method", "M"}, {"source", "S"}}));
}

// A record from another program may hold true/false or a number where the
// intake writes text; every output prints it as "Yes"/"No" or its decimal
// text, and the calculations count it as that text. The fingerprint stays
// the stored record's.
void TestAssessmentMetrics::anImportedAnswerCountsAsItsPrintedText_data()
{
    QTest::addColumn<QString>("field");
    // A QJsonValue column lets true, false and 52 reach the intake with their JSON type, where a
    // text column would lose the difference under test.
    QTest::addColumn<QJsonValue>("imported");
    QTest::addColumn<QString>("typed");
    // The first three rows reverse an answer of the base intake. The last one repeats its age and
    // changes only the type.
    QTest::newRow("family diabetes true") << "screen_family_diabetes" << QJsonValue(true) << "Yes";
    QTest::newRow("high blood pressure false") << "screen_hypertension" << QJsonValue(false) << "No";
    QTest::newRow("active true") << "screen_active" << QJsonValue(true) << "Yes";
    QTest::newRow("age 52") << "age" << QJsonValue(52) << "52";
}

void TestAssessmentMetrics::anImportedAnswerCountsAsItsPrintedText()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, imported);
    QFETCH(QString, typed);
    // The base gives a BMI of 72 / 2.56 = 28.1 and a waist ratio of 90 / 160 = 0.56, while the
    // diabetes section lacks two answers, so sections with and without a value are both compared.
    const QJsonObject base = intakeFromJson(
        R"({"name":"Ana Cruz","age":"52","gender":"Female","pregnancy_status":"Not pregnant","height":"160",)"
        R"("weight":"72","waist_cm":"90","activity_minutes_week":"60","screen_family_diabetes":"No",)"
        R"("screen_hypertension":"Yes","screen_active":"No"})");
    QJsonObject asImported = base;
    asImported.insert(field, imported);
    QJsonObject asTyped = base;
    asTyped.insert(field, typed);
    QJsonObject fromImport = buildIntakeAssessment(asImported);
    QJsonObject fromTyping = buildIntakeAssessment(asTyped);
    // The fingerprint is taken over the import as it came, with true still a boolean. Hashing a
    // converted copy would no longer match the stored record.
    QCOMPARE(fromImport.value("input_fingerprint").toString(), assessmentInputFingerprint(asImported));
    // The two intakes differ in the type of one field, so their fingerprints differ by design and
    // have to be removed before the rest is compared.
    fromImport.remove("input_fingerprint");
    fromTyping.remove("input_fingerprint");
    // The serialised text covers each nested section, so a boolean that reached the result
    // unconverted on one side would show up as a difference.
    QCOMPARE(QJsonDocument(fromImport).toJson(), QJsonDocument(fromTyping).toJson());
}

VORNEXA_TEST_MAIN_CORE(TestAssessmentMetrics)
#include "tst_assessment_metrics.moc"
