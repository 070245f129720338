#pragma once

// Colours of the live-blood review by role. A widget part names its role
// here (surface, text, caption, outline, accent and its fill, hover, pressed,
// warning and its fill, shade, a series), never a colour of its own; the
// shades stay per widget, so the pictures do not change.
namespace LiveBloodColours {

// Play buttons of related videos: the accent's fill, its outline and text,
// and the shades while hovered and pressed.
namespace play {
inline constexpr char kAccentFill[] = "#e3f2fd";
inline constexpr char kOutline[] = "#64b5f6";
inline constexpr char kText[] = "#0d47a1";
inline constexpr char kHover[] = "#bbdefb";
inline constexpr char kPressed[] = "#90caf9";
} // namespace play

// Empty states ("No videos found", "No related video found"): the warning's
// fill, its outline and text, and the shades while hovered and pressed.
namespace empty {
inline constexpr char kWarningFill[] = "#ffebee";
inline constexpr char kOutline[] = "#e57373";
inline constexpr char kWarning[] = "#b71c1c";
inline constexpr char kHover[] = "#ffcdd2";
inline constexpr char kPressed[] = "#ef9a9a";
} // namespace empty

// The "Client Wellness Clips" box: its caption and outline.
namespace clips {
inline constexpr char kCaption[] = "#1b5e20";
inline constexpr char kOutline[] = "#a5d6a7";
} // namespace clips

// Morphology note panel: the note's surface and outline, and the cautions
// under it in the warning's text.
namespace note {
inline constexpr char kSurface[] = "#f4f9fa";
inline constexpr char kOutline[] = "#c9d8de";
inline constexpr char kWarning[] = "#7a4b00";
} // namespace note

// Live view: the surface in the bars beside or above a camera frame of
// another shape, the markers as a series by severity (up to 2, 3, above),
// and the client line and marker names in text over a shade.
namespace live {
inline constexpr char kSurface[] = "#000000";
inline constexpr const char *kSeries[] = {"#2e7d32", "#f9a825", "#c62828"};
inline constexpr char kText[] = "#ffffff";
inline constexpr char kShade[] = "#99000000";
} // namespace live

} // namespace LiveBloodColours
