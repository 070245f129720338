/*
 * Turns one client's intake answers into a single JSON assessment: four screening metrics, context
 * panels, a habits score, a draft consultation plan and a fingerprint of the input. Each metric
 * starts as a complete record saying it was not calculated; the calculation overwrites its texts
 * and adds the kNumericValue key only when its conditions hold, so that key marks a real result.
 * The order matters: BMI feeds the waist ratio, the four metrics feed the panels, and the
 * consultation plan reads the nearly finished result.
 */
#include "knowledge/IntakeAssessment.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/BodyMassIndex.h"
#include "knowledge/ConsultationPlan.h"
#include "knowledge/EvidencePack.h"
#include "knowledge/PanelContext.h"
#include "knowledge/WellnessHabitsScore.h"
#include "storage/ClientIntakeRecord.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace assessment;

// A number as the calculation methods write their inputs: general format,
// six significant digits.
QString methodNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Each limit belongs to the band above it: 25.0 is Overweight, 24.9 is Healthy weight. The tests
// run upwards, so each relies on the earlier ones having failed. The caller passes the BMI already
// rounded to a tenth; an unrounded 24.96 would land one band below the 25.0 shown to the reader.
QString bmiCategory(double bmi)
{
    if (bmi < 18.5)
        return QStringLiteral("Underweight");
    if (bmi < 25.0)
        return QStringLiteral("Healthy weight");
    if (bmi < 30.0)
        return QStringLiteral("Overweight");
    if (bmi < 35.0)
        return QStringLiteral("Obesity, class 1");
    if (bmi < 40.0)
        return QStringLiteral("Obesity, class 2");
    return QStringLiteral("Obesity, class 3");
}

// Takes the ratio as printed with two decimals. Limits belong to the upper band, so 0.50 gives
// increased central adiposity and 0.49 the band below it.
QString waistBand(double ratio)
{
    if (ratio < 0.4)
        return QStringLiteral("Below the listed NICE classification bands; review the measurement with a clinician.");
    if (ratio < 0.5)
        return QStringLiteral("Within the lower central-adiposity band.");
    if (ratio < 0.6)
        return QStringLiteral("Increased central adiposity.");
    return QStringLiteral("High central adiposity.");
}

// The answers the calculations start from, read once so that all of them judge the same values.
// adult and bmiEligible are separate gates: weekly activity asks for the first, BMI and the
// diabetes points for the second.
struct ClientBasics
{
    // Negative starting values cannot be mistaken for a real age, height or weight.
    double age = -1.0;
    double height = -1.0;
    double weight = -1.0;
    QString gender;
    bool adult = false;
    bool bmiEligible = false;
};

ClientBasics readBasics(const QJsonObject &intake)
{
    ClientBasics basics;
    basics.age = assessmentFieldNumber(intake, kAge);
    basics.height = assessmentFieldNumber(intake, kHeight);
    basics.weight = assessmentFieldNumber(intake, kWeight);
    basics.gender = assessmentFieldLowerText(intake, kGender);
    basics.adult = isAdultAge(basics.age);
    basics.bmiEligible = isAdultBmiEligible(intake);
    return basics;
}

// Returns the "Not calculated" record unless the client is eligible and both measurements are in
// range. For 170 cm and 70 kg the BMI is 70 / (1.7 × 1.7) = 24.22, shown as 24.2 kg/m² with
// Healthy weight.
QJsonObject computeBmi(const ClientBasics &client)
{
    QJsonObject record =
        makeMetricRecord(QStringLiteral("Adult BMI"), QStringLiteral("Not calculated"), adultBmiRequirementText(),
                         QStringLiteral("weight / (height in metres squared)"), QString(kCdcAdultBmiUrl));
    // An ineligible client keeps the requirement text as the interpretation, even when height and
    // weight were given.
    if (!client.bmiEligible)
        return record;
    QString reason;
    if (!isAdultBmiMeasurementInRange(client.height, client.weight, &reason)) {
        // A height and weight were given: say why they give no adult BMI, in
        // the words the consultation document uses.
        if (client.height > 0 && client.weight > 0)
            record.insert(QStringLiteral("interpretation"), reason);
        return record;
    }

    const double bmi = bodyMassIndex(client.height, client.weight);
    // The shown value goes through the document's own rounding, so the
    // assessment and the consultation document print the same tenth; the
    // category follows that printed value, so the two never disagree.
    const double shown = roundBmiToTenth(bmi);
    record.insert(QStringLiteral("value"), QString::number(shown, 'f', 1) + QStringLiteral(" kg/m²"));
    record.insert(QStringLiteral("interpretation"),
                  bmiCategory(shown)
                      + QStringLiteral(". Screening category; not a body-fat measurement or diagnosis."));
    // Height is held in centimetres and divided by 100 for the formula text, so 170 appears as 1.7
    // m.
    record.insert(QStringLiteral("method"),
                  QStringLiteral("%1 kg / (%2 m × %2 m). Category uses the result rounded to one decimal.")
                      .arg(methodNumber(client.weight), methodNumber(client.height / 100.0)));
    // Stored unrounded, unlike the printed value. computeWaistRatio takes the presence of this key
    // as the sign that eligibility and measurements passed, so it must be set only on this path.
    record.insert(kNumericValue, bmi);
    return record;
}

