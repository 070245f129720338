#pragma once

// Fixed texts, keys and schema strings of the consultation area's windowless
// core. Texts are the system's own wording; change them only together with
// the documents that quote them.

namespace ConsultationCoreConstants {

// Product-neutral rewrite: key fragments (tested on the lower-cased key).
constexpr char kKeyProduct[] = "product";
constexpr char kKeyReproductive[] = "reproductive";
constexpr const char *kDroppedKeyFragments[] = {"catalog", "package_estimate", "retail_price"};
constexpr char kDroppedKey[] = "combination_rule";
constexpr char kProductSafetyValue[] = "product_safety_context";
constexpr char kConsultationSafetyValue[] = "consultation_safety_context";
struct PhraseRewrite {
    const char *from;
    const char *to;
};
constexpr PhraseRewrite kPhraseRewrites[] = {
    {"Product-safety context", "Consultation safety context"},
    {"Before discussing products, can we complete", "Can we complete"},
    {"Record current medicines and allergies before discussing any product", "Record current medicines and allergies"},
    {"Do not treat a catalog match as treatment for a reported condition",
     "Confirm the client's current concerns and goals"}};

// Lifestyle-only program.
constexpr char kProgramKey[] = "wellness_program_90_days";
constexpr char kMatrixKey[] = "consultation_action_matrix";
constexpr char kProgramVersion[] = "consultation-lifestyle-program-v2";
constexpr char kProgramStatus[] = "lifestyle_only";
constexpr char kActivationRule[] =
    "Choose practical lifestyle actions together and review the client's own observations.";
constexpr char kEstimateScope[] = "Review checkpoints are flexible; they do not predict health improvement.";
constexpr char kSuccessMeasure[] = "Track routine consistency and the client's own observations.";
constexpr int kLegacyEndDays[] = {7, 15, 30, 60, 90};
constexpr int kLegacyLaterEndDay = 90;
constexpr char kLegacyPeriodLabel[] = "Day %1";
constexpr char kLegacyTitle[] = "Lifestyle follow-up";
constexpr char kLegacyAction[] = "Review the agreed lifestyle action and the client's own observations.";
constexpr char kReviewPrompt[] = "Discuss what was manageable and what to adapt next.";
constexpr const char *kMatrixSequence[] = {"Explain the recorded focus", "Choose one realistic lifestyle action",
                                           "Agree on a follow-up observation"};
constexpr char kMatrixScope[] = "Recorded intake, practical lifestyle actions and follow-up; not a diagnosis.";

// Consultation brief.
constexpr char kBriefSchema[] = "consultation-brief-v2";
constexpr const char *kPlaceholderAnswers[] = {"",         "unknown", "not sure", "not recorded", "not supplied",
                                               "not provided", "n/a", "-",        "select",       "unsure"};
struct CoverageGroup {
    const char *label;
    const char *keys; // blank-separated intake keys
};
constexpr CoverageGroup kCoverageGroups[] = {
    {"Client priorities", "concerns wellness_goals"},
    {"Daily routines", "diet sleep stress activity"},
    {"Consultation safety context", "medications supplements allergies pregnancy_status"}};
constexpr int kPriorityLimit = 3;
constexpr char kFirstActionFallback[] =
    "Confirm the client's main concern and agree on one realistic starting step.";
constexpr char kRankingScope[] =
    "Discussion order uses the existing attention category, then distinct recorded field links. It is not disease "
    "severity or clinical certainty.";
constexpr char kHeadlineNothing[] = "Start by listening to the client";
constexpr char kHeadlineGaps[] = "Review recorded priorities and clarify the gaps";
constexpr char kHeadlineComplete[] = "Review the intake and choose a practical next step";
constexpr char kBriefScope[] =
    "Bars show recorded intake coverage, not health, diagnosis, device measurements or disease probability. Missing "
    "information is not a normal result.";

} // namespace ConsultationCoreConstants
