#pragma once

// Colours of the workspace by role: the application palette, the branding
// defaults, the workflow stepper, the welcome picture, the notices on the dark
// camera view and the tinted icons. A widget part names
// its role here; it never writes a colour inline.

#include <QColor>
#include <QRgb>

namespace WorkspaceColors {

// Welcome picture: the pale ground from left to right, the fade that blends
// a photograph on the right into it, the shade under the texts, the texts and
// the "ready" badge with its dot.
inline constexpr QRgb kWelcomeBase = 0xFFEDF5EB;
inline constexpr QRgb kWelcomeGroundLeft = 0xFFF7FAF4;
inline constexpr QRgb kWelcomeGroundMiddle = 0xFFE8F1E5;
inline constexpr QRgb kWelcomeGroundRight = 0xFFD9E8D7;
inline constexpr QRgb kWelcomePhotoFadeFrom = qRgba(232, 241, 229, 255);
inline constexpr QRgb kWelcomePhotoFadeTo = qRgba(232, 241, 229, 0);
inline constexpr QRgb kWelcomeShadeTop = qRgba(28, 70, 39, 0);
inline constexpr QRgb kWelcomeShadeMiddle = qRgba(28, 70, 39, 105);
inline constexpr QRgb kWelcomeShadeBottom = qRgba(20, 54, 30, 225);
inline constexpr QRgb kWelcomeTitle = 0xFFFFFFFF;
inline constexpr QRgb kWelcomeSubtitle = 0xFFE1EEE0;
inline constexpr QRgb kWelcomeBadge = qRgba(255, 255, 255, 232);
inline constexpr QRgb kWelcomeBadgeDot = 0xFF4E965F;
inline constexpr QRgb kWelcomeBadgeText = 0xFF31503A;

// The application palette, by the palette's own roles.
namespace application {
inline constexpr char kWindow[] = "#F3F6F4";
inline constexpr char kWindowText[] = "#263D30";
inline constexpr char kBase[] = "#FFFFFF";
inline constexpr char kAlternateBase[] = "#EFF4F0";
inline constexpr char kToolTipBase[] = "#2F7246";
inline constexpr char kToolTipText[] = "#FFFFFF";
inline constexpr char kText[] = "#263A2E";
inline constexpr char kButton[] = "#EDF3EE";
inline constexpr char kButtonText[] = "#294334";
inline constexpr char kBrightText[] = "#B94250";
inline constexpr char kHighlight[] = "#3D8050";
inline constexpr char kHighlightedText[] = "#FFFFFF";
inline constexpr char kLink[] = "#367A4A";
inline constexpr char kLinkVisited[] = "#667E6B";
inline constexpr char kPlaceholderText[] = "#829187";
inline constexpr char kDisabledText[] = "#93A096";
} // namespace application

// Branding colours: the legacy values that fall back to the defaults
// (StorageColors::branding).
namespace branding {
inline constexpr char kLegacyBrand[] = "#087f8c";
inline constexpr char kLegacyAccent[] = "#32b5a4";
} // namespace branding

// The placeholders in the style sheet blocks that take the branding colours
// (replaced by them, never shown).
namespace sheetTokens {
inline constexpr char kBrand[] = "#087F8C";
inline constexpr char kBrandHover[] = "#066B76";
inline constexpr char kBrandPressed[] = "#055762";
inline constexpr char kAccent[] = "#1698A5";
inline constexpr char kAccentFocus[] = "#46B7C1";
} // namespace sheetTokens

// Workflow stepper: the card's surface and outline, the header's captions,
// upcoming steps with their track and glyphs, the badge, the steps' titles
// and captions (muted for steps other than the current one), and the glyph
// on a filled badge.
namespace stepper {
inline constexpr char kSurfaceTop[] = "#FFFFFF";
inline constexpr char kSurfaceBottom[] = "#F3F8F3";
inline constexpr char kOutline[] = "#C5D8C8";
inline constexpr char kCaption[] = "#5E7564";
inline constexpr char kMutedCaption[] = "#6F8374";
inline constexpr char kUpcoming[] = "#B4C5B7";
inline constexpr char kTrack[] = "#D8E4D9";
inline constexpr char kUpcomingGlyph[] = "#667C6C";
inline constexpr char kBadgeFill[] = "#F4FFF6";
inline constexpr char kTitle[] = "#24422E";
inline constexpr char kMutedTitle[] = "#6F8374";
inline constexpr char kText[] = "#4A6C55";
inline constexpr char kMutedText[] = "#889A8C";
inline constexpr char kUpcomingBadge[] = "#FFFFFF";
inline constexpr char kOnBadge[] = "#FFFFFF";
} // namespace stepper

// The notices on the dark camera view (the empty view's placeholder and the
// imported report's card): the title, the text and the muted note under it.
namespace cameraNotice {
inline constexpr char kTitle[] = "#dceadf";
inline constexpr char kText[] = "#a9c4b0";
inline constexpr char kMutedText[] = "#89a591";
} // namespace cameraNotice

// Icons tinted to sit on a part: on the dark scanner panel in its light text
// colour, and on a filled button in the button's white text colour.
namespace icons {
inline constexpr char kOnPanel[] = "#D7ECDD";
inline constexpr char kOnFill[] = "#FFFFFF";
} // namespace icons

// The consent checklist's own look before the theme polishes it: the
// dialog's surface, the hint as a caption, the fills of the check-all
// (accent) and uncheck-all (warning) buttons and their text. The text is the
// keyword, not a colour token, so the theme's test for a near-white
// background never takes it for the buttons' background.
namespace checklist {
inline constexpr char kSurface[] = "#FBFCFB";
inline constexpr char kCaption[] = "#4F6478";
inline constexpr char kAccentFill[] = "#2E7D4F";
inline constexpr char kWarningFill[] = "#B23B48";
inline constexpr char kOnFill[] = "white";
} // namespace checklist

// Status strip's monitor: the rings' track, the load and link states (good,
// caution, warning), the figures on them and the captions below.
namespace monitor {
inline constexpr QRgb kTrack = qRgb(80, 80, 80);
inline constexpr QRgb kGood = qRgb(76, 175, 80);
inline constexpr QRgb kCaution = qRgb(255, 193, 7);
inline constexpr QRgb kWarning = qRgb(244, 67, 54);
inline constexpr QRgb kOnMark = 0xFFFFFFFF;
inline constexpr QRgb kCaption = 0xFFA0A0A4;
} // namespace monitor

} // namespace WorkspaceColors
