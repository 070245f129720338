#pragma once

// Names, texts and figures of the knowledge base and the rule engine, kept in
// one place. Texts are the system's own wording; change them only together
// with the documents that quote them.

namespace KnowledgeConstants {

// Location under the data root.
constexpr char kKnowledgeFolder[] = "knowledge";
constexpr char kDatabaseFileName[] = "philippines-wellness.sqlite";
constexpr char kDatabaseRelativePath[] = "/knowledge/philippines-wellness.sqlite";

// Database driver and per-call connection names.
constexpr char kSqlDriver[] = "QSQLITE";
constexpr char kConnectionPrefix[] = "wellness-kb-";

// Schema.
constexpr char kSchemaVersion[] = "9";
constexpr int kSchemaVersionNumber = 9;
constexpr char kValidationSource[] = "sqlite_intake_field_rules_v9";

// Figures written into the document as they stand (they match the seed).
constexpr int kBodySystemRuleCount = 41;
constexpr int kBodySystemGuidanceCount = 16;
constexpr int kIntakeFieldRuleCount = 36;
constexpr int kWellnessConnectionRuleCount = 6;

// Document header.
constexpr char kDocumentSchema[] = "halcyrentix-intake-wellness-v10";
constexpr char kBasis[] = "client_intake";
constexpr char kCountryContext[] = "Philippines";

// The values a BMI can have (both bounds excluded), read by
// isAdultBmiMeasurementInRange; who gets one is decided by isAdultBmiEligible.
constexpr double kBmiLowerExclusive = 5.0;
constexpr double kBmiUpperExclusive = 100.0;

// The mark in front of a heading of a plain-text summary (the record
// separator control character; see SummaryHeading.h).
constexpr char16_t kSummaryHeadingMarker = 0x1e;
// The mark at the end of a summary line that ends inside a word the wrap had
// to cut (the unit separator control character; see SummaryHeading.h).
constexpr char16_t kSummaryWordCutMarker = 0x1f;
// The mark at the end of a summary line that the wrap broke at a blank: the
// next line goes on with the same entry (the group separator control
// character; see SummaryHeading.h).
constexpr char16_t kSummaryWrapMarker = 0x1d;
// The mark at the end of the writer's rule line (the file separator control
// character; see SummaryHeading.h).
constexpr char16_t kSummaryRuleMarker = 0x1c;
// The mark at the end of the writer's language tag line (the substitute
// control character; see SummaryHeading.h).
constexpr char16_t kSummaryLanguageMarker = 0x1a;
// The mark in front of a blank the reader writes on (the end of medium
// control character; see SummaryHeading.h).
constexpr char16_t kSummaryBlankMarker = 0x19;
// The title line of every summary text that becomes a receipt: the lines
// above it are the brand block the receipt centres.
constexpr char kSummaryTitle[] = "WELLNESS CONSULTATION SUMMARY";
// The language tag line the tl/cb translation inserts below the title; the
// receipt takes its captions' language from it.
constexpr char kSummaryLanguageTagPrefix[] = "[report-language:";
constexpr char kSummaryLanguageTagEnd[] = "]";

// A very high blood pressure (mmHg, either figure at or above its limit) and
// what the prevention review and the consultation plan both say about it.
constexpr double kVeryHighSystolic = 180.0;
constexpr double kVeryHighDiastolic = 120.0;
constexpr char kVeryHighBloodPressureTitle[] = u8"Very high entered blood pressure \u2014 review promptly";
constexpr char kVeryHighBloodPressureAction[] =
    "Arrange prompt clinical review; do not wait for a lifestyle-program follow-up. With chest pain, breathing "
    "difficulty, confusion or other severe symptoms, seek immediate care.";

// Answers that record nothing: the recorded-answer test compares a text,
// simplified and lower-cased, with these.
constexpr const char *kPlaceholderAnswers[] = {
    "",    "unknown", "not sure", "not recorded", "not supplied",     "not provided",
    "n/a", "-",       "select",   "unsure",       "prefer not to say"};

// The field texts the engine joins from several answers with ". ".
constexpr const char *kJoinedTextFields[] = {"conditions_text", "concern_goal_text", "client_narrative", "goal_text"};

// Language interpretation.
constexpr char kDecisionAccepted[] = "accepted";
constexpr char kDecisionNegated[] = "suppressed_negated";
constexpr char kDecisionFamily[] = "context_only_family_history";
constexpr char kMatcherName[] = "bounded_exact_term_negation_v1";

// Rule matching methods.
constexpr char kMethodPresence[] = "validated_presence";
constexpr char kMethodExactCategory[] = "exact_category";
constexpr char kMethodStructuredCategory[] = "structured_category";
constexpr char kMethodTermScope[] = "exact_term_with_negation_scope";
constexpr char kMethodNumericThreshold[] = "validated_numeric_threshold";
constexpr char kMethodNumericRange[] = "validated_numeric_range";

// Reported background topic.
constexpr char kBackgroundCode[] = "SELF-REPORTED-BACKGROUND";
constexpr char kBackgroundLevel[] = "information";
constexpr char kBackgroundSource[] = "DOH-HEALTHY-HABITS";
constexpr int kBackgroundDisplayOrder = 12;

// Source ids every document cites, and the two BMI sources.
constexpr char kBmiSourceWho[] = "WHO-BMI-2025";
constexpr char kBmiSourceCdc[] = "CDC-BMI-2025";
constexpr const char *kAlwaysCitedSources[] = {"PSA-DEATHS-2023",
                                               "NLM-NEGEX-2002",
                                               "DOH-HEALTHY-HABITS",
                                               "FNRI-CLINICAL-2021",
                                               "WHO-PHL-2024",
                                               "WHO-NCD-2025",
                                               "WHO-HYPERTENSION-2025",
                                               "WHO-ACTIVITY-2024",
                                               "WHO-TOBACCO-2026",
                                               "WHO-ALCOHOL-2024",
                                               "NLM-MEDLINEPLUS-SYMPTOMS-2026",
                                               "AHRQ-TEACH-BACK-2024",
                                               "CDC-PLAIN-LANGUAGE-2025",
                                               "FNRI-PINGGANG-PINOY-ADULT",
                                               "DOH-EAT-RIGHT-2026",
                                               "PITAHC-HERBS-2026"};

constexpr double kSystolicMin = 40, kSystolicMax = 300, kDiastolicMin = 20, kDiastolicMax = 200;

// Excerpts (characters as a reader sees them).
constexpr int kExcerptLimit = 180;
constexpr int kExcerptKeep = 177;

// Negation scope windows (tokens).
constexpr int kLookBehindTokens = 6;
constexpr int kLookAheadTokens = 2;
constexpr char kSentenceBoundaryToken[] = "sentenceboundary";

// BMI section.
// The BMI section's display when a height or weight is missing or was not
// accepted; the extended summary reads it to tell that case apart.
constexpr char kBmiUnavailableDisplay[] = "Height and weight required";

} // namespace KnowledgeConstants
