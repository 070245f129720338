/*
 * Gathers the fixed values that the consultation code shares: JSON keys, English texts, object
 * names, style sheets, sizes and the tool's command words. Being inline constexpr, they can be
 * included in many source files and still be one object each. Several values depend on one another
 * without the compiler checking it: style sheets spell out object and property names, and card,
 * column and footer figures add up. Change such values together. Texts marked as English source
 * are translated where they are shown, while keys and object names must stay exactly as spelled.
 */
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
// The same spelling as kKeyName further down, but kept separate for the client's record; changing
// one does not change the other.
inline constexpr char kKeyClientName[] = "name";
inline constexpr char kKeyClientConditions[] = "conditions";
// Spelled like kKeyConcerns in the explorer's keys; the two are independent constants.
inline constexpr char kKeyClientConcerns[] = "concerns";
inline constexpr char kKeyClientBloodPressure[] = "blood_pressure";
inline constexpr char kKeyClientBloodSugar[] = "blood_sugar";

// ---- Mind map texts (English source; translated when shown) -----------
inline constexpr char kMindMapTitle[] = "Health and lifestyle mind map";

inline constexpr char kExportFailed[] = "PDF export failed.";
// Ends in the same suffix as kPdfSuffix, so the proposed name already carries it.
inline constexpr char kExportProposedName[] = "Health-mind-map.pdf";
inline constexpr char kPdfSuffix[] = ".pdf";

// ---- Mind map object names and properties --------------------------------
inline constexpr char kMindMapDialogName[] = "healthMindMapDialog";
inline constexpr char kMindMapViewName[] = "healthMindMapView";
inline constexpr char kMindMapBranchFilterName[] = "mindMapBranchFilter";
inline constexpr char kMindMapSearchName[] = "mindMapSearch";
inline constexpr char kMindMapDetailsName[] = "mindMapDetails";

// ---- Mind map geometry (px in canvas units) -------------------------------
inline constexpr int kSceneFontPixelSize = 16;
// In pixels, like the other font sizes of the mind map, so it does not follow the screen's dpi as
// a point size would.
inline constexpr int kTitleFontPixelSize = 28;
inline constexpr qreal kNoticeGap = 12;
inline constexpr qreal kNoticeTextWidth = 1280;
// Both text widths stay inside the four columns, whose right edge is 1020 + 294 = 1314.
inline constexpr qreal kClosingTextWidth = 1300;
inline constexpr qreal kAfterNoticeGap = 30;
inline constexpr qreal kRowGap = 38;
inline constexpr qreal kPreventionGap = 24;
// Equals the text width plus an inset on either side: 270 + 2 * 12 = 294. Change the three
// together, or the text runs out of its card or sits off centre.
inline constexpr qreal kCardWidth = 294;
inline constexpr qreal kCardTextWidth = 270;
inline constexpr qreal kCardInset = 12;
inline constexpr qreal kCardMinimumHeight = 110;
inline constexpr qreal kCardCornerRadius = 14;
inline constexpr qreal kCardOutlineWidth = 1.5;
// On the percentage scale of QColor::darker, where 100 changes nothing and 125 divides the
// brightness by 1.25, so a value of 250 becomes 200.
inline constexpr int kCardOutlineDarker = 125;
// The four columns are 340 apart. With cards 294 wide that leaves a gap of 46 for the connectors,
// so a wider card needs a wider step too.
inline constexpr qreal kClientColumnX = 0;
inline constexpr qreal kPatternColumnX = 340;
inline constexpr qreal kRiskColumnX = 680;
inline constexpr qreal kChangesColumnX = 1020;
// Half of kCardWidth, written out as a number: 294 / 2 = 147. It does not follow when the card
// width changes.
inline constexpr qreal kEdgeHalfCard = 147;
// A little over half of the 46 px gap between two columns.
inline constexpr qreal kEdgeControlOffset = 26;
inline constexpr qreal kEdgeWidth = 2;
// Graphics items start at a z value of 0, so -1 puts the connectors behind the cards.
inline constexpr qreal kEdgeZ = -1;
inline constexpr qreal kSceneMargin = 20;
// Counts digits on both sides of the point: 72.3456789 becomes 72.3457.
inline constexpr int kValueSignificantDigits = 6;
// The characters of one line of a client's value on the mind map's client
// card; a longer line ends in "…".
inline constexpr int kClientCardValueBudget = 160;