// Adds seven point values when the client is eligible, the activity answers agree, known diabetes
// was answered no and every needed question has an answer. Example: a man of 52 with family
// history, no hypertension, not active and 1 weight-chart point scores 2 + 1 + 0 + 1 + 0 + 1 + 1 =
// 6, which meets the 5-point threshold.
QJsonObject computeDiabetesPoints(const QJsonObject &intake, const ClientBasics &client)
{
    QJsonObject record = makeMetricRecord(
        QStringLiteral("CDC/ADA prediabetes screening points"), QStringLiteral("Incomplete"),
        QStringLiteral("Complete the optional screening questions in patient intake. No blood-sugar value or disease "
                       "probability is estimated."),
        QStringLiteral("Sum of age, sex, pregnancy history, family history, diagnosed hypertension, activity and "
                       "selected CDC weight-chart points."),
        QString(kCdcPrediabetesRiskTestUrl));

    // These answers keep three states, because a question without an answer must block the score
    // rather than count as zero points.
    const int family = yesNoAnswer(intake, kScreenFamilyDiabetes);
    const int hypertension = yesNoAnswer(intake, kScreenHypertension);
    const int active = yesNoAnswer(intake, kScreenActive);
    const int gestational = yesNoAnswer(intake, kScreenGestational);
    const int knownDiabetes = yesNoAnswer(intake, kScreenKnownDiabetes);
    bool weightPointsOk = false;
    // A blank or non-numeric answer leaves weightPointsOk false. The flag is needed because toInt
    // returns 0 on failure, and 0 is itself an accepted number of weight points.
    const int weightPoints = assessmentFieldText(intake, kScreenWeightPoints).toInt(&weightPointsOk, 10);
    const bool conflict = activityAnswersConflict(intake);
    const bool male = client.gender == QLatin1String("male");

    // Known diabetes must be answered no. If it is unanswered (-1), an eligible client without
    // conflicting answers enters none of these branches, and the record keeps its request to
    // complete the questions.
    if (client.bmiEligible && !conflict && knownDiabetes == 0) {
        // Only a male client may leave the gestational question unanswered; for every other gender
        // value, a blank one included, the answer is required.
        const bool complete = family != -1 && hypertension != -1 && active != -1 && weightPointsOk && weightPoints >= 0
                              && weightPoints <= kMaxWeightChartPoints && (male || gestational != -1);
        if (!complete)
            return record;
        // Brackets include their lower end: 39 gives 0 points, 40 gives 1, 50 gives 2, and 60 or
        // more gives 3.
        const int agePoints = client.age < 40 ? 0 : client.age < 50 ? 1 : client.age < 60 ? 2 : 3;
        const int sexPoints = male ? 1 : 0;
        // A yes counts only for a client recorded as female, so a stray yes on a male record adds
        // nothing.
        const int gestationalPoints = (client.gender == QLatin1String("female") && gestational == 1) ? 1 : 0;
        const int familyPoints = family == 1 ? 1 : 0;
        const int hypertensionPoints = hypertension == 1 ? 1 : 0;
        // The one answer that scores on no: the question is about being active, the point is for
        // inactivity.
        const int inactivityPoints = active == 0 ? 1 : 0;
        const int total = agePoints + sexPoints + gestationalPoints + familyPoints + hypertensionPoints
                          + inactivityPoints + weightPoints;
        record.insert(QStringLiteral("value"), QStringLiteral("%1 points").arg(total));
        record.insert(QStringLiteral("interpretation"),
                      total >= kScreeningThresholdPoints
                          ? QStringLiteral("Meets the screening threshold (5+). Discuss blood testing with a "
                                           "clinician; this is not a diagnosis.")
                          : QStringLiteral("Below the 5-point screening threshold. This does not exclude prediabetes "
                                           "or diabetes."));
        record.insert(QStringLiteral("method"),
                      QStringLiteral("Age %1 + sex %2 + gestational history %3 + family history %4 + hypertension "
                                     "%5 + inactivity %6 + CDC weight category %7. US screening tool; original "
                                     "validation excluded gestational history. Not a calibrated Philippine "
                                     "probability. Asian populations may have increased risk at lower weight.")
                          .arg(agePoints)
                          .arg(sexPoints)
                          .arg(gestationalPoints)
                          .arg(familyPoints)
                          .arg(hypertensionPoints)
                          .arg(inactivityPoints)
                          .arg(weightPoints));
        record.insert(kNumericValue, total);
    } else if (knownDiabetes == 1) {
        // The branch order decides which explanation is shown: known diabetes comes before
        // conflicting activity answers, and those before ineligibility. The value stays
        // "Incomplete" in all three.
        record.insert(QStringLiteral("interpretation"),
                      QStringLiteral("Known diabetes reported: use the existing clinical care plan; this screening "
                                     "score is not applicable."));
    } else if (conflict) {
        record.insert(QStringLiteral("interpretation"),
                      QStringLiteral("Physical-activity answers conflict. Confirm them in intake before calculating "
                                     "screening points."));
    } else if (!client.bmiEligible) {
        record.insert(QStringLiteral("interpretation"),
                      QStringLiteral("Not eligible for this implementation: adults 20+ only; pregnancy must be "
                                     "excluded. No pediatric or pregnancy risk model is included."));
    }
    return record;
}

