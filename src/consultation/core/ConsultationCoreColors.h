#pragma once

// Colours of the four-page consultation report's HTML by role. Every colour
// the page builders write into an element comes from here; the pages' style
// sheet keeps its colours in its own text.

namespace ConsultationCoreColors {

// The one white of the report.
inline constexpr char kWhite[] = "#FFFFFF";

// Page one's banner and the texts on it.
inline constexpr char kBanner[] = "#174B36";
inline constexpr const char *kOnBanner = kWhite;
inline constexpr char kOnBannerMuted[] = "#DCEDE3";

// Key-figure tiles: the surface, the figure and its caption.
namespace tile {
inline constexpr char kSurface[] = "#EEF4F0";
inline constexpr char kValueText[] = "#174B36";
inline constexpr char kCaption[] = "#52675C";
} // namespace tile

// Cards: the header's surface, the eyebrow above a title and the title in
// the accent.
namespace card {
inline constexpr char kHeaderSurface[] = "#F0F5F2";
inline constexpr char kEyebrowText[] = "#526D60";
inline constexpr char kAccent[] = "#275E43";
} // namespace card

// Body-system table: the header row, rows and every other row, and the
// discussion categories as a series of cell backgrounds, in category order
// (discuss first, wellness support, context available, clarify intake).
namespace systems {
inline constexpr char kTableHeader[] = "#DDEBE2";
inline constexpr const char *kRowSurface = kWhite;
inline constexpr char kRowAlternate[] = "#F5F8F6";
inline constexpr const char *kSeriesBackground[] = {"#F3E7CF", "#DEEEE3", "#F0F4F1", "#F0F4F1"};
} // namespace systems

// Follow-up table: rows and every other row.
namespace followUp {
inline constexpr char kRowSurface[] = "#EAF2ED";
inline constexpr char kRowAlternate[] = "#F4F7F5";
} // namespace followUp

} // namespace ConsultationCoreColors
