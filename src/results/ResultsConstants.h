#pragma once

// Timings and figures of the detailed result workspace.

namespace vornexa::results {

// Report scroll area.
inline constexpr int kScrollSingleStep = 28;          // pixels per wheel line
inline constexpr int kWheelGlideMs = 170;             // one wheel notch
inline constexpr int kReaimGlideMs = 180;             // re-aim after the page grew
inline constexpr int kSectionGlideMinMs = 220;        // section jump, shortest
inline constexpr int kSectionGlideMaxMs = 420;        // section jump, longest
inline constexpr int kSectionGlidePixelsPerMs = 5;    // section jump distance per ms
inline constexpr int kAnchorTopMargin = 16;           // pixels kept above a section
inline constexpr int kWheelMinimumReach = 120;        // pixels the target may lead the view

} // namespace vornexa::results
