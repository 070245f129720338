#pragma once

// Schema strings, record keys, limits and the shared texts of the body report,
// its documents, printing and receipts. Texts are the system's own wording;
// change them only together with the documents that quote them.
namespace ReportConstants {

// ---- Completed-scan test -----------------------------------------------
inline constexpr char kScanResultSchema[] = "halcyrentix.vorn.scan-result.v1";
inline constexpr double kMinElapsedMs = 60000.0;
inline constexpr double kMaxPacketGapMs = 5000.0;
inline constexpr double kMinDurationSeconds = 60.0;

inline constexpr char kKeyAcquisition[] = "acquisition";
inline constexpr char kKeyDevice[] = "device";
inline constexpr char kKeyClient[] = "client";
inline constexpr char kKeyElapsedMs[] = "elapsed_ms";
inline constexpr char kKeyMaxPacketGapMs[] = "max_packet_gap_ms";
inline constexpr char kKeyDemo[] = "demo";
inline constexpr char kKeySchema[] = "schema";
inline constexpr char kKeySourceType[] = "source_type";
inline constexpr char kKeyMode[] = "mode";
inline constexpr char kKeyStatus[] = "status";
inline constexpr char kKeyDurationSeconds[] = "duration_seconds";
inline constexpr char kKeyPacketCount[] = "packet_count";
inline constexpr char kKeyProgrammedState[] = "programmed_state";
inline constexpr char kKeyHardwareId[] = "hardware_id";
inline constexpr char kKeySessionId[] = "session_id";
inline constexpr char kKeyName[] = "name";

inline constexpr char kSourceDemo[] = "demo";
inline constexpr char kSourceIntakeOnly[] = "intake_only";
inline constexpr char kModeDemo[] = "demo";
inline constexpr char kStatusComplete[] = "complete";
inline constexpr char kStateOn[] = "on";

// ---- Logging ----------------------------------------------------------
inline constexpr char kLoggingCategory[] = "vornexa.report";
// Categories whose name is the bracketed tag their lines show.
inline constexpr char kLogCategoryBodyReport[] = "Body report";
inline constexpr char kLogCategoryPrinterSettings[] = "Settings";
inline constexpr char kLogCategoryReceipt[] = "Receipt";

// ---- Body report model -------------------------------------------------
inline constexpr char kModelSchema[] = "vorn-body-report-47-v2";
inline constexpr char kAssessmentModelVersion[] = "intake-47-v4";
inline constexpr int kTopicCount = 47;
inline constexpr int kSummaryTopic = 45;
inline constexpr char kKindSummary[] = "summary";
inline constexpr char kKindSourcePanel[] = "source_panel";
// Topic text: a one- or two-digit number, then a colon, full stop, hyphen or
// middle dot (U+00B7), blanks, or the end.
inline constexpr char kTopicNumberExpression[] = "^(\\d{1,2})(?:\\s*[:.\\-\u00b7]\\s*|\\s+|$)";
inline constexpr char kNonKeyCharacters[] = "[^a-z0-9]";
struct TopicAlias
{
    const char *key;
    int topic;
};
inline constexpr TopicAlias kTopicAliases[] = {{"cardiovascular", 1},
                                               {"cardiovascularandcerebrovascular", 1},
                                               {"gastrointestinal", 2},
                                               {"liver", 3},
                                               {"gallbladder", 4},
                                               {"pancreas", 5},
                                               {"kidney", 6},
                                               {"lungs", 7},
                                               {"brain", 8},
                                               {"traceelement", 14},
                                               {"vitamin", 15},
                                               {"aminoacid", 16},
                                               {"coenzyme", 17},
                                               {"humantoxin", 20},
                                               {"heavymetal", 21},
                                               {"largeintestinefunction", 27},
                                               {"pulseofheartandbrain", 31},
                                               {"gynecologyfemale", 37},
                                               {"menstrualcyclefemale", 38},
                                               {"breastfemale", 39},
                                               {"adhdkids", 40},
                                               {"traceelementkids", 41},
                                               {"vitaminkids", 42},
                                               {"aminoacidkids", 43},
                                               {"coenzymekids", 44},
                                               {"comprehensivereportcard", 45},
                                               {"fattyacidtest", 47}};
inline constexpr const char *kCardiovascularReadingKeys[] = {"bloodviscosity",
                                                             "cholesterolcrystal",
                                                             "bloodfat",
                                                             "vascularresistance",
                                                             "vascularelasticity",
                                                             "myocardialblooddemand",
                                                             "myocardialbloodperfusionvolume",
                                                             "myocardialoxygenconsumption",
                                                             "strokevolume",
                                                             "leftventricularejectionimpedance",
                                                             "leftventriculareffectivepumppower",
                                                             "coronaryarteryelasticity",
                                                             "coronaryperfusionpressure",
                                                             "cerebralbloodvesselelasticity",
                                                             "braintissuebloodsupplystatus"};
inline constexpr const char *kReadingNumberKeys[] = {"report_number", "system_number", "system_id"};
inline constexpr const char *kReadingTopicKeys[] = {"system", "body_system", "category"};

// ---- Body report document -----------------------------------------------
inline constexpr char kOverviewTitle[] = "Your wellness overview";
inline constexpr char kNotRecorded[] = "Not recorded";
inline constexpr int kFooterPixelSize = 10;
inline constexpr double kReportMarginMm = 12.0;
inline constexpr int kLayoutDotsPerMetre = 3780; // 96 dots per inch
inline constexpr double kFooterPoints = 24.0;
inline constexpr int kDocumentMargin = 8;
inline constexpr int kFooterHeight = 20;
inline constexpr int kPageNumberWidth = 65;
inline constexpr int kMinPdfBytes = 100;
inline constexpr char kPdfMagic[] = "%PDF-";
// The last marker of a complete PDF; a paint cut short by a full disk
// lacks it and is never committed.
inline constexpr char kPdfEnd[] = "%%EOF";
inline constexpr char kReportDocumentName[] = "VORNEXA Wellness Report";
inline constexpr char kErrorInvalidSection[] = "Select a valid report section.";

// The rich-text layout's own marks for the start and the end of a frame: a
// character of a text it lays out that is one of these starts a paragraph.
inline constexpr char16_t kLayoutFrameStart = 0xFDD0;
inline constexpr char16_t kLayoutFrameEnd = 0xFDD1;
// What the receipt prints in their place: shows nothing and breaks no line.
inline constexpr char16_t kWordJoiner = 0x2060;
inline constexpr const char *kReceiptPrinterKeywords[] = {
    "thermal", "receipt", "esc/pos", "escpos", "xprinter", "xp-",     "xp58", "xp80",    "tm-t",
    "tm-m",    "rongta",  "goojprt", "zjiang", "munbyn",   "phomemo", "hoin", "star tsp"};
inline constexpr double kNarrowPaperMm = 58.0;
inline constexpr double kWidePaperMm = 80.0;
inline constexpr double kNarrowSideMarginMm = 5.0;
inline constexpr double kWideSideMarginMm = 4.0;
inline constexpr double kReceiptTopBottomMarginMm = 4.0;
inline constexpr double kReceiptExtraHeightMm = 12.0;
inline constexpr double kReceiptMinHeightMm = 80.0;
inline constexpr double kReceiptMaxHeightMm = 2000.0;
inline constexpr int kReceiptFontPoints = 9;
// The outcome of a receipt printed from the 58 mm dialog or the body report.
inline constexpr char kReceiptPrintingTitle[] = "Receipt printing";
inline constexpr char kReceiptWaitingTitle[] = "Receipt waiting at the printer";
inline constexpr char kReceiptJobFailed[] = "The printer driver reported a failed or cancelled job.";
inline constexpr char kReceiptConfirmOutput[] = "Confirm paper output at the printer.";
inline constexpr char kReceiptPrinterUnavailable[] = "The selected printer is unavailable.";
inline constexpr char kSelectAvailablePrinter[] = "Select an available printer.";
// Why nothing came of a request the print system left unanswered, and what
// the operator is told of the job when nothing was submitted.
inline constexpr char kPrintSystemNoAnswer[] = "The print system does not answer.";
inline constexpr char kNothingSentToPrinter[] = "Nothing was sent to the printer.";
// A job the print system started and put back to print again.
inline constexpr char kStoppedDuringJob[] =
    "The printer stopped during the job; check the paper before printing again.";
// A job the print system went away with (%1: the job as the print system
// names it).
inline constexpr char kJobMayStillPrint[] = "Print job %1 may still print when the print system is back.";
// The print system's own reason, when it gives none.
inline constexpr char kQueueStopped[] = "The printer is stopped.";
// The name an earlier version gave a job's pages in the temporary folder
// (QTemporaryFile's six letters or digits); files of it a killed print left
// are removed at start.
inline constexpr char kLeftJobFilePattern[] = "^vornexa-print-[A-Za-z0-9]{6}\\.pdf$";
// While a job is followed to its end.
inline constexpr char kPrinting[] = "Printing\u2026";
inline constexpr int kPrintJobPollMs = 250;   // ms between two looks at the job
inline constexpr int kPrintJobWaitMs = 20000; // ms a job may wait at the printer before the operator is told
// A look at a job that failed, was cut or came late says nothing of the
// job: it is looked at again, each time a little later, up to this gap.
inline constexpr int kPrintLookBackOffMaxMs = 1000; // ms
// A job the print system stopped answering about is told as one that may
// still print, and looked at again for this long, so its real end replaces
// that word when the print system answers again.
inline constexpr int kPrintFollowUpMs = 300000; // ms
// Closing the workstation right after Print: a job still being sent is
// given this long to reach the print system before the operator is told.
inline constexpr int kPrintSendOnCloseMs = 10000; // ms
// A scheduler that comes back starts the jobs it kept at once: the owed
// cancel must reach it before the device does.
inline constexpr int kPrintCancelRetryMs = 250;       // ms between two tries of a cancel that did not get through
inline constexpr int kPrintCancelRetryForMs = 300000; // ms a cancel is tried again before it is given up
// Every request to the print system has its own connection and is given up
// when no answer came within this time: a print system that takes
// connections and never answers costs the operator seconds.
inline constexpr int kPrintRequestMs = 4000;
// The program's end waits this long at most for requests still running (a
// submission's three waits, the longest), so none runs on while its statics
// go.
inline constexpr int kPrintExitWaitMs = 3 * kPrintRequestMs + 1000;
// A request still unanswered after this long is shown as a wait for the
// print system, with the means to stop waiting.
inline constexpr int kPrintSlowAnswerMs = 1000;
// A look whose answer came this much later than asked for, or after this
// long without a look, is not decided on: the thread did not run (the
// machine slept, the process was stopped) and the answer may be old.
inline constexpr int kPrintStallMs = 2000;
inline constexpr char kWaitingForPrintSystem[] = "Waiting for the print system\u2026";
inline constexpr char kStopWaiting[] = "Stop waiting";
// A job the print system no longer holds under its number: it cannot print
// any more, and nobody can say whether it printed.
inline constexpr char kJobNoLongerKnown[] = "Print job %1 may have printed: the print system no longer knows it.";
// A job the print system counted pages of before the device failed.
inline constexpr char kPrintedBeforeDeviceError[] =
    "The printer reported an error after printing %1; check the paper before printing again.";

// ---- The body report tool ---------------------------------------------------
inline constexpr char kToolPdfSaved[] = "Body report PDF saved.";
inline constexpr char kToolKindReceipt[] = "receipt";
inline constexpr char kToolKindSystem[] = "system";

// ---- Text helpers ----------------------------------------------------------
inline constexpr int kHoverAnimationMs = 200;

// ---- Body report page ------------------------------------------------------
inline constexpr char kPageSheet[] =
    "QWidget#vornBodyReport47{background:#f5f7f5;color:#233d46;} QListWidget{background:white;border:1px solid "
    "#cbd9d4;border-radius:8px;padding:4px;} QListWidget::item{padding:10px 7px;border-bottom:1px solid #edf2f5;} "
    "QListWidget::item:selected{background:#e4efea;color:#176b67;} "
    "QLineEdit,QComboBox{background:white;color:#193a4d;border:1px solid #cbd9d4;border-radius:6px;padding:7px;} "
    "QPushButton{background:white;color:#174458;border:1px solid #cbd9d4;border-radius:6px;padding:8px 12px;} "
    "QPushButton:hover{background:#e4efea;} QPushButton:disabled{color:#899aa5;} "
    "QTextBrowser{background:white;color:#233d46;border:1px solid #cbd9d4;border-radius:8px;padding:14px;}";
inline constexpr char kPageTitleStyle[] = "font-size:21px;font-weight:600;color:#163d43;";
inline constexpr char kPageInfoStyle[] = "color:#176e70;background:#e1f1ed;padding:10px;border-radius:6px;";
inline constexpr int kTextSizePoints[] = {10, 14, 17};
// A page this much wider than the view is rounding, not content to scroll to.
inline constexpr int kScrollSlackPx = 1; // px
inline constexpr char kPointSizePattern[] = "font-size:\\s*([0-9]+(?:\\.[0-9]+)?)pt";
inline constexpr char kFontSizeFormat[] = "font-size:%1pt";
inline constexpr char kSavePdf[] = "Save PDF";
inline constexpr char kSavePatientName[] = "VORNEXA-patient-report.pdf";
inline constexpr char kSaveReceiptName[] = "VORNEXA-receipt.pdf";
inline constexpr char kVornScheme[] = "vorn";
inline constexpr char kHttpsScheme[] = "https";

// ---- Printer setup ----------------------------------------------------------
inline constexpr char kCuePrinterSetup[] = "printer_setup_guide";
inline constexpr char kCueThermalReady[] = "thermal_ready";
inline constexpr char kRefresh[] = "Refresh";
inline constexpr char kTestReceiptDateFormat[] = "yyyy-MM-dd hh:mm AP";
inline constexpr char kKindWarning[] = "warning";
inline constexpr char kKindReady[] = "ready";
inline constexpr char kKindError[] = "error";
inline constexpr char kKindWorking[] = "working";
inline constexpr char kKindSuccess[] = "success";
inline constexpr int kSetupMinWidth = 620;
inline constexpr int kSetupMinHeight = 430;
inline constexpr int kSetupWidth = 680;
inline constexpr int kSetupHeight = 480;

// ---- 58 mm summary dialog ------------------------------------------------------
inline constexpr int kSummaryDialogWidth = 600;       // px, preferred
inline constexpr int kSummaryDialogHeight = 780;      // px, preferred; capped to the screen
inline constexpr int kSummaryDialogMinimumSide = 540; // px, capped to the screen too
inline constexpr char kPrinterIcon[] = "assets/images/icons/printer.png";
inline constexpr char kSummarySheet[] =
    "QDialog#vornReceiptPreview{background:#EEF4EF;color:#20362A;}QTextBrowser#vornReceiptText{background:#FFFDF7;"
    "color:#1F2E24;border:1px solid #B8C9BB;border-radius:8px;padding:14px;font-size:10.5pt;selection-background-"
    "color:#4C8A5E;}";
inline constexpr char kSave58Name[] = "wellness-summary-58mm.pdf";

// ---- The A4 print dialog and the A4 preview --------------------------------------
// The button Enter presses carries the clinic theme's dark ring, also over a
// window (the result workspace) whose own button look draws every button
// alike; a disabled default carries none.
inline constexpr char kPrintDialogSheet[] =
    "QPushButton:default{border:2px solid #0B2A1A;}QPushButton:default:disabled{border:1px solid #D1DAD1;}";

// ---- A saved file or link that no program opens ---------------------------------
inline constexpr char kOpenFailedTitle[] = "Could not open file";
inline constexpr char kOpenFailedText[] = "No application on this workstation opened %1.";

} // namespace ReportConstants
