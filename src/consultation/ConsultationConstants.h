#pragma once

// Texts, keys, object names, figures and timings of the consultation
// windows: the health mind map and its PDF export. Fixed texts are English;
// they are put through the report language when shown.

#include <QtGlobal>

namespace ConsultationConstants {

// ---- Document and client keys read by the mind map ---------------------
inline constexpr char kKeyScenarioSection[] = "lifestyle_continuation_scenarios";
inline constexpr char kKeyScenarios[] = "scenarios";
inline constexpr char kKeyPreventionReview[] = "prevention_review";
inline constexpr char kKeyTitle[] = "title";
inline constexpr char kKeyRecordedPattern[] = "recorded_pattern";
inline constexpr char kKeyPotentialTopics[] = "potential_topics";
inline constexpr char kKeySourceIds[] = "source_ids";
inline constexpr char kKeyPopulationAssociation[] = "population_association";
inline constexpr char kKeyProtectiveDirection[] = "protective_direction";
inline constexpr char kKeyClientName[] = "name";
inline constexpr char kKeyClientConditions[] = "conditions";
inline constexpr char kKeyClientConcerns[] = "concerns";
inline constexpr char kKeyClientBloodPressure[] = "blood_pressure";
inline constexpr char kKeyClientBloodSugar[] = "blood_sugar";

// ---- Mind map texts (English source; translated when shown) -----------
inline constexpr char kMindMapTitle[] = "Health and lifestyle mind map";
inline constexpr char kMindMapNotice[] =
    "Recorded intake only. Not a diagnosis, organ measurement or disease prediction. Missing answers are not normal "
    "findings.";
inline constexpr char kClientCardTitle[] = "Recorded health context";
inline constexpr char kNotRecorded[] = "Not recorded";
inline constexpr char kClientLabel[] = "Client";
inline constexpr char kConditionsLabel[] = "Reported conditions (not confirmed here)";
inline constexpr char kConcernLabel[] = "Client's main concern";
inline constexpr char kBloodPressureLabel[] = "Blood pressure";
inline constexpr char kBloodSugarLabel[] = "Blood sugar";
inline constexpr char kPatternCardTitle[] = "If this pattern continues";
inline constexpr char kRecordedPatternLabel[] = "Recorded pattern";
inline constexpr char kRiskCardTitle[] = "Possible associated health risks";
inline constexpr char kAssociationOnly[] = "Association only; not an individual forecast.";
inline constexpr char kSourcesLabel[] = "Sources";
inline constexpr char kChangesCardTitle[] = "Changes to discuss";
inline constexpr char kMoreContextTitle[] = "More context may be needed";
inline constexpr char kMoreContextBody[] =
    "No reviewed lifestyle association was triggered. This does not mean there is no health risk.";
inline constexpr char kClosingClinician[] =
    "Review symptoms and reported conditions with a qualified clinician. Lifestyle changes do not replace medical "
    "care.";
inline constexpr char kClosingNotEstimated[] =
    "Personal probability and time to illness are not estimated. VORN readings are not used.";
inline constexpr char kClosingWhoPrefix[] = "WHO: ";
inline constexpr char kWhoNoncommunicableUrl[] =
    "https://www.who.int/news-room/fact-sheets/detail/noncommunicable-diseases";
inline constexpr char kLabelSeparator[] = ": ";

// ---- Mind map dialog texts ---------------------------------------------
inline constexpr char kMindMapHint[] =
    "Select a card for details. Double-click to focus. Drag to pan; Ctrl + wheel to zoom. + / \u2212 / 0: zoom and "
    "fit.";
inline constexpr char kBranchFilterName[] = "Lifestyle branch";
inline constexpr char kSearchPlaceholder[] = "Find in map\u2026";
inline constexpr char kAllBranches[] = "All branches";
inline constexpr char kZoomIn[] = "Zoom in";
inline constexpr char kZoomOut[] = "Zoom out";
inline constexpr char kFitMap[] = "Fit map";
inline constexpr char kExportPdf[] = "Export PDF";
inline constexpr char kClose[] = "Close";
inline constexpr char kExportTooltip[] = "Export all branches, including those hidden by the current filter.";
inline constexpr char kDetailsPlaceholder[] = "Select a card to read its full text here.";
inline constexpr char kMatchingCards[] = "%1 matching cards. Select a highlighted card to read more.";
inline constexpr char kExportFailed[] = "PDF export failed.";
inline constexpr char kExportProposedName[] = "Health-mind-map.pdf";
inline constexpr char kExportFilter[] = "PDF (*.pdf)";
inline constexpr char kPdfSuffix[] = ".pdf";

// ---- Mind map object names and properties --------------------------------
inline constexpr char kMindMapDialogName[] = "healthMindMapDialog";
inline constexpr char kMindMapViewName[] = "healthMindMapView";
inline constexpr char kMindMapBranchFilterName[] = "mindMapBranchFilter";
inline constexpr char kMindMapSearchName[] = "mindMapSearch";
inline constexpr char kMindMapDetailsName[] = "mindMapDetails";
inline constexpr char kPropPreserveLocalTheme[] = "preserveLocalTheme";

// ---- Mind map geometry (px in canvas units) -------------------------------
inline constexpr int kSceneFontPixelSize = 16;
inline constexpr int kTitleFontPixelSize = 28;
inline constexpr qreal kNoticeGap = 12;
inline constexpr qreal kNoticeTextWidth = 1280;
inline constexpr qreal kClosingTextWidth = 1300;
inline constexpr qreal kAfterNoticeGap = 30;
inline constexpr qreal kRowGap = 38;
inline constexpr qreal kPreventionGap = 24;
inline constexpr qreal kCardWidth = 294;
inline constexpr qreal kCardTextWidth = 270;
inline constexpr qreal kCardInset = 12;
inline constexpr qreal kCardMinimumHeight = 110;
inline constexpr qreal kCardCornerRadius = 14;
inline constexpr qreal kCardOutlineWidth = 1.5;
inline constexpr int kCardOutlineDarker = 125;
inline constexpr qreal kClientColumnX = 0;
inline constexpr qreal kPatternColumnX = 340;
inline constexpr qreal kRiskColumnX = 680;
inline constexpr qreal kChangesColumnX = 1020;
inline constexpr qreal kEdgeHalfCard = 147;
inline constexpr qreal kEdgeControlOffset = 26;
inline constexpr qreal kEdgeWidth = 2;
inline constexpr qreal kEdgeZ = -1;
inline constexpr qreal kSceneMargin = 20;
inline constexpr int kValueSignificantDigits = 6;

// ---- Mind map view and dialog ---------------------------------------------
inline constexpr qreal kZoomMinimum = 0.12;
inline constexpr qreal kZoomMaximum = 3.0;
inline constexpr qreal kFocusScaleMaximum = 2.0;
inline constexpr qreal kFocusMargin = 30;
inline constexpr qreal kZoomInFactor = 1.25;
inline constexpr qreal kZoomOutFactor = 0.8;
inline constexpr qreal kWheelZoomFactor = 1.15;
inline constexpr qreal kDimmedOpacity = 0.22;
inline constexpr int kSearchDelayMs = 150;
inline constexpr int kDialogFontPixelSize = 14;
inline constexpr int kDialogTitlePixelSize = 28;
inline constexpr int kDialogMargin = 18;
inline constexpr int kDialogSpacing = 12;
inline constexpr int kDialogMaxWidth = 1200;
inline constexpr int kDialogMaxHeight = 800;
inline constexpr int kDialogScreenWidthInset = 40;
inline constexpr int kDialogScreenHeightInset = 60;
inline constexpr int kViewStretch = 4;
inline constexpr int kDetailsStretch = 1;
inline constexpr int kViewInitialWidth = 850;
inline constexpr int kDetailsInitialWidth = 250;
inline constexpr int kDetailsMinimumWidth = 180;
inline constexpr char kMindMapStyleSheet[] =
    "QDialog#healthMindMapDialog {background:#f5f8fc;color:#183b46;}QLabel {color:#183b46;} "
    "QLineEdit,QComboBox,QTextBrowser {background:white;color:#183b46;border:1px solid #cbd9e5;border-radius:8px;"
    "padding:8px;font-size:13px;}QPushButton {font-size:14px;background:#075f63;color:white;border:0;"
    "border-radius:8px;padding:9px 14px;}QPushButton:hover {background:#087b7f;} QPushButton:focus {border:2px "
    "solid #38bdf8;}QGraphicsView {border:1px solid #d4e0eb;border-radius:10px;}QSplitter::handle "
    "{background:#e2eaf2;}";

// ---- Mind map PDF ---------------------------------------------------------
inline constexpr int kPdfResolutionDpi = 150;

} // namespace ConsultationConstants
