#pragma once

// Named colours of the result charts, the case visuals and the report
// controls. A chart never writes a colour inline: it names it here once, so a
// palette change is one edit and the charts stay consistent with each other.

#include <QColor>
#include <QRgb>

namespace vornexa::charts::colors {

// Shared chart surfaces.
inline constexpr QRgb kChartBackground = 0xFFFBFDFB;
inline constexpr QRgb kRowName = 0xFF294735;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// BMI range bar: the four bands, their texts, outline, marker and prompt.
inline constexpr QRgb kBmiUnder = 0xFF91A79A;
inline constexpr QRgb kBmiReference = 0xFF55A66B;
inline constexpr QRgb kBmiOver = 0xFFD0A33D;
inline constexpr QRgb kBmiObesity = 0xFFC77532;
inline constexpr QRgb kBmiLabel = 0xFFD7E7DB;
inline constexpr QRgb kBmiRangeText = 0xFFAFC9B7;
inline constexpr QRgb kBmiOutline = 0xFFC7D9CC;
inline constexpr QRgb kBmiMarkerFill = 0xFFFFFFFF;
inline constexpr QRgb kBmiMarkerOutline = 0xFF173D28;
inline constexpr QRgb kBmiPrompt = 0xFFD7E8DC;

// Coverage gauge.
inline constexpr QRgb kGaugeTrack = 0xFFDDE8DF;
inline constexpr QRgb kGaugeSegment1 = 0xFF789083;
inline constexpr QRgb kGaugeSegment2 = 0xFF648B70;
inline constexpr QRgb kGaugeSegment3 = 0xFF3E8B55;
inline constexpr QRgb kGaugeSegment4 = 0xFFC67B1A;
inline constexpr QRgb kGaugeDiscOutline = 0xFFD4E2D6;
inline constexpr QRgb kGaugeDiscInner = 0xFFFFFFFF;
inline constexpr QRgb kGaugeDiscOuter = 0xFFF0F6F1;
inline constexpr QRgb kGaugeNumberHigh = 0xFF2F7D49;
inline constexpr QRgb kGaugeNumberMid = 0xFF507F5D;
inline constexpr QRgb kGaugeNumberLow = 0xFFA86B1C;
inline constexpr QRgb kGaugeCaption = 0xFF607467;

// Body-system profile: per level marker and column background.
inline constexpr QRgb kProfileMarker1 = 0xFF7B9184;
inline constexpr QRgb kProfileMarker2 = 0xFF668E72;
inline constexpr QRgb kProfileMarker3 = 0xFF3D8C55;
inline constexpr QRgb kProfileMarker4 = 0xFFC57919;
inline constexpr QRgb kProfileColumn1 = 0xFFF0F4F1;
inline constexpr QRgb kProfileColumn2 = 0xFFEAF2EC;
inline constexpr QRgb kProfileColumn3 = 0xFFE5F2E8;
inline constexpr QRgb kProfileColumn4 = 0xFFFBF0DF;
inline constexpr QRgb kProfileGrid = 0xFFD4E0D6;
inline constexpr QRgb kProfileHint = 0xFF718177;
inline constexpr QRgb kProfileEmpty = 0xFF66786B;
inline constexpr QRgb kProfileHovered = 0xFFDDEFE2;
inline constexpr QRgb kProfileSelected = 0xFFE7F2E9;
inline constexpr QRgb kProfileSeparator = 0xFFDFE7E1;
inline constexpr QRgb kProfileOddRow = qRgba(255, 255, 255, 105);

// Traceability chart.
inline constexpr QRgb kTraceEmpty = 0xFF65786A;
inline constexpr QRgb kTraceLegendTrace = 0xFF39794C;
inline constexpr QRgb kTraceLegendCoverage = 0xFF547E72;
inline constexpr QRgb kTraceHovered = 0xFFE2F0E5;
inline constexpr QRgb kTraceSeparator = 0xFFE0E8E1;
inline constexpr QRgb kTraceEvidence = 0xFF708076;
inline constexpr QRgb kTraceTrack = 0xFFE4ECE6;
inline constexpr QRgb kTraceFill = 0xFF3D8C55;
inline constexpr QRgb kCoverageFill = 0xFF5A897B;
inline constexpr QRgb kTracePercent = 0xFF3E5747;

// Domain compass.
inline constexpr QRgb kCompassEmpty = 0xFF66786B;
inline constexpr QRgb kCompassRingFill = qRgba(233, 243, 235, 95);
inline constexpr QRgb kCompassRing = 0xFFCEDDD1;
inline constexpr QRgb kCompassAxis = 0xFFCCDACE;
inline constexpr QRgb kCompassShapeFill = qRgba(55, 133, 78, 68);
inline constexpr QRgb kCompassShape = 0xFF37854E;
inline constexpr QRgb kCompassLabel = 0xFF385743;
inline constexpr QRgb kCompassHubOutline = 0xFFB9CDBD;
inline constexpr QRgb kCompassHubText = 0xFF4A6A53;

// Coverage radar.
inline constexpr QRgb kRadarEmpty = 0xFF65786A;
inline constexpr QRgb kRadarRingFill = qRgba(239, 246, 241, 90);
inline constexpr QRgb kRadarRing = 0xFFD2DFD4;
inline constexpr QRgb kRadarSpoke = 0xFFCFDCD1;
inline constexpr QRgb kRadarShapeFill = qRgba(54, 136, 80, 62);
inline constexpr QRgb kRadarShape = 0xFF348850;
inline constexpr QRgb kRadarLabel = 0xFF3D5B46;
inline constexpr QRgb kRadarHubOutline = 0xFFBBD0BF;
inline constexpr QRgb kRadarAverage = 0xFF2F7446;
inline constexpr QRgb kRadarRecorded = 0xFF64786B;

// Daily wellness drivers: per level marker and column background.
inline constexpr QRgb kDriverMarker1 = 0xFF4D9060;
inline constexpr QRgb kDriverMarker2 = 0xFF6D9477;
inline constexpr QRgb kDriverMarker3 = 0xFFB28A35;
inline constexpr QRgb kDriverMarker4 = 0xFFC06F2C;
inline constexpr QRgb kDriverColumn1 = 0xFFEAF4EC;
inline constexpr QRgb kDriverColumn2 = 0xFFEEF3EF;
inline constexpr QRgb kDriverColumn3 = 0xFFFAF3E2;
inline constexpr QRgb kDriverColumn4 = 0xFFFBECE3;
inline constexpr QRgb kDriverEmpty = 0xFF64766A;
inline constexpr QRgb kDriverOddRow = qRgba(255, 255, 255, 100);
inline constexpr QRgb kDriverSeparator = 0xFFDCE6DE;
inline constexpr QRgb kDriverAnswer = 0xFF51685A;
inline constexpr QRgb kDriverNotRecorded = 0xFF8A9890;
inline constexpr QRgb kDriverDashed = 0xFFAEBBB1;

// USB packet activity strip: the dark card, its grid and progress track, the
// packet curve with its glow and area, the newest packet's flash (its alpha
// follows the flash), the link badge by state and the footer.
inline constexpr QRgb kActivityCardTop = 0xFF06150E;
inline constexpr QRgb kActivityCardBottom = 0xFF0A2518;
inline constexpr QRgb kActivityCardOutline = 0xFF2E6B47;
inline constexpr QRgb kActivityTitle = 0xFFAEEBC0;
inline constexpr QRgb kActivityGrid = qRgba(111, 206, 139, 35);
inline constexpr QRgb kActivityProgressTrack = 0xFF163B27;
inline constexpr QRgb kActivityProgress = 0xFF62DF87;
inline constexpr QRgb kActivityAreaTop = qRgba(92, 238, 133, 70);
inline constexpr QRgb kActivityAreaBottom = qRgba(28, 117, 64, 5);
inline constexpr QRgb kActivityGlow = qRgba(91, 239, 132, 45);
inline constexpr QRgb kActivityLineLinked = 0xFF9CFFB8;
inline constexpr QRgb kActivityLineUnlinked = 0xFF557060;
inline constexpr QRgb kActivityFlashOutline = 0xFFD3FFE0;
inline constexpr QRgb kActivityFlashFill = 0xFF56F284;
inline constexpr QRgb kActivityBadgeOffline = 0xFFE9A2AA;
inline constexpr QRgb kActivityBadgeActiveScan = 0xFF8CFFAD;
inline constexpr QRgb kActivityBadgeLiveInput = 0xFF72E996;
inline constexpr QRgb kActivityBadgeLinkIdle = 0xFF91AF99;
inline constexpr QRgb kActivityFooter = 0xFF6FA984;

// Case visuals: finding categories (shared with the snapshot donut) and
// routine categories (shared with the routine ring).
inline constexpr char kFindingDiscuss[] = "#B47732";
inline constexpr char kFindingSupport[] = "#398767";
inline constexpr char kFindingContext[] = "#527F9A";
inline constexpr char kFindingClarify[] = "#819087";
inline constexpr char kRoutineSupportive[] = "#3E8965";
inline constexpr char kRoutineObserve[] = "#507D95";
inline constexpr char kRoutineBuild[] = "#9B843A";
inline constexpr char kRoutineDiscuss[] = "#B27038";
inline constexpr char kRoutineNotRecorded[] = "#65796C";

// Snapshot donut and routine ring.
inline constexpr QRgb kSnapshotTrack = 0xFFE5EDE8;
inline constexpr int kSnapshotDimmedAlpha = 65;
inline constexpr QRgb kSnapshotValue = 0xFF20543D;
inline constexpr QRgb kSnapshotCaption = 0xFF536D60;
inline constexpr QRgb kRingTrack = 0xFFE2EBE5;
inline constexpr QRgb kRingValue = 0xFF285A3E;

// Report action icons.
inline constexpr QRgb kIconPen = 0xFF356D4C;
inline constexpr QRgb kIconPenDisabled = 0xFF86998D;
inline constexpr QRgb kIconPrintFill = 0xFFFFFFFF;
inline constexpr QRgb kIconPrintFillDisabled = 0xFFEDF2EF;

// Attention categories of the consultation explorer, by position.
inline constexpr char kAttentionDiscuss[] = "#AD6830";
inline constexpr char kAttentionSupport[] = "#357959";
inline constexpr char kAttentionContext[] = "#487B93";
inline constexpr char kAttentionClarify[] = "#84928A";

} // namespace vornexa::charts::colors