// ---- Mind map view and dialog ---------------------------------------------
inline constexpr qreal kZoomMinimum = 0.12;
// Together with kZoomMinimum this spans a factor of 25 between the smallest and the largest scale.
inline constexpr qreal kZoomMaximum = 3.0;
// Lies below kZoomMaximum, so a focused card leaves room to zoom in further.
inline constexpr qreal kFocusScaleMaximum = 2.0;
inline constexpr qreal kFocusMargin = 30;
inline constexpr qreal kZoomInFactor = 1.25;
// The inverse of kZoomInFactor: 1.25 * 0.8 = 1, so one step in and one step out return to the same
// scale. Change them as a pair.
inline constexpr qreal kZoomOutFactor = 0.8;
// Finer than the zoom in factor: about five wheel steps double the scale, since 1.15 to the fifth
// power is roughly 2.01.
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
// Shares of extra width, not pixels: with 4 to 1, a window 500 px wider gives 400 to the view and
// 100 to the details.
inline constexpr int kDetailsStretch = 1;
inline constexpr int kViewInitialWidth = 850;
inline constexpr int kDetailsInitialWidth = 250;
// 70 px under the initial width, which is how far the details can be narrowed from there.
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

// ---- Consultation explorer ---------------------------------------------
// Fixed texts go through the translation call under this context, so the
// installed report-language translator renders them.
inline constexpr char kExplorerContext[] = "QFrame";
// Also written out in the first selector of kExplorerStyleSheet.
inline constexpr char kExplorerName[] = "consultationVisualSummary";
// Style sheets match this property by name, as in QFrame[visualCard=true]. Qt does not restyle a
// widget by itself when a property changes later, so set it before the style is applied or polish
// the widget again.
inline constexpr char kPropVisualCard[] = "visualCard";
inline constexpr char kPropVisualHeading[] = "visualHeading";
// A label that shows the client's own answer: the workspace's language pass
// leaves it as written.
inline constexpr char kPropKeepOriginalLanguage[] = "keepOriginalLanguage";
inline constexpr char kPropSystemId[] = "systemId";
// A name or property that no longer matches fails silently: the rule just stops applying. The
// heading rule beats the plain QLabel rule because a property selector is more specific. Equal
// minimum and maximum heights fix the progress bar at 12 px.
inline constexpr char kExplorerStyleSheet[] =
    "QFrame#consultationVisualSummary{background:#f6faf7;border:1px solid #bdd7c7;border-radius:12px;}"
    "QFrame[visualCard=true]{background:white;border:1px solid #d1dfd6;border-radius:9px;}"
    "QLabel{color:#344f40;font-size:11pt;font-weight:400;border:0;background:transparent;}"
    "QLabel[visualHeading=true]{color:#215338;font-size:13pt;font-weight:650;}"
    "QPushButton{background:#edf5ef;color:#285d3e;border:1px solid #bad1c2;border-radius:7px;padding:7px 11px;"
    "min-height:24px;}QPushButton:hover{background:#dfeee4;border-color:#43825b;}QPushButton:focus{border:2px "
    "solid #276a45;}QPushButton:disabled{color:#79877f;background:#f1f4f2;}QProgressBar{background:#e0ebe4;"
    "border:0;border-radius:5px;min-height:12px;max-height:12px;}QProgressBar::chunk{background:#548f70;"
    "border-radius:5px;}";
// The selector repeats kPreventionConfirmationName. border-left has to follow border, since the
// later declaration replaces that one side.
inline constexpr char kConfirmationStyleSheet[] =
    "QFrame#consultationPreventionConfirmation{background:#fff8e9;border:1px solid #dfc18b;border-left:4px solid "
    "#b57a22;border-radius:8px;} QLabel{border:0;background:transparent;color:#654717;}";
// %1 takes the colour. There is no selector, so the style applies to the widget it is set on and
// to that widget's children.
inline constexpr char kCategoryCountStyle[] = "color:%1;";
inline constexpr char kCategoryLabelStyle[] = "color:%1;font-weight:600;";

