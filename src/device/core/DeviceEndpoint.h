#pragma once

#include <QByteArray>
#include <QString>

// One parsed device endpoint: a bare hardware id (USB HID) or a transport URL
// such as "serial://device?port=ttyUSB0&baud=9600&frame=64",
// "tcp://host:port?delimiter=0A", "udp://127.0.0.1:5000" (optionally with
// "?peer=192.168.1.20:6000", the device's own address and port),
// "rfcomm://device?address=AA:BB:CC:DD:EE:FF" or
// "ble://device?address=..&service=UUID&characteristic=UUID".
struct DeviceEndpoint
{
    enum class Transport { Hid, Serial, Tcp, Udp, Rfcomm, Ble };

    Transport transport = Transport::Hid;
    QString hardwareId;   // HID: the whole text
    int frameLength = 0;  // 0: cut by the delimiter
    QByteArray delimiter; // empty: none

    // Serial: raw query values, compared exactly as written.
    QString portName;
    qint32 baudRate = 0;
    QString parity;
    QString dataBits;
    QString stopBits;
    QString flowControl;

    // TCP peer or local UDP address.
    QString host;
    int port = -1;

    // UDP: the device's address ("peer" item); empty when the first sender
    // of the link is taken as the device. Port 0: any port of that address.
    QString peerHost;
    int peerPort = 0;

    // Bluetooth.
    QString bluetoothAddress;
    QString serviceUuid;
    QString characteristicUuid;
};

// Parses an endpoint text. On failure returns false and gives the status line
// to report (for example "Enter a TCP host and port.").
bool parseDeviceEndpoint(const QString &text, DeviceEndpoint *endpoint, QString *error = nullptr);

// The transport name reported for an endpoint ("HID", "Serial", "TCP", ...).
QString transportName(DeviceEndpoint::Transport transport);

// Checks used by the parser, exposed for the transports.
bool isIpAddressLiteral(const QString &text);
bool isValidBluetoothAddress(const QString &text);
bool decodeHexDelimiter(const QString &text, QByteArray *bytes);
// "192.168.1.20", "192.168.1.20:6000", "::1" or "[::1]:6000": an IP address
// literal with an optional port of 1..65535 (0 when none is given).
bool parseUdpPeer(const QString &text, QString *host, int *port);
