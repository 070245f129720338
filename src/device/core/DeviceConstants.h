#pragma once

#include <QtGlobal>

// Every fixed text, id and timing of the device link, in one place.
namespace DeviceConstants {

// The sensor's USB identity (the probe mode watches exactly this device).
constexpr quint16 kVornVendorId = 0x5608;
constexpr quint16 kVornProductId = 0x0808;

// HID monitor timings and read limits.
constexpr int kHidReadIntervalMs = 20;
constexpr int kHidReconnectIntervalMs = 1000;
constexpr int kHidReportBufferSize = 1024;
constexpr int kHidReadsPerTick = 16;
constexpr unsigned short kHidVendorDefinedUsagePage = 0xFF00;

// Framing limits.
constexpr int kMaxFrameLength = 4096;
constexpr int kMaxUnframedBytes = 65536;
// The UDP read buffer: the largest datagram IPv4 or IPv6 can carry.
constexpr int kUdpDatagramBytes = 65536;

// Logging: the category's name is the tag its lines show.
constexpr char kLogCategoryLink[] = "Device link";

// The device workflow and connection mode values of the settings.
constexpr char kDeviceModeVorn[] = "vorn";
constexpr char kConnectionModeUsbLive[] = "usb_live";

// The debounce both owners use.
constexpr int kOnOffRequiredCount = 2;
constexpr qint64 kOnOffLongestIntervalMs = 1500;

// Probe mode.
constexpr int kProbeDurationMs = 5000;
constexpr int kProbeExitConnected = 0;
constexpr int kProbeExitDisconnected = 3;

// HID library entry points, in the order they are resolved.
inline const char *const kHidEntryPoints[] = {
    "hid_init",  "hid_exit",         "hid_open_path",       "hid_open", "hid_enumerate", "hid_free_enumeration",
    "hid_close", "hid_read_timeout", "hid_set_nonblocking", "hid_error"};

// Classification results and stable states.
inline const char kStateOn[] = "on";
inline const char kStateOff[] = "off";
inline const char kStateUnknown[] = "unknown";

// Transport names.
inline const char kTransportHid[] = "HID";
inline const char kTransportSerial[] = "Serial";
inline const char kTransportTcp[] = "TCP";
inline const char kTransportUdp[] = "UDP";
inline const char kTransportRfcomm[] = "Bluetooth SPP";
inline const char kTransportBle[] = "Bluetooth LE";

// HID monitor status lines.
inline const char kHidZeroId[] = "Select a specific, nonzero VORN VID/PID.";
inline const char kHidBadHardwareId[] = "The configured VORN hardware ID has no valid VID/PID.";
inline const char kHidStopped[] = "VORN monitoring stopped.";
inline const char kHidUnavailable[] = "VORN disconnected. HIDAPI is unavailable; install the HIDAPI runtime.";
inline const char kHidConnected[] = "VORN connected.";
inline const char kHidCannotOpen[] = "VORN detected as %1%2, but its HID stream cannot be opened (%3).";
inline const char kHidOpenErrorFallback[] = "permission denied or device busy";
inline const char kHidNotVisible[] =
    "VORN %1 is not visible to the operating system. Check device power, use a data-capable USB "
    "cable, try another port, then reconnect it.";
inline const char kHidLostWithError[] = "VORN disconnected (%1). Reconnecting automatically.";
inline const char kHidLost[] = "VORN disconnected. Reconnecting automatically.";

// Connection status lines (UTF-8).
inline const char kConnClosed[] = "Device disconnected.";
inline const char kConnBadFrame[] = "Frame length must be 1\u20134096 bytes, or 0 for a delimiter.";
inline const char kConnBadDelimiter[] = "Delimiter must be complete hexadecimal bytes.";
inline const char kConnUnsupported[] = "Unsupported transport. Use HID, serial, TCP, UDP, Bluetooth serial or BLE.";
inline const char kConnBadSerial[] = "Select a serial port and valid baud rate.";
inline const char kConnSerialOpen[] = "Serial port open. Waiting for framed device data.";
inline const char kConnBadTcp[] = "Enter a TCP host and port.";
inline const char kConnTcpConnecting[] = "Connecting to TCP device\u2026";
inline const char kConnTcpOpen[] = "TCP connection open. Device protocol still needs verification.";
inline const char kConnTcpLost[] = "TCP device disconnected.";
inline const char kConnBadUdp[] = "Enter a local UDP address and port.";
inline const char kConnUdpOpen[] = "UDP listener open. Waiting for a device datagram.";
inline const char kConnUdpData[] = "UDP device data received. Protocol not yet verified.";
inline const char kConnBadRfcomm[] = "Enter a valid Bluetooth address.";
inline const char kConnRfcommConnecting[] = "Connecting to Bluetooth serial service\u2026";
inline const char kConnRfcommOpen[] = "Bluetooth serial connection open. Protocol not yet verified.";
inline const char kConnRfcommLost[] = "Bluetooth device disconnected.";
inline const char kConnBadBle[] = "BLE requires a device address, service UUID and notification characteristic UUID.";
inline const char kConnBleConnecting[] = "Connecting to Bluetooth LE device\u2026";
inline const char kConnBleLost[] = "Bluetooth LE device disconnected.";
inline const char kConnBleNoService[] = "The requested BLE service was not found.";
inline const char kConnBleNotification[] = "BLE notification received. Protocol not yet verified.";
inline const char kConnBleNoCharacteristic[] = "BLE notification characteristic is unavailable.";
inline const char kConnBleSubscribed[] = "Subscribed to BLE data. Waiting for a notification.";
inline const char kConnBleNoNotify[] = "BLE characteristic does not support notifications or indications.";
inline const char kConnOverflow[] = "Receive buffer exceeded 64 KB. Check the device framing settings.";
inline const char kConnUnframed[] =
    "Connection open. Configure frame bytes or a delimiter to receive protocol packets.";

} // namespace DeviceConstants
