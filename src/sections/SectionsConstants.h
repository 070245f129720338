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

constexpr char kOpeningNoFocus[] =
    "Begin by confirming %1's main wellness goal and completing the open intake items.";
constexpr char kOpeningWithFocus[] = "Begin with %1's own goal, then explore %2 in everyday language.";

// Readiness phrases of the step count (on the normalised readiness text).
constexpr char kReadyToBegin[] = "ready to begin";
constexpr char kConsidering[] = "considering";

struct FieldRow {
    const char *id;
    const char *label;
    const char *key;
};

constexpr FieldRow kProfileRows[] = {
    {"name", nullptr, "name"},       {"age", nullptr, "age"},          {"gender", nullptr, "gender"},
    {"height_cm", nullptr, "height"}, {"weight_kg", nullptr, "weight"}};

constexpr FieldRow kClientVoiceRows[] = {{"primary_concern", nullptr, "concerns"},
                                         {"wellness_goal", nullptr, "wellness_goals"},
                                         {"other_context", nullptr, "consultation_notes"}};

constexpr FieldRow kDailyPatternRows[] = {
    {"food", "Food pattern", "diet"},        {"meals", "Meal schedule", "meals"},
    {"hydration", "Hydration", "hydration"}, {"sleep", "Sleep quality", "sleep"},
    {"sleep_hours", "Usual sleep hours", "sleep_hours"}, {"stress", "Stress", "stress"},
    {"activity", "Activity", "activity"},    {"caffeine", "Caffeine", "caffeine"},
    {"smoking", "Smoking", "smoking"},       {"alcohol", "Alcohol", "alcohol"},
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

struct CompletenessGroup {
    const char *id;
    const char *label;
    const char *keys; // blank-separated intake keys
};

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

struct FollowupQuestion {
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

struct AgendaStep {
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

struct MeasureContext {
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
constexpr const char *kOperatorTips[] = {
    u8"Lead with the client\u2019s concern and goal.", "Explain one important idea at a time using familiar words.",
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
struct Phase {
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

struct Track {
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
struct ScheduleRow {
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
struct FoodRow {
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
constexpr char kAllergyDetail[] =
    "Recorded: %1. Check ingredient labels and preparation cross-contact before serving.";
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
struct BeverageRow {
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

// ---- Prevention review (section "prevention_review") -------------------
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

} // namespace SectionsConstants
