#pragma once

// Texts, keys and tables of the consultation document's sections, kept in one
// place. Texts are the system's own wording (UTF-8; read them with
// QString::fromUtf8); change them only together with the documents that
// quote them.

namespace SectionsConstants {

// Logging category of the area (the builders themselves never log).
constexpr char kLoggingCategory[] = "vornexa.sections";

// Error text for a failing knowledge-base query whose driver gave none.
constexpr char kQueryFailedFallback[] = "A knowledge-base query failed.";

// Body-system statuses: the two focus statuses come first.
constexpr char kStatusDiscussionPriority[] = "discussion_priority";
constexpr char kStatusWellnessSupport[] = "wellness_support";
constexpr char kStatusContextAvailable[] = "context_available";
constexpr char kStatusBaseline[] = "baseline";

// ---------------------------------------------------------------------------
// Body-system assessments.

constexpr char kBodySystemsQuery[] =
    "SELECT id,name,plain_explanation,context_fields,discussion_points,display_order FROM body_systems "
    "WHERE enabled=1 ORDER BY display_order,id";
constexpr char kBodySystemRulesQuery[] =
    "SELECT id,field_name,match_kind,match_value,minimum,maximum,weight,reason FROM body_system_rules "
    "WHERE enabled=1 AND system_id=? ORDER BY weight DESC,id";
constexpr char kBodySystemGuidanceQuery[] =
    "SELECT food_guidance,routine_guidance,tracking_guidance,future_product_tags FROM body_system_guidance "
    "WHERE enabled=1 AND system_id=?";

constexpr char kStatusLabelDiscussionPriority[] = "Discuss first";
constexpr char kStatusLabelWellnessSupport[] = "Wellness support";
constexpr char kStatusLabelContextAvailable[] = "Context available";
constexpr char kStatusLabelBaseline[] = "Baseline review";

constexpr char kAttentionLabelPriority[] = "Priority attention";
constexpr char kAttentionLabelSupport[] = "Support focus";
constexpr char kAttentionLabelMonitor[] = "Monitor";
constexpr char kAttentionLabelBaseline[] = "Baseline review";

constexpr char kBasisNoInformation[] = "No specific information for this body-system area was supplied in the intake.";
constexpr char kBasisContextOnly[] = "The intake contains related context, but no defined priority rule was triggered.";

constexpr char kStrengthStrong[] = "strong";
constexpr char kStrengthModerate[] = "moderate";
constexpr char kStrengthLimited[] = "limited";

constexpr char kContextQualityStrong[] = "strong";
constexpr char kContextQualityPartial[] = "partial";
constexpr char kContextQualityLimited[] = "limited";

constexpr char kConfidenceHighlyTraceable[] = "highly traceable";
constexpr char kConfidenceWellSupported[] = "well supported";
constexpr char kConfidenceLimitedContext[] = "limited context";
constexpr char kConfidenceScope[] =
    "Confidence that this discussion focus is traceable to supplied intake; not diagnostic certainty.";
constexpr char kAttentionScope[] =
    "A four-level consultation indicator derived from supplied intake. Higher levels mean more conversation "
    "attention, not reduced organ function.";
constexpr char kBodySystemRuleSource[] = "sqlite_body_system_rules_v9";
constexpr char kEvidenceSource[] = "client_intake";

constexpr char kGuidanceFoodType[] = "food_foundation";
constexpr char kGuidanceFoodTitle[] = "Food foundation";
constexpr char kGuidanceRoutineType[] = "daily_routine";
constexpr char kGuidanceRoutineTitle[] = "Daily routine";
constexpr char kGuidanceTrackingType[] = "simple_tracking";
constexpr char kGuidanceTrackingTitle[] = "Simple tracking";

// Fields whose matched rules count as the client's own wording or as a
// recorded measure, and the weights from which they do.
constexpr const char *kDirectWordingFields[] = {"client_narrative", "concern_goal_text", "conditions_text"};
constexpr const char *kRecordedMeasureFields[] = {"bp_systolic", "bp_diastolic", "blood_sugar", "oxygen_saturation"};
constexpr int kDirectWordingWeight = 8;
constexpr int kRecordedMeasureWeight = 4;
constexpr int kPriorityPoints = 8;
constexpr int kPriorityDistinctFields = 2;
constexpr int kSupportPoints = 2;
constexpr int kBasisReasonCount = 3;
constexpr int kCoverageStrongFrom = 70;
constexpr int kCoveragePartialFrom = 35;
constexpr int kConfidenceEvidenceCap = 45;
constexpr int kConfidencePerEvidence = 9;
constexpr int kConfidencePerField = 7;
constexpr int kConfidenceDirectBonus = 10;
constexpr int kConfidenceMaximum = 95;
constexpr int kConfidenceWithoutEvidence = 35;
constexpr int kConfidenceHighlyTraceableFrom = 80;
constexpr int kConfidenceWellSupportedFrom = 60;

// ---------------------------------------------------------------------------
// Wellness connections.

constexpr char kWellnessConnectionsQuery[] =
    "SELECT id,title,system_ids,minimum_active,explanation,conversation_flow FROM wellness_connections "
    "WHERE enabled=1 ORDER BY display_order,id";
constexpr char kWellnessConnectionSource[] = "sqlite_wellness_connections_v9";

// ---------------------------------------------------------------------------
// Routine driver profile.

constexpr char kRoutineScale[] = "routine_attention_0_to_4";
constexpr char kRoutineScope[] =
    "Client-reported routine map only. Levels organize the wellness conversation and do not measure health, "
    "disease, organ function, or future outcome.";
constexpr int kDiscussFirstCap = 3;

constexpr char kSourceDohHabits[] = "DOH-HEALTHY-HABITS";
constexpr char kSourceWhoActivity[] = "WHO-ACTIVITY-2024";
constexpr char kSourceWhoNcd[] = "WHO-NCD-2025";
constexpr char kSourceFnriClinical[] = "FNRI-CLINICAL-2021";
constexpr char kSourceWhoTobacco[] = "WHO-TOBACCO-2026";
constexpr char kSourceWhoAlcohol[] = "WHO-ALCOHOL-2024";
constexpr char kSourceWhoBmi[] = "WHO-BMI-2025";
constexpr char kSourceCdcBmi[] = "CDC-BMI-2025";
constexpr char kSourceWhoPhl[] = "WHO-PHL-2024";
constexpr char kSourceSymptoms[] = "NLM-MEDLINEPLUS-SYMPTOMS-2026";


constexpr char kSleepPoor[] =
    "The client described sleep quality as poor, so recovery routines should be discussed early.";
constexpr char kSleepAverage[] = "The client described sleep as average; clarify consistency and morning recovery.";
constexpr char kSleepOther[] = "The recorded sleep-quality category can support maintenance and follow-up tracking.";
constexpr char kStressHigh[] = "High reported stress makes a simple recovery and workload conversation useful now.";
constexpr char kStressModerate[] =
    "Moderate stress suggests a practical support opportunity and a simple pattern to track.";
constexpr char kStressOther[] = "The recorded stress category supports maintaining current coping routines.";
constexpr char kActivitySedentary[] =
    "The sedentary category makes gradual, comfortable movement an early discussion topic.";
constexpr char kActivityLight[] = "Light activity provides a starting point for a realistic and gradual routine.";
constexpr char kActivityOther[] =
    "The current activity category can support maintenance and comfortable progression.";
constexpr char kFoodLowQuality[] =
    "The selected food pattern suggests discussing variety and minimally processed choices.";
constexpr char kFoodBalanced[] = "The selected food pattern can support a maintenance-focused conversation.";
constexpr char kFoodOther[] = "Clarify what the selected food pattern looks like on an ordinary day.";
constexpr char kMealsIrregular[] = "Irregular meal timing suggests choosing one practical routine anchor.";
constexpr char kMealsRegular[] = "The recorded meal pattern can support consistency and maintenance.";
constexpr char kMealsOther[] =
    u8"Review timing, access, and how the current meal pattern fits the client\u2019s day.";
constexpr char kHydrationLow[] =
    "The reported routine suggests clarifying cup size, usual drinks, and practical prompts.";
constexpr char kHydrationSteady[] =
    "The recorded routine can support consistent hydration tracking without assigning a fixed target.";
constexpr char kHydrationOther[] = "Clarify the usual hydration pattern and any existing fluid instructions.";
constexpr char kTobaccoNone[] = "The client reported no current smoking; preserve this supportive routine.";
constexpr char kTobaccoOccasional[] =
    "Occasional smoking makes exposure reduction and triggers useful discussion topics.";
constexpr char kTobaccoCurrent[] = "Current smoking makes a tobacco-free support conversation a high priority.";
constexpr char kAlcoholLow[] = "The recorded alcohol category supports maintenance and routine review.";
constexpr char kAlcoholOccasional[] =
    u8"Occasional use can be reviewed alongside sleep, meals, and the client\u2019s goal.";
constexpr char kAlcoholFrequent[] =
    "Frequent use makes amount, timing, and alcohol-free days useful discussion topics.";

// One answer line of a driver: the normalised answers it takes ("|"
// separated; empty for the line that takes every other answer, the empty
// answer included), or the negative-answer word list, with the level and the
// explanation. The first matching line wins.
struct DriverAnswerLine {
    const char *answers;
    bool negativeAnswer;
    int level;
    const char *explanation;
};

// One routine driver: id, label, intake field, source ids ("|" separated)
// and its three answer lines.
struct DriverDefinition {
    const char *id;
    const char *label;
    const char *field;
    const char *sources;
    DriverAnswerLine lines[3];
};

constexpr DriverDefinition kDrivers[] = {
    {"sleep", "Sleep quality", "sleep", "DOH-HEALTHY-HABITS",
     {{"poor", false, 4, kSleepPoor}, {"average", false, 2, kSleepAverage}, {"", false, 1, kSleepOther}}},
    {"stress", "Stress balance", "stress", "DOH-HEALTHY-HABITS",
     {{"high", false, 4, kStressHigh}, {"moderate", false, 3, kStressModerate}, {"", false, 1, kStressOther}}},
    {"activity", "Daily movement", "activity", "WHO-ACTIVITY-2024|DOH-HEALTHY-HABITS",
     {{"sedentary", false, 4, kActivitySedentary}, {"light", false, 2, kActivityLight},
      {"", false, 1, kActivityOther}}},
    {"food", "Food pattern", "diet", "WHO-NCD-2025|DOH-HEALTHY-HABITS|FNRI-CLINICAL-2021",
     {{"high fat|high carb|fast food", false, 3, kFoodLowQuality}, {"balanced|vegetarian", false, 1, kFoodBalanced},
      {"", false, 2, kFoodOther}}},
    {"meals", "Meal regularity", "meals", "DOH-HEALTHY-HABITS",
     {{"irregular", false, 3, kMealsIrregular}, {"3 regular meals|frequent small meals", false, 1, kMealsRegular},
      {"", false, 2, kMealsOther}}},
    {"hydration", "Hydration routine", "hydration", "DOH-HEALTHY-HABITS",
     {{"under 4 glasses", false, 3, kHydrationLow}, {"7 8 glasses", false, 1, kHydrationSteady},
      {"", false, 2, kHydrationOther}}},
    // Tobacco reads the shared negative-answer words; alcohol deliberately
    // does not ("never" drinking is not among its low answers).
    {"tobacco", "Tobacco exposure", "smoking", "WHO-NCD-2025|FNRI-CLINICAL-2021",
     {{"", true, 1, kTobaccoNone}, {"occasionally", false, 3, kTobaccoOccasional}, {"", false, 4, kTobaccoCurrent}}},
    {"alcohol", "Alcohol pattern", "alcohol", "WHO-NCD-2025|FNRI-CLINICAL-2021",
     {{"no|rarely", false, 1, kAlcoholLow}, {"occasionally", false, 2, kAlcoholOccasional},
      {"", false, 4, kAlcoholFrequent}}},
};

// ---------------------------------------------------------------------------
// Consultation domains.

struct DomainDefinition {
    const char *id;
    const char *label;
    const char *members; // body-system ids, "|" separated, in listed order
};

constexpr DomainDefinition kDomains[] = {
    {"cardiometabolic", "Circulation & metabolism",
     "heart-circulation|blood-nutrient-transport|metabolism-blood-sugar|liver-gallbladder|kidney-urinary"},
    {"food-digestion", "Food & digestive comfort", "digestive|oral-dental|skin-hair-nails"},
    {"recovery-resilience", "Recovery & resilience",
     "brain-nervous|sleep-recovery|immune-resilience|hormonal-reproductive"},
    {"movement-senses", "Movement, breathing & senses", "muscle-bone-joint|respiratory|eyes-vision|ears-balance"},
};
constexpr char kDomainScale[] = "conversation_attention_1_to_4";
constexpr char kDomainScope[] =
    "Grouped consultation navigation only. The compass is not a body measurement, health score, diagnosis, or "
    "disease-severity chart.";
constexpr char kDomainBasis[] = "grouped_body_system_consultation_levels";

// ---------------------------------------------------------------------------
// Lifestyle continuation scenarios.

struct ScenarioDefinition {
    const char *id;
    const char *driverId;
    const char *title;
    const char *topics;  // "|" separated
    const char *sources; // "|" separated
    const char *populationAssociation;
    const char *protectiveDirection;
};

constexpr ScenarioDefinition kScenarioTobacco = {
    "continued-tobacco", "tobacco", "Continued tobacco exposure",
    "Heart and blood-vessel disease|Respiratory disease|Cancers", "WHO-TOBACCO-2026",
    "WHO identifies tobacco exposure as a cause of cardiovascular and respiratory disease, cancers, and other "
    "harms.",
    "Discuss reducing exposure, a tobacco-free next step, and available quit support."};
constexpr ScenarioDefinition kScenarioInactivity = {
    "continued-inactivity", "activity", "Continued sedentary pattern",
    "Cardiovascular disease|Type 2 diabetes|Reduced physical and mental well-being", "WHO-ACTIVITY-2024|WHO-NCD-2025",
    "WHO identifies physical inactivity and sedentary behaviour as population risk factors for noncommunicable "
    "disease and poorer health outcomes.",
    u8"Choose a gradual, comfortable movement step that fits the client\u2019s ability and daily setting."};
constexpr ScenarioDefinition kScenarioFood = {
    "continued-food-pattern", "food", "Continued low-quality food pattern",
    "Raised blood pressure|Raised blood glucose|Abnormal blood lipids|Overweight or obesity",
    "WHO-NCD-2025|FNRI-CLINICAL-2021",
    "WHO links unhealthy diets at population level with metabolic risk factors that contribute to "
    "noncommunicable disease.",
    "Agree on one affordable improvement in food variety, preparation, or minimally processed choices."};
constexpr ScenarioDefinition kScenarioAlcohol = {
    "continued-alcohol", "alcohol", "Continued frequent alcohol use",
    "Noncommunicable disease|Injury|Dependence and other alcohol-related harms", "WHO-ALCOHOL-2024",
    "WHO reports that alcohol carries health risk and that most alcohol-related harm comes from heavy episodic or "
    "heavy continuous consumption.",
    "Clarify amount and frequency, discuss alcohol-free days, and connect the plan to sleep, meals, and safety."};
constexpr char kScenarioFoodPattern[] = "fast food";
constexpr int kScenarioAlcoholLevel = 4;
constexpr char kScenarioStatusNone[] = "no_reviewed_continuation_scenario_triggered";
constexpr char kScenarioStatusAvailable[] = "reviewed_population_associations_available";
constexpr char kProbabilityNotCalculated[] = "not_calculated";
constexpr char kTimeHorizonNotEstimated[] = "not_estimated";
constexpr char kScenarioScope[] =
    "Shows prevention topics linked to recorded lifestyle exposures. It cannot predict whether, when, or how "
    "severely a client may experience a health problem.";

// ---------------------------------------------------------------------------
// Potential health considerations.

constexpr double kBmiLowBelow = 18.5;
constexpr double kBmiHighFrom = 25.0;
constexpr double kBmiObeseFrom = 30.0;
constexpr int kConsiderationCap = 3;

constexpr char kLevelAssociation[] = "association";
constexpr char kLevelConfirm[] = "confirm";

constexpr char kBmiLowId[] = "bmi-low";
constexpr char kBmiLowTitle[] = "Low-BMI nutrition context";
constexpr char kBmiLowBasis[] = u8"Validated adult BMI %1 kg/m\u00b2 is below 18.5.";
constexpr char kBmiLowTopics[] = "Nutrition adequacy|Unintended weight change";
constexpr char kBmiLowExplanation[] =
    "A low adult BMI can accompany undernutrition or other health circumstances, but BMI alone cannot identify "
    "the cause.";
constexpr char kBmiLowPrompt[] =
    "Has the client had an unintended change in weight, appetite, meal access, or daily energy?";

constexpr char kBmiHighId[] = "bmi-high";
constexpr char kBmiHighTitle[] = "Weight-related health-risk context";
constexpr char kBmiObeseTitle[] = "Higher-BMI health-risk context";
constexpr char kBmiHighBasis[] = u8"Validated adult BMI %1 kg/m\u00b2 is in the WHO %2 range.";
constexpr char kBmiHighRange[] = "25.0-29.9";
constexpr char kBmiObeseRange[] = "30 or higher";
constexpr char kBmiHighTopics[] =
    "Blood-pressure and cholesterol risk factors|Blood-sugar regulation|Cardiovascular and joint load";
constexpr char kBmiHighExplanation[] =
    "At population level, higher BMI is associated with greater risk of cardiovascular disease, type 2 diabetes, "
    "and musculoskeletal problems. It does not show that this client has those conditions.";
constexpr char kBmiHighPrompt[] =
    "Which sustainable food, movement, sleep, or weight-trend habit would be most practical to review first?";
constexpr char kBmiSources[] = "WHO-BMI-2025|CDC-BMI-2025";

constexpr char kBloodPressureTopic[] = "Recorded blood pressure";
constexpr char kBloodPressureId[] = "blood-pressure-confirmation";
constexpr char kBloodPressureTitle[] = "Blood-pressure value to confirm";
constexpr char kBloodPressureTopics[] = "Persistently elevated blood pressure";
constexpr char kBloodPressureExplanation[] =
    "A single entered value can be affected by technique, cuff fit, activity, stress, or timing. Repeated "
    "properly obtained readings are needed before drawing a conclusion.";
constexpr char kBloodPressurePrompt[] =
    "Was the client rested, seated, and measured with a suitable cuff, and is a repeat value available?";
constexpr char kBloodPressureSources[] = "WHO-PHL-2024|FNRI-CLINICAL-2021";

constexpr char kTobaccoTopic[] = "Tobacco-free routine";
constexpr char kTobaccoId[] = "tobacco-risk";
constexpr char kTobaccoTitle[] = "Tobacco-related heart and lung risk";
constexpr char kTobaccoTopics[] = "Cardiovascular risk|Respiratory health risk";
constexpr char kTobaccoExplanation[] =
    "Tobacco exposure is an established modifiable risk factor for heart, blood-vessel, and respiratory disease.";
constexpr char kTobaccoPrompt[] = "What tobacco-free support or exposure-reduction step feels realistic for the client?";
constexpr char kTobaccoSources[] = "WHO-PHL-2024|DOH-HEALTHY-HABITS";

constexpr char kFallbackId[] = "no-specific-association";
constexpr char kFallbackTitle[] = "No specific potential problem highlighted";
constexpr char kFallbackLevel[] = "information";
constexpr char kFallbackLevelLabel[] = "General review";
constexpr char kFallbackEvidenceBasis[] = "no_specific_association_triggered";
constexpr char kFallbackBasis[] =
    "The validated intake did not trigger a BMI, blood-pressure, or tobacco-related health association.";
constexpr char kFallbackExplanation[] =
    "This does not prove that no health problem exists. The software only evaluates the limited intake fields "
    "defined in its offline rules.";
constexpr char kFallbackPrompt[] =
    "Continue with the client's stated concern, wellness goal, and body-system discussion areas.";
constexpr char kFallbackScope[] =
    "Educational screening context only; not a diagnosis or comprehensive health assessment.";

// ---------------------------------------------------------------------------
// Symptom conversation review.

// One area of the symptom vocabulary. Terms and examples are "|" separated
// and tried or listed in order.
struct SymptomArea {
    const char *id;
    const char *label;
    const char *terms;
    const char *examples;
    const char *prompt;
};

constexpr SymptomArea kSymptomAreas[] = {
    {"heart-circulation", "Circulation-related experience",
     "chest pain|chest discomfort|palpitation|racing heart|shortness of breath|dizziness|ankle swelling",
     "chest discomfort|unusual heartbeat awareness|breathlessness|dizziness or swelling",
     "Have you recently noticed chest discomfort, an unusual heartbeat, breathlessness, dizziness, or swelling?"},
    {"blood-nutrient-transport", "Energy or blood-related experience",
     "fatigue|tired|low energy|weakness|pale|easy bruising", "unusual tiredness|weakness|pale appearance|easy bruising",
     "Have you noticed unusual tiredness, weakness, paleness, or easy bruising?"},
    {"metabolism-blood-sugar", "Energy, thirst or urination experience",
     "very thirsty|unusual thirst|frequent urination|urinating often|blurred vision|unexplained weight loss|"
     "unexplained weight gain",
     "unusual thirst|frequent urination|blurred vision|unexpected weight change",
     "Have you noticed unusual thirst, urinating more often, blurred vision, or an unexpected weight change?"},
    {"digestive", "Digestive comfort experience",
     "abdominal pain|stomach pain|bloating|heartburn|indigestion|constipation|diarrhea|nausea|vomiting",
     "abdominal discomfort|bloating or heartburn|nausea|constipation or diarrhea",
     u8"Are you experiencing abdominal discomfort, bloating, heartburn, nausea, constipation, or diarrhea\u2014and "
     u8"when does it happen?"},
    {"liver-gallbladder", "Upper-abdominal or appetite experience",
     "upper abdominal pain|right upper abdominal pain|loss of appetite|yellow skin|yellow eyes|dark urine|jaundice",
     "upper-abdominal discomfort|appetite change|yellowing of skin or eyes|dark urine",
     "Have you noticed upper-abdominal discomfort, appetite change, yellowing of the skin or eyes, or unusually dark "
     "urine?"},
    {"kidney-urinary", "Urinary or fluid-balance experience",
     "urinary frequency|frequent urination|painful urination|burning urination|blood in urine|foamy urine|"
     "flank pain|leg swelling",
     "change in urination|burning or discomfort|flank discomfort|swelling",
     "Have you noticed a change in urination, burning or discomfort, flank discomfort, or swelling?"},
    {"respiratory", "Breathing experience",
     "cough|wheezing|shortness of breath|breathing difficulty|breathlessness|chest tightness",
     "cough|wheezing|shortness of breath|chest tightness",
     "Have you recently had cough, wheezing, shortness of breath, chest tightness, or reduced activity because of "
     "breathing?"},
    {"brain-nervous", "Head, nerve or concentration experience",
     "headache|migraine|dizziness|numbness|tingling|memory problem|poor concentration|brain fog",
     "headache or dizziness|numbness or tingling|memory or concentration change",
     "Have you noticed headaches, dizziness, numbness or tingling, or a change in memory or concentration?"},
    {"sleep-recovery", "Sleep and daytime recovery experience",
     "poor sleep|insomnia|difficulty sleeping|trouble sleeping|unrefreshed|daytime sleepiness|snoring",
     "difficulty falling or staying asleep|waking unrefreshed|daytime sleepiness|snoring",
     "Do you have difficulty falling or staying asleep, wake unrefreshed, feel sleepy in the daytime, or snore "
     "regularly?"},
    {"muscle-bone-joint", "Movement comfort experience",
     "joint pain|muscle pain|back pain|stiffness|muscle weakness|limited mobility|cramp",
     "joint, muscle or back discomfort|stiffness|weakness|reduced mobility",
     "Have you noticed joint, muscle, or back discomfort, stiffness, weakness, or reduced mobility?"},
    {"immune-resilience", "Recovery or infection-pattern experience",
     "frequent infection|frequent infections|frequent cold|frequent colds|fever|swollen glands|slow recovery",
     "frequent or prolonged infections|fever|swollen glands|slower-than-usual recovery",
     "Have you had frequent or prolonged infections, fever, swollen glands, or slower-than-usual recovery?"},
    {"hormonal-reproductive", "Hormonal or reproductive experience",
     "irregular period|irregular periods|menstrual change|hot flashes|temperature intolerance|libido change|"
     "sexual function",
     "menstrual or sexual-function change|hot flashes|temperature-tolerance change",
     "Have you noticed a menstrual, reproductive, sexual-function, hot-flash, or temperature-tolerance change you "
     "want to discuss?"},
    {"skin-hair-nails", "Skin, hair or nail experience",
     "rash|itching|itchy skin|dry skin|acne|hair loss|brittle nails|nail change",
     "rash or itching|dryness|hair change|nail change",
     u8"Have you noticed a rash, itching, dryness, hair change, or nail change\u2014and when did it begin?"},
    {"oral-dental", "Mouth or dental experience",
     "tooth pain|gum pain|bleeding gums|mouth sore|mouth sores|chewing pain|bad breath",
     "tooth or gum discomfort|bleeding gums|mouth sores|chewing discomfort",
     "Have you noticed tooth or gum discomfort, bleeding gums, mouth sores, or difficulty chewing?"},
    {"eyes-vision", "Eye or vision experience",
     "blurred vision|double vision|eye pain|eye redness|flashes|floaters|night vision|eye strain",
     "blurred or double vision|eye pain or redness|flashes or floaters|eye strain",
     "Have you noticed blurred or double vision, eye pain or redness, flashes or floaters, or persistent eye "
     "strain?"},
    {"ears-balance", "Hearing or balance experience",
     "hearing loss|hearing change|ringing ears|ringing in ears|tinnitus|vertigo|ear pain|ear fullness|balance problem",
     "hearing change|ringing|vertigo or imbalance|ear pain or fullness",
     "Have you noticed a hearing change, ringing, vertigo or imbalance, or ear pain or fullness?"},
};

// The free-text fields, in the order they are read.
constexpr const char *kSymptomFields[] = {"concerns", "consultation_notes", "movement_context"};

// The two structured answers that count as reported experiences.
struct StructuredSymptomAnswer {
    const char *areaId;
    const char *label;
    const char *field;
    const char *expectedAnswer;
};
constexpr StructuredSymptomAnswer kStructuredSymptomAnswers[] = {
    {"sleep-recovery", "Poor sleep quality", "sleep", "Poor"},
    {"brain-nervous", "High reported stress", "stress", "High"},
};

constexpr char kReportedIdPrefix[] = "reported-";
constexpr char kQuestionIdPrefix[] = "ask-";
constexpr char kReportedStatusWording[] = "client_reported_wording";
constexpr char kReportedConfirmation[] = "reported_not_clinically_verified";
constexpr char kReportedWordingScope[] =
    u8"The client\u2019s own recorded wording is shown without assigning a cause, severity, or diagnosis.";
constexpr char kQuestionAnswerStatus[] = "not_recorded";
constexpr char kQuestionDisplayStatus[] = "ask_do_not_assume";
constexpr char kQuestionScope[] =
    "A conversation prompt only. None of the example symptoms is treated as present until the client confirms it.";
constexpr char kSymptomStatusNone[] = "no_reviewed_symptom_phrase_detected";
constexpr char kSymptomStatusReported[] = "client_reported_wording_available";
constexpr char kSymptomInferenceStatus[] = "no_unreported_symptom_inferred";
constexpr char kSymptomSource[] = "validated_intake_plus_reviewed_symptom_vocabulary";
constexpr char kUrgentSymptomBoundary[] =
    u8"This wellness review does not assess urgency. If a client reports a current severe, sudden, or rapidly "
    u8"worsening symptom, pause the routine consultation and follow the organization\u2019s emergency procedure.";
constexpr char kSymptomScope[] =
    "Separates exact client-reported symptom wording from questions suggested for confirmation. It does not "
    "diagnose, predict, score severity, or create symptoms from VORN/USB activity.";

// ---------------------------------------------------------------------------
// Consultation summary.

constexpr int kSummaryCap = 3;
constexpr char kSummaryHeadlineBaseline[] = "Baseline wellness review";
constexpr char kSummaryHeadlineFocused[] = "A focused, connected wellness conversation";
constexpr char kSummaryOverviewBaseline[] =
    "The intake does not identify a leading wellness discussion area. Review the baseline systems and complete any "
    "missing intake fields.";
constexpr char kSummaryOverviewFocused[] =
    "Start with %1. These are consultation priorities from validated client intake, not diagnoses or "
    "device-derived organ scores.";

} // namespace SectionsConstants
