#pragma once

// Named colours of the live-blood review's widgets.
namespace LiveBloodColours {

// Play buttons of related videos.
constexpr char kPlayBackground[] = "#e3f2fd";
constexpr char kPlayBorder[] = "#64b5f6";
constexpr char kPlayText[] = "#0d47a1";
constexpr char kPlayHover[] = "#bbdefb";
constexpr char kPlayPressed[] = "#90caf9";
// Empty states ("No videos found", "No related video found").
constexpr char kEmptyBackground[] = "#ffebee";
constexpr char kEmptyBorder[] = "#e57373";
constexpr char kEmptyText[] = "#b71c1c";
constexpr char kEmptyHover[] = "#ffcdd2";
constexpr char kEmptyPressed[] = "#ef9a9a";
// The "Client Wellness Clips" box.
constexpr char kClipsTitle[] = "#1b5e20";
constexpr char kClipsBorder[] = "#a5d6a7";
// Morphology note panel.
constexpr char kNoteBackground[] = "#f4f9fa";
constexpr char kNoteBorder[] = "#c9d8de";
constexpr char kCautionText[] = "#7a4b00";
// Live-view overlay: markers by severity (up to 2, 3, above) and the
// client line.
constexpr char kMarkerMild[] = "#2e7d32";
constexpr char kMarkerClear[] = "#f9a825";
constexpr char kMarkerStrong[] = "#c62828";
constexpr char kOverlayText[] = "#ffffff";
constexpr char kOverlayShade[] = "#99000000";
// Live view: the bars beside or above a camera frame of another shape.
constexpr char kViewBackground[] = "#000000";

} // namespace LiveBloodColours
