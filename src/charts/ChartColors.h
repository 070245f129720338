#pragma once

#include <QColor>
#include <QRgb>

namespace vornexa::charts::colors {

// Colours of the charts area by role. Every colour a chart, the case visuals
// or the report controls paint comes from here; a widget part names its role
// (surface, text, muted or empty-sentence text, caption, rule, separator,
// track, outline, accent and its fill, hover, selection, value text, warning,
// a chart series and its backgrounds), never a colour of its own. The roles
// are the same in every widget; their shades are given per widget where the
// design gives each widget its own, so the charts keep their exact picture,
// and one shade that several widgets use for one role is named once here.
// The scanner panel's scene, a picture of its own, keeps its section at the
// end, by role too.

// The area's shared roles: the chart surface, the one white and the row
// names that several charts share.
inline constexpr QRgb kSurface = 0xFFFBFDFB;
inline constexpr QRgb kRowText = 0xFF294735;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
// The report page the charts sit on.
inline constexpr QRgb kPage = 0xFFF4F8F5;

// BMI range bar: the four bands as a series, their labels and range texts,
// outline, the marker's outline, the prompt and the card under it.
namespace bmi {
inline constexpr QRgb kSeries[] = {0xFF91A79A, 0xFF55A66B, 0xFFD0A33D, 0xFFC77532};
inline constexpr QRgb kText = 0xFFD7E7DB;
inline constexpr QRgb kMutedText = 0xFFAFC9B7;
inline constexpr QRgb kOutline = 0xFFC7D9CC;
inline constexpr QRgb kMarkerOutline = 0xFF173D28;
inline constexpr QRgb kCaption = 0xFFD7E8DC;
// The dark card the bar is drawn for.
inline constexpr QRgb kCard = 0xFF173D28;
} // namespace bmi

// Coverage gauge: track, the four segments as a series, the disc's outline
// and outer edge, the figure by how high it is and the caption.
namespace gauge {
inline constexpr QRgb kTrack = 0xFFDDE8DF;
inline constexpr QRgb kSeries[] = {0xFF789083, 0xFF648B70, 0xFF3E8B55, 0xFFC67B1A};
inline constexpr QRgb kOutline = 0xFFD4E2D6;
inline constexpr QRgb kSurfaceEdge = 0xFFF0F6F1;
inline constexpr QRgb kValueHigh = 0xFF2F7D49;
inline constexpr QRgb kValueMiddle = 0xFF507F5D;
inline constexpr QRgb kValueLow = 0xFFA86B1C;
inline constexpr QRgb kCaption = 0xFF607467;
} // namespace gauge

// Body-system profile: the level markers as a series and their column
// backgrounds, grid rule, hint, empty sentence, hovered and selected rows,
// separator and the odd rows' veil.
namespace profile {
inline constexpr QRgb kSeries[] = {0xFF7B9184, 0xFF668E72, 0xFF3D8C55, 0xFFC57919};
inline constexpr QRgb kSeriesBackground[] = {0xFFF0F4F1, 0xFFEAF2EC, 0xFFE5F2E8, 0xFFFBF0DF};
inline constexpr QRgb kRule = 0xFFD4E0D6;
inline constexpr QRgb kMutedText = 0xFF718177;
inline constexpr QRgb kEmptyText = 0xFF66786B;
inline constexpr QRgb kHover = 0xFFDDEFE2;
inline constexpr QRgb kSelected = 0xFFE7F2E9;
inline constexpr QRgb kSeparator = 0xFFDFE7E1;
inline constexpr QRgb kOddRow = qRgba(255, 255, 255, 105);
} // namespace profile

// Traceability chart: empty sentence, the two series (trace, coverage) in
// the legend and as bar fills, hovered row, separator, evidence text, track
// and the percentage.
namespace trace {
inline constexpr QRgb kEmptyText = 0xFF65786A;
inline constexpr QRgb kSeries[] = {0xFF39794C, 0xFF547E72};
inline constexpr QRgb kHover = 0xFFE2F0E5;
inline constexpr QRgb kSeparator = 0xFFE0E8E1;
inline constexpr QRgb kMutedText = 0xFF708076;
inline constexpr QRgb kTrack = 0xFFE4ECE6;
inline constexpr QRgb kSeriesFill[] = {0xFF3D8C55, 0xFF5A897B};
inline constexpr QRgb kValueText = 0xFF3E5747;
} // namespace trace

// Domain compass: empty sentence, ring fill and rings, axes, the shape's fill
// and outline, labels, the hub's outline and figure.
namespace compass {
inline constexpr QRgb kEmptyText = 0xFF66786B;
inline constexpr QRgb kRingFill = qRgba(233, 243, 235, 95);
inline constexpr QRgb kRing = 0xFFCEDDD1;
inline constexpr QRgb kAxis = 0xFFCCDACE;
inline constexpr QRgb kAccentFill = qRgba(55, 133, 78, 68);
inline constexpr QRgb kAccent = 0xFF37854E;
inline constexpr QRgb kText = 0xFF385743;
inline constexpr QRgb kOutline = 0xFFB9CDBD;
inline constexpr QRgb kValueText = 0xFF4A6A53;
} // namespace compass

// Coverage radar: empty sentence, ring fill and rings, spokes, the shape's
// fill and outline, labels, the hub's outline, the average and the recorded
// share.
namespace radar {
inline constexpr QRgb kEmptyText = 0xFF65786A;
inline constexpr QRgb kRingFill = qRgba(239, 246, 241, 90);
inline constexpr QRgb kRing = 0xFFD2DFD4;
inline constexpr QRgb kAxis = 0xFFCFDCD1;
inline constexpr QRgb kAccentFill = qRgba(54, 136, 80, 62);
inline constexpr QRgb kAccent = 0xFF348850;
inline constexpr QRgb kText = 0xFF3D5B46;
inline constexpr QRgb kOutline = 0xFFBBD0BF;
inline constexpr QRgb kValueText = 0xFF2F7446;
inline constexpr QRgb kMutedText = 0xFF64786B;
} // namespace radar

// Daily wellness drivers: the level markers as a series and their column
// backgrounds, empty sentence, odd rows, separator, answer, not recorded and
// the dashed rule.
namespace drivers {
inline constexpr QRgb kSeries[] = {0xFF4D9060, 0xFF6D9477, 0xFFB28A35, 0xFFC06F2C};
inline constexpr QRgb kSeriesBackground[] = {0xFFEAF4EC, 0xFFEEF3EF, 0xFFFAF3E2, 0xFFFBECE3};
inline constexpr QRgb kEmptyText = 0xFF64766A;
inline constexpr QRgb kOddRow = qRgba(255, 255, 255, 100);
inline constexpr QRgb kSeparator = 0xFFDCE6DE;
inline constexpr QRgb kText = 0xFF51685A;
inline constexpr QRgb kMutedText = 0xFF8A9890;
inline constexpr QRgb kRule = 0xFFAEBBB1;
} // namespace drivers

// USB packet activity strip: the dark card's surface and outline, title,
// grid rule, progress track and bar, the packet series with its area and
// glow (idle when unlinked), the newest packet's highlight (its alpha
// follows the flash), the link states (warning when offline) and the footer.
namespace activity {
inline constexpr QRgb kSurfaceTop = 0xFF06150E;
inline constexpr QRgb kSurfaceBottom = 0xFF0A2518;
inline constexpr QRgb kOutline = 0xFF2E6B47;
inline constexpr QRgb kCaption = 0xFFAEEBC0;
inline constexpr QRgb kRule = qRgba(111, 206, 139, 35);
inline constexpr QRgb kTrack = 0xFF163B27;
inline constexpr QRgb kAccent = 0xFF62DF87;
inline constexpr QRgb kSeriesFillTop = qRgba(92, 238, 133, 70);
inline constexpr QRgb kSeriesFillBottom = qRgba(28, 117, 64, 5);
inline constexpr QRgb kSeriesGlow = qRgba(91, 239, 132, 45);
inline constexpr QRgb kSeries = 0xFF9CFFB8;
inline constexpr QRgb kSeriesIdle = 0xFF557060;
inline constexpr QRgb kHighlightOutline = 0xFFD3FFE0;
inline constexpr QRgb kHighlight = 0xFF56F284;
inline constexpr QRgb kWarning = 0xFFE9A2AA;
inline constexpr QRgb kStateActive = 0xFF8CFFAD;
inline constexpr QRgb kStateLive = 0xFF72E996;
inline constexpr QRgb kStateIdle = 0xFF91AF99;
inline constexpr QRgb kMutedText = 0xFF6FA984;
} // namespace activity

// Case visuals: finding categories (shared with the snapshot donut).
namespace findings {
inline constexpr char kDiscuss[] = "#B47732";
inline constexpr char kSupport[] = "#398767";
inline constexpr char kContext[] = "#527F9A";
inline constexpr char kClarify[] = "#819087";
} // namespace findings

// Case visuals: routine categories (shared with the routine ring).
namespace routines {
inline constexpr char kSupportive[] = "#3E8965";
inline constexpr char kObserve[] = "#507D95";
inline constexpr char kBuild[] = "#9B843A";
inline constexpr char kDiscuss[] = "#B27038";
inline constexpr char kNotRecorded[] = "#65796C";
} // namespace routines

// Snapshot donut: track, the alpha of dimmed slices, figure and caption.
namespace snapshot {
inline constexpr QRgb kTrack = 0xFFE5EDE8;
inline constexpr int kDimmedAlpha = 65;
inline constexpr QRgb kValueText = 0xFF20543D;
inline constexpr QRgb kCaption = 0xFF536D60;
} // namespace snapshot

// Routine ring: track and figure.
namespace routineRing {
inline constexpr QRgb kTrack = 0xFFE2EBE5;
inline constexpr QRgb kValueText = 0xFF285A3E;
} // namespace routineRing

// Report action icons: the pen, disabled pen and the printer's disabled
// fill (its fill is white).
namespace icons {
inline constexpr QRgb kAccent = 0xFF356D4C;
inline constexpr QRgb kDisabled = 0xFF86998D;
inline constexpr QRgb kDisabledFill = 0xFFEDF2EF;
} // namespace icons

// Attention categories of the consultation explorer, by position.
namespace attention {
inline constexpr char kDiscuss[] = "#AD6830";
inline constexpr char kSupport[] = "#357959";
inline constexpr char kContext[] = "#487B93";
inline constexpr char kClarify[] = "#84928A";
} // namespace attention

// The chart gallery tool's page (its surface is the report page): the
// cards' outline and the headings.
namespace gallery {
inline constexpr QRgb kOutline = 0xFFD3E2D8;
inline constexpr QRgb kTitle = 0xFF1F4D33;
} // namespace gallery

} // namespace vornexa::charts::colors

