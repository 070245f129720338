#pragma once

// Texts, object names, keys and timings of the detailed result workspace.
// Fixed texts are English sources: they go through the translation call, so
// an installed report-language translator renders them.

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
inline constexpr char kDemoTitle[] = "DEMO scan result";
inline constexpr char kDemoLine1[] = "The 60-second simulated scan completed.";
inline constexpr char kDemoLine2[] = "Timer and animation: completed";
inline constexpr char kDemoLine3[] = "USB measurements: none";
inline constexpr char kDemoLine4[] = "Clinical history: not saved";
inline constexpr char kDemoLine5[] = "Disable Enable demo mode in Wellness Device Setup to return to live scanning.";
inline constexpr char kNotReadyTitle[] = "VORN result not ready";
inline constexpr char kNotReadyText[] = "Complete a protected 60-second VORN scan before opening the result workspace.";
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
inline constexpr int kReadingSettleMs = 120; // ms, the last put-back
// A text-size step typesets the labels in view, within this many view
// heights above and below it (and below it what smaller text brings up), at
// once, the rest of the page in slices of at most this many ms or labels
// while the window is idle (put off while a glide runs).
inline constexpr double kTypesetMarginViews = 0.25;
// A language switch keeps as much again below the view (texts change length).
inline constexpr double kLanguageBelowViews = 0.5;
inline constexpr int kTypesetSliceMs = 12; // ms
inline constexpr int kTypesetSliceLabels = 96;
inline constexpr int kTypesetSliceRetryMs = 60; // ms
// The body-system browser's place among the sections in document order.
inline constexpr int kBrowserDocumentIndex = 6;
// The report sections the workspace's charts are made from.
inline constexpr char kKeyDriverProfile[] = "routine_driver_profile";
inline constexpr char kKeyDomains[] = "consultation_domains";
inline constexpr int kPageMaximumWidth = 1760;
inline constexpr int kPageFontPoints = 11;
inline constexpr int kSessionIdShown = 12;
inline constexpr char kWindowTitle[] = "VORNEXA \u00b7 Scan report";
inline constexpr char kScanTimeFormat[] = "MMM d, yyyy \u00b7 h:mm AP";
inline constexpr char kHeaderEyebrow[] = "SCAN REPORT  \u00b7  YOUR RESULTS EXPLAINED";
inline constexpr char kHeaderTitle[] = "Scan report for %1";
inline constexpr char kHeaderSubtitle[] = "Session %1  \u00b7  %2  \u00b7  Detailed report";
inline constexpr char kPresentationReady[] = "PRESENTATION READY";
inline constexpr char kScanComplete[] = "\u2713  SCAN COMPLETE";
inline constexpr char kFullScreenBadge[] = "FULL SCREEN";
inline constexpr char kWindowedBadge[] = "WINDOWED";
inline constexpr char kPlayComplete[] = "Play Complete Result";
inline constexpr char kStopNarration[] = "Stop Narration";
inline constexpr char kPlayCompleteTip[] = "Narrate the complete body-system result and lifestyle direction";
inline constexpr char kPlayCompleteOffTip[] = "Enable the offline Voice Guide in the scanner workspace first.";
inline constexpr char kExitFullScreen[] = "Exit Full Screen";
inline constexpr char kFullScreen[] = "Full Screen";
inline constexpr char kClose[] = "Close";
inline constexpr char kNavLabel[] = "RESULT NAVIGATION";
inline constexpr char kClientView[] = "Client View";
inline constexpr char kTextSize[] = "Text \u00b7 112%";
inline constexpr char kCopy[] = "Copy";
inline constexpr char kPrintExport[] = "Print / Export";
inline constexpr char kHint[] =
    "Esc exits full screen  \u00b7  Alt+1\u20138 changes sections  \u00b7  F11 toggles full screen";
inline constexpr char kReturnToWorkspace[] = "Return to Workspace";
inline constexpr int kWindowedMaxWidth = 1280;
inline constexpr int kWindowedMaxHeight = 860;
inline constexpr int kWindowedMargin = 60;

// Section buttons in creation order.
inline constexpr const char *kSectionButtons[] = {
    "Overview",       "Wellness Drivers", "Symptom Review",    "Consultation Findings",
    "Client Profile", "Lifestyle Plan",   "Lifestyle Systems", "47 Body Topics"};
inline constexpr int kSectionCount = 8;
// Alt+1..Alt+8 click the creation-order buttons at these indexes.
inline constexpr int kShortcutSectionOrder[] = {0, 1, 2, 3, 5, 4, 6, 7};

// ---- Narration buttons (offline guide) ---------------------------------------
inline constexpr char kPropResultNarration[] = "resultNarration";
inline constexpr char kPropNarrationIdleText[] = "narrationIdleText";
inline constexpr char kPropNarrationCues[] = "narrationCues";
inline constexpr char kNarrationOffTip[] = "Enable the offline Voice Guide from the scanner workspace.";
inline constexpr char kStopVoice[] = "Stop Voice";
inline constexpr int kNarrationTimerMs = 250;

// ---- Voice dock ----------------------------------------------------------------
inline constexpr char kDockPause[] = "Pause";
inline constexpr char kDockNext[] = "Next clip";
inline constexpr char kDockStop[] = "Stop";
inline constexpr char kDockCaptions[] = "Captions";
inline constexpr char kDockCaptionsTip[] = "Show or hide the offline guide transcript";
inline constexpr char kDockTitle[] = "OFFLINE VOICE GUIDE";
inline constexpr char kDockLanguageName[] = "Voice guide language";
inline constexpr char kDockSpeedName[] = "Voice guide speed";
inline constexpr char kDockStateName[] = "Voice guide playback status";
inline constexpr char kDockProgressName[] = "Current voice clip playback progress";
inline constexpr char kDockCaptionName[] = "Offline guide captions";
inline constexpr int kDockCaptionHeight = 76;
inline constexpr int kDockTimerMs = 250;
struct DockChoice
{
    const char *text;
    const char *code;
};
inline constexpr DockChoice kDockLanguages[] = {{"English", "en"}, {"Filipino", "tl"}, {"Cebuano", "cb"}};
struct DockSpeed
{
    const char *text;
    double rate;
};
inline constexpr DockSpeed kDockSpeeds[] = {
    {"Slower \u00b7 0.8\u00d7", 0.8}, {"Natural \u00b7 1.0\u00d7", 1.0}, {"Faster \u00b7 1.2\u00d7", 1.2}};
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
inline constexpr char kLanguagePrefixTl[] = "Ulat: ";
inline constexpr char kLanguagePrefixCb[] = "Taho: ";
inline constexpr char kLanguagePrefixEn[] = "Report: ";
inline constexpr DockChoice kReportLanguages[] = {{"English", "en"}, {"Filipino", "tl"}, {"Cebuano", "cb"}};
inline constexpr char kLanguageName[] = "Report language";
inline constexpr char kLanguageTipSuffix[] = " - A4 / 58 mm";
inline constexpr int kLanguageMinWidth = 132;
inline constexpr int kLanguageMaxWidth = 175;
inline constexpr int kLanguageMinChars = 12;
inline constexpr char kLanguageNotice[] =
    "Client answers stay in their original wording. Some detailed guidance and source references remain in English.";
