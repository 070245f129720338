#pragma once

// Ids, keys, queries and figures of the consultation document's sections,
// and the few texts that several builders share. A text that one builder
// writes is in that builder's source. Read with QString::fromUtf8.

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

// The section's plain-text summary, which the workspace prints as a receipt.
constexpr char kKeySummaryText[] = "consultation_summary_text";

constexpr char kConsidering[] = "considering";

// The group counted with the recorded-answer test, like the safety items.
constexpr char kSafetyGroupId[] = "safety";

constexpr int kFollowupLimit = 7;
constexpr int kFocusLimit = 3;

// Preparation score: weights in hundredths, a bonus of 10 points each.
constexpr int kQualityWeight = 45;
constexpr int kCoverageWeight = 35;
constexpr int kBonusHundredths = 1000;
constexpr int kReadyScore = 85;
constexpr int kGoodScore = 65;

constexpr char kEvidenceStrengthFallback[] = "contextual";

// The review entry of the action timeline: the client's follow-up answer,
// then the program's sentence. Translation keeps the answer as typed.
constexpr char kReviewTimelineDetail[] =
    "%1 \u00b7 Review what was practical, what changed, and what should be adjusted.";
// The script's review prompt around the same answer.
constexpr char kReviewScriptPrompt[] = "We'll track one simple observation and review it at: %1.";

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

} // namespace Integrity

// ---------------------------------------------------------------------------
// Decision support.
namespace Decision {

constexpr char kEngineVersion[] = "deterministic-wellness-v11";
constexpr char kRouteFocused[] = "focused_person_centered_conversation";
constexpr char kRouteCompletion[] = "intake_completion_and_goal_clarification";
constexpr int kSignalLimit = 6;
constexpr int kGoalPoints = 25;
constexpr int kSafetyPoints = 15;
constexpr int kTrackingPoints = 25;
constexpr int kTraceabilityPoints = 35;

constexpr char kBoundaryStatus[] = "urgent_symptoms_not_assessed";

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
constexpr char kActionStatus[] = "option_for_client_choice";

} // namespace Guide

// ---------------------------------------------------------------------------
// Consultation action matrix.
namespace Matrix {

constexpr char kEngineVersion[] = "consultation-action-matrix-v1";
constexpr int kRowLimit = 3;
constexpr int kReadyCoherence = 85;
constexpr char kReadinessIncomplete[] = "complete_intake_first";
constexpr char kReadinessReady[] = "ready_to_discuss";
constexpr char kReadinessReview[] = "review_open_questions";

} // namespace Matrix

// ---------------------------------------------------------------------------
// Ninety-day wellness program.
namespace Program {

constexpr char kVersion[] = "consultation-lifestyle-program-v2";
constexpr int kDurationDays = 90;
constexpr int kCheckpoints[] = {7, 15, 30, 60, 90};
constexpr char kStatus[] = "lifestyle_only";

} // namespace Program

// ---------------------------------------------------------------------------
// Prevention review.
namespace Prevention {

constexpr char kSchema[] = "intake-prevention-review-v1";
constexpr char kBasis[] = "validated_intake_and_reviewed_population_associations";
constexpr double kAdultAge = 20.0;
constexpr double kConfirmSystolic = 140.0;
constexpr double kConfirmDiastolic = 90.0;

constexpr char kItemId[] = "blood-pressure-review";
constexpr char kPriorityConfirm[] = "confirm_reading";
constexpr char kPriorityPrompt[] = "prompt_review";

constexpr const char *kRoutineFields[] = {"smoking", "activity", "diet", "alcohol"};

} // namespace Prevention

