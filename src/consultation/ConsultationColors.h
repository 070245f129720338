#pragma once

// Colours of the consultation windows and of the consultation PDF's own
// painting, by role. A widget part names its role here (surface, text, rule,
// track, caption, a kind of card's surface), never a colour of its own; the
// shades stay per part where each part has its own, so the pictures do not
// change. The explorer's discussion categories are the charts' attention
// series, shared with the case visuals. The dialogs' style sheets keep their
// colours in their own text.

namespace ConsultationColors {

// The one white of the area.
inline constexpr char kWhite[] = "#FFFFFF";

// Health mind map: the canvas, the cards' text, the connectors' rule and the
// cards' surfaces by kind: the client's recorded context, a pattern (or a
// request for more context), possible risks as a warning, and the changes to
// discuss.
namespace mindMap {
inline constexpr char kSurface[] = "#f5f8fc";
inline constexpr char kText[] = "#183b46";
inline constexpr char kRule[] = "#72988b";
inline constexpr char kContextSurface[] = "#e8f3ee";
inline constexpr char kInfoSurface[] = "#edf3fc";
inline constexpr char kWarningSurface[] = "#fff2dc";
inline constexpr char kActionSurface[] = "#e7f5eb";
} // namespace mindMap

// Consultation explorer: the distribution bar's track behind the categories'
// bands.
namespace explorer {
inline constexpr char kTrack[] = "#E3EBE6";
} // namespace explorer

// Consultation PDF: the clinic's name in the letterhead, each sheet's footer
// rule and caption, and the surface the logo is centred on.
namespace report {
inline constexpr char kTitle[] = "#194D31";
inline constexpr char kRule[] = "#B9CEC1";
inline constexpr char kCaption[] = "#45634F";
inline constexpr const char *kLogoSurface = kWhite;
// The paper of a sheet shown in the print preview.
inline constexpr const char *kSheet = kWhite;
} // namespace report

} // namespace ConsultationColors
