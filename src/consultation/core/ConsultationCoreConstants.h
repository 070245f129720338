#pragma once

#include "consultation/core/ConsultationCoreColors.h"
#include "sections/SectionsConstants.h"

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

// Lifestyle-only program.
constexpr char kProgramKey[] = "wellness_program_90_days";
constexpr char kMatrixKey[] = "consultation_action_matrix";
constexpr char kProgramVersion[] = "consultation-lifestyle-program-v2";
constexpr char kProgramStatus[] = "lifestyle_only";
constexpr int kLegacyEndDays[] = {7, 15, 30, 60, 90};
constexpr int kLegacyLaterEndDay = 90;

// Consultation brief.
constexpr char kBriefSchema[] = "consultation-brief-v2";
constexpr int kPriorityLimit = 3;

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
inline constexpr int kReportTextRowCount = 398;

// ---- Translation ------------------------------------------------------
// Templates and sentence splitting stop at this depth.
inline constexpr int kMaxTranslationDepth = 4;
// Glossary phrases packed into one compiled expression.
inline constexpr int kGlossaryChunkSize = 24;
// A glossary phrase replaces a text only when it is the whole text apart
// from blanks, punctuation and figures around it. In texts longer than this, only
// phrases of at least kLongTextMinimumPhrase characters are replaced.
inline constexpr int kShortTextLimit = 100;
inline constexpr int kLongTextMinimumPhrase = 50;

inline constexpr char kPlaceholderExpression[] = "%([1-9][0-9]?)";
inline constexpr char kTemplateCapture[] = "(.+?)";
inline constexpr char kSentenceSeparatorExpression[] = "(?<=[.!?])\\s+|[\\r\\n]+";
// A whole style block, a whole script block, or one tag.
inline constexpr char kHtmlMarkupExpression[] =
    "(<style\\b[^>]*>[\\s\\S]*?</style>|<script\\b[^>]*>[\\s\\S]*?</script>|<[^>]*>)";
inline constexpr char kIdentifierExpression[] = "^[a-z][a-z0-9_-]*$";
inline constexpr char kNumberExpression[] = "^[0-9.]+$";
// A machine code such as SLEEP-HOURS-LOW: upper-case letters and digits in
// runs joined by hyphens.
inline constexpr char kCodeExpression[] = "^[A-Z0-9]+(?:-[A-Z0-9]+)+$";
inline constexpr char kGlossaryOpen[] = "(?<![\\p{L}\\p{N}_])(?:";
inline constexpr char kGlossaryClose[] = ")(?![\\p{L}\\p{N}_])";

// A value from the client, set off in a composed text by the code that
// inserts it: translation copies it as it stands and never splits it. Two
// Unicode noncharacters, which no table row holds; the program's pairs are
// removed before a text is shown.
inline constexpr char16_t kClientMarkOpen = 0xFDD0;
inline constexpr char16_t kClientMarkClose = 0xFDD1;
// A client may paste any character, these included: inside a marked value a
// typed mark (or a typed escape) is written as the escape followed by the
// typed character moved up by kClientMarkShift, so the value's own marks
// never end it early and it comes back as typed when the marks are removed.
inline constexpr char16_t kClientMarkEscape = 0xFDD2;
inline constexpr char16_t kClientMarkShift = 3;
// Parts of one line joined by a middle dot or a bullet ("Overview · Report
// language"), each translated on its own.
inline constexpr char kSegmentSeparatorExpression[] = "\\s+[\u00B7\u2022]\\s+";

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
// Sentences the program composes around one answer of the client, not rows
// of the table: the answer is inserted as typed after the sentence around it
// is translated (a capture that is not the client's is translated itself).
inline constexpr const char *kClientAnswerTemplates[] = {
    SectionsConstants::Personalized::kReviewTimelineDetail,
    SectionsConstants::Personalized::kReviewScriptPrompt,
};
// A caption before "<caption>: <table row>": at most this many characters
// and words.
inline constexpr int kCaptionLimit = 32;
inline constexpr int kCaptionWordLimit = 4;
// Captions the program writes before a row of its own (a plan card's next
// step, a lifestyle tag's body system, an action board's start and track
// lines): the row is translated even when a client typed the same words.
inline constexpr const char *kProgramRowCaptions[] = {"Next step", "result focus", "START", "TRACK"};
// Templates whose first placeholder is the client's name.
inline constexpr const char *kVerbatimFirstCapturePrefixes[] = {
    "Begin with %1's own goal",
    "Begin by confirming %1's main wellness goal",
};