// Object names.
inline constexpr char kContextGridName[] = "consultationContextGrid";
inline constexpr char kPreventionPanelName[] = "consultationPreventionPanel";
inline constexpr char kPreventionMetricsName[] = "consultationPreventionMetrics";
// Has to stay the same as the name in kConfirmationStyleSheet, or the box loses its warning
// colours.
inline constexpr char kPreventionConfirmationName[] = "consultationPreventionConfirmation";
inline constexpr char kPreventionGuidanceName[] = "consultationPreventionGuidance";
inline constexpr char kScreeningGuidanceName[] = "consultationScreeningGuidance";
inline constexpr char kUrgentGuidanceName[] = "consultationUrgentGuidance";
inline constexpr char kPreventionToggleName[] = "consultationPreventionToggle";
inline constexpr char kPreventionDetailsName[] = "consultationPreventionDetails";
inline constexpr char kPreventionGridName[] = "consultationPreventionGrid";
inline constexpr char kPreventionOpportunityName[] = "consultationPreventionOpportunity";
inline constexpr char kClarificationGridName[] = "consultationClarificationGrid";
inline constexpr char kClarificationCardName[] = "consultationClarificationCard";
inline constexpr char kLegendGridName[] = "consultationLegendGrid";
// A pattern, not a finished name: %1 must be filled in first, so 2 gives
// consultationCategoryCount2.
inline constexpr char kCategoryCountName[] = "consultationCategoryCount%1";
inline constexpr char kSystemMapGridName[] = "consultationSystemMapGrid";
inline constexpr char kSystemTileName[] = "consultationSystemTile";
inline constexpr char kOpenFindingName[] = "consultationOpenFinding";
inline constexpr char kEvidenceBarName[] = "consultationEvidenceBar";
inline constexpr char kActionsGridName[] = "consultationActionsGrid";
inline constexpr char kOpenPlanName[] = "consultationOpenPlan";
inline constexpr char kOpenProfileName[] = "consultationOpenProfile";
inline constexpr char kCategoryDistributionName[] = "consultationCategoryDistribution";

// Minimum column widths (px) the report presentation keeps per grid.
struct ExplorerGridWidth
{
    // Points to one of the name constants above, which live as long as the program; nothing has to
    // free it.
    const char *name;
    // Leaving spacing aside, a width of 700 px holds two columns of 340, while a third would need
    // 1020.
    int minimumColumnWidth;
};
// Entries refer to the grids by their name constants, so a renamed grid keeps its width. The table
// has to stay below those constants, which must be declared before use.
inline constexpr ExplorerGridWidth kExplorerGridWidths[] = {
    {kPreventionMetricsName, 300}, {kPreventionGuidanceName, 340}, {kClarificationGridName, 340},
    {kContextGridName, 270},       {kLegendGridName, 270},         {kPreventionGridName, 270},
    {kSystemMapGridName, 245},     {kActionsGridName, 270},
};

// Section indices the explorer's buttons ask the workspace to open.
inline constexpr int kSectionLifestylePlan = 4;
// These are positions, so they must follow the order of the workspace's sections: a section
// inserted ahead of them shifts both numbers.
inline constexpr int kSectionClientContext = 5;
inline constexpr int kMaxEvidenceCards = 4;
inline constexpr int kPreventionColumns = 2;
// At the 245 px minimum of the system map grid, four columns need 980 px before spacing.
inline constexpr int kSystemMapColumns = 4;
inline constexpr int kDistributionHeight = 30;
// Taken off at the top and the bottom, it leaves 30 - 2 * 4 = 22 px for the bands.
inline constexpr int kDistributionInset = 4;
inline constexpr qreal kDistributionRadius = 6;

// Keys.
inline constexpr char kKeyConcerns[] = "concerns";
inline constexpr char kKeyWellnessGoals[] = "wellness_goals";
inline constexpr char kKeyBodySystems[] = "body_systems";
inline constexpr char kKeyId[] = "id";
inline constexpr char kKeyName[] = "name";
inline constexpr char kKeyStatus[] = "status";
inline constexpr char kKeyEvidence[] = "evidence";
inline constexpr char kKeyField[] = "field";
inline constexpr char kKeyRecordedExcerpt[] = "recorded_excerpt";
inline constexpr char kKeyOpportunityCount[] = "opportunity_count";
inline constexpr char kKeyConfirmationCount[] = "confirmation_count";
inline constexpr char kKeyClarificationCount[] = "clarification_count";
inline constexpr char kKeyScope[] = "scope";
inline constexpr char kKeyConfirmations[] = "confirmations";
inline constexpr char kKeyRecorded[] = "recorded";
inline constexpr char kKeyWhy[] = "why";
inline constexpr char kKeyAction[] = "action";
inline constexpr char kKeyScreeningNote[] = "screening_note";
inline constexpr char kKeyUrgentNote[] = "urgent_note";
inline constexpr char kKeyOpportunities[] = "opportunities";
inline constexpr char kKeyIfContinued[] = "if_continued";
inline constexpr char kKeyTopics[] = "topics";
inline constexpr char kKeyTrack[] = "track";
inline constexpr char kKeyClarify[] = "clarify";
inline constexpr char kKeyReviewNote[] = "review_note";
inline constexpr char kKeyDiscussionTopics[] = "discussion_topics";
inline constexpr char kKeyEvidenceCount[] = "evidence_count";
inline constexpr char kKeyFirstAction[] = "first_action";
inline constexpr char kFieldClientNarrative[] = "client_narrative";
inline constexpr char kFieldBmi[] = "bmi";

// Discussion categories; the last one takes any other status.
inline constexpr int kCategoryCount = 4;

