#pragma once

// Fixed texts, ids and figures of the consultation document's sections, kept
// in one place. Texts are the system's own wording; change them only together
// with the documents that quote them. Non-ASCII characters are written as
// escapes inside u8 literals and read with QString::fromUtf8.

namespace SectionsConstants {

// Shared fallbacks.
constexpr char kNotRecorded[] = "Not recorded";
constexpr char kNotYetRecorded[] = "not yet recorded";

// Focus statuses: a body system is a focus of the conversation with either.
constexpr char kStatusDiscussionPriority[] = "discussion_priority";
constexpr char kStatusWellnessSupport[] = "wellness_support";

// ---------------------------------------------------------------------------
// Personalized consultation.
namespace Personalized {

constexpr char kPersonalizationSource[] = "validated_client_intake_v9";
constexpr char kBmiNotCalculated[] = "Not calculated";
constexpr char kBmiContext[] = u8"%1 \u00b7 %2";
constexpr char kBmiBelow[] = "below adult reference grouping";
constexpr char kBmiWithin[] = "within adult Asia-Pacific reference grouping";
constexpr char kBmiIncreased[] = u8"23.0\u201324.9 adult grouping";
constexpr char kBmiHigh[] = "25.0 or higher adult grouping";
constexpr char kBmiMeasureLabel[] = "Height-and-weight context";

constexpr char kPreferredFocusFallback[] = "To be selected with the client";
constexpr char kFollowupFallback[] = "Choose a practical review time";
constexpr char kGoalFallback[] = "Goal not yet recorded";
constexpr char kTheClient[] = "the client";
constexpr char kClientSelectedFocus[] = "Client-selected wellness focus";
constexpr char kProposedActionFallback[] = "Clarify one practical next step";
constexpr char kTodayActionFallback[] = "Clarify one client-selected wellness goal before choosing an action.";

constexpr char kOpeningNoFocus[] = "Begin by confirming %1's main wellness goal and completing the open intake items.";
constexpr char kOpeningWithFocus[] = "Begin with %1's own goal, then explore %2 in everyday language.";

// Readiness phrases of the step count (on the normalised readiness text).
constexpr char kReadyToBegin[] = "ready to begin";
constexpr char kConsidering[] = "considering";

struct FieldRow
{
    const char *id;
    const char *label;
    const char *key;
};

constexpr FieldRow kProfileRows[] = {{"name", nullptr, "name"},
                                     {"age", nullptr, "age"},
                                     {"gender", nullptr, "gender"},
                                     {"height_cm", nullptr, "height"},
                                     {"weight_kg", nullptr, "weight"}};

constexpr FieldRow kClientVoiceRows[] = {{"primary_concern", nullptr, "concerns"},
                                         {"wellness_goal", nullptr, "wellness_goals"},
                                         {"other_context", nullptr, "consultation_notes"}};

constexpr FieldRow kDailyPatternRows[] = {{"food", "Food pattern", "diet"},
                                          {"meals", "Meal schedule", "meals"},
                                          {"hydration", "Hydration", "hydration"},
                                          {"sleep", "Sleep quality", "sleep"},
                                          {"sleep_hours", "Usual sleep hours", "sleep_hours"},
                                          {"stress", "Stress", "stress"},
                                          {"activity", "Activity", "activity"},
                                          {"caffeine", "Caffeine", "caffeine"},
                                          {"smoking", "Smoking", "smoking"},
                                          {"alcohol", "Alcohol", "alcohol"},
                                          {"work", "Work schedule", "work_pattern"}};

constexpr FieldRow kMeasureRows[] = {{"blood_pressure", "Blood pressure", "blood_pressure"},
                                     {"blood_sugar", "Blood glucose", "blood_sugar"},
                                     {"oxygen", "Oxygen saturation", "oxygen_saturation"},
                                     {"pulse", "Pulse description", "pulse"},
                                     {"temperature", "Temperature description", "temperature"}};

constexpr FieldRow kSafetyRows[] = {{"medications", "Current medicines", "medications"},
                                    {"supplements", "Current supplements", "supplements"},
                                    {"allergies", "Allergies or sensitivities", "allergies"},
                                    {"pregnancy", "Pregnancy or breastfeeding context", "pregnancy_status"}};

constexpr FieldRow kPreferenceRows[] = {{"duration", "Concern duration", "concern_duration"},
                                        {"readiness", "Readiness", "readiness"},
                                        {"preferred_focus", "Preferred focus", "preferred_focus"},
                                        {"food_preferences", "Food preferences or restrictions", "food_preferences"},
                                        {"movement_context", "Movement comfort or limitations", "movement_context"},
                                        {"barriers", "Daily barriers", "daily_barriers"},
                                        {"followup", "Follow-up preference", "followup_preference"}};

struct CompletenessGroup
{
    const char *id;
    const char *label;
    const char *keys; // blank-separated intake keys
};

// The group counted with the recorded-answer test, like the safety items.
constexpr char kSafetyGroupId[] = "safety";
constexpr CompletenessGroup kCompletenessGroups[] = {
    {"profile", "Client profile", "name age gender height weight"},
    {"measures", "Recorded measures", "blood_pressure blood_sugar oxygen_saturation pulse temperature"},
    {"daily_pattern", "Daily pattern",
     "diet meals hydration sleep sleep_hours stress activity caffeine smoking alcohol work_pattern"},
    {"voice", "Client voice", "concerns wellness_goals concern_duration conditions"},
    {"safety", "Consultation safety context", "medications supplements allergies pregnancy_status"},
    {"preferences", "Plan preferences",
     "readiness preferred_focus food_preferences movement_context daily_barriers followup_preference "
     "consultation_notes"}};

struct FollowupQuestion
{
    const char *key;
    const char *question;
};

constexpr FollowupQuestion kFollowupQuestions[] = {
    {"wellness_goals", "What is the one wellness change you most want from this consultation?"},
    {"concern_duration", "How long has the main concern been affecting your usual day?"},
    {"readiness", "How ready do you feel to try one small routine change?"},
    {"preferred_focus", "Would you prefer to begin with food, movement, sleep, stress, hydration, or daily routine?"},
    {"daily_barriers", "What usually makes a healthy routine difficult on a normal day?"},
    {"movement_context", "Which movements feel comfortable, difficult, or unrealistic for you?"}};
constexpr char kSafetyQuestion[] =
    "Can we complete medicines, supplements, allergies, and pregnancy or breastfeeding context?";
constexpr int kFollowupLimit = 7;
constexpr int kFocusLimit = 3;

// Preparation score: weights in hundredths, a bonus of 10 points each.
constexpr int kQualityWeight = 45;
constexpr int kCoverageWeight = 35;
constexpr int kBonusHundredths = 1000;
constexpr int kReadyScore = 85;
constexpr int kGoodScore = 65;
constexpr char kLabelReady[] = "Ready for a focused consultation";
constexpr char kLabelGood[] = "Good consultation foundation";
constexpr char kLabelMore[] = "Complete more intake context";
constexpr char kPreparationExplanation[] =
    "This score shows how much validated client context is available to guide a clear, personalized wellness "
    "conversation.";
constexpr char kPreparationScope[] =
    u8"Consultation preparation only \u2014 not a health score, diagnosis, risk prediction, or VORN measurement.";

constexpr char kEvidenceBasisFallback[] = "Client goal and validated intake context";
constexpr char kEvidenceStrengthFallback[] = "contextual";
constexpr char kTraceability[] = u8"Validated intake \u2192 wellness focus \u2192 agreed action";
constexpr char kBaselinePrompt[] =
    "Before starting, ask the client to describe their current pattern in their own words.";
constexpr char kTrackingFallback[] = "Record one brief daily observation connected to this action.";
constexpr char kSuccessDefinition[] =
    "The client defines success as a noticeable, practical improvement they can describe at review.";

constexpr char kLeadingFocusFallback[] = "the client's selected wellness priority";
constexpr char kScriptReflect[] =
    "I heard that your main concern is %1, and your goal is %2. Is that the right place to begin?";
constexpr char kScriptConfirm[] =
    "Let's confirm the daily patterns and context that may be connected before choosing a next step.";
constexpr char kScriptExplain[] =
    "The intake places %1 first because of the details you recorded; this is a discussion focus, not a diagnosis.";
constexpr char kScriptAgree[] = "Based on your readiness (%1), which practical action feels realistic to begin with?";
constexpr char kScriptReview[] = "We'll track one simple observation and review it at: %1.";

constexpr char kTimelineToday[] = "Use %1 as the preferred focus and select only the actions the client accepts.";
constexpr char kTimelineWeekFallback[] = "Track one simple daily observation connected to the chosen goal.";
constexpr char kTimelineReview[] = u8"%1 \u00b7 Review what was practical, what changed, and what should be adjusted.";

struct AgendaStep
{
    const char *title;
    const char *detail;
};
constexpr AgendaStep kAgenda[] = {
    {"Listen", "Confirm the client's concern, goal, and what a useful outcome would look like."},
    {"Connect", "Review the leading intake-based systems and connected daily patterns."},
    {"Choose", "Agree on one or two realistic food, routine, or movement actions."},
    {"Track", "Select one simple observation to review at the next wellness conversation."}};

// The eleven summary lines; the tenth is empty and no line feed ends the text.
constexpr char kSummaryTemplate[] = u8"WELLNESS CONSULTATION SUMMARY\n"
                                    "Client: %1\n"
                                    "Primary concern: %2\n"
                                    "Wellness goal: %3\n"
                                    "Consultation preparation: %4% \u2014 %5\n"
                                    "Priority discussion areas: %6\n"
                                    "Agreed starting actions: %7\n"
                                    "Follow-up tracking: %8\n"
                                    "Review timing: %9\n"
                                    "\n"
                                    "Scope: Intake-based wellness consultation support only. This summary is not a "
                                    "diagnosis, health score, risk prediction, or VORN measurement.";
constexpr char kSummaryNoFocus[] = "Complete intake to identify";
constexpr char kSummaryNoTracking[] = "Select one simple daily observation";

} // namespace Personalized

// ---------------------------------------------------------------------------
// Context integrity.
namespace Integrity {

constexpr int kInvalidCost = 7;
constexpr int kMissingCost = 8;
constexpr int kPromptCost = 3;
constexpr double kShortSleepHours = 6.0;
constexpr double kLongSleepHours = 9.0;

constexpr char kStatusReview[] = "review_required";
constexpr char kStatusClarify[] = "clarification_recommended";
constexpr char kStatusConsistent[] = "internally_consistent";
constexpr char kLabelReview[] = "Review intake quality before explaining results";
constexpr char kLabelClarify[] = "Usable with a few confirmation questions";
constexpr char kLabelConsistent[] = "Recorded context is internally consistent";
constexpr char kScope[] = u8"Input integrity and explainability only \u2014 not health status or diagnostic certainty.";

constexpr char kSleepQualityTitle[] = "Confirm sleep quality and duration separately";
constexpr char kSleepQualityDetail[] =
    "The client described sleep quality positively while reporting fewer than six usual sleep hours. Both may be "
    "true, but the difference should be clarified.";
constexpr char kSleepDurationTitle[] = "Clarify why long sleep still feels poor";
constexpr char kSleepDurationDetail[] =
    "The reported duration is long while sleep quality is poor. Discuss timing, interruptions, and morning recovery "
    "as separate observations.";
constexpr char kFoodTitle[] = "Separate food quality from meal timing";
constexpr char kFoodDetail[] =
    "The client selected a balanced food pattern and irregular meal timing. Preserve both answers and discuss them "
    "as different parts of the routine.";
constexpr char kActivityTitle[] = "Confirm which activity remains comfortable";
constexpr char kActivityDetail[] =
    "The client selected an active pattern and also recorded a movement limitation. Clarify the type, frequency, "
    "and comfort of current activity.";

struct MeasureContext
{
    const char *field;
    const char *label;
    const char *context; // "|"-separated items
};
constexpr MeasureContext kMeasures[] = {
    {"blood_pressure", "Blood pressure", "repeat reading|date and time|rest period|device and cuff context"},
    {"blood_sugar", "Blood glucose", "fasting or random status|unit|date and time|meter context"},
    {"oxygen_saturation", "Oxygen saturation", "device|date and time|repeat or trend context"},
    {"pulse", "Pulse description", "measurement method|date and time|rest or activity context"},
    {"temperature", "Temperature description", "measurement method|unit|date and time"}};

constexpr const char *kBoundaries[] = {
    "Blank or invalid intake fields are excluded rather than inferred.",
    "Denied concerns and family-history wording are preserved as context but cannot become affirmative personal "
    "signals.",
    "Population statistics provide public-health context and never become a personal probability.",
    "USB connection and programmable ON/OFF packets do not contain wellness measurements.",
    "Body-system ranking expresses consultation relevance, not organ function, disease severity, or treatment need.",
    "Adult BMI context is used only when validated age, height, and weight support the calculation."};
constexpr char kNoBmiBoundary[] = "No BMI context was calculated for this intake.";

} // namespace Integrity

// ---------------------------------------------------------------------------
// Decision support.
namespace Decision {

constexpr char kEngineVersion[] = "deterministic-wellness-v11";
constexpr char kRouteFocused[] = "focused_person_centered_conversation";
constexpr char kRouteCompletion[] = "intake_completion_and_goal_clarification";
constexpr int kSignalLimit = 6;
constexpr char kNoReason[] = "No defined priority signal";
constexpr int kGoalPoints = 25;
constexpr int kSafetyPoints = 15;
constexpr int kTrackingPoints = 25;
constexpr int kTraceabilityPoints = 35;

constexpr char kConfidenceScope[] =
    "Scores describe input coverage, rule traceability, and plan coherence only. They do not estimate health, "
    "disease, severity, treatment response, or VORN organ function.";
constexpr const char *kNonClaims[] = {"No disease is diagnosed or ruled out.",
                                      "No causal relationship is inferred from lifestyle patterns.",
                                      "No VORN measurement is created from USB presence or ON/OFF packets.",
                                      "No product need, suitability, dose, or treatment effect is inferred."};
constexpr char kBoundaryStatus[] = "urgent_symptoms_not_assessed";
constexpr char kBoundaryLabel[] = "Urgent symptoms are outside this wellness analysis";
constexpr char kBoundaryAction[] =
    "If the client reports a current severe or rapidly worsening symptom, pause the wellness conversation and "
    "follow the organization's emergency procedure.";
constexpr char kBoundaryEffect[] =
    "This boundary is reported separately and never changes a wellness, integrity, or confidence score.";

} // namespace Decision

// ---------------------------------------------------------------------------
// Client discussion guide.
namespace Guide {

constexpr int kHighlightLimit = 3;
constexpr int kTalkingPointLimit = 2;
constexpr int kSymptomQuestionLimit = 3;
constexpr int kQuestionLimit = 5;
constexpr int kActionLimit = 3;
constexpr int kPreventionLimit = 2;

constexpr char kHighlightStatus[] = "intake_based_discussion_focus";
constexpr char kSymptomScope[] = "Ask without assuming the example is present.";
constexpr char kFollowupTopic[] = "Complete the conversation";
constexpr char kFollowupScope[] = "Complete missing context; do not guess the answer.";
constexpr char kActionStatus[] = "option_for_client_choice";
constexpr char kActionInstruction[] = "Invite the client to choose or adapt this into one realistic starting step.";
constexpr char kReviewFallback[] = "Agree on a practical review time with the client.";

constexpr char kStepListen[] = u8"Start with the client\u2019s own concern: %1";
constexpr char kStepExplain[] = "Explain why the intake highlights %1 using one idea at a time.";
constexpr char kStepExplainFallback[] = u8"the client\u2019s stated wellness goal";
constexpr char kStepClarify[] = "Ask the targeted questions and record the answers before adding them to the summary.";
constexpr char kStepChoose[] = "Let the client select one realistic action connected to their goal: %1";
constexpr char kStepReview[] =
    u8"Ask for the plan in the client\u2019s own words, then confirm what will be tracked and when it will be "
    "reviewed.";

constexpr char kTeachBackPrompt[] =
    "I want to make sure I explained this clearly. In your own words, what is the main change you plan to try, what "
    "will you observe, and when will you review it?";
constexpr char kTeachBackPurpose[] = "Checks the clarity of the explanation; it is not a memory test of the client.";
constexpr char kTeachBackUnclear[] =
    "Explain again using fewer and simpler words, then invite the client to describe the plan again.";
constexpr const char *kOperatorTips[] = {u8"Lead with the client\u2019s concern and goal.",
                                         "Explain one important idea at a time using familiar words.",
                                         "Ask open questions and record the answer before treating it as current.",
                                         "Offer practical options and let the client choose the starting step.",
                                         "Close with teach-back and a specific follow-up observation."};
constexpr char kScope[] =
    "Offline communication support assembled only from validated intake-derived content. It does not add a "
    "diagnosis, measurement, symptom, treatment, or product claim.";

} // namespace Guide

// ---------------------------------------------------------------------------
// Consultation action matrix.
namespace Matrix {

constexpr char kEngineVersion[] = "consultation-action-matrix-v1";
constexpr char kGoalFallback[] = "Clarify one wellness goal";
constexpr int kRowLimit = 3;
constexpr int kReadyCoherence = 85;
constexpr char kReadinessIncomplete[] = "complete_intake_first";
constexpr char kReadinessReady[] = "ready_to_discuss";
constexpr char kReadinessReview[] = "review_open_questions";
constexpr char kStartFallback[] = "Choose one realistic routine connected to this focus area.";
constexpr char kTrackFallback[] = "Record completion and the client's own observation for seven days.";
constexpr const char *kSequence[] = {"Explain why the focus appears", "Choose one realistic lifestyle action",
                                     "Agree on what the client will observe and when to review"};
constexpr char kScope[] =
    "A deterministic bridge from recorded intake to explanation, action and follow-up. It does not add a diagnosis.";

} // namespace Matrix

// ---------------------------------------------------------------------------
// Ninety-day wellness program.
namespace Program {

constexpr char kVersion[] = "consultation-lifestyle-program-v2";
constexpr int kDurationDays = 90;
struct Phase
{
    int endDay;
    const char *title;
};
constexpr Phase kPhases[] = {{7, "Choose a starting habit"},
                             {15, "Build consistency"},
                             {30, "Review what is practical"},
                             {60, "Adapt the routine"},
                             {90, "Review and continue"}};
constexpr int kCheckpoints[] = {7, 15, 30, 60, 90};
constexpr char kPeriodLabel[] = u8"Days %1\u2013%2";
constexpr char kActionFallback[] = "Choose one realistic routine and track your own experience.";
constexpr char kReviewPrompt[] =
    "Discuss what was manageable, what changed in the client's own experience, and what to adapt next.";
constexpr char kStatus[] = "lifestyle_only";
constexpr char kActivationRule[] =
    "Choose practical lifestyle actions together. Adapt the plan to the client's circumstances.";
constexpr char kEstimateScope[] = "Review checkpoints are flexible; they do not predict health improvement.";
constexpr char kSuccessMeasure[] = "Track routine consistency and the client's own observations.";

} // namespace Program

// ---------------------------------------------------------------------------
// Prevention review.
namespace Prevention {

constexpr char kSchema[] = "intake-prevention-review-v1";
constexpr char kBasis[] = "validated_intake_and_reviewed_population_associations";
constexpr double kAdultAge = 20.0;
constexpr double kConfirmSystolic = 140.0;
constexpr double kConfirmDiastolic = 90.0;
constexpr double kPromptSystolic = 180.0;
constexpr double kPromptDiastolic = 120.0;

constexpr char kItemId[] = "blood-pressure-review";
constexpr char kTitleConfirm[] = "Confirm the entered blood pressure";
constexpr char kTitlePrompt[] = u8"Very high entered blood pressure \u2014 review promptly";
constexpr char kPriorityConfirm[] = "confirm_reading";
constexpr char kPriorityPrompt[] = "prompt_review";
constexpr char kWhy[] =
    "Persistent high blood pressure can harm the heart, brain and kidneys. One intake entry cannot confirm "
    "hypertension.";
constexpr char kActionConfirm[] =
    "Repeat with correct technique and arrange clinical confirmation. Lifestyle support complements care; it does "
    "not replace assessment or prescribed medicines.";
constexpr char kActionPrompt[] =
    "Arrange prompt clinical review; do not wait for a lifestyle-program follow-up. With chest pain, breathing "
    "difficulty, confusion or other severe symptoms, seek immediate care.";

struct Track
{
    const char *driverId;
    const char *text;
};
constexpr Track kTracks[] = {
    {"tobacco", "Track tobacco use and exposure triggers; choose a quit-support step together."},
    {"activity", "Track comfortable movement and sitting breaks; review barriers before increasing activity."},
    {"food", "Record typical meals and one affordable food swap that the client can sustain."},
    {"alcohol", "Record amount, frequency and context before agreeing on support. Do not assume the category "
                "describes the dose."}};

constexpr char kNoteBloodPressure[] =
    "Blood pressure: no usable reading is recorded. Arrange a proper blood-pressure check; symptoms alone cannot "
    "rule out hypertension.";
constexpr char kNoteAge[] =
    "Adult blood-pressure interpretation is not applied without a recorded age of at least 20; use age-appropriate "
    "clinical review.";
constexpr char kNoteRoutine[] = "%1: not recorded; clarify before selecting prevention topics.";
constexpr const char *kRoutineFields[] = {"smoking", "activity", "diet", "alcohol"};
constexpr char kNoteDiet[] =
    "Food category needs detail: clarify portions, food quality and preparation. This label alone does not "
    "establish an unhealthy diet.";

constexpr char kScreeningNote[] =
    "Early detection requires appropriate clinical screening, not USB connection status. Discuss suitable checks "
    "with a health professional, including when the client feels well.";
constexpr char kReviewNote[] =
    "Agree on a review date and compare actual observations. Do not wait for day 90 if a concern persists or "
    "worsens.";
constexpr char kScope[] =
    "These are prevention discussion priorities, not detected illnesses, a personal disease forecast or a "
    "guarantee of prevention. No highlighted topic does not mean no health risk.";
constexpr char kUrgentNote[] =
    "Current severe, sudden or rapidly worsening symptoms need urgent care, not a wellness session. This report "
    "does not assess or rule out emergencies.";

} // namespace Prevention

// ---------------------------------------------------------------------------
// Philippine lifestyle plan.
namespace Lifestyle {

constexpr char kTitle[] = "Philippine lifestyle support plan";
constexpr char kStatusHold[] = "food_first_with_safety_hold";
constexpr char kStatusReady[] = "ready_for_client_choice";
constexpr char kScope[] =
    "Client-choice lifestyle education assembled from validated intake and Philippine food availability. It does "
    "not prescribe a diet, fluid target, herbal treatment, medicine change, or cure.";
constexpr char kSafetyMessage[] =
    "Food and drink suggestions must respect recorded allergies, medicines, pregnancy or breastfeeding, existing "
    "fluid limits, affordability, and tolerance. Stop any item that causes an unwanted reaction.";
constexpr const char *kSourceIds[] = {"FNRI-PINGGANG-PINOY-ADULT", "DOH-EAT-RIGHT-2026", "PITAHC-HERBS-2026"};
constexpr int kFocusLimit = 3;

// Terms searched with negation and family-history scope ("|"-separated).
constexpr char kBloodPressureTerms[] = "high blood pressure|hypertension|blood pressure";
constexpr char kGlucoseTerms[] = "blood sugar|glucose|diabetes|prediabetes";
constexpr char kDigestiveTerms[] = "digestive|digestion|constipation|stomach";
constexpr char kFluidTerms[] = "fluid restriction|dialysis|heart failure|kidney disease|renal disease|swelling";
// Normalised pregnancy answers that mean no pregnancy or breastfeeding context.
constexpr const char *kNoPregnancyAnswers[] = {"not pregnant", "no", "not breastfeeding", "not applicable"};

constexpr char kTagBloodPressure[] = "lower-sodium food pattern";
constexpr char kTagGlucose[] = "unsweetened drinks and balanced portions";
constexpr char kTagDigestive[] = "gradual fiber and regular meals";
constexpr char kTagFluid[] = "existing fluid instructions";
constexpr char kTagFocus[] = "result focus: %1";
constexpr char kTagDefault[] = "balanced affordable local meals";

// Hydration.
constexpr char kHydrationLimited[] = "individual_limit_required";
constexpr char kHydrationGeneral[] = "general_guide";
constexpr char kGuideNoTarget[] =
    "No fixed water target is generated because the intake contains fluid-balance context. Keep any existing fluid "
    "instruction unchanged.";
constexpr char kGuideTarget[] =
    "Use water as the main drink and work gradually toward the Pinggang Pinoy adult guide of %1, adjusting for heat "
    "and comfortable activity.";
constexpr char kGlassesMale[] = "about 10 glasses across the day";
constexpr char kGlassesOther[] = "about 8 glasses across the day";
constexpr char kStepFluid[] = "Record usual drinks and timing for discussion; do not automatically increase fluids.";
constexpr char kStepUnderFour[] =
    "Start gently: add one glass after waking and one in mid-afternoon for seven days, then review comfort and urine "
    "pattern.";
constexpr char kStepFourToSix[] =
    "Add one scheduled glass with the first meal and one in mid-afternoon, using a refillable bottle or marked cup.";
constexpr char kStepDefault[] =
    "Keep water visible, spread intake through the day, and record how many usual cups are actually finished.";
struct ScheduleRow
{
    const char *time;
    const char *withCaution;
    const char *without;
};
constexpr ScheduleRow kSchedule[] = {
    {"After waking", "Follow the existing fluid instruction", "Begin with one comfortable glass of water"},
    {"With meals", "Choose water instead of a sweetened drink", "Choose water instead of a sweetened drink"},
    {"Mid-afternoon", "Record the drink within the existing limit",
     "Use a planned water reminder before the usual energy dip"},
    {"Heat or activity", "Do not exceed the existing instruction",
     "Take regular comfortable water breaks and review the routine"}};

// Foods to prioritise: title, detail, intake basis.
struct FoodRow
{
    const char *title;
    const char *detail;
    const char *basis;
};
constexpr FoodRow kVegetables = {
    "Make vegetables the largest part of Glow foods",
    "Use affordable choices such as malunggay, kangkong, pechay, sitaw, kalabasa, sayote, talbos, or ampalaya; vary "
    "the colors across the week.",
    "Pinggang Pinoy food balance"};
constexpr FoodRow kGrowFood = {
    "Choose a practical Grow food each meal",
    "Rotate galunggong, bangus, monggo, tokwa, egg, skinless chicken, or another affordable protein that fits "
    "allergies and preferences.",
    "Local availability and balanced-meal structure"};
constexpr FoodRow kGoGlucose = {
    "Pair a measured Go-food portion with vegetables and protein",
    "Keep rice, pandesal, noodles, or root crops to a consistent portion; avoid eating the carbohydrate by itself "
    "when a balanced meal is available.",
    "Recorded glucose or blood-sugar context"};
constexpr FoodRow kGoDefault = {
    "Keep Go foods proportional to the plate",
    "Choose rice, corn, kamote, gabi, or another familiar staple while keeping vegetables and protein visible on the "
    "same plate.",
    "Pinggang Pinoy food balance"};
constexpr FoodRow kFiber = {
    "Increase fiber gradually and keep meals regular",
    "Add vegetables, monggo, oats, papaya, or another tolerated fiber food gradually while observing comfort.",
    "Client-reported digestive context"};
constexpr FoodRow kWholeFruit = {
    "Prefer whole local fruit",
    "Choose papaya, guava, banana, pineapple, watermelon, or seasonal fruit as food rather than turning every "
    "serving into juice.",
    "Whole-food first beverage plan"};

// Foods to limit.
constexpr char kAllergyTitle[] = "Avoid the recorded allergy or sensitivity";
constexpr char kAllergyDetail[] = "Recorded: %1. Check ingredient labels and preparation cross-contact before serving.";
constexpr char kAllergyBasis[] = "Client-recorded allergy or sensitivity";
constexpr char kSweetTitle[] = "Sweetened drinks and concentrated sugar";
constexpr char kSweetDetailGlucose[] =
    "Prioritize water and whole fruit; limit soft drinks, sweetened juice, milk tea, powdered drinks, and heavily "
    "sweetened coffee.";
constexpr char kSweetDetail[] =
    "Keep soft drinks, sweetened juice, milk tea, powdered drinks, and heavily sweetened coffee occasional rather "
    "than daily.";
constexpr char kSweetBasisGlucose[] = "Recorded glucose or blood-sugar context";
constexpr char kSweetBasis[] = "General DOH healthy-eating guidance";
constexpr char kSaltyTitle[] = "Salty packaged and processed foods";
constexpr char kSaltyDetail[] =
    "Limit instant noodles, chips, processed meats, salty canned foods, seasoning powders, and frequent bagoong or "
    "patis; compare sodium on labels when available.";
constexpr char kSaltyBasisPressure[] = "Recorded blood-pressure context";
constexpr char kSaltyBasis[] = "General Philippine healthy-eating guidance";
constexpr char kFriedTitle[] = "Frequent fried and fast-food meals";
constexpr char kFriedDetail[] =
    u8"Choose grilled, steamed, boiled, or saut\u00e9ed home-style food more often; keep deep-fried and fast-food "
    "meals occasional.";
constexpr char kFriedBasis[] = "DOH fry-less and fresh-food guidance";
constexpr char kPriorityAvoid[] = "avoid";
constexpr char kPriorityDiscuss[] = "discuss_first";
constexpr char kPriorityLimit[] = "limit";

// Juice and beverage plan.
constexpr char kStrategyGlucose[] =
    "Water first; whole fruit is preferred over juice because glucose context was recorded.";
constexpr char kStrategy[] = "Water first; any fresh blend stays unsweetened, small, and food-based.";
struct BeverageRow
{
    const char *title;
    const char *recipe;
    const char *frequency;
};
constexpr BeverageRow kWater = {
    "Daily default: plain water",
    "Serve chilled or room-temperature water; cucumber or a small squeeze of calamansi may be added without sugar if "
    "tolerated.",
    "Use as the main drink across the day"};
constexpr BeverageRow kFruitInsteadOfJuice = {
    "Whole fruit instead of fruit juice",
    "Serve one available fruit such as guava, papaya, or a small banana with a meal; do not add syrup or condensed "
    "milk.",
    "Prefer this whenever juice would normally be served"};
constexpr BeverageRow kSmallBlend = {
    "Optional small unsweetened fresh blend",
    "Blend cucumber with water and a small amount of calamansi; keep the pulp and do not add sugar, syrup, or "
    "condensed milk.",
    u8"Occasional option with a meal\u2014not a replacement for water or whole food"};
constexpr char kSoupTitle[] = "Vegetable soup counts as food, not a cleanse";
constexpr char kSoupRecipePressure[] =
    "Use malunggay, sayote, squash, or leafy vegetables with light seasoning and minimal salty broth cubes.";
constexpr char kSoupRecipe[] =
    "Use malunggay, sayote, squash, or leafy vegetables in a familiar home-style soup with moderate seasoning.";
constexpr char kSoupFrequency[] = "Include as part of a balanced meal when practical";

// Natural home supports: title, detail, status.
constexpr FoodRow kAromatics = {
    "Use local aromatics as food",
    "Use garlic, ginger, onion, calamansi, and herbs to build flavor so less salt, seasoning powder, and sugary sauce "
    "is needed.",
    "food_use_only"};
constexpr FoodRow kEvening = {
    "Build a calming evening routine",
    "Dim screens, prepare tomorrow's water bottle, use slow breathing, and keep a consistent sleep window that fits "
    "the client's schedule.",
    "general_wellness_support"};
constexpr FoodRow kOutdoor = {
    "Use comfortable outdoor movement",
    "Choose a shaded walk, gentle mobility, gardening, or household activity the client can repeat and track without "
    "pain.",
    "client_selected_activity"};
constexpr FoodRow kHerbalHold = {
    "Herbal preparations are not auto-selected",
    "The intake includes medicines, supplements, allergy, pregnancy, fluid context, or an incomplete safety record. "
    "Keep herbs at ordinary food use and review interactions before any concentrated preparation.",
    "safety_hold"};
constexpr FoodRow kSalabat = {
    "Optional unsweetened salabat-style drink",
    "A light ginger infusion may be used as an unsweetened warm beverage if tolerated. It is not presented as "
    "treatment and no therapeutic dose is generated.",
    "optional_food_level_beverage"};

// Seven-day starter.
constexpr char kDayOne[] = "Day 1";
constexpr char kDayOneAction[] =
    "Record usual water, sweetened drinks, vegetables, fruit, and meal timing without changing everything at once.";
constexpr char kDaysTwoToSix[] = u8"Days 2\u20136";
constexpr char kLinkedAction[] = "Combine one food or hydration choice with this result-linked action: %1";
constexpr char kDefaultAction[] =
    "Choose one hydration step and one plate change from this plan; repeat only what feels practical and affordable.";
constexpr char kDaySeven[] = "Day 7";
constexpr char kDaySevenAction[] =
    "Review what was completed, what was difficult, and one observable change in energy, sleep, comfort, or "
    "routine.";

} // namespace Lifestyle

// ---- Prevention review text (section "prevention_review") --------------
namespace PreventionText {
inline constexpr char kPreventionConfirmations[] = "confirmations";
inline constexpr char kPreventionTitle[] = "title";
inline constexpr char kPreventionRecorded[] = "recorded";
inline constexpr char kPreventionWhy[] = "why";
inline constexpr char kPreventionAction[] = "action";
inline constexpr char kPreventionScreeningNote[] = "screening_note";
inline constexpr char kPreventionReviewNote[] = "review_note";
inline constexpr char kPreventionUrgentNote[] = "urgent_note";
inline constexpr char kPreventionScope[] = "scope";
// Between a confirmation's title and its recorded value.
inline constexpr char kPreventionTitleSeparator[] = ": ";
} // namespace PreventionText

// Logging category of the area (the builders themselves never log).
constexpr char kLoggingCategory[] = "vornexa.sections";

// Error text for a failing knowledge-base query whose driver gave none.
constexpr char kQueryFailedFallback[] = "A knowledge-base query failed.";

// Body-system statuses besides the two focus statuses above.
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
constexpr char kActivityOther[] = "The current activity category can support maintenance and comfortable progression.";
constexpr char kFoodLowQuality[] =
    "The selected food pattern suggests discussing variety and minimally processed choices.";
constexpr char kFoodBalanced[] = "The selected food pattern can support a maintenance-focused conversation.";
constexpr char kFoodOther[] = "Clarify what the selected food pattern looks like on an ordinary day.";
constexpr char kMealsIrregular[] = "Irregular meal timing suggests choosing one practical routine anchor.";
constexpr char kMealsRegular[] = "The recorded meal pattern can support consistency and maintenance.";
constexpr char kMealsOther[] = u8"Review timing, access, and how the current meal pattern fits the client\u2019s day.";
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
struct DriverAnswerLine
{
    const char *answers;
    bool negativeAnswer;
    int level;
    const char *explanation;
};

// One routine driver: id, label, intake field, source ids ("|" separated)
// and its three answer lines.
struct DriverDefinition
{
    const char *id;
    const char *label;
    const char *field;
    const char *sources;
    DriverAnswerLine lines[3];
};

constexpr DriverDefinition kDrivers[] = {
    {"sleep",
     "Sleep quality",
     "sleep",
     "DOH-HEALTHY-HABITS",
     {{"poor", false, 4, kSleepPoor}, {"average", false, 2, kSleepAverage}, {"", false, 1, kSleepOther}}},
    {"stress",
     "Stress balance",
     "stress",
     "DOH-HEALTHY-HABITS",
     {{"high", false, 4, kStressHigh}, {"moderate", false, 3, kStressModerate}, {"", false, 1, kStressOther}}},
    {"activity",
     "Daily movement",
     "activity",
     "WHO-ACTIVITY-2024|DOH-HEALTHY-HABITS",
     {{"sedentary", false, 4, kActivitySedentary},
      {"light", false, 2, kActivityLight},
      {"", false, 1, kActivityOther}}},
    {"food",
     "Food pattern",
     "diet",
     "WHO-NCD-2025|DOH-HEALTHY-HABITS|FNRI-CLINICAL-2021",
     {{"high fat|high carb|fast food", false, 3, kFoodLowQuality},
      {"balanced|vegetarian", false, 1, kFoodBalanced},
      {"", false, 2, kFoodOther}}},
    {"meals",
     "Meal regularity",
     "meals",
     "DOH-HEALTHY-HABITS",
     {{"irregular", false, 3, kMealsIrregular},
      {"3 regular meals|frequent small meals", false, 1, kMealsRegular},
      {"", false, 2, kMealsOther}}},
    {"hydration",
     "Hydration routine",
     "hydration",
     "DOH-HEALTHY-HABITS",
     {{"under 4 glasses", false, 3, kHydrationLow},
      {"7 8 glasses", false, 1, kHydrationSteady},
      {"", false, 2, kHydrationOther}}},
    // Tobacco reads the shared negative-answer words; alcohol deliberately
    // does not ("never" drinking is not among its low answers).
    {"tobacco",
     "Tobacco exposure",
     "smoking",
     "WHO-NCD-2025|FNRI-CLINICAL-2021",
     {{"", true, 1, kTobaccoNone}, {"occasionally", false, 3, kTobaccoOccasional}, {"", false, 4, kTobaccoCurrent}}},
    {"alcohol",
     "Alcohol pattern",
     "alcohol",
     "WHO-NCD-2025|FNRI-CLINICAL-2021",
     {{"no|rarely", false, 1, kAlcoholLow},
      {"occasionally", false, 2, kAlcoholOccasional},
      {"", false, 4, kAlcoholFrequent}}},
};

// ---------------------------------------------------------------------------
// Consultation domains.

struct DomainDefinition
{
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

struct ScenarioDefinition
{
    const char *id;
    const char *driverId;
    const char *title;
    const char *topics;  // "|" separated
    const char *sources; // "|" separated
    const char *populationAssociation;
    const char *protectiveDirection;
};

constexpr ScenarioDefinition kScenarioTobacco = {
    "continued-tobacco",
    "tobacco",
    "Continued tobacco exposure",
    "Heart and blood-vessel disease|Respiratory disease|Cancers",
    "WHO-TOBACCO-2026",
    "WHO identifies tobacco exposure as a cause of cardiovascular and respiratory disease, cancers, and other "
    "harms.",
    "Discuss reducing exposure, a tobacco-free next step, and available quit support."};
constexpr ScenarioDefinition kScenarioInactivity = {
    "continued-inactivity",
    "activity",
    "Continued sedentary pattern",
    "Cardiovascular disease|Type 2 diabetes|Reduced physical and mental well-being",
    "WHO-ACTIVITY-2024|WHO-NCD-2025",
    "WHO identifies physical inactivity and sedentary behaviour as population risk factors for noncommunicable "
    "disease and poorer health outcomes.",
    u8"Choose a gradual, comfortable movement step that fits the client\u2019s ability and daily setting."};
constexpr ScenarioDefinition kScenarioFood = {
    "continued-food-pattern",
    "food",
    "Continued low-quality food pattern",
    "Raised blood pressure|Raised blood glucose|Abnormal blood lipids|Overweight or obesity",
    "WHO-NCD-2025|FNRI-CLINICAL-2021",
    "WHO links unhealthy diets at population level with metabolic risk factors that contribute to "
    "noncommunicable disease.",
    "Agree on one affordable improvement in food variety, preparation, or minimally processed choices."};
constexpr ScenarioDefinition kScenarioAlcohol = {
    "continued-alcohol",
    "alcohol",
    "Continued frequent alcohol use",
    "Noncommunicable disease|Injury|Dependence and other alcohol-related harms",
    "WHO-ALCOHOL-2024",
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
constexpr char kTobaccoPrompt[] =
    "What tobacco-free support or exposure-reduction step feels realistic for the client?";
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
struct SymptomArea
{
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
struct StructuredSymptomAnswer
{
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