// Needs the finished BMI record and calculates only when that record holds a number. An 85 cm
// waist at a height of 170 cm gives 0.50.
QJsonObject computeWaistRatio(const QJsonObject &intake, const ClientBasics &client, const QJsonObject &bmi)
{
    QJsonObject record = makeMetricRecord(
        QStringLiteral("Waist-to-height ratio"), QStringLiteral("Not calculated"),
        QStringLiteral("Requires recorded waist circumference, eligible adult BMI below 35, and pregnancy exclusion."),
        QStringLiteral("Waist circumference / height, using centimetres for both."), QString(kNiceCentralAdiposityUrl));
    const double waist = assessmentFieldNumber(intake, kWaist);
    // The BMI limit reads the BMI as it is shown, rounded to one decimal.
    if (!bmi.contains(kNumericValue) || roundBmiToTenth(bmi.value(kNumericValue).toDouble()) >= kWaistMaxBmi
        || waist < kWaistMinCm || waist > kWaistMaxCm)
        return record;

    // The height was already accepted by the range check in computeBmi, since without that the BMI
    // record has no number.
    const double ratio = waist / client.height;
    // The band reads the ratio as it is printed, as BMI's does: 0.4999
    // prints "0.50" and is in the band of 0.50.
    const QString printed = QString::number(ratio, 'f', 2);
    record.insert(QStringLiteral("value"), printed);
    // Parsing the printed text gives the same double as the matching literal in waistBand, so a
    // printed 0.60 is not below 0.6 and lands in the top band.
    record.insert(QStringLiteral("interpretation"), waistBand(printed.toDouble())
                                                        + QStringLiteral(" A screening calculation, not an "
                                                                         "organ-function result."));
    record.insert(QStringLiteral("method"),
                  QStringLiteral("%1 cm waist / %2 cm height. Classification uses the ratio as printed; applies only "
                                 "to eligible adults with BMI below 35.")
                      .arg(methodNumber(waist), methodNumber(client.height)));
    record.insert(kNumericValue, ratio);
    return record;
}

// Passes on a recorded figure rather than deriving one. It needs an adult age, but neither BMI
// eligibility nor a usable height and weight.
QJsonObject computeWeeklyActivity(const QJsonObject &intake, const ClientBasics &client)
{
    QJsonObject record = makeMetricRecord(
        QStringLiteral("Weekly moderate activity"), QStringLiteral("Not recorded"),
        QStringLiteral("Record minutes of moderate-intensity activity in the Lifestyle tab. Qualitative activity "
                       "answers are not converted to minutes."),
        QStringLiteral("Recorded moderate-intensity minutes per week; no estimated vigorous-activity conversion."),
        QString(kWhoPhysicalActivityUrl));
    const double minutes = assessmentFieldNumber(intake, kActivityMinutes);
    // Zero minutes is a valid record and is shown as "0 min/week"; a negative number, or one above
    // kMinutesPerWeek, leaves the record at "Not recorded".
    if (!client.adult || minutes < 0.0 || minutes > kMinutesPerWeek)
        return record;

    // Shown without decimals, while the number stored below keeps any fraction.
    record.insert(QStringLiteral("value"), QString::number(minutes, 'f', 0) + QStringLiteral(" min/week"));
    record.insert(QStringLiteral("interpretation"),
                  QStringLiteral("Self-reported activity, not a fitness measurement. WHO adult guidance starts at 150 "
                                 "minutes of moderate activity weekly; individual plans should consider ability and "
                                 "health context."));
    record.insert(kNumericValue, minutes);
    return record;
}

} // namespace

