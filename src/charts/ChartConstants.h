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

} // namespace vornexa::charts
