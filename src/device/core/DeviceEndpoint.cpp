/*
 * Turns an endpoint text into a DeviceEndpoint, or explains why it cannot. Text without "://" is
 * taken as a HID hardware id; otherwise the URL scheme picks the transport, and the host, port and
 * query items supply its settings. parseDeviceEndpoint fills a local result and hands it over only
 * after the checks pass, so a failure leaves the caller's endpoint untouched. The helpers only
 * examine text: they keep no state and contact no device or network.
 */
#include "device/core/DeviceEndpoint.h"

#include "device/core/DeviceConstants.h"

#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <arpa/inet.h>

namespace {

// Always returns false, so a caller can set the error and leave in one statement. A null error
// pointer just drops the text.
bool fail(QString *error, const char *text)
{
    if (error)
        *error = QString::fromUtf8(text);
    return false;
}

int hexValue(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// Two digits make one byte: "0D0A" gives 0x0D from (0 << 4) | 13, then 0x0A. An odd length or a
// non-hex character fails and leaves bytes unchanged; empty text succeeds with no bytes.
bool decodeHexDelimiter(const QString &text, QByteArray *bytes)
{
    if (text.size() % 2 != 0)
        return false;
    QByteArray out;
    out.reserve(text.size() / 2);
    for (int i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text.at(i).unicode());
        const int low = hexValue(text.at(i + 1).unicode());
        if (high < 0 || low < 0)
            return false;
        out.append(char((high << 4) | low));
    }
    if (bytes)
        *bytes = out;
    return true;
}

// Accepts only numeric IPv4 or IPv6 text, so a host name fails without a lookup. The 16 bytes hold
// the larger IPv6 form; the converted address itself is discarded.
bool isIpAddressLiteral(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QByteArray latin = text.toLatin1();
    unsigned char buffer[16];
    return inet_pton(AF_INET, latin.constData(), buffer) == 1 || inet_pton(AF_INET6, latin.constData(), buffer) == 1;
}

// Takes an address alone, an IPv4 address with a port, or a bracketed address with an optional
// port. Without a port the result is 0, meaning any port. The outputs are written only on success.
bool parseUdpPeer(const QString &text, QString *host, int *port)
{
    QString address = text;
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        // For a text shaped like "[x]:5000" the bracket closes at index 2, which gives address "x"
        // and port text "5000". Anything but a colon after the bracket is refused, and so is a
        // colon with no port behind it.
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        address = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
            if (portText.isEmpty())
                return false;
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        // One colon: an IPv4 address and a port (an IPv6 address has more).
        const int colon = text.indexOf(QLatin1Char(':'));
        address = text.left(colon);
        portText = text.mid(colon + 1);
        if (portText.isEmpty())
            return false;
    }
    if (!isIpAddressLiteral(address))
        return false;
    int value = 0;
    if (!portText.isEmpty()) {
        // toInt alone would also accept a sign or surrounding spaces, so "+80" is refused here. An
        // explicit 0 fails the range check below, which keeps 0 free to mean that no port was
        // given.
        for (const QChar c : portText) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok = false;
        value = portText.toInt(&ok, 10);
        if (!ok || value < 1 || value > 65535)
            return false;
    }
    if (host)
        *host = address;
    if (port)
        *port = value;
    return true;
}

bool isValidBluetoothAddress(const QString &text)
{
    // Six colon-separated hex pairs; the all-zero address counts as none.
    if (text.size() != 17)
        return false;
    bool nonZero = false;
    for (int i = 0; i < 17; ++i) {
        const ushort c = text.at(i).unicode();
        // Seventeen characters are six pairs and five separators, so the colons stand at indexes
        // 2, 5, 8, 11 and 14. Digits may be in either case.
        if (i % 3 == 2) {
            if (c != ':')
                return false;
        } else {
            const int v = hexValue(c);
            if (v < 0)
                return false;
            nonZero = nonZero || v != 0;
        }
    }
    return nonZero;
}

QString transportName(DeviceEndpoint::Transport transport)
{
    using namespace DeviceConstants;
    switch (transport) {
    case DeviceEndpoint::Transport::Hid: return QString::fromUtf8(kTransportHid);
    case DeviceEndpoint::Transport::Serial: return QString::fromUtf8(kTransportSerial);
    case DeviceEndpoint::Transport::Tcp: return QString::fromUtf8(kTransportTcp);
    case DeviceEndpoint::Transport::Udp: return QString::fromUtf8(kTransportUdp);
    case DeviceEndpoint::Transport::Rfcomm: return QString::fromUtf8(kTransportRfcomm);
    case DeviceEndpoint::Transport::Ble: return QString::fromUtf8(kTransportBle);
    }
    // Reached only for a value outside the enumeration. Without a default case, compilers that
    // check enum switches can point out a transport added later but not named here.
    return QString();
}

