/*
 * Finds the words a reader sees for a field key, looking first in a small table of printed labels
 * and then in the knowledge-base seed rules. The first match wins, so a key in both tables takes
 * its printed label. intakeFieldName builds on intakeFieldLabel and turns its empty answer for an
 * unknown key into readable text.
 */
#include "knowledge/IntakeFieldLabel.h"

#include "knowledge/KnowledgeBaseSeed.h"

namespace {

struct FieldLabel
{
    const char *key;
    const char *label;
};

// The fields the engine derives from the intake, and the intake fields the
// printed pages name by a word of the text table.
constexpr FieldLabel kPrintedFieldLabels[] = {
    {"bmi", "BMI"},
    {"bp_systolic", "Systolic pressure"},
    {"bp_diastolic", "Diastolic pressure"},
    {"blood_pressure", "Blood pressure"},
    {"blood_sugar", "Blood sugar"},
    {"client_narrative", "Client narrative"},
    {"concern_goal_text", "Concern and goal"},
    {"goal_text", "Concern and goal"},
    {"conditions_text", "Reported background"},
    {"concerns", "Concerns"},
    {"wellness_goals", "Wellness goals"},
    {"sleep", "Sleep"},
    {"diet", "Diet"},
    {"activity", "Activity"},
    {"smoking", "Smoking"},
    {"hydration", "Hydration"},
    {"allergies", "Allergies"},
};

} // namespace

QString intakeFieldLabel(const QString &fieldKey)
{
    for (const FieldLabel &entry : kPrintedFieldLabels) {
        if (fieldKey == QLatin1String(entry.key))
            return QString::fromUtf8(entry.label);
    }
    for (const IntakeFieldRuleSeed &row : kSeedIntakeFieldRules) {
        if (fieldKey == QLatin1String(row.fieldName))
            return QString::fromUtf8(row.label);
    }
    return QString();
}

QString intakeFieldName(const QString &fieldKey)
{
    const QString label = intakeFieldLabel(fieldKey);
    // replace changes its string in place, so it works on a copy of the key; an unknown "some_key"
    // becomes "some key".
    return label.isEmpty() ? QString(fieldKey).replace(QLatin1Char('_'), QLatin1Char(' ')) : label;
}
