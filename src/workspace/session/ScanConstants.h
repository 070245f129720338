#pragma once

#include <QtGlobal>

// Timings, limits, file names, record keys and the shared texts of the
// 60-second scan session and its stored result record.
namespace ScanConstants {

// ---- Logging (the category's name is the tag its lines show) ---------------
inline constexpr char kLogCategoryIntakeWellness[] = "Intake wellness";
inline constexpr char kLogCategoryScanHistory[] = "Scan history";

// ---- Timing and limits -------------------------------------------------
inline constexpr int kScanSeconds = 60;
inline constexpr int kTickIntervalMs = 1000;
inline constexpr int kStartDelayMs = 7000;
inline constexpr int kResultGateMs = 850;
inline constexpr qint64 kMaxPacketGapMs = 5000;
inline constexpr qint64 kTickSoundIntervalMs = 700;
inline constexpr qint64 kLinkLogIntervalMs = 5000;
inline constexpr int kHistoryLimit = 500;
// Other senders on the device's UDP port named in one scan's record.
inline constexpr int kMaxRecordedOtherSenders = 16;
// Buffers from this size up are mapped on their own and returned when freed
// (the history save works in buffers of tens of megabytes).
inline constexpr int kLargeBufferMapThreshold = 16 * 1024 * 1024;

// The intake bounds the scan request checks are the intake dialog's own
// (intake::kMinAge and the rest in storage/ClientIntakeConstants.h).

// Remaining seconds at which a status line is logged; 30 also plays the
// halfway cue.
inline constexpr int kStatusLineSeconds[] = {45, 30, 15, 5};
inline constexpr int kHalfwaySeconds = 30;

// ---- Files -------------------------------------------------------------
inline constexpr char kIntakeFile[] = "last_patient_info.json";
inline constexpr char kHistoryFile[] = "vorn_scan_results.json";

// ---- Intake keys -------------------------------------------------------
inline constexpr char kIntakeName[] = "name";
inline constexpr char kIntakeAge[] = "age";
inline constexpr char kIntakeHeight[] = "height";
inline constexpr char kIntakeWeight[] = "weight";

// ---- Scan-result record ------------------------------------------------
inline constexpr char kRecordSchema[] = "halcyrentix.vorn.scan-result.v1";
inline constexpr char kSourceUsbLive[] = "usb_live";
inline constexpr char kParameterSchemaStatus[] = "awaiting_device_mapping";
inline constexpr char kAcquisitionComplete[] = "complete";
inline constexpr char kIsoUtcFormat[] = "yyyy-MM-ddTHH:mm:ssZ";

inline constexpr char kKeySchema[] = "schema";
inline constexpr char kKeySessionId[] = "session_id";
inline constexpr char kKeyCreatedAt[] = "created_at";
inline constexpr char kKeyClient[] = "client";
inline constexpr char kKeyDevice[] = "device";
inline constexpr char kKeyAcquisition[] = "acquisition";
inline constexpr char kKeySourceType[] = "source_type";
inline constexpr char kKeyReadings[] = "readings";
inline constexpr char kKeyWellnessConsultation[] = "wellness_consultation";
inline constexpr char kKeyParameterSchemaStatus[] = "parameter_schema_status";
inline constexpr char kKeyIntakeAssessment[] = "intake_assessment_47";
inline constexpr char kKeyDemo[] = "demo";

inline constexpr char kKeyDeviceName[] = "name";
inline constexpr char kKeyDeviceModel[] = "model";
inline constexpr char kKeyHardwareId[] = "hardware_id";
inline constexpr char kKeyProgrammedState[] = "programmed_state";

inline constexpr char kKeyStatus[] = "status";
inline constexpr char kKeyMode[] = "mode";
inline constexpr char kKeyDurationSeconds[] = "duration_seconds";
inline constexpr char kKeyPacketCount[] = "packet_count";
inline constexpr char kKeyElapsedMs[] = "elapsed_ms";
inline constexpr char kKeyMaxPacketGapMs[] = "max_packet_gap_ms";
inline constexpr char kKeyQualityScope[] = "quality_scope";
inline constexpr char kKeyStartedAt[] = "started_at";
inline constexpr char kKeyCompletedAt[] = "completed_at";
// Only in a record whose scan ignored datagrams of other senders.
inline constexpr char kKeyDeviceAddress[] = "device_address";
inline constexpr char kKeyOtherSenders[] = "other_senders";
inline constexpr char kKeyOtherSenderDatagrams[] = "other_sender_datagrams";

inline constexpr char kDemoMode[] = "demo";

// ---- Activity log tags -------------------------------------------------
inline constexpr char kTagSession[] = "SESSION";
inline constexpr char kTagScan[] = "SCAN";
inline constexpr char kTagDemo[] = "DEMO";
inline constexpr char kTagComplete[] = "COMPLETE";
inline constexpr char kTagStore[] = "STORE";
inline constexpr char kTagStop[] = "STOP";
inline constexpr char kTagLink[] = "LINK";

// ---- Guidance cues -----------------------------------------------------
inline constexpr char kCuePreparing[] = "scan_preparing";
inline constexpr char kCueStarted[] = "scan_started";
inline constexpr char kCueHalfway[] = "scan_halfway";
inline constexpr char kCueComplete[] = "scan_complete";
inline constexpr char kCueInterrupted[] = "scan_interrupted";
inline constexpr char kCueDeviceConnected[] = "device_connected";
inline constexpr char kCueDeviceDisconnected[] = "device_disconnected";

// ---- Texts (UTF-8) -----------------------------------------------------
// The session's texts that its tests read as well.
inline constexpr char kIntakeRequiredTitle[] = "Patient intake required";

inline constexpr char kLogLiveComplete[] = "Timed scan completed; connection remained valid for 60 seconds";
inline constexpr char kLogStored[] = "VORN consultation result saved to protected offline history";
inline constexpr char kLogStoreFailed[] = "Scan result could not be added to offline history: %1";

inline constexpr char kLogOtherSender[] = "Datagrams from %1 ignored: only the device at %2 counts toward the scan";
inline constexpr char kLogIdleOtherSender[] = "Datagrams from %1 ignored: the device is at %2";
inline constexpr char kLogUnreadSender[] =
    "Datagrams from %1 ignored: they match neither the device's ON nor its OFF packet";
inline constexpr char kLogOtherSendersSummary[] =
    "%1 datagrams from other senders (%2) were ignored; the device's state came from %3 alone";

inline constexpr char kStopNotReady[] = "Scan stopped because the VORN must remain connected and ON.";
inline constexpr char kStopNoPackets[] = "Scan stopped: no live USB packets for 5 seconds. Check the device and retry.";
inline constexpr char kStopContinuityLost[] =
    "Scan interrupted: USB packet continuity was lost. Check the device and retry.";
inline constexpr char kStopDisconnected[] = "Scan stopped because the VORN device disconnected.";
inline constexpr char kStopStateOff[] = "Scan stopped because the programmed VORN state changed from ON.";
inline constexpr char kStopClientReset[] = "Scan stopped because the client session was reset.";

inline constexpr char kBannerLive[] =
    "<b>SCAN COMPLETE</b><br>%1 remained connected and ON for the full 60 seconds.<br>The "
    "full-screen VORN result is ready for review.";
inline constexpr char kBannerSaving[] =
    "<b>SCAN COMPLETE</b><br>%1 remained connected and ON for the full 60 seconds.<br>Saving the result\u2026";
inline constexpr char kBannerNotSaved[] =
    "<b>SCAN COMPLETE</b><br>%1 remained connected and ON for the full 60 seconds.<br>The result could not be "
    "saved in the scan history. The full-screen VORN result is ready for review.";

} // namespace ScanConstants