inline constexpr char kPositionStart[] = "OVERVIEW  \u00b7  SECTION 1 OF 8";
inline constexpr int kPositionMinWidth = 205;
inline constexpr int kProgressRange = 1000;
inline constexpr int kProgressHeight = 7;
inline constexpr char kPositionFormat[] = "%1  \u00b7  SECTION %2 OF %3";
inline constexpr double kProgressProbeShare = 0.24;
inline constexpr int kProgressThrottleMs = 32;
inline constexpr const char *kSectionTitles[] = {
    "OVERVIEW",       "WELLNESS DRIVERS", "SYMPTOM REVIEW",    "CONSULTATION FINDINGS",
    "LIFESTYLE PLAN", "CLIENT PROFILE",   "LIFESTYLE SYSTEMS", "47 BODY TOPICS"};
inline constexpr char kPrevious[] = "Previous";
inline constexpr char kNext[] = "Next";

// ---- Reading options and Client View ---------------------------------------------
struct TextPreset
{
    const char *text;
    double scale;
};
inline constexpr TextPreset kTextPresets[] = {{"Standard text \u00b7 100%", 1.0},
                                              {"Comfortable text \u00b7 112%", 1.12},
                                              {"Large text \u00b7 124%", 1.24},
                                              {"Extra-large text \u00b7 150%", 1.5},
                                              {"Maximum readability \u00b7 200%", 2.0}};
struct TextPresetThreshold
{
    double from;
    double preset;
};
inline constexpr TextPresetThreshold kTextPresetThresholds[] = {{1.75, 2.0}, {1.37, 1.5}, {1.2, 1.24}, {1.06, 1.12}};
inline constexpr char kTextSizeButtonFormat[] = "Text \u00b7 %1%";
inline constexpr char kTextSizeTip[] =
    "Reading options: text size, smooth scrolling and keyboard shortcuts. Preferences are saved for future sessions.";
inline constexpr char kSmoothScrolling[] = "Smooth scrolling";
inline constexpr char kSmoothScrollingTip[] =
    "Turn off for immediate scrolling and section changes. Touchpad scrolling stays native.";
inline constexpr char kKeyboardShortcuts[] = "Keyboard shortcuts";
inline constexpr char kClientViewTip[] =
    "Client View keeps the consultation simple. Turn it off to show device and analysis audit details.";
inline constexpr char kClientViewName[] = "Client presentation view";
inline constexpr char kClientViewActiveTip[] =
    "Client View is active. Select to reveal device and analysis audit details.";
inline constexpr char kOperatorView[] = "Operator View";
inline constexpr char kOperatorViewActiveTip[] =
    "Operator View is active. Select to return to the simplified client presentation.";
inline constexpr char kPatientIcon[] = "assets/images/icons/patient.png";
inline constexpr char kAnalyzeIcon[] = "assets/images/icons/analyze.png";
inline constexpr char kCharts[] = "Charts";
inline constexpr char kChartsTip[] = "Return to the interactive body-system map and intake-based visual summary";
inline constexpr char kAudio[] = "Audio";
inline constexpr char kAudioTip[] = "Show or hide the report narration controls";
inline constexpr char kSectionSelectorName[] = "Report section";
inline constexpr char kSectionItemFormat[] = "%1. %2";
inline constexpr int kSectionSelectorMinWidth = 280;
inline constexpr int kSectionSelectorMaxWidth = 360;
// The selector's order as indexes of the creation-order section buttons.
inline constexpr int kSelectorSectionOrder[] = {0, 1, 2, 3, 5, 4, 6, 7};

// ---- Language pass -------------------------------------------------------------------
inline constexpr char kVoiceDockName[] = "reportVoiceDock";
inline constexpr char kPropKeepOriginal[] = "keepOriginalLanguage";

// ---- Keyboard help ---------------------------------------------------------------------
inline constexpr char kShortcutHelpTitle[] = "Report keyboard shortcuts";
inline constexpr char kShortcutHelpText[] = "Read and navigate the consultation report";
inline constexpr char kShortcutHelpDetails[] =
    "Ctrl++ / Ctrl+-: larger / smaller report text\nCtrl+0: standard text (100%)\nAlt+1\u20138: jump to a report "
    "section\nAlt+Left / Alt+Right: previous / next body system\nAlt+V: switch client / operator view\nHome / End: "
    "top / bottom when the report has focus\nPage Up / Page Down: move through the report\nF11: switch full "
    "screen\nEsc: leave full screen; press again to close\n\nText fields keep their normal editing keys. Reading "
    "preferences apply to future reports; they do not change print sizing.";

// ---- Intake-only wellness result -------------------------------------------------------
inline constexpr char kIntakeFile[] = "last_patient_info.json";
inline constexpr char kAssessmentsFile[] = "wellness_assessments.json";
inline constexpr int kAssessmentsKept = 500;
inline constexpr char kIntakeRecordType[] = "intake_wellness";
inline constexpr char kIntakeRequiredTitle[] = "Client intake required";
inline constexpr char kIntakeRequiredText[] = "Create or select a client before generating a wellness result.";
inline constexpr char kIntakeUnavailableTitle[] = "Wellness result unavailable";
inline constexpr char kIntakeNoRule[] =
    "<p>No specific rule was triggered. Review missing intake fields and agree on one clear wellness goal.</p>";
// Qt's rich text has no table-cell display nor rounded corners: each topic is
// a two-cell table, its number in a small 30 x 30 cell of its own.
inline constexpr char kIntakeSection[] =
    "<table class='topic' width='96%' cellspacing='0' cellpadding='10' bgcolor='#fbfdfb' border='1'><tr>"
    "<td class='index' width='30'><table cellspacing='0' cellpadding='0' border='0'><tr>"
    "<td class='badge' width='30' height='30' align='center' valign='middle' bgcolor='#39794d'>%1</td></tr></table>"
    "</td><td class='copy'><div class='meta'>%2 \u00b7 %3</div><h3>%4</h3><p>%5</p><ul>%6</ul></td></tr></table>";
inline constexpr char kIntakePage[] =
    "\n<style>\n"
    "body{font-family:'Segoe UI',Arial,sans-serif;color:#263b2d;font-size:11.5pt;line-height:1.45;background:#fff}\n"
    "h2{color:#245a37;font-size:17pt;margin:12px 0 8px}h3{color:#2d6840;font-size:12pt;margin:1px 0 4px}\n"
    ".scope{background:#edf6ed;border:1px solid #c8ddca;border-radius:8px;padding:10px;margin:4px 0 12px}\n"
    "table.topic{border-color:#d5e3d7;border-style:solid;border-collapse:collapse;margin:7px 0}\n"
    "td.index{border:0;padding-right:0}\n"
    "td.badge{color:white;font-weight:700;padding:0}\n"
    "td.copy{border:0;padding-left:11px}.copy p{margin:3px 0}.copy ul{margin:5px 0 2px 18px}"
    ".meta{font-size:8.5pt;color:#66806d;font-weight:700;letter-spacing:.5px}\n"
    "</style>\n"
    "<div class='scope'><b>What this result means</b><br>This organizes information supplied in the intake into "
    "wellness conversation priorities. Philippine population statistics determine which prevention topics are "
    "emphasized; they do not calculate this client's disease risk or provide a diagnosis.</div>\n"
    "<h2>Priorities to discuss</h2>%1\n"
    "<div class='scope'><b>Offline and traceable</b><br>The analysis used the local SQLite knowledge base. Blank "
    "fields were not guessed.</div>\n";
