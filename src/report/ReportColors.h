#pragma once

// Colours of the body report by role. Every colour the report's builders
// write into an element, and the footer printing paints under each page,
// come from here; the document's style sheet keeps its colours in its own
// text.

namespace ReportColors {

// The client header's band and the texts on it.
inline constexpr char kBanner[] = "#163d43";
inline constexpr char kOnBanner[] = "#ffffff";
inline constexpr char kOnBannerMuted[] = "#a9e3dc";
// Explanation boxes and overview cards, and boxes of things to keep on the
// consultation list, with their text.
inline constexpr char kInfoSurface[] = "#e9f3ef";
inline constexpr char kWarningSurface[] = "#fff2da";
inline constexpr char kWarningText[] = "#795520";
// Figures and the topic's result.
inline constexpr char kAccent[] = "#176b67";
// Secondary lines (when recorded, references, missing statistics, the
// printed page's footer) and the topic's eyebrow.
inline constexpr char kMutedText[] = "#566a70";
inline constexpr char kEyebrowText[] = "#456174";
// Tables: rows, every other row of the index, the header row and the rules
// between cells of the readings and of the answers tables.
inline constexpr char kRowSurface[] = "#ffffff";
inline constexpr char kRowAlternate[] = "#f1f6f8";
inline constexpr char kTableHeader[] = "#eaf1f4";
inline constexpr char kReadingsRule[] = "#dce5eb";
inline constexpr char kAnswersRule[] = "#dde6ec";

} // namespace ReportColors
