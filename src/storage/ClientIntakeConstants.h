#pragma once

// Keys, file name, summary texts and stored values of the client intake
// record (last_patient_info.json) and the active client.

namespace intake {

inline constexpr char kLastPatientFile[] = "last_patient_info.json";

// ---- Record keys --------------------------------------------------------------

// The six screening keys, in key order (they are written first).
inline constexpr char kKeyScreenActive[] = "screen_active";
inline constexpr char kKeyScreenFamilyDiabetes[] = "screen_family_diabetes";
inline constexpr char kKeyScreenGestational[] = "screen_gestational";
inline constexpr char kKeyScreenHypertension[] = "screen_hypertension";
inline constexpr char kKeyScreenKnownDiabetes[] = "screen_known_diabetes";
inline constexpr char kKeyScreenWeightPoints[] = "screen_weight_points";
inline constexpr const char *kScreeningKeys[] = {
    kKeyScreenActive,       kKeyScreenFamilyDiabetes, kKeyScreenGestational,
    kKeyScreenHypertension, kKeyScreenKnownDiabetes,  kKeyScreenWeightPoints,
};

inline constexpr char kKeyName[] = "name";
inline constexpr char kKeyAge[] = "age";
inline constexpr char kKeyWaist[] = "waist_cm";
inline constexpr char kKeyActivityMinutes[] = "activity_minutes_week";
inline constexpr char kKeyHeight[] = "height";
inline constexpr char kKeyWeight[] = "weight";
inline constexpr char kKeyGender[] = "gender";
inline constexpr char kKeyBloodPressure[] = "blood_pressure";
inline constexpr char kKeyBloodSugar[] = "blood_sugar";
inline constexpr char kKeyOxygen[] = "oxygen_saturation";
inline constexpr char kKeyPulse[] = "pulse";
inline constexpr char kKeyTemperature[] = "temperature";
inline constexpr char kKeyDiet[] = "diet";
inline constexpr char kKeySleep[] = "sleep";
inline constexpr char kKeyStress[] = "stress";
inline constexpr char kKeyActivity[] = "activity";
inline constexpr char kKeySmoking[] = "smoking";
inline constexpr char kKeyAlcohol[] = "alcohol";
inline constexpr char kKeyHydration[] = "hydration";
inline constexpr char kKeyMeals[] = "meals";
inline constexpr char kKeySleepHours[] = "sleep_hours";
inline constexpr char kKeyCaffeine[] = "caffeine";
inline constexpr char kKeyWorkPattern[] = "work_pattern";
inline constexpr char kKeyMedications[] = "medications";
inline constexpr char kKeySupplements[] = "supplements";
inline constexpr char kKeyAllergies[] = "allergies";
inline constexpr char kKeyPregnancy[] = "pregnancy_status";
inline constexpr char kKeyNotes[] = "consultation_notes";
inline constexpr char kKeyConcernDuration[] = "concern_duration";
inline constexpr char kKeyReadiness[] = "readiness";
inline constexpr char kKeyPreferredFocus[] = "preferred_focus";
inline constexpr char kKeyFoodPreferences[] = "food_preferences";
inline constexpr char kKeyMovementContext[] = "movement_context";
inline constexpr char kKeyDailyBarriers[] = "daily_barriers";
inline constexpr char kKeyFollowup[] = "followup_preference";
inline constexpr char kKeyComplaints[] = "complaints";
inline constexpr char kKeyConcerns[] = "concerns";
inline constexpr char kKeyGoals[] = "wellness_goals";
inline constexpr char kKeyConditions[] = "conditions";

// The answer keys from name to followup_preference, in record order. Every
// one of them is a trimmed text; gender is the sex text.
inline constexpr const char *kAnswerKeys[] = {
    kKeyName,
    kKeyAge,
    kKeyWaist,
    kKeyActivityMinutes,
    kKeyHeight,
    kKeyWeight,
    kKeyGender,
    kKeyBloodPressure,
    kKeyBloodSugar,
    kKeyOxygen,
    kKeyPulse,
    kKeyTemperature,
    kKeyDiet,
    kKeySleep,
    kKeyStress,
    kKeyActivity,
    kKeySmoking,
    kKeyAlcohol,
    kKeyHydration,
    kKeyMeals,
    kKeySleepHours,
    kKeyCaffeine,
    kKeyWorkPattern,
    kKeyMedications,
    kKeySupplements,
    kKeyAllergies,
    kKeyPregnancy,
    kKeyNotes,
    kKeyConcernDuration,
    kKeyReadiness,
    kKeyPreferredFocus,
    kKeyFoodPreferences,
    kKeyMovementContext,
    kKeyDailyBarriers,
    kKeyFollowup,
};

// The four required answers, in the order they are checked and marked.
inline constexpr const char *kRequiredKeys[] = {kKeyName, kKeyAge, kKeyHeight, kKeyWeight};

inline constexpr char kSexMale[] = "Male";
inline constexpr char kSexFemale[] = "Female";

// ---- Summary ----------------------------------------------------------------------

struct SummaryLine
{
    const char *key;
    const char *label; // the line is "<label>: <value>"
};
// Fixed order; oxygen saturation follows temperature.
inline constexpr SummaryLine kSummaryLines[] = {
    {kKeyBloodPressure, "Blood Pressure"},
    {kKeyBloodSugar, "Blood Sugar"},
    {kKeyPulse, "Pulse Rate"},
    {kKeyTemperature, "Temperature"},
    {kKeyOxygen, "Oxygen Saturation"},
    {kKeyDiet, "Diet Type"},
    {kKeySleep, "Sleep Quality"},
    {kKeyStress, "Stress Level"},
    {kKeyActivity, "Physical Activity"},
    {kKeySmoking, "Smoking"},
    {kKeyAlcohol, "Alcohol Use"},
};

// Labels searched in the summary when the dialog refills its measures, in
// the order they are tested on every line.
inline constexpr SummaryLine kSummaryRefillLabels[] = {
    {kKeyBloodPressure, "Blood Pressure:"}, {kKeyBloodSugar, "Blood Sugar:"},
    {kKeyOxygen, "Oxygen Saturation:"},     {kKeyPulse, "Pulse Rate:"},
    {kKeyTemperature, "Temperature:"},      {kKeyDiet, "Diet Type:"},
    {kKeySleep, "Sleep Quality:"},          {kKeyStress, "Stress Level:"},
    {kKeyActivity, "Physical Activity:"},   {kKeySmoking, "Smoking:"},
    {kKeyAlcohol, "Alcohol Use:"},
};

// ---- Measure checks at save -----------------------------------------------------------
// The one copy of the intake bounds (inclusive): the dialog checks a save
// against them and the scan request a stored intake. Age a whole number,
// height in cm, weight in kg.
inline constexpr int kMinAge = 1;
inline constexpr int kMaxAge = 120;
inline constexpr double kMinHeightCm = 30.0;
inline constexpr double kMaxHeightCm = 250.0;
inline constexpr double kMinWeightKg = 1.0;
inline constexpr double kMaxWeightKg = 500.0;

// ---- Free-text limit at save -------------------------------------------------------
// The longest answer a free-text field keeps (characters, after trimming):
// a whole page of words, far below what would slow the consultation
// document or swell its files.
inline constexpr int kMaxFreeTextLength = 4000; // characters

// ---- Messages -----------------------------------------------------------------------

} // namespace intake
