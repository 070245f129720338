#pragma once

// File names, timings and fixed figures of the scanner workspace charts.

#include <QtGlobal>

namespace vornexa::charts {

// Pictures of the scanner panel, relative to the application folder.
inline constexpr char kScanAnatomyFolder[] = "/assets/images/scan-anatomy/";
inline constexpr char kWelcomeImageFile[] = "wellness-welcome-v1.png";

// Anatomy profiles of the scanner panel.
inline constexpr char kProfileNeutral[] = "neutral";
inline constexpr char kProfileMale[] = "male";
inline constexpr char kProfileFemale[] = "female";

// Scanner panel animation.
inline constexpr int kPanelFrameIntervalMs = 33;
inline constexpr int kPanelLevelCount = 72;
inline constexpr double kPanelRestLevel = 0.05;
inline constexpr double kPanelPhaseStep = 0.055;
inline constexpr double kPanelPulseDecay = 0.9;
inline constexpr double kPanelTransitionStep = 0.055;
inline constexpr int kPanelInitialDwellTicks = 75;
inline constexpr int kPanelDwellBaseTicks = 66;
inline constexpr int kPanelDwellSpreadTicks = 25;
inline constexpr int kPanelTargetEveryTicks = 4;
inline constexpr double kPanelLevelEase = 0.17;
inline constexpr int kPanelMinimumHeight = 170;
inline constexpr int kWelcomeDescriptionMinCardHeight = 225;
// The darker band behind the welcome card's two top captions (px).
inline constexpr int kWelcomeCaptionBandHeight = 56;
// The deeper shade under the welcome headline fades in over this height.
inline constexpr int kWelcomeTextShadeFade = 18;

// Live activity chart.
inline constexpr int kActivitySampleIntervalMs = 160;
inline constexpr int kActivitySampleCount = 72;
inline constexpr int kActivityFullLoadPackets = 24;
inline constexpr double kActivityLevelKeep = 0.28;
inline constexpr double kActivityLevelTake = 0.72;
inline constexpr double kActivityFlashDecay = 0.7;
inline constexpr qint64 kActivityLiveInputMs = 1800;
inline constexpr int kActivityMinimumHeight = 80;
inline constexpr int kActivityMaximumHeight = 96;

// Square scanner frame.
inline constexpr int kScannerFrameMinimumSide = 360;
inline constexpr int kScannerFrameHintSide = 820;

// Longest part of a name or answer a chart lays out: far wider than any
// chart column, and it keeps a pathological 10,000-character name from being
// shaped in full on every repaint.
inline constexpr int kDrawnTextLimit = 256;
// Names listed in one case-visual card or legend cell, and characters kept of
// each; the document has far fewer (eight routine drivers), so only runaway
// input is shortened.
inline constexpr int kListedNameCount = 12;
inline constexpr int kListedNameChars = 120;

// The fixed sentence a result chart draws instead of empty data.
inline constexpr double kEmptySentencePointSize = 8.5;

// Gauge of recorded intake coverage.
inline constexpr int kGaugeStartDelayMs = 180;
inline constexpr int kGaugeFrameIntervalMs = 24;
inline constexpr int kGaugeFrameCount = 38;

// Body-system profile reveal.
inline constexpr int kProfileRevealDelayMs = 260;
inline constexpr int kProfileRevealIntervalMs = 22;
inline constexpr double kProfileRevealStep = 0.035;

// Rows kept by the traceability chart.
inline constexpr int kTraceabilityMaxRows = 7;

// Fixed heights of the row charts: max(perRow x rows + extra, minimum).
inline constexpr int kProfileRowHeight = 27;
inline constexpr int kProfileExtraHeight = 76;
inline constexpr int kProfileMinimumHeight = 350;
inline constexpr int kTraceRowHeight = 47;
inline constexpr int kTraceExtraHeight = 64;
inline constexpr int kTraceMinimumHeight = 270;
inline constexpr int kDriverRowHeight = 37;
inline constexpr int kDriverExtraHeight = 64;
inline constexpr int kDriverMinimumHeight = 330;

// Report presentation.
inline constexpr double kReportMaxScale = 2.0;
inline constexpr double kReportMinScale = 1.0;
inline constexpr int kReportUnlimited = 16777215;

// Case visuals: grids and rows registered with the report presentation.
inline constexpr int kCaseGridColumnWidth = 340;
inline constexpr int kCaseFilterColumnWidth = 165;
inline constexpr int kCaseRowStackWidth = 900;
inline constexpr int kCaseSharedInputCards = 6;

// Status keys of body systems and routine drivers.
inline constexpr char kStatusDiscussionPriority[] = "discussion_priority";
inline constexpr char kStatusWellnessSupport[] = "wellness_support";
inline constexpr char kStatusContextAvailable[] = "context_available";
inline constexpr char kRoutineSupportiveRoutine[] = "supportive_routine";
inline constexpr char kRoutineObserveStatus[] = "observe";
inline constexpr char kRoutineSupportOpportunity[] = "support_opportunity";
inline constexpr char kRoutineDiscussFirst[] = "discuss_first";

// Classification texts of the document's BMI section, by band.
inline constexpr const char *kBmiClassifications[4] = {"Underweight range", "WHO reference range", "Overweight range",
                                                       "Obesity range"};

// Chart gallery tool: picture sizes and the index file.
inline constexpr int kGalleryWidth = 1000;
inline constexpr int kGalleryPanelHeight = 640;
inline constexpr char kGalleryIndexFile[] = "index.json";

} // namespace vornexa::charts
