/*
 * Tests intake answers against the limits in the intake constants and reports failures as lists,
 * without changing the answers. The measures are parsed from their text and compared with a range;
 * the free texts are walked through a table and only their length is tested. Both list builders go
 * on after a failure, so one call gives the caller every problem of its kind.
 */
#include "storage/IntakeMeasureChecks.h"

#include "storage/ClientIntakeConstants.h"

#include <cmath>

namespace {

// One row per free text. The row order is the order of the reported problems, and a text without a
// row is not measured.
struct FreeTextField
{
    const char *key;
    const char *name; // how the limit message names the field
};
// In the order the dialog shows them, tab by tab.
constexpr FreeTextField kFreeTextFields[] = {
    {intake::kKeyName, "The full name"},
    {intake::kKeyBloodPressure, "Blood pressure"},
    {intake::kKeyFoodPreferences, "Food preferences"},
    {intake::kKeyMovementContext, "Movement comfort"},
    {intake::kKeyDailyBarriers, "Daily barriers"},
    {intake::kKeyMedications, "Current medicines"},
    {intake::kKeySupplements, "Current supplements"},
    {intake::kKeyAllergies, "Allergies"},
    {intake::kKeyNotes, "Other useful context"},
    {intake::kKeyGoals, "The wellness goal"},
    {intake::kKeyConcerns, "Concerns"},
};

// The parse can succeed for "inf" and "nan", so finiteness is tested apart from ok. Blank text
// fails the parse.
bool realWithin(const QString &text, double low, double high)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) && number >= low && number <= high;
}

} // namespace

bool isAcceptableIntakeAge(const QString &text)
{
    bool ok = false;
    // Base 10 is fixed, so "0x1E" is refused, as is "30.0"; " 42 " passes once trimmed.
    const int age = text.trimmed().toInt(&ok, 10);
    return ok && age >= intake::kMinAge && age <= intake::kMaxAge;
}

bool isAcceptableIntakeHeight(const QString &text)
{
    return realWithin(text, intake::kMinHeightCm, intake::kMaxHeightCm);
}

bool isAcceptableIntakeWeight(const QString &text)
{
    return realWithin(text, intake::kMinWeightKg, intake::kMaxWeightKg);
}

// The ranges in the messages are written out while the tests use the constants: a changed limit
// needs both edited.
QVector<IntakeMeasureProblem> checkIntakeMeasures(const ClientIntakeAnswers &answers)
{
    QVector<IntakeMeasureProblem> problems;
    if (!isAcceptableIntakeAge(answers.value(intake::kKeyAge)))
        problems.append({QLatin1String(intake::kKeyAge), "Age must be a whole number from 1 to 120."});
    if (!isAcceptableIntakeHeight(answers.value(intake::kKeyHeight)))
        problems.append({QLatin1String(intake::kKeyHeight), "Height must be a number from 30 to 250 cm."});
    if (!isAcceptableIntakeWeight(answers.value(intake::kKeyWeight)))
        problems.append({QLatin1String(intake::kKeyWeight), "Weight must be a number from 1 to 500 kg."});
    return problems;
}

QVector<IntakeTextProblem> checkIntakeFreeTextLengths(const ClientIntakeAnswers &answers)
{
    QVector<IntakeTextProblem> problems;
    for (const FreeTextField &field : kFreeTextFields) {
        QString text;
        // Concerns and goal are members of their own in the answers, so these two keys are not
        // looked up through value().
        if (qstrcmp(field.key, intake::kKeyConcerns) == 0)
            text = answers.concerns;
        else if (qstrcmp(field.key, intake::kKeyGoals) == 0)
            text = answers.goal;
        else
            text = answers.value(field.key);
        // QString::size() would count an emoji outside the basic plane as two; as UCS-4 it counts
        // once. A text of exactly the limit passes.
        if (text.trimmed().toUcs4().size() > intake::kMaxFreeTextLength)
            problems.append({QLatin1String(field.key), field.name, intake::kMaxFreeTextLength});
    }
    return problems;
}
