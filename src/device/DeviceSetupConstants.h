#pragma once

// Texts, style sheets and keys of the wellness device setup dialog (UTF-8).
namespace DeviceSetupConstants {

inline const char kCueDeviceSetup[] = "device_setup_guide";
inline const char kWorkflowVorn[] = "vorn";
inline const char kConnectionUsbLive[] = "usb_live";
inline const char kTransportHid[] = "hid";
inline const char kTransportSerial[] = "serial";
inline const char kStateUnknown[] = "unknown";
inline const char kStateOn[] = "on";
inline const char kStateOff[] = "off";

inline const char kScanBusyTitle[] = "Scan in progress";
inline const char kScanBusyText[] = "Stop or finish the current scan before changing device settings.";
inline const char kDialogTitle[] = "Wellness device setup";
inline const char kDialogObjectName[] = "wellnessDeviceDialog";

inline const char kSaveText[] = "Save device setup";
inline const char kApplyDemoText[] = "Apply demo mode";

inline const char kBannerConnected[] = "\u25CF  CONNECTED \u00B7 TRANSPORT OPEN";
inline const char kBannerDisconnected[] = "\u25CF  DISCONNECTED";
inline const char kBannerConnectedStyle[] =
    "QLabel { color:#176b3a; background:#eaf7ef; border:1px solid #a8d9ba; border-radius:7px; font-weight:700; }";
inline const char kBannerDisconnectedStyle[] =
    "QLabel { color:#9a3412; background:#fff4ed; border:1px solid #fdba8c; border-radius:7px; font-weight:700; }";
inline const char kCaptionConnected[] = "Transport connection verified. Waiting for VORN packets.";
inline const char kCaptionDisconnected[] = "The selected VORN device is not connected.";
inline const char kCaptionInitial[] =
    "Select the VORN USB device, then choose Connect / refresh to verify the selected device connection.";
inline const char kChooseConnect[] = "Choose Connect / refresh to open the selected endpoint.";
inline const char kNoEndpoint[] = "Select a device or enter a connection endpoint.";
inline const char kNoService[] = "The VORN USB service is unavailable.";

// The theme leaves the local style sheet of a widget with this property set.
inline const char kPreserveLocalThemeProperty[] = "preserveLocalTheme";
inline const char kLiveWaiting[] = "LIVE STATE \u00B7 WAITING";
inline const char kLiveOn[] = "LIVE STATE \u00B7 ON";
inline const char kLiveOff[] = "LIVE STATE \u00B7 OFF";
inline const char kLiveDetecting[] = "LIVE STATE \u00B7 DETECTING";
inline const char kLiveOnStyle[] =
    "QLabel { color:#176b3a; background:#eaf7ef; border:1px solid #a8d9ba; border-radius:7px; font-weight:700; }";
inline const char kLiveOffStyle[] =
    "QLabel { color:#7c4a03; background:#fff8e6; border:1px solid #efcf85; border-radius:7px; font-weight:700; }";
inline const char kLiveDetectingStyle[] =
    "QLabel { color:#7a3e12; background:#fff4ed; border:1px solid #fdba8c; border-radius:7px; font-weight:700; }";

inline const char kNameRequiredTitle[] = "Device name required";
inline const char kNameRequiredText[] = "Enter a clear workstation name for the VORN device.";
inline const char kEndpointRequiredTitle[] = "Device endpoint required";
inline const char kEndpointRequiredText[] =
    "Connect the VORN sensor, wait for its driver to load, then select Connect / refresh and choose the device.";
inline const char kIncompleteTitle[] = "Complete ON / OFF mapping";
inline const char kIncompleteText[] =
    "Capture both ON and OFF packets, or clear both fields to leave programmable state disabled.";
inline const char kInvalidTitle[] = "Invalid packet";
inline const char kInvalidText[] = "Packet signatures must contain complete hexadecimal byte pairs.";
inline const char kSameTitle[] = "Packets must be different";
inline const char kSameText[] =
    "The ON and OFF packets cannot use the same signature. Change the device state and capture again.";
inline const char kNotSavedTitle[] = "Setup not saved";
inline const char kSavedTitle[] = "VORN setup saved";
inline const char kSavedText[] =
    "The device connection and programmable ON / OFF packets have been saved. Future scan sessions will use "
    "these exact signatures and leave unmatched packets as UNKNOWN.";

inline const char kFolderChooserTitle[] = "Choose VORN report folder";

} // namespace DeviceSetupConstants