inline constexpr char kIntakeDialogName[] = "intakeWellnessResultDialog";
inline constexpr char kIntakeDialogTitle[] = "Offline wellness consultation result";
inline constexpr char kIntakeEyebrow[] = "OFFLINE \u00b7 PHILIPPINE WELLNESS CONTEXT";
inline constexpr char kIntakeTitle[] = "Client intake wellness result";
inline constexpr char kIntakeSubtitle[] = "%1 \u00b7 %2 priority topics \u00b7 %3% intake completeness";
inline constexpr char kIntakeSubtitleOne[] = "%1 \u00b7 %2 priority topic \u00b7 %3% intake completeness";
inline constexpr char kIntakeOpenPdf[] = "Open 4-page PDF";
// A record of the made report that the store did not take: one activity-log
// line each, and one box naming them all before the result shows.
inline constexpr char kStoreLogTag[] = "STORE";
inline constexpr char kAssessmentNotSaved[] = "The wellness-assessment history was not updated: %1";
inline constexpr char kAssessmentsNotAList[] = "the stored history does not hold a list.";
inline constexpr char kRecordsNotSavedTitle[] = "Report records not saved";
inline constexpr char kRecordsNotSavedText[] = "The PDF report was made, but these records of it were not saved:";
inline constexpr int kIntakeDialogMargin = 70;
inline constexpr int kIntakeDialogMaxWidth = 980;
inline constexpr int kIntakeDialogMaxHeight = 760;
inline constexpr int kIntakeDialogMinWidth = 720;
inline constexpr int kIntakeDialogMinHeight = 520;

// ---- Copy and Print / Export -------------------------------------------------------
inline constexpr char kCopied[] = "Copied";
inline constexpr char kCopyTip[] = "Copy the consultation summary to the clipboard";
inline constexpr int kCopiedMs = 1400;
inline constexpr char kKeyPersonalized[] = "personalized_consultation";
inline constexpr char kKeySummaryText[] = "consultation_summary_text";
inline constexpr char kKeyPreventionReview[] = "prevention_review";
inline constexpr char kPreventionHeading[] = "\n\nPREVENTION / SCREENING\n";
inline constexpr char kMenuPreviewA4[] = "Preview and print 4-page A4 summary";
inline constexpr char kMenuSaveA4[] = "Save 4-page A4 summary as PDF";
inline constexpr char kMenuPreview58[] = "Preview 58 mm summary";
inline constexpr char kMenuCompleteReport[] = "Save wellness overview + all 47 topics as PDF";
inline constexpr char kCompleteReportAction[] = "vornSaveCompleteReport";
inline constexpr char kA4Unavailable[] = "A4 report unavailable";
inline constexpr char kA4PreviewTitle[] = "A4 wellness consultation preview";
inline constexpr int kA4PreviewWidth = 1100;
inline constexpr int kA4PreviewHeight = 820;
inline constexpr double kA4MarginMm = 14.0;
inline constexpr char kA4SaveCaption[] = "Save A4 wellness consultation";
inline constexpr char kA4SaveFilter[] = "PDF document (*.pdf)";
inline constexpr char kA4FilePrefix[] = "/Wellness-Consultation-";
inline constexpr char kA4DefaultClient[] = "Client";
inline constexpr char kA4SavedTitle[] = "A4 report saved";
inline constexpr char kA4SavedText[] = "The consultation report is ready.";
inline constexpr char kOpenPdf[] = "Open";
inline constexpr char kOpenFailedTitle[] = "PDF not opened";
inline constexpr char kOpenFailedText[] = "No application opened the PDF. It is saved at:\n%1";
inline constexpr char kCompleteSaveCaption[] = "Save complete scan report";
inline constexpr char kCompleteFileName[] = "VORNEXA-complete-scan-report.pdf";
inline constexpr char kCompleteSaveFilter[] = "PDF (*.pdf)";
inline constexpr char kReportExportTitle[] = "Report export";
inline constexpr char kCompleteSavedText[] = "Complete report saved.";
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

// The 4-level conversation scale, Priority to Baseline (guide rows 1 to 4).
struct ConversationLevel
{
    const char *key;
    const char *status; // null: any other status
    const char *name;
    const char *description;
    const char *guide;
    const char *glyph;
};
inline constexpr ConversationLevel kConversationLevels[] = {
    {"priority", kStatusPriority, "Priority", "Discuss first", "DISCUSS FIRST", "!"},
    {"support", kStatusSupport, "Support", "Build daily support", "BUILD DAILY SUPPORT", "+"},
    {"monitor", kStatusMonitor, "Monitor", "Keep an eye on", "OBSERVE TOGETHER", "\u25c9"},
    {"baseline", nullptr, "Baseline", "General review", "GENERAL REVIEW", "\u2713"},
};
inline constexpr const char *kDecisionBoardColumns[] = {"FOCUS AREA", "WHY IT APPEARS", "START NOW", "TRACK NEXT"};
inline constexpr const char *kActionPathStages[] = {"1  RECORDED INTAKE SIGNAL", "2  POSSIBLE ASSOCIATED TOPIC",
                                                    "3  ACTION CONVERSATION", "4  FOLLOW-UP OBSERVATION"};
inline constexpr const char *kClientVoiceCaptions[] = {"MAIN CONCERN", "WELLNESS GOAL", "PREFERRED FOCUS", "READINESS"};
inline constexpr char kBmiUnit[] = "kg/m\u00b2";
// The client's voice value that means nothing was recorded.
inline constexpr char kNotRecordedValue[] = "Not recorded";