// ===========================================================================
// Scanner panel: the live scan's centre panel (welcome card and live scene)
// and its radar sweep. Kept in a namespace of its own at the end of this file.
// ===========================================================================
namespace vornexa::charts::colors::scanner {

// Panel surfaces: the fill behind everything, the outer card and the inner
// frame's outline.
inline constexpr QRgb kBackground = 0xFF071A12;
inline constexpr QRgb kCardFillStart = 0xFF03130F;
inline constexpr QRgb kCardFillMiddle = 0xFF08271D;
inline constexpr QRgb kCardFillEnd = 0xFF0B3424;
inline constexpr QRgb kCardOutline = 0xFF347557;
inline constexpr QRgb kInnerFrameScanning = qRgba(116, 230, 156, 42);
inline constexpr QRgb kInnerFrameIdle = qRgba(116, 230, 156, 22);

// Welcome card: outline, fill, the shade over the photograph (top to
// bottom), the band behind the top captions and the texts.
inline constexpr QRgb kWelcomeCardOutline = qRgba(113, 218, 148, 125);
inline constexpr QRgb kWelcomeCardFill = 0xFF0A2B1C;
inline constexpr QRgb kWelcomeShadeTop = qRgba(3, 18, 11, 112);
inline constexpr QRgb kWelcomeShadeUpper = qRgba(3, 18, 11, 18);
inline constexpr QRgb kWelcomeShadeMiddle = qRgba(3, 18, 11, 24);
inline constexpr QRgb kWelcomeShadeLower = qRgba(3, 18, 11, 176);
inline constexpr QRgb kWelcomeShadeBottom = qRgba(3, 18, 11, 242);
inline constexpr QRgb kWelcomeCaptionBandTop = qRgba(3, 18, 11, 150);
inline constexpr QRgb kWelcomeCaptionBandMiddle = qRgba(3, 18, 11, 130);
inline constexpr QRgb kWelcomeCaptionBandEnd = qRgba(3, 18, 11, 0);
inline constexpr QRgb kWelcomeWorkspaceCaption = 0xFFD8FFE3;
inline constexpr QRgb kWelcomeReadyCaption = 0xFF9EEAB4;
inline constexpr QRgb kWelcomeTitle = 0xFFECFFF1;
inline constexpr QRgb kWelcomeDescription = 0xFFCCEBD4;
inline constexpr QRgb kWelcomeTagline = 0xFF8FD6A5;

// Live scene: the stage's corner brackets and edge ticks, and the footer.
inline constexpr QRgb kStageBracket = qRgba(123, 241, 162, 115);
inline constexpr QRgb kStageTick = qRgba(116, 222, 150, 70);
inline constexpr QRgb kFooterText = 0xFF9CF7B6;

// The moving backdrop: its still glow and spokes, the streaks' glow and
// bright line (alphas set by their fade), the expanding rings and the dark
// vignette over the edges (its alpha set by its own gradient).
inline constexpr QRgb kBackdropGlowCentre = qRgba(58, 198, 122, 42);
inline constexpr QRgb kBackdropGlowMiddle = qRgba(8, 80, 48, 18);
inline constexpr QRgb kBackdropGlowEdge = qRgba(1, 18, 13, 0);
inline constexpr QRgb kBackdropSpokeInner = qRgba(67, 184, 132, 0);
inline constexpr QRgb kBackdropSpokeMiddle = qRgba(67, 184, 132, 30);
inline constexpr QRgb kBackdropSpokeOuter = qRgba(67, 184, 132, 8);
inline constexpr QRgb kStreakGlow = qRgb(55, 223, 158);
inline constexpr QRgb kStreakLineTail = qRgba(72, 211, 155, 0);
inline constexpr QRgb kStreakLineHead = qRgb(143, 245, 199);
inline constexpr QRgb kBackdropRing = qRgb(82, 204, 163);
inline constexpr QRgb kVignette = qRgb(1, 12, 9);

// The radar sweep: clear, its bright edge and its fading tail.
inline constexpr QRgb kRadarSweepClear = qRgba(89, 255, 143, 0);
inline constexpr QRgb kRadarSweepEdge = qRgba(89, 255, 143, 88);
inline constexpr QRgb kRadarSweepTail = qRgba(89, 255, 143, 12);

// The travelling scan line: its glow band and the line's brush.
inline constexpr QRgb kScanGlowClear = qRgba(76, 255, 136, 0);
inline constexpr QRgb kScanGlowPeak = qRgba(76, 255, 136, 34);
inline constexpr QRgb kScanLineEnd = qRgba(82, 255, 139, 0);
inline constexpr QRgb kScanLineMiddle = qRgba(119, 255, 164, 180);

// The three orbit rings, innermost first.
inline constexpr QRgb kOrbitRings[] = {qRgba(78, 242, 132, 150), qRgba(98, 242, 143, 125), qRgba(118, 242, 154, 100)};

// Core: glow, pulse ring (its alpha is this peak times the pulse) and orb.
inline constexpr QRgb kCoreGlowCentre = qRgba(42, 245, 111, 74);
inline constexpr QRgb kCoreGlowMiddle = qRgba(27, 183, 89, 27);
inline constexpr QRgb kCoreGlowEdge = qRgba(14, 92, 54, 0);
inline constexpr QRgb kPulseRing = qRgb(151, 255, 184);
inline constexpr int kPulseRingPeakAlpha = 155;
inline constexpr QRgb kOrbHighlight = 0xFFD8FFE3;
inline constexpr QRgb kOrbLight = 0xFF58F58A;
inline constexpr QRgb kOrbMiddle = 0xFF12A85A;
inline constexpr QRgb kOrbRim = 0xFF052718;
inline constexpr QRgb kOrbOutline = 0xFF87FFAB;

// The figure's shadow and breathing aura. The aura's alphas grow with the
// breath h (0..1): rest + breath x h.
inline constexpr QRgb kShadowCentre = qRgba(59, 240, 117, 58);
inline constexpr QRgb kShadowMiddle = qRgba(26, 142, 77, 24);
inline constexpr QRgb kShadowEdge = qRgba(6, 37, 22, 0);
inline constexpr QRgb kAuraCentre = qRgb(100, 255, 155);
inline constexpr int kAuraCentreAlphaRest = 18;
inline constexpr int kAuraCentreAlphaBreath = 28;
inline constexpr QRgb kAuraMiddle = qRgb(39, 202, 100);
inline constexpr int kAuraMiddleAlphaRest = 8;
inline constexpr int kAuraMiddleAlphaBreath = 14;
inline constexpr QRgb kAuraEdge = qRgba(18, 102, 57, 0);

// Progress ring: the full track and the arc.
inline constexpr QRgb kProgressTrack = qRgba(111, 181, 132, 44);
inline constexpr QRgb kProgressArc = qRgba(149, 255, 181, 225);

// Activity band: captions, guide lines, the area under the curve, the
// curve's glow and line, and the end dot.
inline constexpr QRgb kBandCaption = qRgba(132, 221, 158, 150);
inline constexpr QRgb kBandSession = 0xFFB8FFCA;
inline constexpr QRgb kBandGrid = qRgba(111, 214, 143, 28);
inline constexpr QRgb kBandAreaTop = qRgba(77, 242, 124, 62);
inline constexpr QRgb kBandAreaBottom = qRgba(16, 117, 62, 0);
inline constexpr QRgb kBandCurveGlow = qRgba(79, 244, 126, 48);
inline constexpr QRgb kBandCurve = 0xFF9DFFB8;
inline constexpr QRgb kBandEndDotOutline = 0xFFD9FFE3;
inline constexpr QRgb kBandEndDotFill = 0xFF56F28A;

// Header: the profile caption and the shown system's name.
inline constexpr QRgb kHeaderProfile = 0xFFBAFFCD;
inline constexpr QRgb kHeaderSystem = 0xFFDCFFE6;

} // namespace vornexa::charts::colors::scanner