// ===========================================================================
// Scanner panel: the live scan's centre panel (welcome card and live scene)
// and its radar sweep, a picture of its own. Its parts name their roles from
// the same vocabulary as the charts above; the scene adds the roles the
// charts have no use for: glow, shade (a dark veil over a picture), vignette,
// ring, orb and its highlight, aura, streak and the clear end of a fading
// gradient. The activity band names its curve as a series, as the activity
// strip does.
// ===========================================================================
namespace vornexa::charts::colors::scanner {

// The panel: the surface behind everything, the outer card's surface (from
// its start to its end) and outline, and the inner frame's outline while
// scanning and when idle.
namespace panel {
inline constexpr QRgb kSurface = 0xFF071A12;
inline constexpr QRgb kCardSurfaceStart = 0xFF03130F;
inline constexpr QRgb kCardSurfaceMiddle = 0xFF08271D;
inline constexpr QRgb kCardSurfaceEnd = 0xFF0B3424;
inline constexpr QRgb kCardOutline = 0xFF347557;
inline constexpr QRgb kFrameOutline = qRgba(116, 230, 156, 42);
inline constexpr QRgb kFrameOutlineIdle = qRgba(116, 230, 156, 22);
} // namespace panel

// Welcome card: outline, surface, the shade over the photograph (top to
// bottom), the shade behind the top captions, the workspace caption, the
// "ready" caption in the accent, the title, the description and the muted
// tagline.
namespace welcome {
inline constexpr QRgb kOutline = qRgba(113, 218, 148, 125);
inline constexpr QRgb kSurface = 0xFF0A2B1C;
inline constexpr QRgb kShadeTop = qRgba(3, 18, 11, 112);
inline constexpr QRgb kShadeUpper = qRgba(3, 18, 11, 18);
inline constexpr QRgb kShadeMiddle = qRgba(3, 18, 11, 24);
inline constexpr QRgb kShadeLower = qRgba(3, 18, 11, 176);
inline constexpr QRgb kShadeBottom = qRgba(3, 18, 11, 242);
inline constexpr QRgb kCaptionShadeTop = qRgba(3, 18, 11, 150);
inline constexpr QRgb kCaptionShadeMiddle = qRgba(3, 18, 11, 130);
inline constexpr QRgb kCaptionShadeEnd = qRgba(3, 18, 11, 0);
// The least shade under the headline and the description.
inline constexpr QRgb kTextShade = qRgba(3, 18, 11, 165);
inline constexpr QRgb kCaption = 0xFFD8FFE3;
inline constexpr QRgb kAccentCaption = 0xFF9EEAB4;
inline constexpr QRgb kTitle = 0xFFECFFF1;
inline constexpr QRgb kText = 0xFFCCEBD4;
inline constexpr QRgb kMutedText = 0xFF8FD6A5;
} // namespace welcome

// Live scene's stage: the corner brackets that outline it, the ticks on its
// edges as rules, and the footer's caption.
namespace stage {
inline constexpr QRgb kOutline = qRgba(123, 241, 162, 115);
inline constexpr QRgb kRule = qRgba(116, 222, 150, 70);
inline constexpr QRgb kCaption = 0xFF9CF7B6;
} // namespace stage

// The moving backdrop: its still glow (centre to edge) and the spokes as
// rules (inner to outer), the streaks' glow and their bright line from the
// clear tail to the head (alphas set by their fade), the expanding rings and
// the dark vignette over the edges (its alpha set by its own gradient).
namespace backdrop {
inline constexpr QRgb kGlowCentre = qRgba(58, 198, 122, 42);
inline constexpr QRgb kGlowMiddle = qRgba(8, 80, 48, 18);
inline constexpr QRgb kGlowEdge = qRgba(1, 18, 13, 0);
inline constexpr QRgb kRuleInner = qRgba(67, 184, 132, 0);
inline constexpr QRgb kRuleMiddle = qRgba(67, 184, 132, 30);
inline constexpr QRgb kRuleOuter = qRgba(67, 184, 132, 8);
inline constexpr QRgb kStreakGlow = qRgb(55, 223, 158);
inline constexpr QRgb kStreakClear = qRgba(72, 211, 155, 0);
inline constexpr QRgb kStreak = qRgb(143, 245, 199);
inline constexpr QRgb kRing = qRgb(82, 204, 163);
inline constexpr QRgb kVignette = qRgb(1, 12, 9);
} // namespace backdrop

// The radar sweep: the accent's clear end, its bright edge and its fading
// tail.
namespace sweep {
inline constexpr QRgb kAccentClear = qRgba(89, 255, 143, 0);
inline constexpr QRgb kAccent = qRgba(89, 255, 143, 88);
inline constexpr QRgb kAccentTail = qRgba(89, 255, 143, 12);
} // namespace sweep

// The travelling scan line: its glow band (clear at both ends) and the
// line's accent, clear at both ends.
namespace scanLine {
inline constexpr QRgb kGlowClear = qRgba(76, 255, 136, 0);
inline constexpr QRgb kGlow = qRgba(76, 255, 136, 34);
inline constexpr QRgb kAccentClear = qRgba(82, 255, 139, 0);
inline constexpr QRgb kAccent = qRgba(119, 255, 164, 180);
} // namespace scanLine

// The three orbit rings, innermost first.
namespace orbit {
inline constexpr QRgb kRings[] = {qRgba(78, 242, 132, 150), qRgba(98, 242, 143, 125), qRgba(118, 242, 154, 100)};
} // namespace orbit

// Core: glow (centre to edge), the pulse ring (its alpha is this peak times
// the pulse), the orb from its highlight to its rim, and its outline.
namespace core {
inline constexpr QRgb kGlowCentre = qRgba(42, 245, 111, 74);
inline constexpr QRgb kGlowMiddle = qRgba(27, 183, 89, 27);
inline constexpr QRgb kGlowEdge = qRgba(14, 92, 54, 0);
inline constexpr QRgb kRing = qRgb(151, 255, 184);
inline constexpr int kRingPeakAlpha = 155;
inline constexpr QRgb kOrbHighlight = 0xFFD8FFE3;
inline constexpr QRgb kOrbLight = 0xFF58F58A;
inline constexpr QRgb kOrbMiddle = 0xFF12A85A;
inline constexpr QRgb kOrbRim = 0xFF052718;
inline constexpr QRgb kOutline = 0xFF87FFAB;
} // namespace core

// The figure: the glow under it (centre to edge) and its breathing aura.
// The aura's alphas grow with the breath h (0..1): rest + breath x h.
namespace figure {
inline constexpr QRgb kGlowCentre = qRgba(59, 240, 117, 58);
inline constexpr QRgb kGlowMiddle = qRgba(26, 142, 77, 24);
inline constexpr QRgb kGlowEdge = qRgba(6, 37, 22, 0);
inline constexpr QRgb kAuraCentre = qRgb(100, 255, 155);
inline constexpr int kAuraCentreAlphaRest = 18;
inline constexpr int kAuraCentreAlphaBreath = 28;
inline constexpr QRgb kAuraMiddle = qRgb(39, 202, 100);
inline constexpr int kAuraMiddleAlphaRest = 8;
inline constexpr int kAuraMiddleAlphaBreath = 14;
inline constexpr QRgb kAuraEdge = qRgba(18, 102, 57, 0);
} // namespace figure

// Progress ring: the full track and the arc in the accent.
namespace progress {
inline constexpr QRgb kTrack = qRgba(111, 181, 132, 44);
inline constexpr QRgb kAccent = qRgba(149, 255, 181, 225);
} // namespace progress

// Activity band: captions, the session's value text, the guide lines as
// rules, the series with its fill (top to bottom) and glow, and the end
// dot's highlight with its outline.
namespace band {
inline constexpr QRgb kCaption = qRgba(132, 221, 158, 150);
inline constexpr QRgb kValueText = 0xFFB8FFCA;
inline constexpr QRgb kRule = qRgba(111, 214, 143, 28);
inline constexpr QRgb kSeriesFillTop = qRgba(77, 242, 124, 62);
inline constexpr QRgb kSeriesFillBottom = qRgba(16, 117, 62, 0);
inline constexpr QRgb kSeriesGlow = qRgba(79, 244, 126, 48);
inline constexpr QRgb kSeries = 0xFF9DFFB8;
inline constexpr QRgb kHighlightOutline = 0xFFD9FFE3;
inline constexpr QRgb kHighlight = 0xFF56F28A;
} // namespace band

// Header: the profile's caption and the shown system's name as the title.
namespace header {
inline constexpr QRgb kCaption = 0xFFBAFFCD;
inline constexpr QRgb kTitle = 0xFFDCFFE6;
} // namespace header

} // namespace vornexa::charts::colors::scanner
