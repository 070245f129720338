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

// ---- Report languages and offline translation --------------------------
// The table wording itself lives in ReportTextTable.tsv.

// ---- Report language codes --------------------------------------------
inline constexpr char kLanguageEnglish[] = "en";
inline constexpr char kLanguageTagalog[] = "tl";
inline constexpr char kLanguageCebuano[] = "cb";

// Names that mean Tagalog or Cebuano; compared whole, after trimming and
// lower-casing. Anything else means English.
inline constexpr const char *kTagalogNames[] = {"tl", "fil", "filipino", "tagalog"};
inline constexpr const char *kCebuanoNames[] = {"cb", "ceb", "cebuano", "bisaya"};

// ---- Text table -------------------------------------------------------
inline constexpr int kReportTextRowCount = 271;

// ---- Translation ------------------------------------------------------
// Templates and sentence splitting stop at this depth.
inline constexpr int kMaxTranslationDepth = 4;
// Glossary phrases packed into one compiled expression.
inline constexpr int kGlossaryChunkSize = 24;
// In texts longer than this, only phrases of at least kLongTextMinimumPhrase
// characters are replaced, so long guidance is not turned into a patchwork.
inline constexpr int kShortTextLimit = 100;
inline constexpr int kLongTextMinimumPhrase = 50;

inline constexpr char kPlaceholderExpression[] = "%([1-9][0-9]?)";
inline constexpr char kTemplateCapture[] = "(.+?)";
inline constexpr char kSentenceSeparatorExpression[] = "(?<=[.!?])\\s+|[\\r\\n]+";
inline constexpr char kIdentifierExpression[] = "^[a-z][a-z0-9_-]*$";
inline constexpr char kNumberExpression[] = "^[0-9.]+$";
inline constexpr char kGlossaryOpen[] = "(?<![\\p{L}\\p{N}_])(?:";
inline constexpr char kGlossaryClose[] = ")(?![\\p{L}\\p{N}_])";

// Protected terms that are too common to protect inside longer texts.
inline constexpr char kUnprotectedYes[] = "Yes";
inline constexpr char kUnprotectedNo[] = "No";

// Templates whose captures are the client's words or a quoted action: they
// are inserted as they stand.
inline constexpr const char *kVerbatimCapturePrefixes[] = {
    "I heard that your main concern is ",
    "Client reported: ",
    "Recorded: ",
    "Start with the client\u2019s own concern: ",
    "Let the client select one realistic action connected to their goal: ",
};
// Templates whose first placeholder is the client's name.
inline constexpr const char *kVerbatimFirstCapturePrefixes[] = {
    "Begin with %1's own goal",
    "Begin by confirming %1's main wellness goal",
};
inline constexpr char kVerbatimFirstCaptureExact[] = "Wellness results for %1";

// ---- Document translation ---------------------------------------------
inline constexpr char kHttpsPrefix[] = "https://";
inline constexpr char kHttpPrefix[] = "http://";

// Members whose values are identifiers, figures, addresses or the client's
// own record, never translated.
inline constexpr const char *kUntranslatedKeys[] = {
    "id", "status", "field", "value", "unit", "schema", "url", "sources",
    "references", "client", "matched_term", "client_narrative",
};
inline constexpr char kIdKeySuffix[] = "_id";
inline constexpr char kIdsKeySuffix[] = "_ids";
inline constexpr char kVersionKeyPart[] = "version";
inline constexpr char kRecordedKeyPrefix[] = "recorded_";
inline constexpr char kRecordedMeasuresKey[] = "recorded_measures";

} // namespace ConsultationCoreConstants
