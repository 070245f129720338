#pragma once

// Language codes, expressions and key lists of the report languages and the
// offline translation, kept in one place. The table wording itself lives in
// ReportTextTable.tsv.

namespace ConsultationCoreConstants {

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
