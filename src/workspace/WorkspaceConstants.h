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
// The family of the font made for the characters that show nothing
// (platform/InvisibleCharacterFont), the interface fonts' first fallback.
inline constexpr char kInvisibleCharacterFontFamily[] = "Vornexa Invisible Characters";
// The colour font a client's emoji is drawn from on screen, joined
// sequences (a family, a flag, a skin tone) as one picture: the interface
// fonts' last fallback (fonts-noto-color-emoji). Paper keeps its outline
// font (platform/PaperFonts.h).
inline constexpr char kScreenEmojiFontFamily[] = "Noto Color Emoji";
inline constexpr int kThemeFontWeight = 50;

// The lightness (HSL, 0..255) bands the branding colours are clamped into.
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

// ---- Welcome picture ----------------------------------------------------
// The least contrast (WCAG ratio) of the headline and the subtitle against
// the ground right beside their letters.
inline constexpr double kWelcomeTextContrast = 4.8;

// The sheet blocks, in the order they are joined (Qt resource paths).
inline constexpr const char *kStyleSheetBlocks[] = {
    ":/workspace/theme/base.qss",    ":/workspace/theme/forms.qss",    ":/workspace/theme/cards.qss",
    ":/workspace/theme/buttons.qss", ":/workspace/theme/families.qss", ":/workspace/theme/workspace.qss",
};

// Dynamic properties read by the polisher (the opt-out property is
// platform::kPreserveLocalThemeProperty).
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

// ---- Status strip -----------------------------------------------------------
inline constexpr int kMonitorIntervalMs = 2000;
inline constexpr int kMonitorMinimumWidth = 200;
inline constexpr int kMonitorMinimumHeight = 100;
inline constexpr int kMonitorElementSize = 60;
inline constexpr char kMonitorFontFamily[] = "Segoe UI";

} // namespace WorkspaceConstants
