#pragma once

// Keys, values and style sheets of the wellness device setup dialog (UTF-8).
namespace DeviceSetupConstants {

inline const char kCueDeviceSetup[] = "device_setup_guide";
inline const char kWorkflowVorn[] = "vorn";
inline const char kConnectionUsbLive[] = "usb_live";
inline const char kTransportHid[] = "hid";
inline const char kTransportSerial[] = "serial";
inline const char kStateUnknown[] = "unknown";
inline const char kStateOn[] = "on";
inline const char kStateOff[] = "off";

inline const char kDialogObjectName[] = "wellnessDeviceDialog";

inline const char kBannerConnectedStyle[] =
    "QLabel { color:#176b3a; background:#eaf7ef; border:1px solid #a8d9ba; border-radius:7px; font-weight:700; }";
inline const char kBannerDisconnectedStyle[] =
    "QLabel { color:#9a3412; background:#fff4ed; border:1px solid #fdba8c; border-radius:7px; font-weight:700; }";

// The theme leaves the local style sheet of a widget with this property set.
inline const char kPreserveLocalThemeProperty[] = "preserveLocalTheme";
inline const char kLiveOnStyle[] =
    "QLabel { color:#176b3a; background:#eaf7ef; border:1px solid #a8d9ba; border-radius:7px; font-weight:700; }";
inline const char kLiveOffStyle[] =
    "QLabel { color:#7c4a03; background:#fff8e6; border:1px solid #efcf85; border-radius:7px; font-weight:700; }";
inline const char kLiveDetectingStyle[] =
    "QLabel { color:#7a3e12; background:#fff4ed; border:1px solid #fdba8c; border-radius:7px; font-weight:700; }";

} // namespace DeviceSetupConstants