// Answers that mean nothing was recorded, compared lower-cased.
inline constexpr const char *kPlaceholderAnswers[] = {
    "", "unknown", "not sure", "not recorded", "not supplied", "not provided", "n/a", "-", "select", "unsure"};

// ---- vornexa-consultation-docs ---------------------------------------------
inline constexpr char kToolCommandTable[] = "table";
// Command words have to be compared whole, because "translate" is also the start of
// "translate-json".
inline constexpr char kToolCommandTranslate[] = "translate";
inline constexpr char kToolCommandTranslateJson[] = "translate-json";
inline constexpr char kToolCommandMindMapPdf[] = "mind-map-pdf";
inline constexpr char kToolCommandSummary[] = "summary";
inline constexpr char kToolCommandPdf[] = "pdf";
inline constexpr char kToolCommandIntakePdf[] = "intake-pdf";
inline constexpr char kToolExtendedOption[] = "--extended";
inline constexpr char kToolClientOption[] = "--client";
inline constexpr char kKeyRecordClient[] = "client";
inline constexpr char kKeyRecordConsultation[] = "wellness_consultation";
// The same three meanings as in vornexa-chart-gallery: 0 for success, 1 for a failure and 2 for a
// bad argument.
inline constexpr int kToolExitOk = 0;
inline constexpr int kToolExitFailed = 1;
inline constexpr int kToolExitBadArgument = 2;
// Has a slash at both ends, so it goes straight between a base folder and a file name.
inline constexpr char kReportsFolder[] = "/reports/";
// Matches one character at a time outside ASCII letters, digits, underscore and hyphen. Spaces,
// dots, slashes and accented letters all match, so an extension has to be added after the
// replacement.
inline constexpr char kUnsafeFileNameExpression[] = "[^A-Za-z0-9_-]";
// A real four-page PDF is far larger; less means the painter wrote nothing.
inline constexpr qint64 kMinimumPdfBytes = 1000;
// The last marker of a complete PDF; a paint cut short by a full disk
// lacks it and is never committed.
inline constexpr char kPdfEnd[] = "%%EOF";
// At this resolution an inch is 96 px, so the 14 mm page margin comes to about 53 px.
inline constexpr int kReportDpi = 96;

// Logo: read at most this large, drawn centred on a white canvas.
inline constexpr char kLogoResourceUrl[] = "halcyrentix://branding/logo";
inline constexpr int kLogoReadMaxWidth = 1600;
inline constexpr int kLogoReadMaxHeight = 640;
inline constexpr int kLogoCanvasWidth = 640;
inline constexpr int kLogoCanvasHeight = 256;
inline constexpr int kHeaderClinicBudget = 85;
inline constexpr int kHeaderTaglineBudget = 80;
inline constexpr int kHeaderAddressBudget = 120;
inline constexpr int kHeaderPhoneBudget = 60;

// Intake session record.
inline constexpr char kIntakeSessionSchema[] = "halcyrentix-intake-session-v1";
inline constexpr char kIntakeSessionStatus[] = "completed";
inline constexpr char kIntakeSessionSource[] = "client_intake";

// ---- Page painter ---------------------------------------------------------
inline constexpr int kReportPageCount = 4;
// Counted on both sides, it leaves 182 mm of an A4 sheet's 210 mm width.
inline constexpr qreal kPageMarginMm = 14.0;
inline constexpr int kMinimumPageExtent = 100; // px; smaller means no usable page
inline constexpr int kFooterHeight = 30;       // px below the body
inline constexpr int kFooterRuleOffset = 9;    // px below the body
// Sits 3 px under the rule at offset 9. Offset and text height add up to the footer height, 12 +
// 18 = 30, so a taller caption needs a larger kFooterHeight.
inline constexpr int kFooterTextOffset = 12;   // px below the body
inline constexpr int kFooterTextHeight = 18;   // px
inline constexpr qreal kFooterRuleWidth = 0.7;
inline constexpr qreal kFooterTitleShare = 0.75;
// Slightly less than the title's share, so a shortened title stays clear of its neighbour: on a
// 1000 px line the title has 750 px and its text at most 740.
inline constexpr qreal kFooterTitleElide = 0.74;
// At this scale the 10 point body text comes out at 9 points.
inline constexpr qreal kMinimumPageScale = 0.9;
inline constexpr int kBodyFontPoints = 10;
inline constexpr int kFooterFontPoints = 8;
// In order of preference. The list has no null at its end, so loop over it by its array size.
inline constexpr const char *kReportFontFamilies[] = {"Noto Sans", "DejaVu Sans", "Segoe UI", "Inter"};

} // namespace ConsultationConstants
