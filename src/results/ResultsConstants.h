#pragma once

// Texts, object names, keys and timings of the detailed result workspace.
// Fixed texts are English sources: they go through the translation call, so
// an installed report-language translator renders them.

namespace vornexa::results {

// Report scroll area.
inline constexpr int kScrollSingleStep = 28;          // pixels per wheel line
inline constexpr int kWheelGlideMs = 170;             // one wheel notch
inline constexpr int kReaimGlideMs = 180;             // re-aim after the page grew
inline constexpr int kSectionGlideMinMs = 220;        // section jump, shortest
inline constexpr int kSectionGlideMaxMs = 420;        // section jump, longest
inline constexpr int kSectionGlidePixelsPerMs = 5;    // section jump distance per ms
inline constexpr int kAnchorTopMargin = 16;           // pixels kept above a section
inline constexpr int kWheelMinimumReach = 120;        // pixels the target may lead the view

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
inline constexpr char kHint[] = "Esc exits full screen  \u00b7  Alt+1\u20138 changes sections  \u00b7  F11 toggles full screen";
inline constexpr char kReturnToWorkspace[] = "Return to Workspace";
inline constexpr int kWindowedMaxWidth = 1280;
inline constexpr int kWindowedMaxHeight = 860;
inline constexpr int kWindowedMargin = 60;

// Section buttons in creation order.
inline constexpr const char *kSectionButtons[] = {"Overview",       "Wellness Drivers", "Symptom Review",
                                                  "Consultation Findings", "Client Profile", "Lifestyle Plan",
                                                  "Lifestyle Systems", "47 Body Topics"};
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
struct DockChoice {
    const char *text;
    const char *code;
};
inline constexpr DockChoice kDockLanguages[] = {{"English", "en"}, {"Filipino", "tl"}, {"Cebuano", "cb"}};
struct DockSpeed {
    const char *text;
    double rate;
};
inline constexpr DockSpeed kDockSpeeds[] = {{"Slower \u00b7 0.8\u00d7", 0.8}, {"Natural \u00b7 1.0\u00d7", 1.0},
                                            {"Faster \u00b7 1.2\u00d7", 1.2}};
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

// ---- The window style sheet, nine parts joined in order -------------------------
inline constexpr const char *kStyleSheetParts[] = {
    ":/results/styles/01-frame.qss",       ":/results/styles/02-header.qss",   ":/results/styles/03-navigation.qss",
    ":/results/styles/04-cards.qss",       ":/results/styles/05-overview.qss", ":/results/styles/06-sections.qss",
    ":/results/styles/07-lifestyle.qss",   ":/results/styles/08-sources.qss",  ":/results/styles/09-personal-plan.qss"};

} // namespace vornexa::results
