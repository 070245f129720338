#pragma once

#include <QLatin1String>

// Keys, versions, addresses and limits of the intake assessment, its habits
// score, its consultation plan and the compiled-in evidence pack.
namespace assessment {

// Versions and schema strings.
inline constexpr QLatin1String kModelVersion("intake-47-v4");
inline constexpr QLatin1String kHabitsVersion("wellness-habits-v1");
inline constexpr QLatin1String kPlanVersion("offline-consultation-v1");
inline constexpr QLatin1String kEvidenceSchema("vorn47-evidence-v1");
inline constexpr QLatin1String kEvidenceResourcePath(":/vorn47/evidence.json");

// Intake keys read by the assessment.
inline constexpr QLatin1String kAge("age");
inline constexpr QLatin1String kHeight("height");
inline constexpr QLatin1String kWeight("weight");
inline constexpr QLatin1String kGender("gender");
inline constexpr QLatin1String kPregnancyStatus("pregnancy_status");
inline constexpr QLatin1String kWaist("waist_cm");
inline constexpr QLatin1String kActivityMinutes("activity_minutes_week");
inline constexpr QLatin1String kActivity("activity");
inline constexpr QLatin1String kScreenFamilyDiabetes("screen_family_diabetes");
inline constexpr QLatin1String kScreenHypertension("screen_hypertension");
inline constexpr QLatin1String kScreenActive("screen_active");
inline constexpr QLatin1String kScreenGestational("screen_gestational");
inline constexpr QLatin1String kScreenKnownDiabetes("screen_known_diabetes");
inline constexpr QLatin1String kScreenWeightPoints("screen_weight_points");
inline constexpr QLatin1String kSleep("sleep");
inline constexpr QLatin1String kStress("stress");
inline constexpr QLatin1String kSmoking("smoking");
inline constexpr QLatin1String kBloodPressure("blood_pressure");
inline constexpr QLatin1String kConcerns("concerns");
inline constexpr QLatin1String kWellnessGoals("wellness_goals");

// Metric record keys of the assessment.
inline constexpr QLatin1String kMetricBmi("bmi");
inline constexpr QLatin1String kMetricWaist("waist");
inline constexpr QLatin1String kMetricDiabetes("diabetes");
inline constexpr QLatin1String kMetricActivity("activity");
inline constexpr QLatin1String kNumericValue("numeric_value");

// Publisher pages that the calculations and the plan follow.
inline constexpr QLatin1String kCdcAdultBmiUrl("https://www.cdc.gov/bmi/adult-calculator/bmi-categories.html");
inline constexpr QLatin1String
    kCdcPrediabetesRiskTestUrl("https://www.cdc.gov/diabetes/pdfs/prevent/Prediabetes-Risk-Test-Final.pdf");
inline constexpr QLatin1String
    kNiceCentralAdiposityUrl("https://www.nice.org.uk/guidance/ng246/chapter/"
                             "Identifying-and-assessing-overweight-obesity-and-central-adiposity");
inline constexpr QLatin1String
    kWhoPhysicalActivityUrl("https://www.who.int/news-room/fact-sheets/detail/physical-activity");
inline constexpr QLatin1String kHighBloodPressureEmergencyUrl(
    "https://www.heart.org/en/health-topics/high-blood-pressure/"
    "understanding-blood-pressure-readings/hypertensive-crisis-when-you-should-call-911-for-high-blood-pressure");

// Age limits: adults for the calculations, and the reach of one week in minutes.
inline constexpr double kAdultMinAge = 20.0;
inline constexpr double kAdultMaxAge = 120.0;
inline constexpr double kMinutesPerWeek = 10080.0;
inline constexpr double kGuidanceMinutesPerWeek = 150.0;

// Adult BMI: the normalised pregnancy statuses through which a woman's
// answer excludes a pregnancy.
inline constexpr const char *kStatusesExcludingPregnancy[] = {"not pregnant", "breastfeeding", "not applicable"};

// Input ranges of the calculations.
inline constexpr double kBmiMinHeightCm = 100.0;
inline constexpr double kBmiMaxHeightCm = 250.0;
inline constexpr double kBmiMinWeightKg = 20.0;
inline constexpr double kBmiMaxWeightKg = 500.0;
inline constexpr double kWaistMinCm = 30.0;
inline constexpr double kWaistMaxCm = 250.0;
inline constexpr double kWaistMaxBmi = 35.0;

// Diabetes screening.
inline constexpr int kScreeningThresholdPoints = 5;
inline constexpr int kMaxWeightChartPoints = 3;

// Blood pressure reading.
inline constexpr int kHighSystolic = 140;
inline constexpr int kHighDiastolic = 90;
inline constexpr int kMinSystolic = 60;
inline constexpr int kMaxSystolic = 300;
inline constexpr int kMinDiastolic = 30;
inline constexpr int kMaxDiastolic = 200;

// The number of body-system panels a complete evidence pack carries.
inline constexpr int kPanelCount = 47;
// The number of habit domains of the habits score.
inline constexpr int kHabitDomainCount = 4;
inline constexpr int kMinScoredDomains = 3;

} // namespace assessment
