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
