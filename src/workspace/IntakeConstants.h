#pragma once

// Names, fixed texts, item lists and sizes of the client record dialog and
// the consent checklist. The texts here are fixed English texts that are
// stored as they are shown; translatable texts live with their dialog.

namespace IntakeConstants {

// ---- Client record dialog -------------------------------------------------------

inline constexpr char kDialogObjectName[] = "patientFormDialog";
inline constexpr char kConfirmIconPath[] = "assets/images/icons/play-button-patient.png";
inline constexpr int kConfirmIconSize = 24;
inline constexpr int kConfirmMinimumWidth = 140;

inline constexpr int kDialogMinimumWidth = 720;
inline constexpr int kDialogMinimumHeight = 480;
inline constexpr int kDialogPreferredWidth = 860;
inline constexpr int kDialogPreferredHeight = 540;
inline constexpr int kDialogScreenAllowance = 64;

inline constexpr char kCueIntakeGuide[] = "intake_guide";
inline constexpr char kCueClientReady[] = "client_ready";

// Dynamic properties the style sheet selects on.
inline constexpr char kPropertyRole[] = "role";
inline constexpr char kPropertyVariant[] = "variant";
inline constexpr char kPropertyInvalid[] = "invalid";
inline constexpr char kPropertyDialogChoice[] = "dialogChoice";
inline constexpr char kPropertyDialogStep[] = "dialogStep";
inline constexpr char kPropertyPatientCondition[] = "patientCondition";
inline constexpr char kPropertyPatientFieldLabel[] = "patientFieldLabel";
inline constexpr char kPropertyCard[] = "card";

// Tab titles, in order (never translated).
inline constexpr const char *kTabTitles[] = {
    "Client", "Recorded measures", "Lifestyle", "Screening", "Personalize", "Concerns", "Reported background",
};
inline constexpr int kClientTabIndex = 0;

// Fixed row labels.
inline constexpr char kLabelSex[] = "Sex";
inline constexpr char kLabelBloodPressure[] = "Blood Pressure (mmHg):";
inline constexpr char kLabelBloodSugar[] = "Blood Sugar (mg/dL):";
inline constexpr char kLabelPulse[] = "Pulse Rate:";
inline constexpr char kLabelTemperature[] = "Body Temperature:";
inline constexpr char kLabelOxygen[] = "Oxygen Saturation (SpO2):";
inline constexpr char kLabelDiet[] = "Diet Type:";
inline constexpr char kLabelSleep[] = "Sleep Quality:";
inline constexpr char kLabelStress[] = "Stress Level:";
inline constexpr char kLabelActivity[] = "Physical Activity:";
inline constexpr char kLabelSmoking[] = "Smoking:";
inline constexpr char kLabelAlcohol[] = "Alcohol Use:";
inline constexpr char kLabelGoal[] = "Primary Wellness Goal:";
inline constexpr char kLabelConcerns[] = "Client's Wellness Concerns or Current Experiences:";

inline constexpr char kSexMale[] = "Male";
inline constexpr char kSexFemale[] = "Female";

// Choice items; the first, empty item means "not answered".
inline constexpr const char *kPulseItems[] = {"", "Normal", "Fast", "Slow"};
inline constexpr const char *kTemperatureItems[] = {"", "Normal", "Fever", "Low"};
inline constexpr const char *kDietItems[] = {"",           "Balanced",  "High-fat", "High-carb",
                                             "Vegetarian", "Fast Food", "Keto",     "Other"};
inline constexpr const char *kSleepItems[] = {"", "Poor", "Average", "Good", "Excellent"};
inline constexpr const char *kStressItems[] = {"", "Low", "Moderate", "High"};
inline constexpr const char *kActivityItems[] = {"", "Sedentary", "Light", "Active", "Very Active"};
inline constexpr const char *kSmokingItems[] = {"", "No", "Occasionally", "Yes"};
inline constexpr const char *kAlcoholItems[] = {"", "No", "Rarely", "Occasionally", "Frequently"};
inline constexpr const char *kHydrationItems[] = {
    "", "Under 4 glasses", "4–6 glasses", "7–8 glasses", "More than 8 glasses", "Varies"};
inline constexpr const char *kMealsItems[] = {
    "", "Irregular", "1–2 meals", "3 regular meals", "Frequent small meals", "Varies"};
inline constexpr const char *kCaffeineItems[] = {"", "No", "Rarely", "1–2 daily", "3+ daily"};
inline constexpr const char *kWorkItems[] = {"", "Daytime", "Shift work", "Night work", "Variable", "Not working"};
inline constexpr const char *kConcernDurationItems[] = {"",           "Under 1 week",  "1–4 weeks",
                                                        "1–3 months", "Over 3 months", "Varies"};
inline constexpr const char *kReadinessItems[] = {"", "Ready to begin", "Considering changes", "Just exploring",
                                                  "Not ready yet"};
inline constexpr const char *kFocusItems[] = {"",       "Food",      "Movement",      "Sleep",
                                              "Stress", "Hydration", "Daily routine", "Let us decide together"};
inline constexpr const char *kFollowupItems[] = {"", "Review in 1 week", "Review in 2 weeks", "Review in 1 month",
                                                 "Client will choose later"};
inline constexpr const char *kPregnancyItems[] = {"",         "Not applicable", "Not pregnant",
                                                  "Pregnant", "Breastfeeding",  "Prefer not to say"};

// Screening stored values.
inline constexpr char kScreeningYes[] = "Yes";
inline constexpr char kScreeningNo[] = "No";
inline constexpr int kWeightPointsMax = 3;

// Reported background: group headings with their condition boxes.
struct ConditionGroup
{
    const char *heading;
    const char *labels[3];
    int count;
};
inline constexpr ConditionGroup kConditionGroups[] = {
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
inline constexpr WeightChartRow kWeightChartRows[] = {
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

inline constexpr int kChecklistWidth = 740;
inline constexpr int kChecklistHeight = 620;
inline constexpr int kChecklistButtonHeight = 44;

} // namespace IntakeConstants
