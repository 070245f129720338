/*
 * Turns the recorded intake and an assessment record of calculated metrics into a plan with two
 * lists: checks, which ask for missing or conflicting entries to be cleared up, and actions, which
 * are steps to discuss. The rules run once from top to bottom and append as they go, so their
 * order is the order of the plan. Metrics are read, not recalculated, while blood pressure, known
 * diabetes, the activity answers and the concerns come from the intake. The fallback step has to
 * follow every rule that can add an action, because it tests whether that list is still empty.
 */
#include "knowledge/ConsultationPlan.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/BodyMassIndex.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/TermText.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// A metric counts as calculated when the key is present, whatever it holds. A recorded 0 therefore
// counts, and a metric without a result has to leave the key out.
bool hasNumber(const QJsonObject &metric)
{
    return metric.contains(assessment::kNumericValue);
}

// Gives 0 when the key is missing, which a threshold test would take for a real low value, so
// hasNumber has to guard its use.
double numberOf(const QJsonObject &metric)
{
    return metric.value(assessment::kNumericValue).toDouble();
}

// A finite, non-negative number, or nothing usable.
bool parsesAsNonNegativeNumber(const QString &text)
{
    bool ok = false;
    // The conversion also accepts words such as "inf" and "nan", hence the finite test. Text with
    // a unit, such as "170 cm", fails to convert.
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) && number >= 0.0;
}

} // namespace

// Adds to the caller's array in place and writes all five keys even when the source is empty, so
// each action has the same shape. The id is not compared with those already there.
void appendConsultationAction(QJsonArray &actions, const QString &id, const QString &title, const QString &reason,
                              const QString &action, const QString &source)
{
    actions.append(QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("reason"), reason},
        {QStringLiteral("action"), action},
        {QStringLiteral("source"), source},
    });
}

