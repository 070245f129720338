#pragma once

// Colours of the assessment's HTML by role: every colour the renderers write
// into an element comes from here.

namespace KnowledgeColors {

// The score's box and its figure.
inline constexpr char kInfoSurface[] = "#e9f3ef";
inline constexpr char kAccent[] = "#176b67";
// The contributions table: the rules between cells, its header row and rows.
inline constexpr char kTableRule[] = "#dce5eb";
inline constexpr char kTableHeader[] = "#eaf1f4";
inline constexpr char kRowSurface[] = "white";
// The title of each planned action.
inline constexpr char kActionTitle[] = "#086d70";

} // namespace KnowledgeColors