// ---- Card texts, one namespace per card family -------------------------------
namespace text {

namespace actionpath {
inline constexpr char kWhyActionMattersIntakeBasedWellness[] =
    "WHY ACTION MATTERS  \u00b7  INTAKE-BASED WELLNESS PATHWAY";
inline constexpr char kTurnPotentialConcernsIntoClearNext[] = "Turn potential concerns into clear next steps";
inline constexpr char kReviewEachGroupedCardFromThe[] =
    "Review each grouped card from the recorded intake signal to a possible associated topic, then "
    "agree on an action conversation and one observation to review.";
inline constexpr char kActionOpportunity[] = "ACTION OPPORTUNITY";
inline constexpr char kTitleAndTopics[] = "%1\nTopics: %2";
inline constexpr char kDiscussOneRealisticLifestyleActionConnected[] =
    "Discuss one realistic lifestyle action connected to the recorded intake.";
inline constexpr char kChooseOneSimpleDailyObservationAnd[] =
    "Choose one simple daily observation and agree when to review it.";
inline constexpr char kEvidenceBasis1PersonalFutureOutcome[] =
    "Evidence basis: %1. Personal future outcome: not calculated.";
inline constexpr char kNoPotentialAssociationPathwayWasProduced[] =
    "No potential association pathway was produced from the validated intake. Continue with the "
    "client's wellness goals and personalized action plan.";
inline constexpr char kImportantThisPathwayShowsDocumentedPopulation[] =
    "IMPORTANT  \u00b7  This pathway shows documented population associations and client-reported "
    "context. It cannot predict that a health problem will occur. Consistent healthy actions can "
    "support risk reduction, and progress should be reviewed using real observations and appropriate "
    "measurements.";
} // namespace actionpath

namespace clientcontext {
inline constexpr char kClientContext[] = "Client context";
inline constexpr char kIdentityLine[] = "%1  \u00b7  Age %2  \u00b7  %3  \u00b7  %4 cm / %5 kg";
inline constexpr char kNotSupplied[] = "not supplied";
inline constexpr char kProfileNotSupplied[] = "profile not supplied";
inline constexpr char kConcern1NwellnessGoal2Nreported[] = "Concern: %1\nWellness goal: %2\nReported background: %3";
inline constexpr char kNotSupplied2[] = "Not supplied";
inline constexpr char kNoneRecorded[] = "None recorded";
inline constexpr char kHeightAndWeightContext1Ndaily[] = "Height-and-weight context: %1\nDaily pattern: %2";
inline constexpr char kAcquisitionRecord[] = "Acquisition record";
inline constexpr char kModel1Nhardware2NintegrityConnected[] =
    "Model: %1\nHardware: %2\nIntegrity: Connected and ON for the full scan";
} // namespace clientcontext

namespace overview {
inline constexpr char kConsultationOverviewIntakeBasedWellnessReview[] =
    "CONSULTATION OVERVIEW  \u00b7  INTAKE-BASED WELLNESS REVIEW";
inline constexpr char kWholePersonWellnessOverview[] = "Whole-person wellness overview";
inline constexpr char kWellnessScoreUnavailable1[] = "Wellness score unavailable: %1";
inline constexpr char kPriorityMapCompleteMoreIntakeFields[] =
    "PRIORITY MAP  \u00b7  Complete more intake fields to identify focused discussion areas";
inline constexpr char kPriorityMap1[] = "PRIORITY MAP  \u00b7  %1";
inline constexpr char kWhatYouToldUs[] = "WHAT YOU TOLD US";
inline constexpr char kMainConcernNotYetRecorded[] = "Main concern not yet recorded";
inline constexpr char kConfirmWhatAUsefulWellnessOutcome[] = "Confirm what a useful wellness outcome would look like.";
inline constexpr char kWhatWeReviewFirst[] = "WHAT WE REVIEW FIRST";
inline constexpr char kCompleteTheOpenIntakeContext[] = "Complete the open intake context";
inline constexpr char kThisAreaConnectsMostClearlyWith[] =
    "This area connects most clearly with the information shared in the intake, so it is the easiest "
    "place to begin the conversation.";
inline constexpr char kWhatHappensNext[] = "WHAT HAPPENS NEXT";
inline constexpr char kChooseOnePracticalStartingAction[] = "Choose one practical starting action";
inline constexpr char kAgreeTogetherTrackOneSimpleObservation[] =
    "Agree together, track one simple observation, and review what was practical.";
} // namespace overview

namespace discussion {
inline constexpr char kConsultationFindingsPlainLanguage[] = "CONSULTATION FINDINGS  \u00b7  PLAIN LANGUAGE";
inline constexpr char kACompleteConversationPathForExplaining[] =
    "A complete conversation path for explaining this result";
inline constexpr char kUseTheClientSOwnWords[] =
    "Use the client\u2019s own words, explain only the strongest intake-based highlights, clarify "
    "open questions, agree on one realistic action, then check understanding and follow-up.";
inline constexpr char k5StepConsultation[] = "5-STEP CONSULTATION";
inline constexpr char kThreePointsToExplainFirst[] = "THREE POINTS TO EXPLAIN FIRST";
inline constexpr char kPoint12[] = "POINT %1  \u00b7  %2";
inline constexpr char kWhyShown1[] = "WHY SHOWN  \u00b7  %1";
inline constexpr char kNoSupportOrPriorityDiscussionArea[] =
    "No Support or Priority discussion area is available. Complete the intake and begin with the "
    "client\u2019s stated wellness goal.";
inline constexpr char kFollowThisConversationSequence[] = "FOLLOW THIS CONVERSATION SEQUENCE";
inline constexpr char kQuestionsToClarify[] = "QUESTIONS TO CLARIFY";
inline constexpr char kNoAdditionalQuestionWasGenerated[] = "No additional question was generated.";
inline constexpr char kCloseWithTeachBack[] = "CLOSE WITH TEACH-BACK";
} // namespace discussion

namespace drivers {
inline constexpr char kDailyWellnessDriversClientReportedRoutines[] =
    "DAILY WELLNESS DRIVERS  \u00b7  CLIENT-REPORTED ROUTINES";
inline constexpr char kConnectEverydayPatternsToTheWellness[] =
    "Connect everyday patterns to the wellness conversation";
inline constexpr char kTheLeftChartShowsWhichRoutines[] =
    "The left chart shows which routines are supportive, worth observing, or useful to discuss "
    "first. The compass groups the body-system discussion into four simple themes.";
inline constexpr char kRoutinesRecordedBadge[] = "%1 OF 8 ROUTINES RECORDED";
inline constexpr char kEightDailyRoutineDrivers[] = "EIGHT DAILY ROUTINE DRIVERS";
inline constexpr char kReadEachRowFromTheSaved[] =
    "Read each row from the saved answer on the right to its suggested conversation level.";
inline constexpr char kConsultationCompass[] = "CONSULTATION COMPASS";
inline constexpr char kAWiderDirectionMeansMoreRecorded[] =
    "A wider direction means more recorded information points to conversation attention in that "
    "theme.";
inline constexpr char kSupportiveRoutines[] = "SUPPORTIVE ROUTINES";
inline constexpr char kAreasToMaintain[] = "%1 recorded area(s) to maintain";
inline constexpr char kSupportOpportunities[] = "SUPPORT OPPORTUNITIES";
inline constexpr char kAreasToReview[] = "%1 recorded area(s) to review";
inline constexpr char kSuggestedStart[] = "SUGGESTED START";
inline constexpr char kContinueTheClientSStatedWellness[] = "Continue the client\u2019s stated wellness goal";
inline constexpr char kHowToExplainThisTheseCharts[] =
    "HOW TO EXPLAIN THIS  \u00b7  These charts organize discussion from saved intake answers. They "
    "do not show organ performance, disease severity, diagnostic certainty, or measurements from the "
    "USB device.";
inline constexpr char kIfCurrentLifestylePatternsContinuePrevention[] =
    "IF CURRENT LIFESTYLE PATTERNS CONTINUE  \u00b7  PREVENTION VIEW";
inline constexpr char kPotentialHealthConcernsToDiscussBefore[] =
    "Potential health concerns to discuss before they become harder to change";
inline constexpr char kEachCardConnectsOneRecordedExposure[] =
    "Each card connects one recorded exposure to documented population-level concerns and a "
    "practical protective direction. The software does not calculate whether or when a problem will "
    "occur for this client.";
inline constexpr char kNoPersonalForecast[] = "NO PERSONAL FORECAST";
inline constexpr char kOpenHealthMindMap[] = "Open health mind map";
inline constexpr char kRecordedPattern[] = "Recorded pattern";
inline constexpr char kAssociatedTopicsNotPredictedOutcomes[] = "Associated topics \u00b7 not predicted outcomes";
inline constexpr char kAPracticalDirection[] = "A practical direction";
inline constexpr char kPopulationEvidence1[] = "Population evidence \u00b7 %1";
inline constexpr char kNoReviewedContinuationScenarioWasTriggered[] =
    "No reviewed continuation scenario was triggered by the recorded lifestyle categories. This does "
    "not prove an absence of health risk; review the client\u2019s concerns and missing information.";
inline constexpr char kImportantPersonalProbabilityNotCalculatedTime[] =
    "IMPORTANT  \u00b7  Personal probability: not calculated  \u00b7  Time to outcome: not estimated "
    " \u00b7  VORN/USB measurement: not used. Explain these as prevention opportunities, never as "
    "inevitable future conditions.";
} // namespace drivers

namespace health {
inline constexpr char kBodyMassIndexAdultScreening[] = "BODY MASS INDEX  \u00b7  ADULT SCREENING";
inline constexpr char kNotAvailable[] = "NOT AVAILABLE";
inline constexpr char kNotCalculated[] = "Not calculated";
inline constexpr char kValidatedAgeHeightAndWeightAre[] = "Validated age, height, and weight are required.";
inline constexpr char kBmiIsAScreeningIndexAnd[] = "BMI is a screening index and does not diagnose a health problem.";
inline constexpr char kPotentialHealthConsiderationsBasedOnRecorded[] =
    "POTENTIAL HEALTH CONSIDERATIONS  \u00b7  BASED ON RECORDED INTAKE";
inline constexpr char kTopicsToExplainCarefullyNotConfirmed[] =
    "Topics to explain carefully\u2014not confirmed health problems";
inline constexpr char kEachItemShowsItsTriggerAnd[] =
    "Each item shows its trigger and limitation. These associations do not come from USB signal "
    "activity and cannot establish a diagnosis.";
inline constexpr char kWhyShown1[] = "WHY SHOWN  \u00b7  %1";
inline constexpr char kPossibleTopics1[] = "POSSIBLE TOPICS  \u00b7  %1";
inline constexpr char kAskNext1[] = "ASK NEXT  \u00b7  %1";
inline constexpr char kNoPotentialConsiderationCouldBeGenerated[] =
    "No potential consideration could be generated because the required validated intake context was "
    "unavailable.";
inline constexpr char kSymptomConversationReviewIntakeAware[] = "SYMPTOM CONVERSATION REVIEW  \u00b7  INTAKE-AWARE";
inline constexpr char kSeparateWhatTheClientReportedFrom[] =
    "Separate what the client reported from what still needs to be asked";
inline constexpr char kReportedWordingComesDirectlyFromSaved[] =
    "Reported wording comes directly from saved intake text. Suggested questions are linked to "
    "highlighted wellness areas, but their example symptoms are not treated as present unless the "
    "client confirms them.";
inline constexpr char kAskConfirmRecord[] = "ASK \u00b7 CONFIRM \u00b7 RECORD";
inline constexpr char kReportedInTheClientSOwn[] = "REPORTED IN THE CLIENT\u2019S OWN WORDS";
inline constexpr char kThesePhrasesWereDetectedOnlyWhen[] =
    "These phrases were detected only when positively stated in the concern, consultation notes, or "
    "movement context.";
inline constexpr char kRecorded1NeedsConfirmation[] = "RECORDED \u00b7 %1 \u00b7 NEEDS CONFIRMATION";
inline constexpr char kNoReviewedSymptomPhraseWasDetected[] =
    "No reviewed symptom phrase was detected in the saved narrative fields. This does not mean the "
    "client has no symptoms\u2014ask and record their answer.";
inline constexpr char kTargetedQuestionsToConfirmNow[] = "TARGETED QUESTIONS TO CONFIRM NOW";
inline constexpr char kAskNaturallyRecordTheAnswerAnd[] =
    "Ask naturally, record the answer, and avoid assigning a cause. Questions are selected from the "
    "current intake-based focus areas.";
inline constexpr char kWhyThisQuestionIsShown1[] = "Why this question is shown: %1";
inline constexpr char kListenFor1[] = "LISTEN FOR  \u00b7  %1";
inline constexpr char kNoTargetedSymptomQuestionWasGenerated[] =
    "No targeted symptom question was generated because no body-system area reached Support or "
    "Priority. Begin with the client\u2019s own concern and complete missing intake context.";
} // namespace health

namespace lifestyle {
inline constexpr char kPhilippineLifestyleSupportIntakeResultAware[] =
    "PHILIPPINE LIFESTYLE SUPPORT  \u00b7  INTAKE + RESULT AWARE";
inline constexpr char kAPracticalFoodFirstPlanThe[] = "A practical food-first plan the client can begin at home";
inline constexpr char kChooseOneOrTwoAffordableChanges[] =
    "Choose one or two affordable changes. Local examples can be exchanged for foods of similar type "
    "that fit availability, preference, allergy, and budget.";
inline constexpr char kPlayLifestyleGuide[] = "Play Lifestyle Guide";
inline constexpr char kNarrateHowToPresentThePersonalized[] = "Narrate how to present the personalized lifestyle plan";
inline constexpr char k7DayStarterPlan[] = "7-DAY STARTER PLAN";
inline constexpr char kPersonalizedFocus1[] = "PERSONALIZED FOCUS  \u00b7  %1";
inline constexpr char k01HydrationPlan[] = "01  \u00b7  HYDRATION PLAN";
inline constexpr char kStartHere1[] = "START HERE  \u00b7  %1";
inline constexpr char k02FoodsToPrioritize[] = "02  \u00b7  FOODS TO PRIORITIZE";
inline constexpr char kBuildThePlateFromAffordableLocal[] = "Build the plate from affordable local choices";
inline constexpr char k03FoodsToLimitAvoid[] = "03  \u00b7  FOODS TO LIMIT / AVOID";
inline constexpr char kReduceTheItemsMostRelevantTo[] = "Reduce the items most relevant to this intake";
inline constexpr char k04JuiceBeveragePlan[] = "04  \u00b7  JUICE + BEVERAGE PLAN";
inline constexpr char k05NaturalHomeSupports[] = "05  \u00b7  NATURAL HOME SUPPORTS";
inline constexpr char kFoodLevelAndRoutineOptionsNo[] =
    "Food-level and routine options\u2014no cure or treatment claim";
inline constexpr char kTheFirstSevenDaysKeepIt[] = "THE FIRST SEVEN DAYS  \u00b7  KEEP IT SIMPLE";
inline constexpr char kSafetyCheck[] = "SAFETY CHECK  \u00b7  ";
inline constexpr char kPersonalizedWellnessProgramOfflinePlan[] = "PERSONALIZED WELLNESS PROGRAM  \u00b7  OFFLINE PLAN";
inline constexpr char kProgramTitle[] = "7, 15, 30, 60 and 90-day progress pathway";
inline constexpr char kStartWithPracticalLifestyleActionsAnd[] =
    "Start with practical lifestyle actions and review the client's own observations.";
inline constexpr char k90DayProgram[] = "90-DAY PROGRAM";
} // namespace lifestyle

namespace glance {
inline constexpr char kSupportArea[] = "support area";
inline constexpr char kSupportAreas[] = "support areas";
inline constexpr char kPriorityArea[] = "priority area";
inline constexpr char kPriorityAreas[] = "priority areas";
inline constexpr char kTheIntakeHighlights12To[] =
    "The intake highlights %1 %2 to discuss first and %3 %4 to strengthen with practical wellness "
    "steps.";
inline constexpr char kNoPriorityAreaWasHighlightedBegin[] =
    "No priority area was highlighted. Begin with the %1 %2, then review the remaining systems "
    "together.";
inline constexpr char kNoFocusedAreaWasHighlightedFrom[] =
    "No focused area was highlighted from the saved intake. Review the client\u2019s goals and the "
    "available body-system context together.";
inline constexpr char kNoneHighlighted[] = "None highlighted";
inline constexpr char kMoreNames[] = " +%1 more";
inline constexpr char kSegmentToolTip[] = "%1: %2 body-system area(s)";
inline constexpr char kSegmentAccessibleName[] = "%1, %2 areas";
inline constexpr char kPrimaryConsultationFocus[] = "Primary consultation focus";
inline constexpr char kYourReportOverview[] = "YOUR REPORT OVERVIEW";
inline constexpr char kHighlightedInYourInformation[] = "HIGHLIGHTED IN YOUR INFORMATION";
inline constexpr char kReviewTheIntakeTogether[] = "Review the intake together";
inline constexpr char kBasedOnYourRecordedInformation1[] = "BASED ON YOUR RECORDED INFORMATION  \u00b7  %1 TOPICS";
inline constexpr char kHowToReadThisReportYour[] =
    "HOW TO READ THIS REPORT  \u00b7  Your recorded answers explain the highlights below. Blue shows "
    "context, teal marks report sections, and amber asks for attention or clarification. A missing "
    "answer is not a normal result.";
inline constexpr char kRecordedIntakeCoverageAndConsultationContext[] =
    "Recorded intake coverage and consultation context";
inline constexpr char kConsultationOverviewRecordedContext[] = "CONSULTATION OVERVIEW  \u00b7  RECORDED CONTEXT";
inline constexpr char kPlayOverview[] = "Play Overview";
inline constexpr char kPlayTheOfflineIntroductionToThis[] =
    "Play the offline introduction to this intake-based consultation";
inline constexpr char kRecordedIntakeCoverage[] = "Recorded intake coverage";
inline constexpr char kCoverageText[] =
    "%1 of %2 key intake fields are recorded. %3 body-system topics have a recorded link; %4 have no "
    "reviewed evidence link. Missing information is not a normal result. These charts describe the "
    "consultation context, not the client's health score.";
inline constexpr char kCoverageGroup[] = "%1 \u00b7 %2 of %3 recorded";
inline constexpr char kPRecorded[] = "%p% recorded";
inline constexpr char kContextIntakeReviewAreas[] = "CONTEXT / INTAKE REVIEW AREAS";
inline constexpr char kSystemsOfTotal[] = "%1 of %2 systems";
inline constexpr char kStartTheConversation[] = "START THE CONVERSATION";
inline constexpr char kReviewWellnessGoals[] = "Review wellness goals";
inline constexpr char kConsultationGuideOnlyCalculatedFromIntake[] =
    "Consultation guide only \u00b7 calculated from intake-based attention levels, not a vital sign, "
    "laboratory value, or diagnosis.";
inline constexpr char kBodySystemWellnessStatusDistribution[] = "Body-system wellness status distribution";
inline constexpr char kCompleteTheIntakeToBuildThe[] = "Complete the intake to build the body-system map";
inline constexpr char kHowToReadThisTheScale[] =
    "How to read this: the scale organizes the conversation from general review to first priority. "
    "It does not represent organ damage or disease severity.";
inline constexpr char kConsultationDecisionBoardIntakeToAction[] =
    "CONSULTATION DECISION BOARD  \u00b7  INTAKE TO ACTION";
inline constexpr char kExplainTheResultChooseOneAction[] = "Explain the result, choose one action, then track progress";
inline constexpr char kTheThreeStrongestIntakeLinkedAreas[] =
    "The three strongest intake-linked areas are connected below to a practical starting action, and "
    "a follow-up observation.";
inline constexpr char kPlanCoherenceBadge[] = "%1% PLAN COHERENCE";
inline constexpr char kDecisionMeta[] = "%1 \u00b7 %2 EVIDENCE";
inline constexpr char kCompleteTheIntakeAndRecordOne[] =
    "Complete the intake and record one clear wellness goal before building the consultation action "
    "board.";
inline constexpr char kThisBoardOrganizesRecordedIntakeInto[] =
    "This board organizes recorded intake into a consultation flow; it does not add a diagnosis or "
    "forecast of health improvement.";
inline constexpr char kAllBodyWellnessProfile1Intake[] = "ALL-BODY WELLNESS PROFILE  \u00b7  %1 INTAKE-MAPPED AREAS";
inline constexpr char kSeeTheCompleteResultOnOne[] = "See the complete result on one chart";
inline constexpr char kEachRowShowsHowMuchConsultation[] =
    "Each row shows how much consultation attention the saved intake suggests. Start at the right, "
    "then select any row to open its full client-friendly explanation.";
inline constexpr char k4LevelConversationScale[] = "4-LEVEL CONVERSATION SCALE";
inline constexpr char kHowToExplainTheResult[] = "HOW TO EXPLAIN THE RESULT";
inline constexpr char kOpenBodySystemsBelowForThe[] =
    "Open Body Systems below for the recorded reason, everyday explanation, questions to ask, and "
    "practical support for each area.";
inline constexpr char kReadingNoteMovingRightMeansMore[] =
    "READING NOTE  \u00b7  Moving right means more conversation attention based on recorded intake. "
    "It does not mean worsening disease, organ damage, or a measured body condition.";
} // namespace glance

namespace plan {
inline constexpr char kCompleteThisPartOfTheIntake[] =
    "Complete this part of the intake to personalize the conversation.";
inline constexpr char kPersonalizedConsultationPlan[] = "PERSONALIZED CONSULTATION PLAN";
inline constexpr char kAPracticalConversationFor1[] = "A practical conversation for %1";
inline constexpr char kIntakeCoverageByConsultationSection[] = "INTAKE COVERAGE BY CONSULTATION SECTION";
inline constexpr char kCoverageValue[] = "%1%  \u00b7  %2/%3 recorded";
inline constexpr char kConcern1[] = "Concern: %1";
inline constexpr char kGoal1[] = "Goal: %1";
inline constexpr char kClientSVoice[] = "CLIENT'S VOICE";
inline constexpr char kTodaySPracticalActions[] = "TODAY'S PRACTICAL ACTIONS";
inline constexpr char kSimpleFollowUpTracking[] = "SIMPLE FOLLOW-UP TRACKING";
inline constexpr char kHowTheIntakeConnectsToThe[] = "HOW THE INTAKE CONNECTS TO THE PLAN";
inline constexpr char kAlignmentText[] = "%1  \u00b7  %2\nNext step: %3";
inline constexpr char kPersonalizedActionTimeline[] = "PERSONALIZED ACTION TIMELINE";
inline constexpr char kActionTraceabilityWhyEachStepIs[] = "ACTION TRACEABILITY  \u00b7  WHY EACH STEP IS HERE";
inline constexpr char kEvidenceBasisLine[] = "%1  \u00b7  Basis: %2  \u00b7  Evidence: %3";
inline constexpr char kIntakeFocusAction[] = "INTAKE  \u2192  FOCUS  \u2192  ACTION";
inline constexpr char kClientDefinedOutcomeTracker[] = "CLIENT-DEFINED OUTCOME TRACKER";
inline constexpr char kTrack1[] = "Track  \u00b7  %1";
inline constexpr char kReview1[] = "Review  \u00b7  %1";
inline constexpr char kShowConsultationConversationGuide[] = "Show consultation conversation guide";
inline constexpr char kHideConsultationConversationGuide[] = "Hide consultation conversation guide";
inline constexpr char kShow1ConsultationQuestionS[] = "Show %1 consultation question(s)";
inline constexpr char kHideConsultationQuestions[] = "Hide consultation questions";
inline constexpr char kIntakeStatusPersonalizedContextIsComplete[] =
    "INTAKE STATUS  \u00b7  Personalized context is complete for this consultation.";
inline constexpr char kPersonalizationOpportunityAdd1[] = "PERSONALIZATION OPPORTUNITY  \u00b7  Add: %1";
inline constexpr char kConsultationSafetyContext1[] = "CONSULTATION SAFETY CONTEXT  \u00b7  %1";
} // namespace plan

namespace context {
inline constexpr char kReportContextInformationAvailable[] = "REPORT CONTEXT  \u00b7  INFORMATION AVAILABLE";
inline constexpr char kWhatInformationSupportsYourResults[] = "What information supports your results?";
inline constexpr char kTheRadarShowsWhichIntakeSections[] =
    "The radar shows which intake sections were completed. The bars show how traceable each "
    "highlighted explanation is to recorded information.";
inline constexpr char kInformationQualityBadge[] = "%1% INFORMATION QUALITY";
inline constexpr char kIntakeCompletenessBySection[] = "INTAKE COMPLETENESS BY SECTION";
inline constexpr char kAWiderShapeMeansMoreInformation[] =
    "A wider shape means more information was recorded in that section.";
inline constexpr char kHowResultsLinkToYourAnswers[] = "HOW RESULTS LINK TO YOUR ANSWERS";
inline constexpr char kSelectARowToOpenThe[] =
    "Select a row to open the system. Traceability shows how well the explanation maps to supplied "
    "answers; coverage shows how much related context is available.";
inline constexpr char kHowToReadThisHigherPercentages[] =
    "HOW TO READ THIS  \u00b7  Higher percentages mean the explanation is more traceable to "
    "completed intake fields. They are not diagnostic confidence, test accuracy, or proof of a "
    "condition. Limited coverage should lead to clarification\u2014not stronger claims.";
} // namespace context

namespace sources {
inline constexpr char kReportSourcesAndLimits[] = "REPORT SOURCES AND LIMITS";
inline constexpr char kWhereTheResultsComeFromAnd[] = "Where the results come from and what needs checking";
inline constexpr char kShowChecksAndBoundaries[] = "Show checks and boundaries";
inline constexpr char kContextIntegrity[] = "CONTEXT INTEGRITY";
inline constexpr char kPlanCoherence[] = "PLAN COHERENCE";
inline constexpr char kGoalActionEvidenceFollowUpAnd[] = "Goal, action evidence, follow-up, and safety context";
inline constexpr char kTraceableFocus[] = "TRACEABLE FOCUS";
inline constexpr char kTraceableAreas[] = "%1 area(s)";
inline constexpr char kRankedFromValidatedIntakeSignals[] = "Ranked from validated intake signals";
inline constexpr char kOpenQuestions[] = "OPEN QUESTIONS";
inline constexpr char kConfirmBeforeFinalDiscussion[] = "Confirm before final discussion";
inline constexpr char kNoClarificationCurrentlyQueued[] = "No clarification currently queued";
inline constexpr char kLanguageSafety[] = "LANGUAGE SAFETY";
inline constexpr char kAcceptedSignals[] = "%1 accepted";
inline constexpr char kLanguageSafetyDetail[] =
    "%1 denied \u00b7 %2 family-context signal(s) kept out of personal matching";
inline constexpr char kDecisionQualityGates[] = "DECISION QUALITY GATES";
inline constexpr char kLanguageInterpretationCheck[] = "LANGUAGE INTERPRETATION CHECK";
inline constexpr char kDeniedStatementExcluded[] = "Denied statement excluded";
inline constexpr char kFamilyContextKeptSeparate[] = "Family context kept separate";
inline constexpr char kClarificationsToConfirm[] = "CLARIFICATIONS TO CONFIRM";
inline constexpr char kRecordedMeasurementContextToConfirm[] = "RECORDED MEASUREMENT CONTEXT TO CONFIRM";
inline constexpr char kMeasurementLine[] = "\u2022 %1: %2 \u2014 confirm %3";
inline constexpr char kWellnessSafetyBoundary1N2[] = "WELLNESS SAFETY BOUNDARY  \u00b7  %1\n%2";
inline constexpr char kAnalysisBoundaries[] = "ANALYSIS BOUNDARIES";
inline constexpr char kHideChecksAndBoundaries[] = "Hide checks and boundaries";
inline constexpr char kConnectedWellnessPatterns[] = "CONNECTED WELLNESS PATTERNS";
inline constexpr char kIntakeReview1[] = "INTAKE REVIEW  \u00b7  %1";
} // namespace sources

namespace builders {
inline constexpr char kWhy1[] = "WHY  \u00b7  %1";
inline constexpr char kUse1[] = "USE  \u00b7  %1";
inline constexpr char kLanguageCheckLine[] = "\u2022 %1 \u00b7 \u201c%2\u201d in %3 \u2014 %4";
} // namespace builders

// One explanation page of the body-system browser and its enlarged visual
// guide.
namespace bodypage {
inline constexpr char kPageName[] = "vornBodySystemPage";
inline constexpr char kEyebrow[] = "BODY-SYSTEM DISCUSSION";
inline constexpr char kEyebrowPriority1[] = "BODY-SYSTEM DISCUSSION  \u00b7  FOCUS PRIORITY %1";
inline constexpr char kPlayThisResult[] = "Play This Result";
inline constexpr char kPlayThisResultTip[] = "Narrate this body-system status and how to explain it";
inline constexpr char kNoFocusCue[] = "results_no_focus";
inline constexpr char kSystemCuePrefix[] = "system_";
inline constexpr char kVisualGuide[] = "VISUAL GUIDE";
inline constexpr char kOpenLargerGuide1[] = "Open a larger visual guide for %1";
inline constexpr char kOpenGuideName1[] = "Open %1 visual guide";
inline constexpr char kSelectImageToEnlarge[] = "Select image to enlarge";
inline constexpr char kWellnessStatusCaption[] = "BODY-SYSTEM WELLNESS STATUS";
inline constexpr char kLevelValue2[] = "LEVEL %1 OF 4  \u00b7  %2";
inline constexpr char kStatusBarName1[] = "%1 wellness attention level";
inline constexpr char kStatusBarDescription2[] =
    "Level %1 of 4: %2. Higher levels mean this area needs more consultation attention.";
inline constexpr char kCurrentStatus1[] = "Current status: %1";
inline constexpr char kStatusLevel2[] = "Status level %1: %2";
inline constexpr char kShowDetails[] = "Show analysis details";
inline constexpr char kHideDetails[] = "Hide analysis details";
inline constexpr char kRuleSupport[] = "RULE SUPPORT \u00b7 NOT ACCURACY";
inline constexpr char kEvidenceStrength[] = "EVIDENCE STRENGTH";
inline constexpr char kEvidenceStrengthValue2[] = "%1 \u00b7 %2 distinct signal(s)";
inline constexpr char kIntakeCoverage[] = "INTAKE COVERAGE";
inline constexpr char kIntakeCoverageValue2[] = "%1% \u00b7 %2 context";
inline constexpr char kAcceptedEvidence[] = "ACCEPTED RESULT EVIDENCE";
inline constexpr char kNoEvidence[] =
    "No positive rule signal was accepted for this area. It remains in the all-body review for completeness.";
inline constexpr char kValidatedRuleInput[] = "Validated rule input";
inline constexpr char kRecorded1[] = "Recorded: \u201c%1\u201d";
inline constexpr char kContextToComplete1[] = "CONTEXT TO COMPLETE  \u00b7  %1";
inline constexpr char kMissingSeparator[] = "  \u2022  ";
inline constexpr char kSummaryCaption[] = "PLAIN-LANGUAGE RESULT SUMMARY";
inline constexpr char kCurrentWellnessStatus[] = "CURRENT WELLNESS STATUS";
inline constexpr char kStatusSummary3[] = "%1 (level %2 of 4). %3";
inline constexpr char kWhatThisMeans[] = "WHAT THIS MEANS IN DAILY LIFE";
inline constexpr char kWhyThisAreaAppears[] = "WHY THIS AREA APPEARS";
inline constexpr char kWhatToCheckNext[] = "WHAT TO CHECK NEXT";
inline constexpr char kDefaultNextStep[] = "Review this area together and choose one simple observation to track.";
inline constexpr char kQuestionsCaption[] = "QUESTIONS TO DISCUSS TOGETHER";
inline constexpr char kSupportCaption[] = "SIMPLE WELLNESS SUPPORT";
// At most this many evidence cards, two to a row.
inline constexpr int kMaxEvidenceCards = 4;
inline constexpr int kEvidenceColumns = 2;
// Below these page widths the rows stack; the summary grid keeps columns of
// at least this width.
inline constexpr int kVisualRowStackWidth = 900;
inline constexpr int kDetailRowStackWidth = 950;
inline constexpr int kSummaryGridColumnWidth = 360;

// The four-step wellness attention scale, level 1 to 4.
struct AttentionStep
{
    const char *name;
    const char *symbol;
    const char *segmentKind;
    const char *explanation;
};
inline constexpr AttentionStep kAttentionSteps[] = {
    {"BASELINE", "\u2713", "baseline",
     "Include this area in the general review; the current intake did not highlight a focused concern here."},
    {"MONITOR", "\u25c9", "context_available",
     "Keep this area visible and observe related daily patterns during follow-up."},
    {"SUPPORT", "+", "wellness_support",
     "Build steady support through food, daily routine, and one simple observation to track."},
    {"PRIORITY", "!", "discussion_priority",
     "Discuss this area first, explain why it was highlighted, and agree on one practical next step."},
};

// Captions of the evidence fields that read better than their key.
struct EvidenceCaption
{
    const char *field;
    const char *caption;
};
inline constexpr EvidenceCaption kEvidenceCaptions[] = {
    {"client_narrative", "Client wording"},      {"concern_goal_text", "Concern and goal"},
    {"conditions_text", "Reported background"},  {"bp_systolic", "Recorded blood pressure"},
    {"bp_diastolic", "Recorded blood pressure"}, {"blood_sugar", "Recorded blood glucose"},
};

// The enlarged visual guide.
inline constexpr char kPreviewName[] = "vornBodySystemImagePreview";
inline constexpr char kPreviewTitle1[] = "%1 visual guide";
inline constexpr char kPreviewEyebrow[] = "BODY-SYSTEM VISUAL GUIDE";
inline constexpr char kPreviewHelp[] =
    "Use this educational visual to help locate and explain the selected body-system area.";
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
// Attention labels by level 1..4 (index 0 is level 1).
inline constexpr const char *kAttentionLabels[] = {"Baseline review", "Monitor", "Support focus", "Priority attention"};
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
// The one system shown when the document has none.
inline constexpr char kFallbackName[] = "Body-system review unavailable";
inline constexpr char kFallbackStatusLabel[] = "Intake required";
inline constexpr char kFallbackBasis[] = "The saved intake could not be mapped for this session.";
inline constexpr char kFallbackExplanation[] = "Return to the client record, confirm the intake, and run a new scan.";
inline constexpr char kFallbackPoint[] = "Confirm the active client intake";
// Section texts.
inline constexpr char kTitle[] = "Whole-body wellness consultation";
inline constexpr char kIntro[] =
    "Choose a body system from the list. Begin with Priority areas, explain why each area is highlighted, then agree "
    "on simple wellness support.";
inline constexpr char kPrevious[] = "Previous";
inline constexpr char kNext[] = "Next";
inline constexpr char kMappedBadge[] = "INTAKE MAPPED";
inline constexpr char kSearchPlaceholder[] = "Search body systems\u2026";
inline constexpr char kFocusFilter[] = "Focus areas only";
inline constexpr char kPositionFormat[] = "%1 of %2";
inline constexpr char kNoMatches[] = "No matches";
inline constexpr char kEmptyTitle[] = "No body systems match this filter";
inline constexpr char kEmptyText[] =
    "Try a shorter search or clear the filters to show all available body-system explanations.";
inline constexpr char kClearFilters[] = "Clear filters";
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
inline constexpr char kResultScope[] =
    "READING YOUR REPORT  \u00b7  These highlights summarize your recorded information. Read the explanation beside "
    "each value. Missing information is not a normal result; report highlights are not diagnoses or direct "
    "measurements of organ function.";
// Creation-order indexes of the section buttons of both sections.
inline constexpr int kBrowserSectionButton = 6;
inline constexpr int kBodyTopicsSectionButton = 7;
} // namespace browser

// ---- Reading aids in the report languages ----------------------------------
// The report text table has no words for the rail's position, so the
// workspace keeps the two report languages' forms of it here.
inline constexpr char kPositionFormatTl[] = "%1  \u00b7  SEKSIYON %2 NG %3";
inline constexpr char kPositionFormatCb[] = "%1  \u00b7  SEKSYON %2 SA %3";
inline constexpr char kLanguageTagalog[] = "tl";
inline constexpr char kLanguageCebuano[] = "cb";
// The close button is dark teal: its standard icon is drawn in the button's
// white text colour, so the cross stays visible.
inline constexpr char kCloseIconColour[] = "#FFFFFF";
// The icon of a checked toolbar button (Client View, Focus areas only) on its
// dark teal fill.
inline constexpr char kCheckedIconColour[] = "#FFFFFF";
inline constexpr int kCloseIconSize = 16;

} // namespace vornexa::results