QJsonObject buildConsultationPlan(const QJsonObject &intake, const QJsonObject &assessmentRecord)
{
    using namespace assessment;

    QJsonArray checks;
    QJsonArray actions;

    // A metric missing from the record becomes an empty object here, which hasNumber then reports
    // as not calculated.
    const QJsonObject bmi = assessmentRecord.value(kMetricBmi).toObject();
    const QJsonObject waist = assessmentRecord.value(kMetricWaist).toObject();
    const QJsonObject diabetes = assessmentRecord.value(kMetricDiabetes).toObject();
    const QJsonObject activity = assessmentRecord.value(kMetricActivity).toObject();

    // 1. Calculations: count the calculated ones, ask for what the others need.
    int availableCalculations = 0;
    for (const QJsonObject &metric : {bmi, waist, diabetes, activity}) {
        if (hasNumber(metric))
            ++availableCalculations;
        else
            checks.append(metric.value(QStringLiteral("name")).toString() + QStringLiteral(": ")
                          + metric.value(QStringLiteral("interpretation")).toString());
    }

    // 2. Blood pressure as typed into the intake.
    const QString bloodPressure = assessmentFieldText(intake, kBloodPressure);
    if (!bloodPressure.isEmpty()) {
        // Built once and kept between calls. The anchors make the whole entry count: "120 / 80
        // mmHg" and "120/80" match, while "120/80 mm Hg" or a trailing note does not and leads to
        // the check below.
        static const QRegularExpression pattern(QStringLiteral("^([0-9]{2,3})\\s*/\\s*([0-9]{2,3})(?:\\s*mmHg)?$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = pattern.match(bloodPressure);
        const int systolic = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int diastolic = match.hasMatch() ? match.captured(2).toInt() : 0;
        // Systolic must be strictly greater, so swapped numbers such as 80/120, or equal ones, are
        // sent back for confirmation instead of being judged.
        const bool usable = match.hasMatch() && systolic >= kMinSystolic && systolic <= kMaxSystolic
                            && diastolic >= kMinDiastolic && diastolic <= kMaxDiastolic && systolic > diastolic;
        if (!usable) {
            checks.append(QStringLiteral(
                "Blood pressure: confirm the entered numbers and units before interpreting this reading."));
        } else {
            bool ageOk = false;
            const double age = assessmentFieldText(intake, kAge).toDouble(&ageOk);
            // A missing or unreadable age leaves this false. Both ends of the age range are
            // included.
            const bool adult = ageOk && std::isfinite(age) && age >= kAdultMinAge && age <= kAdultMaxAge;
            const bool high = systolic >= kHighSystolic || diastolic >= kHighDiastolic;
            // A very high reading is named at any age and without one, in the
            // prevention review's words, so every page says the same.
            const bool veryHigh = isVeryHighBloodPressure(systolic, diastolic);
            // An ordinary high reading needs a known adult age, and without one it adds neither an
            // action nor a check. One number at its limit is enough for high. Both cases share the
            // id and source; only the title and the advice differ.
            if (veryHigh || (adult && high)) {
                appendConsultationAction(
                    actions, QStringLiteral("blood-pressure"),
                    veryHigh ? QString::fromUtf8(KnowledgeConstants::kVeryHighBloodPressureTitle)
                             : QStringLiteral("Confirm the entered blood pressure"),
                    QStringLiteral("Recorded blood pressure: ") + bloodPressure
                        + QStringLiteral(". This is an intake entry, not a verified USB reading or diagnosis."),
                    veryHigh ? QString::fromUtf8(KnowledgeConstants::kVeryHighBloodPressureAction)
                             : QStringLiteral("Repeat using correct technique and review with a clinician. Pregnancy "
                                              "or new symptoms require individualized advice; this report does not "
                                              "assess or rule out emergencies."),
                    QString(kHighBloodPressureEmergencyUrl));
            }
        }
    }

    // 3. Diabetes: an existing diagnosis comes first; otherwise the screening points.
    const QString diabetesSource = diabetes.value(QStringLiteral("source")).toString();
    // A reported diagnosis shuts out the screening action even when the points reach the
    // threshold, since advice to ask about a first test would not fit. The points still count
    // among the available calculations.
    if (assessmentFieldText(intake, kScreenKnownDiabetes).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
        appendConsultationAction(
            actions, QStringLiteral("existing-diabetes"), QStringLiteral("Continue your existing diabetes care"),
            QStringLiteral("A previous diabetes diagnosis was reported."),
            QStringLiteral("Review your existing care plan with your clinician. This wellness report does not change "
                           "medication or replace monitoring."),
            diabetesSource);
    } else if (hasNumber(diabetes)) {
        const int points = int(numberOf(diabetes));
        // The threshold itself triggers the step. The 5 is written out in the reason text, so a
        // change to the constant has to be made there as well.
        if (points >= kScreeningThresholdPoints) {
            appendConsultationAction(
                actions, QStringLiteral("glucose-screening"), QStringLiteral("Discuss blood testing"),
                QStringLiteral("Screening questionnaire: %1 points, at or above the 5-point threshold.").arg(points),
                QStringLiteral("Ask a clinician whether blood testing is appropriate. Questionnaire points do not "
                               "diagnose prediabetes or diabetes."),
                diabetesSource);
        }
    }

    // 4. Body size outside the healthy-weight band, read on the BMI as shown.
    const double shownBmi = roundBmiToTenth(numberOf(bmi));
    // Rounding first keeps the rule in step with the printed value: 24.95 shows as 25.0 and
    // triggers, 18.45 shows as 18.5 and does not. Without hasNumber, a missing BMI would read as 0
    // and count as underweight.
    if (hasNumber(bmi) && (shownBmi < 18.5 || shownBmi >= 25.0)) {
        appendConsultationAction(
            actions, QStringLiteral("body-size"), QStringLiteral("Review body-size measurements"),
            QStringLiteral("Calculated BMI: ") + bmi.value(QStringLiteral("value")).toString() + QStringLiteral("."),
            QStringLiteral("Confirm height and weight and discuss their meaning in your personal health context. Do "
                           "not choose a restrictive diet from this number alone."),
            bmi.value(QStringLiteral("source")).toString());
    }

    // 5. Waist-to-height ratio of 0.5 or more.
    if (hasNumber(waist) && numberOf(waist) >= 0.5) {
        // The ratio is compared unrounded, unlike the BMI: 0.5 triggers the step and 0.499 does
        // not.
        appendConsultationAction(
            actions, QStringLiteral("waist-review"), QStringLiteral("Discuss waist measurement"),
            QStringLiteral("Waist-to-height ratio: ") + waist.value(QStringLiteral("value")).toString()
                + QStringLiteral("."),
            QStringLiteral("Confirm how the waist was measured and discuss central adiposity alongside other health "
                           "information."),
            waist.value(QStringLiteral("source")).toString());
    }

    // 6. Any recorded weekly activity.
    if (hasNumber(activity)) {
        // Zero recorded minutes also lead here, because only the presence of the number is tested.
        // The amount does not change the advice.
        appendConsultationAction(
            actions, QStringLiteral("movement"), QStringLiteral("Agree on a practical movement goal"),
            QStringLiteral("Recorded moderate activity: ") + activity.value(QStringLiteral("value")).toString()
                + QStringLiteral("."),
            QStringLiteral("Discuss an achievable activity plan that suits your ability and health context. Track "
                           "minutes consistently; this record is not a fitness measurement."),
            activity.value(QStringLiteral("source")).toString());
    }

    // 7. and 8. Activity answers that do not agree.
    const QString activityChoice = assessmentFieldLowerText(intake, kActivity);
    const QString screenActive = assessmentFieldLowerText(intake, kScreenActive);
    // Only clear contradictions are named: "no" with "active" or "very active", and "yes" with
    // "sedentary". A blank answer or any other choice adds nothing.
    if ((screenActive == QLatin1String("no")
         && (activityChoice == QLatin1String("active") || activityChoice == QLatin1String("very active")))
        || (screenActive == QLatin1String("yes") && activityChoice == QLatin1String("sedentary"))) {
        checks.append(QStringLiteral("Activity answers use different descriptions. Clarify the screening answer and "
                                     "the Lifestyle activity choice before relying on the screening score."));
    }
    // Independent of the test above, so a "no" beside "very active" and enough weekly minutes adds
    // two checks. The 150 in the text has to follow the constant.
    if (hasNumber(activity) && numberOf(activity) >= kGuidanceMinutesPerWeek && screenActive == QLatin1String("no")) {
        checks.append(QStringLiteral("Weekly moderate activity is recorded as 150 minutes or more, while the screening "
                                     "answer says not physically active. Review both answers; no automatic correction "
                                     "was made."));
    }

    // 9. Numeric fields that hold something other than a usable number.
    for (const QLatin1String key : {kHeight, kWeight, kWaist, kActivityMinutes}) {
        const QString text = assessmentFieldText(intake, key);
        // Blank fields are passed over here, as they are missing and not malformed. "-5" and "170
        // cm" are both reported, and "0" is accepted.
        if (!text.isEmpty() && !parsesAsNonNegativeNumber(text))
            checks.append(
                QStringLiteral("Review %1: the recorded value is not a usable non-negative number.").arg(key));
    }

    // 10. Free-text concerns are discussed, never interpreted.
    if (!assessmentFieldText(intake, kConcerns).isEmpty()) {
        // Only the presence of concerns is tested, and their wording is not copied into the plan.
        appendConsultationAction(
            actions, QStringLiteral("reported-concerns"), QStringLiteral("Discuss the patient's concerns"),
            QStringLiteral("Concerns were recorded in intake."),
            QStringLiteral("Review the patient's own wording together. Free-text concerns are not automatically "
                           "interpreted as diagnoses or ruled out by this report."),
            QString());
    }

    // 11. Never leave the plan without a step.
    if (actions.isEmpty()) {
        // Looks at actions alone, so a plan that holds nothing but checks still receives this
        // step.
        appendConsultationAction(
            actions, QStringLiteral("review-context"), QStringLiteral("Complete a shared wellness review"),
            QStringLiteral("No specific action rule was triggered by the available inputs."),
            QStringLiteral("Review missing information, the patient's priorities and any ongoing concerns. Absence of "
                           "a triggered rule does not mean healthy or disease-free."),
            QString());
    }

    // The patient's goal and the typed blood pressure go in as plain text.
    // buildConsultationPlanHtml does the escaping, and escaping here as well would print visible
    // entities.
    return QJsonObject{
        {QStringLiteral("version"), QString(kPlanVersion)},
        {QStringLiteral("method"),
         QStringLiteral("Deterministic evidence-linked rules and templates; no trained clinical model")},
        {QStringLiteral("validation"),
         QStringLiteral("Software-tested. Clinical accuracy improvement has not been established.")},
        {QStringLiteral("available_calculations"), availableCalculations},
        {QStringLiteral("checks"), checks},
        {QStringLiteral("actions"), actions},
        {QStringLiteral("patient_goal"), assessmentFieldText(intake, kWellnessGoals)},
        {QStringLiteral("review_status"), QStringLiteral("Draft for practitioner review")},
    };
}
