#pragma once

#include "consultation/core/ConsultationCoreColors.h"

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
struct PhraseRewrite
{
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
constexpr int kLegacyEndDays[] = {7, 15, 30, 60, 90};
constexpr int kLegacyLaterEndDay = 90;
constexpr const char *kMatrixSequence[] = {"Explain the recorded focus", "Choose one realistic lifestyle action",
                                           "Agree on a follow-up observation"};

// Consultation brief.
constexpr char kBriefSchema[] = "consultation-brief-v2";
struct CoverageGroup
{
    const char *label;
    const char *keys; // blank-separated intake keys
};
constexpr CoverageGroup kCoverageGroups[] = {
    {"Client priorities", "concerns wellness_goals"},
    {"Daily routines", "diet sleep stress activity"},
    {"Consultation safety context", "medications supplements allergies pregnancy_status"}};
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
inline constexpr int kReportTextRowCount = 271;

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
// Unicode noncharacters, which no typed text or table row holds; they are
// removed before a text is shown.
inline constexpr char16_t kClientMarkOpen = 0xFDD0;
inline constexpr char16_t kClientMarkClose = 0xFDD1;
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
inline constexpr char kLanguageTag[] = "[report-language:%1]";
inline constexpr char kListAnswerSeparator[] = "; ";

inline constexpr char kSumClientLabel[] = "Client: ";
inline constexpr char kSumClientDefault[] = "Client";
inline constexpr char kSumDateLabel[] = "DATE: ";
inline constexpr char kSumHydrationHeading[] = "HYDRATION";
inline constexpr char kSumContactHeading[] = "CONTACT";

inline constexpr char kExtClient[] = "CLIENT";
inline constexpr char kExtAgeSex[] = "AGE/SEX: ";
inline constexpr char kExtDash[] = "--";
inline constexpr char kExtPossible[] = "Possible: ";
inline constexpr char kExtReported[] = "REPORTED: ";
inline constexpr char kExtAsk[] = "ASK: ";
inline constexpr char kExtStart[] = "START: ";
inline constexpr char kExtTrack[] = "TRACK: ";
inline constexpr char kExtGuideJoin[] = " > ";
inline constexpr char kExtCheck[] = "CHECK: ";
inline constexpr char kExtHydration[] = "HYDRATION";
inline constexpr char kExtPrioritize[] = "PRIORITIZE";
inline constexpr char kExtReviewHeading[] = "REVIEW";
inline constexpr const char *kExtBasisLines[] = {"Based on recorded client intake.", "Not a diagnosis or risk",
                                                 "prediction, organ score, or VORN", "measurement."};
inline constexpr int kExtFocusLimit = 3;
inline constexpr int kExtTodayLimit = 3;
inline constexpr int kExtTrackingLimit = 2;
inline constexpr int kExtFirstItems = 2;
// Keys tried, in order, for the shown title of a plan option.
inline constexpr const char *kItemTitleKeys[] = {"title",  "name", "label", "focus", "body_system_name",
                                                 "period", "time"};

// ---- Four-page consultation report (HTML) ------------------------------
inline constexpr char kClampMark[] = " [...]";
inline constexpr int kClampMarkRoom = 6;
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
inline constexpr char kMedicinesJoin[] = " / ";
// The two lists in runs of their own, so that a "Not recorded" beside the
// client's list is translated.
inline constexpr char kMedicinesLine[] = "<p><b>%1:</b> %2<span> / </span>%3</p>";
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

inline constexpr char kPageHead[] =
    "<!doctype html><html><head><meta charset='utf-8'><style>body{font-family:'%1';font-size:10pt;color:#253C31;}"
    "p{margin:3px 0 5px;}h1{font-size:21pt;color:#174B36;margin:6px 0 10px;}h2{font-size:12pt;color:#275E43;"
    "margin:8px 0 5px;}td{vertical-align:top;}.note,.small{font-size:8.5pt;color:#50665A;} "
    ".gap{font-size:2pt;margin:1px;}</style></head><body>";
inline constexpr char kPageEnd[] = "</body></html>";
// Fixed labels stand in a span of their own, apart from the client's words
// after them, so a translated page translates the label alone.
inline constexpr char kPageNoteLine[] = "<p class='note'><span>WELLNESS CONSULTATION</span> / %1</p><h1>%2. %3</h1>";

inline constexpr char kBanner[] =
    "<table width='100%' cellpadding='9' cellspacing='0'><tr><td bgcolor='%2'><p "
    "style='color:%3;font-size:8.5pt;'>PERSONAL WELLNESS CONSULTATION</p><p "
    "style='color:%4;font-size:20pt;font-weight:600;'>%1</p><p style='color:%4;'>Wellness consultation "
    "report - four-page summary</p></td></tr></table>";
inline constexpr char kAgeSexLine[] = "<p><span>Age / sex:</span> %1<span> / </span>%2<span> | </span>%3</p>";
inline constexpr char kSessionLine[] = "<p class='note'><span>Session:</span> %1</p>";
inline constexpr char kStatTableOpen[] = "<table width='100%' cellpadding='7' cellspacing='4'><tr>";
inline constexpr char kStatTableClose[] = "</tr></table>";
inline constexpr char kStatTile[] =
    "<td width='33%' bgcolor='%3' valign='top'><p style='font-size:20pt;color:%4;font-weight:600;"
    "margin:0;'>%1</p><p style='font-size:8.5pt;color:%5;margin:3px 0 0;'>%2</p></td>";
inline constexpr char kStatPagesValue[] = "4";
inline constexpr char kCardEyebrow[] = "<p style='font-size:8pt;color:%2;margin:0 0 3px;'>%1</p>";
inline constexpr char kCard[] =
    "<table class='card' width='100%' cellspacing='0' cellpadding='%1'><thead><tr><td bgcolor='%6'>%2<p "
    "style='color:%3;font-size:12pt;font-weight:600;margin:0;'>%4</p></td></tr></thead><tr><td>%5</td></tr>"
    "</table><p class='gap'></p>";
inline constexpr char kLabelBmi[] = "BMI";
inline constexpr char kLabelAllergies[] = "Allergies";

inline constexpr char kSystemTableHead[] =
    "<table width='100%' cellpadding='6' cellspacing='0'><tr bgcolor='%1'><td width='36%'><b>Body "
    "system</b></td><td width='25%'><b>Discussion category</b></td><td width='39%'><b>Linked intake "
    "fields</b></td></tr>";
inline constexpr char kSystemRow[] = "<tr bgcolor='%1'><td><b>%2</b></td><td bgcolor='%3'>%4</td><td>%5</td></tr>";
inline constexpr char kTableClose[] = "</table>";
struct SystemCategory
{
    const char *status; // empty: any other status
    const char *label;
    const char *colour;
};
inline constexpr SystemCategory kSystemCategories[] = {
    {"discussion_priority", "Discuss first", ConsultationCoreColors::systems::kSeriesBackground[0]},
    {"wellness_support", "Wellness support", ConsultationCoreColors::systems::kSeriesBackground[1]},
    {"context_available", "Context available", ConsultationCoreColors::systems::kSeriesBackground[2]},
    {"", "Clarify intake", ConsultationCoreColors::systems::kSeriesBackground[3]},
};
struct FieldLabel
{
    const char *key;
    const char *label;
};
// Evidence fields with a label of their own on the body-system table.
inline constexpr FieldLabel kEvidenceFieldLabels[] = {
    {"bmi", "BMI"}, {"bp_diastolic", "Diastolic pressure"}, {"bp_systolic", "Systolic pressure"}};
inline constexpr FieldLabel kReportFieldLabels[] = {
    {"basis", "Recorded basis"},
    {"recorded_excerpt", "Client's recorded wording"},
    {"source_ids", "Reference IDs"},
    {"why_asked", "Why discuss this"},
    {"if_continued", "Why change matters"},
    {"potential_topics", "Associated topics - not a personal forecast"},
    {"possible_topics", "Topics to discuss - not confirmed conditions"},
    {"intake_coverage_percent", "Recorded intake coverage (%)"},
    {"explanation_confidence_percent", "Intake traceability (%)"},
    {"wellness_attention_scope", "Meaning of this indicator"},
    {"scope", "How to interpret this"},
    {"recorded_value", "Recorded answer"},
    {"status_label", "Discussion category"},
    {"naturopathic_guidance", "Wellness guidance"},
    {"missing_context_fields", "Information to clarify"},
    {"recorded", "Recorded answer"},
    {"context_to_confirm", "Confirm the context"},
    {"review_prompt", "Review together"},
    {"proposed_action", "Action to consider"},
    {"start_action", "Starting action"},
    {"track_next", "What to track"},
    {"source_field", "Intake field"},
    {"source_id", "Reference ID"},
    {"field", "Intake field"},
    {"url", "Source link"},
};

inline constexpr char kCardHydration[] = "Hydration";
inline constexpr char kOptionFallbackTitle[] = "Option";

inline constexpr char kFollowUpHead[] =
    "<h2>7-90 day follow-up</h2><table width='100%' cellpadding='6' cellspacing='0'>";
inline constexpr char kPhaseRow[] = "<tr bgcolor='%1'><td width='20%'><b>%2</b></td><td width='80%'>%3</td></tr>";
inline constexpr char kConfirmationLine[] = "<p><b>%1:</b> %2</p>";
// Two fields on one line, each label in a span of its own so each is
// translated alone.
inline constexpr char kReviewDateLine[] =
    "<p><span>Review date:</span> __________________  <span>Operator:</span> __________________</p>";

// ---- File names -------------------------------------------------------
inline constexpr char kPdfSuffix[] = ".pdf";

} // namespace ConsultationCoreConstants
