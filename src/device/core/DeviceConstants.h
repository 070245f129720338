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
// Datagrams from senders other than the device: the first of each of this
// many senders is logged by name, the rest at most once per interval.
constexpr int kMaxNamedOtherSenders = 16;
constexpr qint64 kOtherSenderLogIntervalMs = 5000; // ms
// A learned UDP device silent for longer than this, while no scan holds it,
// is forgotten: the longest pause between packets a scan allows.
constexpr qint64 kUdpDeviceSilenceMs = 5000; // ms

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
inline constexpr const char *const kHidEntryPoints[] = {
    "hid_init",  "hid_exit",         "hid_open_path",       "hid_open", "hid_enumerate", "hid_free_enumeration",
    "hid_close", "hid_read_timeout", "hid_set_nonblocking", "hid_error"};

// Classification results and stable states.
inline constexpr char kStateOn[] = "on";
inline constexpr char kStateOff[] = "off";
inline constexpr char kStateUnknown[] = "unknown";

// Transport names.
inline constexpr char kTransportHid[] = "HID";
inline constexpr char kTransportSerial[] = "Serial";
inline constexpr char kTransportTcp[] = "TCP";
inline constexpr char kTransportUdp[] = "UDP";
inline constexpr char kTransportRfcomm[] = "Bluetooth SPP";
inline constexpr char kTransportBle[] = "Bluetooth LE";

} // namespace DeviceConstants
