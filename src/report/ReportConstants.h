#pragma once

// Schema strings, record keys and limits read by the body report models.
namespace ReportConstants {

// ---- Completed-scan test -----------------------------------------------
inline constexpr char kScanResultSchema[] = "halcyrentix.vorn.scan-result.v1";
inline constexpr double kMinElapsedMs = 60000.0;
inline constexpr double kMaxPacketGapMs = 5000.0;
inline constexpr double kMinDurationSeconds = 60.0;

inline constexpr char kKeyAcquisition[] = "acquisition";
inline constexpr char kKeyDevice[] = "device";
inline constexpr char kKeyClient[] = "client";
inline constexpr char kKeyElapsedMs[] = "elapsed_ms";
inline constexpr char kKeyMaxPacketGapMs[] = "max_packet_gap_ms";
inline constexpr char kKeyDemo[] = "demo";
inline constexpr char kKeySchema[] = "schema";
inline constexpr char kKeySourceType[] = "source_type";
inline constexpr char kKeyMode[] = "mode";
inline constexpr char kKeyStatus[] = "status";
inline constexpr char kKeyDurationSeconds[] = "duration_seconds";
inline constexpr char kKeyPacketCount[] = "packet_count";
inline constexpr char kKeyProgrammedState[] = "programmed_state";
inline constexpr char kKeyHardwareId[] = "hardware_id";
inline constexpr char kKeySessionId[] = "session_id";
inline constexpr char kKeyName[] = "name";

inline constexpr char kSourceDemo[] = "demo";
inline constexpr char kSourceIntakeOnly[] = "intake_only";
inline constexpr char kModeDemo[] = "demo";
inline constexpr char kStatusComplete[] = "complete";
inline constexpr char kStateOn[] = "on";

} // namespace ReportConstants
