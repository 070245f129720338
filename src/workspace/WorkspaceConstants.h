#pragma once

// Names, colours, sizes and timings of the workspace look: the clinic theme,
// the workflow stepper and the status strip.

namespace WorkspaceConstants {

// ---- Clinic theme -------------------------------------------------------
inline constexpr char ThemeStyleName[] = "Fusion";

// Font families in order of preference; the first one installed wins.
inline constexpr const char *ThemeFontFamilies[] = {
    "Inter", "Aptos", "Segoe UI Variable Text", "Segoe UI", "Noto Sans", "Arial",
};
inline constexpr int ThemeFontPointSize = 10;
inline constexpr int ThemeFontWeight = 50;

// Application palette.
inline constexpr char PaletteWindow[] = "#F3F6F4";
inline constexpr char PaletteWindowText[] = "#263D30";
inline constexpr char PaletteBase[] = "#FFFFFF";
inline constexpr char PaletteAlternateBase[] = "#EFF4F0";
inline constexpr char PaletteToolTipBase[] = "#2F7246";
inline constexpr char PaletteToolTipText[] = "#FFFFFF";
inline constexpr char PaletteText[] = "#263A2E";
inline constexpr char PaletteButton[] = "#EDF3EE";
inline constexpr char PaletteButtonText[] = "#294334";
inline constexpr char PaletteBrightText[] = "#B94250";
inline constexpr char PaletteHighlight[] = "#3D8050";
inline constexpr char PaletteHighlightedText[] = "#FFFFFF";
inline constexpr char PaletteLink[] = "#367A4A";
inline constexpr char PaletteLinkVisited[] = "#667E6B";
inline constexpr char PalettePlaceholderText[] = "#829187";
inline constexpr char PaletteDisabledText[] = "#93A096";

// Branding colours: defaults, the legacy values that fall back to them, and
// the lightness (HSL, 0..255) bands they are clamped into.
inline constexpr char DefaultBrandColor[] = "#3D8050";
inline constexpr char DefaultAccentColor[] = "#6FA86E";
inline constexpr char LegacyBrandColor[] = "#087f8c";
inline constexpr char LegacyAccentColor[] = "#32b5a4";
inline constexpr int BrandLightnessLow = 75;
inline constexpr int BrandLightnessRaised = 95;
inline constexpr int BrandLightnessHigh = 145;
inline constexpr int BrandLightnessLowered = 115;
inline constexpr int AccentLightnessLow = 80;
inline constexpr int AccentLightnessRaised = 110;
inline constexpr int AccentLightnessHigh = 155;
inline constexpr int AccentLightnessLowered = 130;
inline constexpr int BrandHoverDarker = 118;
inline constexpr int BrandPressedDarker = 138;
inline constexpr int AccentFocusLighter = 118;

// Tokens in the sheet blocks that take the branding colours.
inline constexpr char TokenBrand[] = "#087F8C";
inline constexpr char TokenBrandHover[] = "#066B76";
inline constexpr char TokenBrandPressed[] = "#055762";
inline constexpr char TokenAccent[] = "#1698A5";
inline constexpr char TokenAccentFocus[] = "#46B7C1";

// The sheet blocks, in the order they are joined (Qt resource paths).
inline constexpr const char *StyleSheetBlocks[] = {
    ":/workspace/theme/base.qss",    ":/workspace/theme/forms.qss",    ":/workspace/theme/cards.qss",
    ":/workspace/theme/buttons.qss", ":/workspace/theme/families.qss", ":/workspace/theme/workspace.qss",
};

// Dynamic properties read by the polisher.
inline constexpr char PropertyPreserveLocalTheme[] = "preserveLocalTheme";
// Icons of the filled button variants (primary, success, danger) in a button
// box, in the buttons' white text colour.
inline constexpr char FilledButtonIconColor[] = "#FFFFFF";
inline constexpr char PropertyVariant[] = "variant";
inline constexpr char PropertyWorkflow[] = "workflow";
inline constexpr char PropertyCompactAction[] = "compactAction";

// Polisher sizes.
inline constexpr int WindowMarginCap = 12;
inline constexpr int ChildMarginCap = 8;
inline constexpr int LayoutSpacingCap = 6;
inline constexpr int FormHorizontalSpacing = 8;
inline constexpr int FormVerticalSpacing = 6;
inline constexpr int DialogScreenWidthAllowance = 32;
inline constexpr int DialogScreenHeightAllowance = 48;
inline constexpr int DialogFloorWidth = 480;
inline constexpr int DialogFloorHeight = 360;
inline constexpr int InputMinimumHeight = 32;
inline constexpr int ButtonMinimumHeight = 34;
inline constexpr int WorkflowButtonMinimumHeight = 36;
inline constexpr int CompactButtonMinimumHeight = 28;
inline constexpr int ButtonIconSize = 17;

// ---- Workflow stepper -----------------------------------------------------
inline constexpr char StepperObjectName[] = "workflowStepper";
inline constexpr int StepCount = 4;
inline constexpr int StepperMinimumHeight = 90;
inline constexpr int StepperMaximumHeight = 94;
inline constexpr int StepperWideWidth = 470;      // wide captions and inset at or above
inline constexpr int StepperLargeFontWidth = 499; // larger fonts above
inline constexpr int StepperInsetNarrow = 34;
inline constexpr int StepperInsetWide = 40;
inline constexpr int StepperTrackY = 39;
inline constexpr int StepperBrandLightnessLow = 80;
inline constexpr int StepperBrandLightnessRaised = 105;
inline constexpr char StepperCardTop[] = "#FFFFFF";
inline constexpr char StepperCardBottom[] = "#F3F8F3";
inline constexpr char StepperCardBorder[] = "#C5D8C8";
inline constexpr char StepperHeaderLeft[] = "#5E7564";
inline constexpr char StepperHeaderRight[] = "#6F8374";
inline constexpr char StepperUpcoming[] = "#B4C5B7";
inline constexpr char StepperTrack[] = "#D8E4D9";
inline constexpr char StepperGlyphUpcoming[] = "#667C6C";
inline constexpr char StepperBadgeFill[] = "#F4FFF6";
inline constexpr char StepperTitleCurrent[] = "#24422E";
inline constexpr char StepperTitleOther[] = "#6F8374";
inline constexpr char StepperCaptionCurrent[] = "#4A6C55";
inline constexpr char StepperCaptionOther[] = "#889A8C";

// ---- Status strip -----------------------------------------------------------
inline constexpr int MonitorIntervalMs = 2000;
inline constexpr int MonitorMinimumWidth = 200;
inline constexpr int MonitorMinimumHeight = 100;
inline constexpr int MonitorElementSize = 60;
inline constexpr char MonitorFontFamily[] = "Segoe UI";

} // namespace WorkspaceConstants