// Returns 1 for yes, 0 for no and -1 for every other text, a blank included. Callers must compare
// with the exact value: used as a plain condition, -1 would count as true.
int yesNoAnswer(const QJsonObject &intake, const QString &key)
{
    const QString answer = assessmentFieldLowerText(intake, key);
    if (answer == QLatin1String("yes"))
        return 1;
    if (answer == QLatin1String("no"))
        return 0;
    return -1;
}

// Builds the five text fields the metrics share. It sets neither kNumericValue nor kind: the
// calculations add the first on success, buildIntakeAssessment adds the second.
QJsonObject makeMetricRecord(const QString &name, const QString &value, const QString &interpretation,
                             const QString &method, const QString &source)
{
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("value"), value},
        {QStringLiteral("interpretation"), interpretation},
        {QStringLiteral("method"), method},
        {QStringLiteral("source"), source},
    };
}

// SHA-256 of the compact JSON, as 64 hex digits. QJsonObject keeps its keys sorted, so the order
// in which answers were inserted does not change the result, but a changed value or an added key
// does.
QString assessmentInputFingerprint(const QJsonObject &intake)
{
    const QByteArray compact = QJsonDocument(intake).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(QCryptographicHash::hash(compact, QCryptographicHash::Sha256).toHex());
}

QJsonObject buildIntakeAssessment(const QJsonObject &intake)
{
    return buildIntakeAssessment(intake, loadReportReferencePack());
}

QJsonObject buildIntakeAssessment(const QJsonObject &stored, const QJsonObject &pack)
{
    // An imported number or true/false in an answer field counts as the text
    // every output prints for it; the fingerprint is of the record as stored.
    const QJsonObject intake = readClientAnswers(stored);
    const ClientBasics client = readBasics(intake);

    // BMI first: the waist ratio depends on it.
    QJsonObject bmi = computeBmi(client);
    QJsonObject diabetes = computeDiabetesPoints(intake, client);
    QJsonObject waist = computeWaistRatio(intake, client, bmi);
    QJsonObject activity = computeWeeklyActivity(intake, client);

    // kind is added after the calculations, so it is present whether or not a metric was
    // calculated. This must happen before result is built, because result stores copies of the
    // four objects.
    bmi.insert(QStringLiteral("kind"), QStringLiteral("Calculated screening measure"));
    diabetes.insert(QStringLiteral("kind"), QStringLiteral("Screening points, not probability"));
    waist.insert(QStringLiteral("kind"), QStringLiteral("Calculated screening measure"));
    activity.insert(QStringLiteral("kind"), QStringLiteral("Recorded intake, not generated"));

    QJsonObject result{
        {QStringLiteral("model_version"), QString(kModelVersion)},
        {QStringLiteral("basis"), QStringLiteral("Patient intake after a completed USB session. USB packets do not "
                                                 "provide or validate these medical calculations.")},
        {QString(kMetricBmi), bmi},
        {QString(kMetricWaist), waist},
        {QString(kMetricDiabetes), diabetes},
        {QString(kMetricActivity), activity},
    };

    // The panels are given result as it stands here, so the four metrics must already be in it.
    const QJsonArray panels = buildAssessmentPanels(pack, intake, client.age, client.gender, result);
    result.insert(QStringLiteral("panels"), panels);
    // An empty pack has neither key, so both entries are then left out instead of being written as
    // empty text.
    if (pack.contains(QStringLiteral("version")))
        result.insert(QStringLiteral("evidence_version"), pack.value(QStringLiteral("version")).toString());
    if (pack.contains(QStringLiteral("purpose")))
        result.insert(QStringLiteral("evidence_notice"), pack.value(QStringLiteral("purpose")).toString());
    // True only when the number of panels is exactly kPanelCount; a shorter list counts as
    // evidence not available.
    result.insert(QStringLiteral("evidence_available"), panels.size() == kPanelCount);
    // Taken from stored, not from the converted copy, so passing the same stored record to
    // assessmentInputFingerprint gives the same text and shows that the answers have not changed.
    result.insert(QStringLiteral("input_fingerprint"), assessmentInputFingerprint(stored));
    result.insert(QStringLiteral("wellness_score"), computeWellnessHabitsScore(intake));
    // Comes last because the plan is given the result with metrics, panels and habits score
    // already inserted.
    result.insert(QStringLiteral("consultation"), buildConsultationPlan(intake, result));
    return result;
}
