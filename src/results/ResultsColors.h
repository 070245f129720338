#pragma once

// Colours the result workspace's code gives by role; its window style sheet
// keeps its colours in its own text.

namespace vornexa::results::colors {

// The standard icons drawn on the workspace's dark teal fills: the close
// button's cross and the icon of a checked toolbar button (Client View,
// Focus areas only).
namespace icons {
inline constexpr char kOnFill[] = "#FFFFFF";
} // namespace icons

} // namespace vornexa::results::colors