bool parseDeviceEndpoint(const QString &text, DeviceEndpoint *endpoint, QString *error)
{
    using namespace DeviceConstants;
    DeviceEndpoint result;

    if (!text.contains(QLatin1String("://"))) {
        result.transport = DeviceEndpoint::Transport::Hid;
        // The id is stored unchecked, even when empty, so this branch cannot fail.
        result.hardwareId = text;
        if (endpoint)
            *endpoint = result;
        return true;
    }

    const QUrl url(text, QUrl::TolerantMode);
    const QUrlQuery query(url);
    const auto item = [&query](const char *key) {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };

    // Framing is read before the scheme, so it applies to every URL transport, and its error is
    // reported ahead of any transport error. A missing item keeps the default; 4096 is accepted
    // and 4097 refused.
    const QString frame = item("frame");
    if (!frame.isEmpty()) {
        bool ok = false;
        const int length = frame.toInt(&ok, 10);
        if (!ok || length < 0 || length > kMaxFrameLength)
            return fail(error, "Frame length must be 1\u20134096 bytes, or 0 for a delimiter.");
        result.frameLength = length;
    }
    const QString delimiter = item("delimiter");
    if (!delimiter.isEmpty() && !decodeHexDelimiter(delimiter, &result.delimiter))
        return fail(error, "Delimiter must be complete hexadecimal bytes.");

    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("serial")) {
        result.transport = DeviceEndpoint::Transport::Serial;
        result.portName = item("port");
        bool ok = false;
        // Parsed as 64 bits so that the upper limit, 2147483647, can be tested before the cast to
        // 32 bits. A missing or non-numeric value fails through ok.
        const qint64 baud = item("baud").toLongLong(&ok, 10);
        if (result.portName.isEmpty() || !ok || baud <= 0 || baud > 0x7FFFFFFF)
            return fail(error, "Select a serial port and valid baud rate.");
        result.baudRate = static_cast<qint32>(baud);
        // These four are passed on as plain text; an unknown or missing value is not refused here.
        result.parity = item("parity");
        result.dataBits = item("data");
        result.stopBits = item("stop");
        result.flowControl = item("flow");
    } else if (scheme == QLatin1String("tcp")) {
        result.transport = DeviceEndpoint::Transport::Tcp;
        result.host = url.host(QUrl::FullyDecoded);
        // A URL without a port gives -1, which the check below refuses together with an explicit
        // 0.
        result.port = url.port(-1);
        if (result.host.isEmpty() || result.port < 1)
            return fail(error, "Enter a TCP host and port.");
    } else if (scheme == QLatin1String("udp")) {
        result.transport = DeviceEndpoint::Transport::Udp;
        result.host = url.host(QUrl::FullyDecoded);
        result.port = url.port(-1);
        // The host is the local address to listen on, so unlike TCP it must be numeric.
        if (!isIpAddressLiteral(result.host) || result.port < 1)
            return fail(error, "Enter a local UDP address and port.");
        // The peer is optional, but one that is present and malformed fails the whole endpoint
        // instead of being ignored.
        const QString peer = item("peer");
        if (!peer.isEmpty() && !parseUdpPeer(peer, &result.peerHost, &result.peerPort))
            return fail(error, "The device's UDP address (peer) must be an IP address, optionally with a port.");
    } else if (scheme == QLatin1String("rfcomm")) {
        result.transport = DeviceEndpoint::Transport::Rfcomm;
        result.bluetoothAddress = item("address");
        if (!isValidBluetoothAddress(result.bluetoothAddress))
            return fail(error, "Enter a valid Bluetooth address.");
    } else if (scheme == QLatin1String("ble")) {
        result.transport = DeviceEndpoint::Transport::Ble;
        result.bluetoothAddress = item("address");
        result.serviceUuid = item("service");
        result.characteristicUuid = item("characteristic");
        // QUuid turns text it cannot read into the null UUID, so one test covers missing,
        // malformed and all-zero ids. The result keeps the original text.
        if (!isValidBluetoothAddress(result.bluetoothAddress) || QUuid(result.serviceUuid).isNull()
            || QUuid(result.characteristicUuid).isNull())
            return fail(error, "BLE requires a device address, service UUID and notification characteristic UUID.");
    } else {
        return fail(error, "Unsupported transport. Use HID, serial, TCP, UDP, Bluetooth serial or BLE.");
    }

    if (endpoint)
        *endpoint = result;
    return true;
}
