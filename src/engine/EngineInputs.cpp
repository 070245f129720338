#include "engine/EngineInputs.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/TermText.h"

namespace {

const char *const kTextFields[] = {"blood_pressure", "blood_sugar", "oxygen_saturation", "smoking", "activity",
                                   "sleep",          "stress",      "alcohol",           "diet",    "hydration",
                                   "meals",          "caffeine",    "work_pattern",      "pulse",   "temperature",
                                   "allergies"};

} // namespace

FieldTexts buildFieldTexts(const QJsonObject &cleaned)
{
    FieldTexts texts;
    for (const char *field : kTextFields)
        texts.insert(QLatin1String(field), cleaned.value(QLatin1String(field)).toString());
    const QString conditionsText =
        jsonValueToStringList(cleaned.value(QStringLiteral("conditions"))).join(QStringLiteral(". "));
    const QString concernGoalText = cleaned.value(QStringLiteral("concerns")).toString() + QStringLiteral(". ")
                                    + cleaned.value(QStringLiteral("wellness_goals")).toString();
    texts.insert(QStringLiteral("conditions_text"), conditionsText);
    texts.insert(QStringLiteral("concern_goal_text"), concernGoalText);
    texts.insert(QStringLiteral("client_narrative"), conditionsText + QStringLiteral(". ") + concernGoalText);
    texts.insert(QStringLiteral("goal_text"), concernGoalText);
    return texts;
}

// Adult BMI for an eligible client (isAdultBmiEligible) whose height and
// weight give one (isAdultBmiMeasurementInRange: the adult range and a value
// above 5 and below 100), by the one formula of the system. bmi stays 0 when
// an input is missing or no adult BMI is given.
void computeBmi(const QJsonObject &cleaned, bool *available, double *bmi, QString *unavailableReason)
{
    *available = false;
    *bmi = 0.0;
    if (unavailableReason)
        unavailableReason->clear();
    double height = 0, weight = 0;
    if (!readJsonNumber(cleaned.value(QStringLiteral("height")), &height) || !(height > 0)
        || !readJsonNumber(cleaned.value(QStringLiteral("weight")), &weight) || !(weight > 0))
        return;
    if (!isAdultBmiEligible(cleaned)) {
        if (unavailableReason)
            *unavailableReason = adultBmiRequirementText();
        return;
    }
    if (!isAdultBmiMeasurementInRange(height, weight, unavailableReason))
        return;
    *bmi = bodyMassIndex(height, weight);
    *available = true;
}

FieldNumbers buildFieldNumbers(const QJsonObject &cleaned, bool bmiAvailable, double bmi)
{
    FieldNumbers numbers;
    // The BMI rules read the value every text prints, rounded to one decimal.
    if (bmiAvailable)
        numbers.insert(QStringLiteral("bmi"), roundBmiToTenth(bmi));
    double systolic = 0, diastolic = 0;
    if (parseBloodPressure(cleaned.value(QStringLiteral("blood_pressure")).toString(), &systolic, &diastolic)) {
        numbers.insert(QStringLiteral("bp_systolic"), systolic);
        numbers.insert(QStringLiteral("bp_diastolic"), diastolic);
    }
    double sleepHours = 0;
    if (readJsonNumber(cleaned.value(QStringLiteral("sleep_hours")), &sleepHours))
        numbers.insert(QStringLiteral("sleep_hours"), sleepHours);
    return numbers;
}