// ---------------------------------------------------------------------------
// Philippine lifestyle plan.
namespace Lifestyle {

constexpr char kStatusHold[] = "food_first_with_safety_hold";
constexpr char kStatusReady[] = "ready_for_client_choice";
constexpr const char *kSourceIds[] = {"FNRI-PINGGANG-PINOY-ADULT", "DOH-EAT-RIGHT-2026", "PITAHC-HERBS-2026"};
constexpr int kFocusLimit = 3;

constexpr char kDigestiveTerms[] = "digestive|digestion|constipation|stomach";

// Hydration.
constexpr char kHydrationLimited[] = "individual_limit_required";
constexpr char kHydrationGeneral[] = "general_guide";

constexpr char kPriorityAvoid[] = "avoid";
constexpr char kPriorityDiscuss[] = "discuss_first";
constexpr char kPriorityLimit[] = "limit";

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

constexpr char kStrengthStrong[] = "strong";
constexpr char kStrengthModerate[] = "moderate";
constexpr char kStrengthLimited[] = "limited";

constexpr char kContextQualityStrong[] = "strong";
constexpr char kContextQualityPartial[] = "partial";
constexpr char kContextQualityLimited[] = "limited";

constexpr char kBodySystemRuleSource[] = "sqlite_body_system_rules_v9";
constexpr char kEvidenceSource[] = "client_intake";

constexpr char kGuidanceFoodType[] = "food_foundation";
constexpr char kGuidanceRoutineType[] = "daily_routine";
constexpr char kGuidanceTrackingType[] = "simple_tracking";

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
constexpr int kDiscussFirstCap = 3;

// ---------------------------------------------------------------------------
// Consultation domains.

constexpr char kDomainScale[] = "conversation_attention_1_to_4";
constexpr char kDomainBasis[] = "grouped_body_system_consultation_levels";

// ---------------------------------------------------------------------------
// Lifestyle continuation scenarios.

constexpr int kScenarioAlcoholLevel = 4;
constexpr char kScenarioStatusNone[] = "no_reviewed_continuation_scenario_triggered";
constexpr char kScenarioStatusAvailable[] = "reviewed_population_associations_available";
constexpr char kProbabilityNotCalculated[] = "not_calculated";
constexpr char kTimeHorizonNotEstimated[] = "not_estimated";

// ---------------------------------------------------------------------------
// Potential health considerations.

constexpr double kBmiLowBelow = 18.5;
constexpr double kBmiHighFrom = 25.0;
constexpr double kBmiObeseFrom = 30.0;
constexpr int kConsiderationCap = 3;

constexpr char kLevelAssociation[] = "association";
constexpr char kLevelConfirm[] = "confirm";

constexpr char kBmiLowId[] = "bmi-low";

constexpr char kBmiHighId[] = "bmi-high";
constexpr char kBmiSources[] = "WHO-BMI-2025|CDC-BMI-2025";

constexpr char kBloodPressureId[] = "blood-pressure-confirmation";
constexpr char kBloodPressureSources[] = "WHO-PHL-2024|FNRI-CLINICAL-2021";

constexpr char kTobaccoId[] = "tobacco-risk";
constexpr char kTobaccoSources[] = "WHO-PHL-2024|DOH-HEALTHY-HABITS";

constexpr char kFallbackId[] = "no-specific-association";
constexpr char kFallbackLevel[] = "information";
constexpr char kFallbackEvidenceBasis[] = "no_specific_association_triggered";

// ---------------------------------------------------------------------------
// Symptom conversation review.

// The free-text fields, in the order they are read.
constexpr const char *kSymptomFields[] = {"concerns", "consultation_notes", "movement_context"};

constexpr char kSourceSymptoms[] = "NLM-MEDLINEPLUS-SYMPTOMS-2026";
constexpr char kReportedIdPrefix[] = "reported-";
constexpr char kQuestionIdPrefix[] = "ask-";
constexpr char kReportedStatusWording[] = "client_reported_wording";
constexpr char kReportedConfirmation[] = "reported_not_clinically_verified";
constexpr char kQuestionAnswerStatus[] = "not_recorded";
constexpr char kQuestionDisplayStatus[] = "ask_do_not_assume";
constexpr char kSymptomStatusNone[] = "no_reviewed_symptom_phrase_detected";
constexpr char kSymptomStatusReported[] = "client_reported_wording_available";
constexpr char kSymptomInferenceStatus[] = "no_unreported_symptom_inferred";
constexpr char kSymptomSource[] = "validated_intake_plus_reviewed_symptom_vocabulary";

// ---------------------------------------------------------------------------
// Consultation summary.

constexpr int kSummaryCap = 3;

} // namespace SectionsConstants
