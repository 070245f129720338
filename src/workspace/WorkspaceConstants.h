#pragma once

// Names, colours, sizes and timings of the workspace look: the clinic theme,
// the workflow stepper and the status strip.

namespace WorkspaceConstants {

// ---- Clinic theme -------------------------------------------------------
inline constexpr char kThemeStyleName[] = "Fusion";

// Font families in order of preference; the first one installed wins.
inline constexpr const char *kThemeFontFamilies[] = {
    "Inter", "Aptos", "Segoe UI Variable Text", "Segoe UI", "Noto Sans", "Arial",
};
inline constexpr int kThemeFontPointSize = 10;
inline constexpr int kThemeFontWeight = 50;

// Application palette.
inline constexpr char kPaletteWindow[] = "#F3F6F4";
inline constexpr char kPaletteWindowText[] = "#263D30";
inline constexpr char kPaletteBase[] = "#FFFFFF";
inline constexpr char kPaletteAlternateBase[] = "#EFF4F0";
inline constexpr char kPaletteToolTipBase[] = "#2F7246";
inline constexpr char kPaletteToolTipText[] = "#FFFFFF";
inline constexpr char kPaletteText[] = "#263A2E";
inline constexpr char kPaletteButton[] = "#EDF3EE";
inline constexpr char kPaletteButtonText[] = "#294334";
inline constexpr char kPaletteBrightText[] = "#B94250";
inline constexpr char kPaletteHighlight[] = "#3D8050";
inline constexpr char kPaletteHighlightedText[] = "#FFFFFF";
inline constexpr char kPaletteLink[] = "#367A4A";
inline constexpr char kPaletteLinkVisited[] = "#667E6B";
inline constexpr char kPalettePlaceholderText[] = "#829187";
inline constexpr char kPaletteDisabledText[] = "#93A096";

// Branding colours: defaults, the legacy values that fall back to them, and
// the lightness (HSL, 0..255) bands they are clamped into.
inline constexpr char kDefaultBrandColor[] = "#3D8050";
inline constexpr char kDefaultAccentColor[] = "#6FA86E";
inline constexpr char kLegacyBrandColor[] = "#087f8c";
inline constexpr char kLegacyAccentColor[] = "#32b5a4";
inline constexpr int kBrandLightnessLow = 75;
inline constexpr int kBrandLightnessRaised = 95;
inline constexpr int kBrandLightnessHigh = 145;
inline constexpr int kBrandLightnessLowered = 115;
inline constexpr int kAccentLightnessLow = 80;
inline constexpr int kAccentLightnessRaised = 110;
inline constexpr int kAccentLightnessHigh = 155;
inline constexpr int kAccentLightnessLowered = 130;
inline constexpr int kBrandHoverDarker = 118;
inline constexpr int kBrandPressedDarker = 138;
inline constexpr int kAccentFocusLighter = 118;

// Tokens in the sheet blocks that take the branding colours.
inline constexpr char kTokenBrand[] = "#087F8C";
inline constexpr char kTokenBrandHover[] = "#066B76";
inline constexpr char kTokenBrandPressed[] = "#055762";
inline constexpr char kTokenAccent[] = "#1698A5";
inline constexpr char kTokenAccentFocus[] = "#46B7C1";

// The sheet blocks, in the order they are joined (Qt resource paths).
inline constexpr const char *kStyleSheetBlocks[] = {
    ":/workspace/theme/base.qss",    ":/workspace/theme/forms.qss",    ":/workspace/theme/cards.qss",
    ":/workspace/theme/buttons.qss", ":/workspace/theme/families.qss", ":/workspace/theme/workspace.qss",
};

// Dynamic properties read by the polisher.
inline constexpr char kPropertyPreserveLocalTheme[] = "preserveLocalTheme";
// Icons of the filled button variants (primary, success, danger) in a button
// box, in the buttons' white text colour.
inline constexpr char kFilledButtonIconColor[] = "#FFFFFF";
inline constexpr char kPropertyVariant[] = "variant";
inline constexpr char kPropertyWorkflow[] = "workflow";
inline constexpr char kPropertyCompactAction[] = "compactAction";

// Polisher sizes.
inline constexpr int kWindowMarginCap = 12;
inline constexpr int kChildMarginCap = 8;
inline constexpr int kLayoutSpacingCap = 6;
inline constexpr int kFormHorizontalSpacing = 8;
inline constexpr int kFormVerticalSpacing = 6;
inline constexpr int kDialogScreenWidthAllowance = 32;
inline constexpr int kDialogScreenHeightAllowance = 48;
inline constexpr int kDialogFloorWidth = 480;
inline constexpr int kDialogFloorHeight = 360;
inline constexpr int kInputMinimumHeight = 32;
inline constexpr int kButtonMinimumHeight = 34;
inline constexpr int kWorkflowButtonMinimumHeight = 36;
inline constexpr int kCompactButtonMinimumHeight = 28;
inline constexpr int kButtonIconSize = 17;

// ---- Workflow stepper -----------------------------------------------------
inline constexpr char kStepperObjectName[] = "workflowStepper";
inline constexpr int kStepCount = 4;
inline constexpr int kStepperMinimumHeight = 90;
inline constexpr int kStepperMaximumHeight = 94;
inline constexpr int kStepperWideWidth = 470;      // wide captions and inset at or above
inline constexpr int kStepperLargeFontWidth = 499; // larger fonts above
inline constexpr int kStepperInsetNarrow = 34;
inline constexpr int kStepperInsetWide = 40;
inline constexpr int kStepperTrackY = 39;
inline constexpr int kStepperBrandLightnessLow = 80;
inline constexpr int kStepperBrandLightnessRaised = 105;
inline constexpr char kStepperCardTop[] = "#FFFFFF";
inline constexpr char kStepperCardBottom[] = "#F3F8F3";
inline constexpr char kStepperCardBorder[] = "#C5D8C8";
inline constexpr char kStepperHeaderLeft[] = "#5E7564";
inline constexpr char kStepperHeaderRight[] = "#6F8374";
inline constexpr char kStepperUpcoming[] = "#B4C5B7";
inline constexpr char kStepperTrack[] = "#D8E4D9";
inline constexpr char kStepperGlyphUpcoming[] = "#667C6C";
inline constexpr char kStepperBadgeFill[] = "#F4FFF6";
inline constexpr char kStepperTitleCurrent[] = "#24422E";
inline constexpr char kStepperTitleOther[] = "#6F8374";
inline constexpr char kStepperCaptionCurrent[] = "#4A6C55";
inline constexpr char kStepperCaptionOther[] = "#889A8C";

// ---- Status strip -----------------------------------------------------------
inline constexpr int kMonitorIntervalMs = 2000;
inline constexpr int kMonitorMinimumWidth = 200;
inline constexpr int kMonitorMinimumHeight = 100;
inline constexpr int kMonitorElementSize = 60;
inline constexpr char kMonitorFontFamily[] = "Segoe UI";

} // namespace WorkspaceConstants