// ---- Document translation ---------------------------------------------
inline constexpr char kHttpsPrefix[] = "https://";
inline constexpr char kHttpPrefix[] = "http://";

// Members whose values are identifiers, figures, addresses or the client's
// own record, never translated.
inline constexpr const char *kUntranslatedKeys[] = {
    "id",           "status",           "field", "value", "unit", "schema", "url", "sources", "references", "client",
    "matched_term", "client_narrative", "code",
};
// Members the rule engine fills with the client's own answers as they
// stand: kept whole even when an answer reads like a program text.
inline constexpr const char *kClientValueKeys[] = {
    "client_voice", "profile",         "concern",         "goal",          "client_goal",
    "readiness",    "preferred_focus", "primary_concern", "wellness_goal", "other_context",
};
inline constexpr char kIdKeySuffix[] = "_id";
inline constexpr char kIdsKeySuffix[] = "_ids";
inline constexpr char kVersionKeyPart[] = "version";
inline constexpr char kRecordedKeyPrefix[] = "recorded_";
inline constexpr char kRecordedMeasuresKey[] = "recorded_measures";

// ---- Consultation summary text (58 mm receipt) -------------------------
inline constexpr int kSummaryWidth = 32;
inline constexpr int kSessionRefLength = 18;
inline constexpr int kExtFocusLimit = 3;
inline constexpr int kExtTodayLimit = 3;
inline constexpr int kExtTrackingLimit = 2;
inline constexpr int kExtFirstItems = 2;
// Keys tried, in order, for the shown title of a plan option.
inline constexpr const char *kItemTitleKeys[] = {"title",  "name", "label", "focus", "body_system_name",
                                                 "period", "time"};

// ---- Four-page consultation report (HTML) ------------------------------
inline constexpr int kClampMarkRoom = 6;

// The anchor name around the session reference on the four-page report's
// first page: its painter finds the reference by it and draws it unshaped,
// so no ligature joins its letters and it copies out as printed.
inline constexpr char kSessionReferenceAnchor[] = "session_reference";
// Budgets at which client wording may appear shortened on the pages.
inline constexpr int kProtectedClampBudgets[] = {16, 24, 35,  40,  50,  55,  65,  70,  75, 80,
                                                 85, 90, 100, 110, 120, 130, 145, 180, 240};
struct ReportBudgets
{
    int general;
    int concerns;
    int medicines;
    int linkedFields;
};
// Safety lists on page 1, shortened only between whole entries.
inline constexpr int kConditionsBudget = 100;
inline constexpr int kAllergiesBudget = 100;
inline constexpr int kMedicineListBudget = 70; // medicines, and supplements, each
// The client list answers printed on page 1; a text answer separates its
// entries with commas or semicolons outside brackets.
inline constexpr const char *kClientListKeys[] = {"conditions", "medications", "supplements", "allergies"};
inline constexpr char kListEntrySeparators[] = ",;";
inline constexpr char kListOpenBrackets[] = "([{";
inline constexpr char kListCloseBrackets[] = ")]}";
inline constexpr ReportBudgets kNormalBudgets{180, 240, 145, 75};
inline constexpr ReportBudgets kCompactBudgets{110, 130, 100, 55};
// Client wording on the 58 mm slip: the budgets of the four-page report's
// banner and header line (name, age, sex); concerns and goals take the
// report's normal budgets.
inline constexpr int kSlipNameBudget = 90;
inline constexpr int kSlipAgeBudget = 16;
inline constexpr int kSlipGenderBudget = 24;
inline constexpr int kSystemRowLimit = 16;
inline constexpr int kPhaseRowLimit = 5;
inline constexpr int kConfirmationLimit = 2;
inline constexpr int kFocusNameLimit = 3;
inline constexpr int kCardPadding = 6;
inline constexpr char kBrandingMarker[] = "<!--ORIGINAL_BRANDING-->";

// ---- File names -------------------------------------------------------
inline constexpr char kPdfSuffix[] = ".pdf";

} // namespace ConsultationCoreConstants
