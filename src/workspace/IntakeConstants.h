#pragma once

// Names, fixed texts, item lists and sizes of the client record dialog and
// the consent checklist. The texts here are fixed English texts that are
// stored as they are shown; translatable texts live with their dialog.

namespace IntakeConstants {

// ---- Client record dialog -------------------------------------------------------

inline constexpr char DialogObjectName[] = "patientFormDialog";
inline constexpr char ConfirmIconPath[] = "assets/images/icons/play-button-patient.png";
inline constexpr int ConfirmIconSize = 24;
inline constexpr int ConfirmMinimumWidth = 140;

inline constexpr int DialogMinimumWidth = 720;
inline constexpr int DialogMinimumHeight = 480;
inline constexpr int DialogPreferredWidth = 860;
inline constexpr int DialogPreferredHeight = 540;
inline constexpr int DialogScreenAllowance = 64;

inline constexpr char CueIntakeGuide[] = "intake_guide";
inline constexpr char CueClientReady[] = "client_ready";

// Dynamic properties the style sheet selects on.
inline constexpr char PropertyRole[] = "role";
inline constexpr char PropertyVariant[] = "variant";
inline constexpr char PropertyInvalid[] = "invalid";
inline constexpr char PropertyDialogChoice[] = "dialogChoice";
inline constexpr char PropertyDialogStep[] = "dialogStep";
inline constexpr char PropertyPatientCondition[] = "patientCondition";
inline constexpr char PropertyPatientFieldLabel[] = "patientFieldLabel";
inline constexpr char PropertyCard[] = "card";

// Tab titles, in order (never translated).
inline constexpr const char *TabTitles[] = {
    "Client", "Recorded measures", "Lifestyle", "Screening", "Personalize", "Concerns", "Reported background",
};
inline constexpr int ClientTabIndex = 0;

// Fixed row labels.
inline constexpr char LabelSex[] = "Sex";
inline constexpr char LabelBloodPressure[] = "Blood Pressure (mmHg):";
inline constexpr char LabelBloodSugar[] = "Blood Sugar (mg/dL):";
inline constexpr char LabelPulse[] = "Pulse Rate:";
inline constexpr char LabelTemperature[] = "Body Temperature:";
inline constexpr char LabelOxygen[] = "Oxygen Saturation (SpO2):";
inline constexpr char LabelDiet[] = "Diet Type:";
inline constexpr char LabelSleep[] = "Sleep Quality:";
inline constexpr char LabelStress[] = "Stress Level:";
inline constexpr char LabelActivity[] = "Physical Activity:";
inline constexpr char LabelSmoking[] = "Smoking:";
inline constexpr char LabelAlcohol[] = "Alcohol Use:";
inline constexpr char LabelGoal[] = "Primary Wellness Goal:";
inline constexpr char LabelConcerns[] = "Client's Wellness Concerns or Current Experiences:";

inline constexpr char SexMale[] = "Male";
inline constexpr char SexFemale[] = "Female";

// Choice items; the first, empty item means "not answered".
inline constexpr const char *PulseItems[] = {"", "Normal", "Fast", "Slow"};
inline constexpr const char *TemperatureItems[] = {"", "Normal", "Fever", "Low"};
inline constexpr const char *DietItems[] = {"",           "Balanced",  "High-fat", "High-carb",
                                            "Vegetarian", "Fast Food", "Keto",     "Other"};
inline constexpr const char *SleepItems[] = {"", "Poor", "Average", "Good", "Excellent"};
inline constexpr const char *StressItems[] = {"", "Low", "Moderate", "High"};
inline constexpr const char *ActivityItems[] = {"", "Sedentary", "Light", "Active", "Very Active"};
inline constexpr const char *SmokingItems[] = {"", "No", "Occasionally", "Yes"};
inline constexpr const char *AlcoholItems[] = {"", "No", "Rarely", "Occasionally", "Frequently"};
inline constexpr const char *HydrationItems[] = {
    "", "Under 4 glasses", "4–6 glasses", "7–8 glasses", "More than 8 glasses", "Varies"};
inline constexpr const char *MealsItems[] = {
    "", "Irregular", "1–2 meals", "3 regular meals", "Frequent small meals", "Varies"};
inline constexpr const char *CaffeineItems[] = {"", "No", "Rarely", "1–2 daily", "3+ daily"};
inline constexpr const char *WorkItems[] = {"", "Daytime", "Shift work", "Night work", "Variable", "Not working"};
inline constexpr const char *ConcernDurationItems[] = {"",           "Under 1 week",  "1–4 weeks",
                                                       "1–3 months", "Over 3 months", "Varies"};
inline constexpr const char *ReadinessItems[] = {"", "Ready to begin", "Considering changes", "Just exploring",
                                                 "Not ready yet"};
inline constexpr const char *FocusItems[] = {"",       "Food",      "Movement",      "Sleep",
                                             "Stress", "Hydration", "Daily routine", "Let us decide together"};
inline constexpr const char *FollowupItems[] = {"", "Review in 1 week", "Review in 2 weeks", "Review in 1 month",
                                                "Client will choose later"};
inline constexpr const char *PregnancyItems[] = {"",         "Not applicable", "Not pregnant",
                                                 "Pregnant", "Breastfeeding",  "Prefer not to say"};

// Screening stored values.
inline constexpr char ScreeningYes[] = "Yes";
inline constexpr char ScreeningNo[] = "No";
inline constexpr int WeightPointsMax = 3;

// Reported background: group headings with their condition boxes.
struct ConditionGroup
{
    const char *heading;
    const char *labels[3];
    int count;
};
inline constexpr ConditionGroup ConditionGroups[] = {
    {"Cardiovascular & Circulatory",
     {"High Blood Pressure (Hypertension)", "Heart Disease / Palpitations", "High Cholesterol / Triglycerides"},
     3},
    {"Metabolic & Blood Sugar", {"Diabetes or Pre-Diabetes", "Insulin Resistance", "Obesity or Metabolic Syndrome"}, 3},
    {"Hormonal & Reproductive",
     {"Polycystic Ovary Syndrome (PCOS)", "Thyroid Imbalance (Hypo/Hyper)", "Irregular Menstrual Cycle"},
     3},
    {"Neurological & Mental Health",
     {"Anxiety or Panic Attacks", "Depression / Low Mood", "Chronic Brain Fog / Poor Focus"},
     3},
    {"Immune & Inflammatory",
     {"Autoimmune Conditions (e.g. Lupus, RA)", "Chronic Fatigue / Low Immunity", "Frequent Allergies or Asthma"},
     3},
    {"Blood & Circulation", {"Anemia or Low Iron", "Cold Hands/Feet or Poor Circulation", nullptr}, 2},
    {"Digestive & Detoxification",
     {"IBS, Gas or Bloating", "Chronic Constipation", "Liver Stress / Elevated Enzymes"},
     3},
};

// CDC/ADA Prediabetes Risk Test weight chart (pounds), one row per inch of
// height: height, 1-point, 2-point and 3-point ranges.
struct WeightChartRow
{
    const char *height;
    const char *onePoint;
    const char *twoPoints;
    const char *threePoints;
};
inline constexpr WeightChartRow WeightChartRows[] = {
    {"4'10", "119–142", "143–190", "191+"}, {"4'11", "124–147", "148–197", "198+"},
    {"5'0", "128–152", "153–203", "204+"},  {"5'1", "132–157", "158–210", "211+"},
    {"5'2", "136–163", "164–217", "218+"},  {"5'3", "141–168", "169–224", "225+"},
    {"5'4", "145–173", "174–231", "232+"},  {"5'5", "150–179", "180–239", "240+"},
    {"5'6", "155–185", "186–246", "247+"},  {"5'7", "159–190", "191–254", "255+"},
    {"5'8", "164–196", "197–261", "262+"},  {"5'9", "169–202", "203–269", "270+"},
    {"5'10", "174–208", "209–277", "278+"}, {"5'11", "179–214", "215–285", "286+"},
    {"6'0", "184–220", "221–293", "294+"},  {"6'1", "189–226", "227–301", "302+"},
    {"6'2", "194–232", "233–310", "311+"},  {"6'3", "200–239", "240–318", "319+"},
    {"6'4", "205–245", "246–327", "328+"},
};

// ---- Consent checklist ------------------------------------------------------------

inline constexpr int ChecklistWidth = 740;
inline constexpr int ChecklistHeight = 620;
inline constexpr int ChecklistButtonHeight = 44;

} // namespace IntakeConstants
