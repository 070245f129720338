#pragma once

// Keys, values and style sheets of the wellness device setup dialog (UTF-8).
namespace DeviceSetupConstants {

inline constexpr char kCueDeviceSetup[] = "device_setup_guide";
inline constexpr char kWorkflowVorn[] = "vorn";
inline constexpr char kConnectionUsbLive[] = "usb_live";
// What the dialog stores for report import when the workstation had none
// stored; any stored mode other than "usb_live" is import and kept as
// written.
inline constexpr char kConnectionReportImport[] = "report_import";
inline constexpr char kTransportHid[] = "hid";
inline constexpr char kTransportSerial[] = "serial";
inline constexpr char kStateUnknown[] = "unknown";
inline constexpr char kStateOn[] = "on";
inline constexpr char kStateOff[] = "off";

inline constexpr char kDialogObjectName[] = "wellnessDeviceDialog";

inline constexpr char kBannerConnectedStyle[] =
    "QLabel { color:#176b3a; background:#eaf7ef; border:1px solid #a8d9ba; border-radius:7px; font-weight:700; }";
inline constexpr char kBannerDisconnectedStyle[] =
    "QLabel { color:#9a3412; background:#fff4ed; border:1px solid #fdba8c; border-radius:7px; font-weight:700; }";

inline constexpr char kLiveOnStyle[] =
    "QLabel { color:#176b3a; background:#eaf7ef; border:1px solid #a8d9ba; border-radius:7px; font-weight:700; }";
inline constexpr char kLiveOffStyle[] =
    "QLabel { color:#7c4a03; background:#fff8e6; border:1px solid #efcf85; border-radius:7px; font-weight:700; }";
inline constexpr char kLiveDetectingStyle[] =
    "QLabel { color:#7a3e12; background:#fff4ed; border:1px solid #fdba8c; border-radius:7px; font-weight:700; }";

} // namespace DeviceSetupConstants
