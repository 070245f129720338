#pragma once

// Keys, object names, file names and timings of the detailed result
// workspace, and the texts that several of its files share. A card writes its
// own texts where it places them. Fixed texts are English sources: they go
// through the translation call, so an installed report-language translator
// renders them.

namespace vornexa::results {

// Report scroll area.
inline constexpr int kScrollSingleStep = 28;       // pixels per wheel line
inline constexpr int kWheelGlideMs = 170;          // one wheel notch
inline constexpr int kReaimGlideMs = 180;          // re-aim after the page grew
inline constexpr int kSectionGlideMinMs = 220;     // section jump, shortest
inline constexpr int kSectionGlideMaxMs = 420;     // section jump, longest
inline constexpr int kSectionGlidePixelsPerMs = 5; // section jump distance per ms
inline constexpr int kAnchorTopMargin = 16;        // pixels kept above a section
inline constexpr int kWheelMinimumReach = 120;     // pixels the target may lead the view

// Logging category of the intake-only result; its name is the tag its lines
// show.
inline constexpr char kLogCategoryIntakeWellness[] = "Intake wellness";

// Translation context of every fixed workspace text.
inline constexpr char kTrContext[] = "VornResultWorkspace";

// ---- Report preferences store ----------------------------------------------
inline constexpr char kPreferencesApplication[] = "ReportPreferences";
inline constexpr char kPrefReportLanguage[] = "report_language";
inline constexpr char kPrefSmoothScrolling[] = "smooth_scrolling";
inline constexpr char kPrefVoiceCaptions[] = "voice_captions_visible";
inline constexpr char kPrefTextScale[] = "result_text_scale";
inline constexpr char kDefaultReportLanguage[] = "en";
inline constexpr double kDefaultTextScale = 1.12;
inline constexpr double kMinimumTextScale = 1.0;
inline constexpr double kMaximumTextScale = 2.0;

// ---- Record and document keys ----------------------------------------------
inline constexpr char kKeyDemo[] = "demo";
inline constexpr char kKeyClient[] = "client";
inline constexpr char kKeyDevice[] = "device";
inline constexpr char kKeyConsultation[] = "wellness_consultation";
inline constexpr char kKeyBodySystems[] = "body_systems";
inline constexpr char kKeyBrief[] = "consultation_brief";
inline constexpr char kKeyCoveragePercent[] = "coverage_percent";
inline constexpr char kKeyStatus[] = "status";
inline constexpr char kKeyName[] = "name";
inline constexpr char kStatusPriority[] = "discussion_priority";
inline constexpr char kStatusSupport[] = "wellness_support";
inline constexpr char kStatusMonitor[] = "context_available";

// ---- Entry checks ------------------------------------------------------------
inline constexpr char kDefaultSensorName[] = "Configured VORN sensor";

// ---- Frame -------------------------------------------------------------------
inline constexpr int kReopenCode = 73;
// The page's section hosts, and when the idle build of the sections not in
// view starts after the workspace is shown (its first paint comes first).
inline constexpr char kSectionHostName[] = "vornResultSectionHost";
inline constexpr int kIdleBuildStartMs = 120; // ms
// The reading position: probe step down from the view's top (px), and how
// long it is held while a text size, view or language change reflows the
// page.
inline constexpr int kReadingProbeStep = 4;  // px
inline constexpr int kReadingHoldMs = 600;   // ms
inline constexpr int kReadingSettleCheckMs = 40; // ms, while the page settles
// A text-size step typesets the labels in view, within this many view
// heights above and below it (and below it what smaller text brings up), at
// once, the rest of the page in slices of at most this many ms or labels
// while the window is idle (put off while a glide runs): each label typeset
// is laid out again before the loop comes back, so the count keeps the
// whole turn short.
inline constexpr double kTypesetMarginViews = 0.25;
// A language switch keeps as much again below the view (texts change length).
inline constexpr double kLanguageBelowViews = 0.5;
inline constexpr int kTypesetSliceMs = 8; // ms
inline constexpr int kTypesetSliceLabels = 48;
inline constexpr int kTypesetSliceRetryMs = 60; // ms
// The body-system browser's place among the sections in document order.
inline constexpr int kBrowserDocumentIndex = 6;
// The report sections the workspace's charts are made from.
inline constexpr char kKeyDriverProfile[] = "routine_driver_profile";
inline constexpr char kKeyDomains[] = "consultation_domains";
// Below this width of its card the daily drivers' chart row stacks: side by
// side the routine chart (540 px and its panel) and the compass (365 px)
// need about 945 px, and the row must stack before its own minimum would
// widen the page.
inline constexpr int kDriverChartsStackWidth = 980;
// The same for the report context card's radar (330 px) and traceability
// chart (500 px) in their panels: about 895 px side by side.
inline constexpr int kContextChartsStackWidth = 940;
inline constexpr int kPageMaximumWidth = 1760;
inline constexpr int kPageFontPoints = 11;
inline constexpr int kSessionIdShown = 12;
// The widest a word may make a wrapped label of the page; a longer word
// (a name typed without a blank) runs to the label's edge.
inline constexpr int kWidestWrappedWord = 480; // px
// A window this high or lower (a laptop screen) gets the one-line header.
inline constexpr int kCompactHeaderWindowHeight = 800; // px
// On one line the title takes up to this part of the header's width.
inline constexpr double kCompactTitleShare = 0.57;
inline constexpr char kPlayComplete[] = "Play Complete Result";
inline constexpr char kCopy[] = "Copy";
inline constexpr int kWindowedMaxWidth = 1280;
inline constexpr int kWindowedMaxHeight = 860;
inline constexpr int kWindowedMargin = 60;

inline constexpr int kSectionCount = 8;
// Alt+1..Alt+8 click the creation-order buttons at these indexes.
inline constexpr int kShortcutSectionOrder[] = {0, 1, 2, 3, 5, 4, 6, 7};

// ---- Narration buttons (offline guide) ---------------------------------------
inline constexpr char kPropResultNarration[] = "resultNarration";
inline constexpr char kPropNarrationIdleText[] = "narrationIdleText";
inline constexpr char kPropNarrationCues[] = "narrationCues";
inline constexpr char kNarrationOffTip[] = "Enable the offline Voice Guide from the scanner workspace.";
inline constexpr int kNarrationTimerMs = 250;

// ---- Voice dock ----------------------------------------------------------------
inline constexpr int kDockCaptionHeight = 76;
inline constexpr int kDockTimerMs = 250;
// A language choice of the voice dock and of the report language selector.
struct DockChoice
{
    const char *text;
    const char *code;
};
inline constexpr char kDockStyle[] =
    "QFrame#reportVoiceDock{background:#EDF5F0;border-bottom:1px solid #C3D8CB;}QLabel{color:#355744;font-family:'%1';"
    "font-size:10pt;background:transparent;border:0;}QLabel#reportVoiceTitle{font-size:9pt;font-weight:700;"
    "color:#365D47;}QLabel#reportVoiceState{background:#DDECE2;color:#24573B;border:1px solid #B8D2C1;"
    "border-radius:9px;padding:3px 9px;font-weight:600;}QProgressBar{min-height:6px;max-height:6px;border:0;"
    "background:#D4E4DA;border-radius:3px;}QProgressBar::chunk{background:#388353;border-radius:3px;}";
inline constexpr char kDockCaptionStyle[] =
    "QTextEdit{background:#FFFFFF;color:#264B37;border:1px solid #BBD3C3;border-radius:8px;padding:7px 10px;"
    "font-family:'%1';font-size:11pt;selection-background-color:#CCE5D5;}";

// ---- Cue keys --------------------------------------------------------------------
inline constexpr char kCueOverviewIntro[] = "results_overview_intro";
inline constexpr char kCueLifestyle[] = "results_lifestyle";

// ---- Report language selector and progress rail ---------------------------------
inline constexpr int kLanguageMinWidth = 132;
inline constexpr int kLanguageMaxWidth = 175;
inline constexpr int kLanguageMinChars = 12;
inline constexpr int kPositionMinWidth = 205;
inline constexpr int kProgressRange = 1000;
inline constexpr int kProgressHeight = 7;
inline constexpr double kProgressProbeShare = 0.24;
inline constexpr int kProgressThrottleMs = 32;
inline constexpr const char *kSectionTitles[] = {
    "OVERVIEW",       "WELLNESS DRIVERS", "SYMPTOM REVIEW",    "CONSULTATION FINDINGS",
    "LIFESTYLE PLAN", "CLIENT PROFILE",   "LIFESTYLE SYSTEMS", "47 BODY TOPICS"};

// ---- Reading options and Client View ---------------------------------------------
struct TextPresetThreshold
{
    double from;
    double preset;
};
inline constexpr TextPresetThreshold kTextPresetThresholds[] = {{1.75, 2.0}, {1.37, 1.5}, {1.2, 1.24}, {1.06, 1.12}};
inline constexpr char kPatientIcon[] = "assets/images/icons/patient.png";
inline constexpr char kAnalyzeIcon[] = "assets/images/icons/analyze.png";
inline constexpr int kSectionSelectorMinWidth = 280;
inline constexpr int kSectionSelectorMaxWidth = 360;
// The selector's order as indexes of the creation-order section buttons.
inline constexpr int kSelectorSectionOrder[] = {0, 1, 2, 3, 5, 4, 6, 7};

// ---- Language pass -------------------------------------------------------------------
inline constexpr char kVoiceDockName[] = "reportVoiceDock";
inline constexpr char kPropKeepOriginal[] = "keepOriginalLanguage";

// ---- Intake-only wellness result -------------------------------------------------------
inline constexpr char kIntakeFile[] = "last_patient_info.json";
inline constexpr char kAssessmentsFile[] = "wellness_assessments.json";
inline constexpr int kAssessmentsKept = 500;
inline constexpr char kIntakeRecordType[] = "intake_wellness";
inline constexpr char kIntakeDialogName[] = "intakeWellnessResultDialog";
// A record of the made report that the store did not take: one activity-log
// line each, and one box naming them all before the result shows.
inline constexpr char kStoreLogTag[] = "STORE";
inline constexpr int kIntakeDialogMargin = 70;
inline constexpr int kIntakeDialogMaxWidth = 980;
inline constexpr int kIntakeDialogMaxHeight = 760;
inline constexpr int kIntakeDialogMinWidth = 720;
inline constexpr int kIntakeDialogMinHeight = 520;

// ---- Copy and Print / Export -------------------------------------------------------
inline constexpr int kCopiedMs = 1400;
inline constexpr char kKeyPersonalized[] = "personalized_consultation";
inline constexpr char kKeyPreventionReview[] = "prevention_review";
inline constexpr char kCompleteReportAction[] = "vornSaveCompleteReport";
inline constexpr int kA4PreviewWidth = 1100;
inline constexpr int kA4PreviewHeight = 820;
inline constexpr double kA4MarginMm = 14.0;
// The preview lays its pages out at the resolution the printed pages are
// laid out at, so they break lines as the printed ones do, and draws them
// with twice the pixels, so they stay sharp on a large or scaled screen.
inline constexpr int kA4PreviewDpi = 96;
inline constexpr double kA4PreviewPictureScale = 2.0;
inline constexpr char kA4FilePrefix[] = "/Wellness-Consultation-";
inline constexpr char kOpenFailedTitle[] = "PDF not opened";
inline constexpr char kOpenFailedText[] = "No application opened the PDF. It is saved at:\n%1";
inline constexpr char kCompleteFileName[] = "VORNEXA-complete-scan-report.pdf";
inline constexpr char kPdfSuffix[] = ".pdf";
inline constexpr char kFileNameForbidden[] = "\\/:*?\"<>|";
inline constexpr char kCuePrintPreview[] = "print_preview";
inline constexpr char kCueReportSaved[] = "report_saved";
inline constexpr int kCompleteReportSection = 0;
inline constexpr char kPrinterIcon[] = "assets/images/icons/printer.png";
inline constexpr int kToolIconSize = 24;

// ---- The window style sheet, nine parts joined in order -------------------------
inline constexpr const char *kStyleSheetParts[] = {
    ":/results/styles/01-frame.qss",     ":/results/styles/02-header.qss",   ":/results/styles/03-navigation.qss",
    ":/results/styles/04-cards.qss",     ":/results/styles/05-overview.qss", ":/results/styles/06-sections.qss",
    ":/results/styles/07-lifestyle.qss", ":/results/styles/08-sources.qss",  ":/results/styles/09-personal-plan.qss"};

// The client's voice value that means nothing was recorded.
inline constexpr char kNotRecordedValue[] = "Not recorded";

// ---- Body-system page ----------------------------------------------------------
namespace text {

// One explanation page of the body-system browser and its enlarged visual
// guide.
namespace bodypage {
inline constexpr char kPageName[] = "vornBodySystemPage";
inline constexpr char kNoFocusCue[] = "results_no_focus";
inline constexpr char kSystemCuePrefix[] = "system_";
// At most this many evidence cards, two to a row.
inline constexpr int kMaxEvidenceCards = 4;
inline constexpr int kEvidenceColumns = 2;
// Below these page widths the rows stack; the summary grid keeps columns of
// at least this width.
inline constexpr int kVisualRowStackWidth = 900;
inline constexpr int kDetailRowStackWidth = 950;
inline constexpr int kSummaryGridColumnWidth = 360;

// The enlarged visual guide.
inline constexpr char kPreviewName[] = "vornBodySystemImagePreview";
inline constexpr int kPreviewScreenMargin = 80; // px kept free on each axis of the screen
inline constexpr int kPreviewMaxWidth = 960;
inline constexpr int kPreviewMaxHeight = 780;
inline constexpr int kPreviewPictureMinWidth = 420;
inline constexpr int kPreviewPictureMinHeight = 360;
inline constexpr int kPreviewChromeWidth = 70; // px of the dialog around the picture
inline constexpr int kPreviewChromeHeight = 150;
inline constexpr char kPreviewStyleSheet[] =
    "QDialog#vornBodySystemImagePreview { background: #10271C; color: #EFFAF2; }\n"
    "QLabel[imagePreviewEyebrow=\"true\"] { color: #75D494; font-size: 8pt; font-weight: 800; letter-spacing: 1px; }\n"
    "QLabel[imagePreviewTitle=\"true\"] { color: #F5FFF7; font-size: 22pt; font-weight: 750; }\n"
    "QLabel#vornBodySystemPreviewImage { background: #081B12; border: 1px solid #315B42; border-radius: 12px; "
    "padding: 10px; }\n"
    "QLabel[imagePreviewHelp=\"true\"] { color: #BCD4C3; font-size: 9.5pt; font-weight: 600; }\n";
} // namespace bodypage

} // namespace text

// ---- Body-system browser and the 47 body topics -------------------------------
namespace browser {
inline constexpr char kKeyId[] = "id";
inline constexpr char kKeyAttentionLevel[] = "wellness_attention_level";
inline constexpr char kKeyAttentionLabel[] = "wellness_attention_label";
inline constexpr char kStatusBaseline[] = "baseline";
inline constexpr int kMinimumLevel = 1;
inline constexpr int kMaximumLevel = 4;
// Anatomy pictures: body-system id to a file of the installed folder.
inline constexpr char kAnatomyFolder[] = "/assets/images/scan-anatomy/";
inline constexpr char kAnatomyFallbackFile[] = "wellness-welcome-v1.png";
struct AnatomyImage
{
    const char *id;
    const char *file;
};
inline constexpr AnatomyImage kAnatomyImages[] = {
    {"heart-circulation", "heart.png"},
    {"blood-nutrient-transport", "bloodstream.png"},
    {"metabolism-blood-sugar", "pancreas.png"},
    {"digestive", "digestive-system.png"},
    {"liver-gallbladder", "liver.png"},
    {"kidney-urinary", "kidneys.png"},
    {"respiratory", "lungs.png"},
    {"brain-nervous", "brain.png"},
    {"sleep-recovery", "nervous-system.png"},
    {"muscle-bone-joint", "muscular-system.png"},
    {"immune-resilience", "immune-system.png"},
    {"hormonal-reproductive", "thyroid.png"},
    {"skin-hair-nails", "skin-structure.png"},
    {"oral-dental", "digestive-system.png"},
    {"eyes-vision", "nervous-system.png"},
    {"ears-balance", "brain.png"},
};
// Layout.
inline constexpr int kSplitterHandleWidth = 8;
inline constexpr int kSplitterMinimumHeight = 390;
inline constexpr int kListInitialWidth = 290;
inline constexpr int kPagesInitialWidth = 820;
inline constexpr int kListMinimumWidth = 250;
inline constexpr int kListMaximumWidth = 340;
inline constexpr int kListSpacing = 3;
inline constexpr int kItemBoxWidth = 20; // a row's padding and borders in the style sheet, both sides
inline constexpr int kSplitterStackWidth = 1200;
inline constexpr int kEmptyStateMargin = 24;
inline constexpr int kSectionTopMargin = 16; // kept above the section when a row is requested
// The 47 body topics section.
inline constexpr int kBodyTopicsMinimumHeight = 760;
// Creation-order indexes of the section buttons of both sections.
inline constexpr int kBrowserSectionButton = 6;
inline constexpr int kBodyTopicsSectionButton = 7;
} // namespace browser

// ---- Reading aids in the report languages ----------------------------------
inline constexpr char kLanguageTagalog[] = "tl";
inline constexpr char kLanguageCebuano[] = "cb";
inline constexpr int kCloseIconSize = 16;

} // namespace vornexa::results
