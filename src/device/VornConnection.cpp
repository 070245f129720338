/*
 * Runs one device link at a time over HID, serial, TCP, UDP, Bluetooth serial or Bluetooth LE and
 * reports it through common status and packet signals. Opening closes the previous link, parses
 * the endpoint text and starts the matching transport. Serial, TCP and Bluetooth serial bytes pass
 * through the framer, while HID packets, datagrams and LE notifications go out whole. Closing
 * raises m_linkGeneration, so code that must go on after emitting can tell whether a receiver
 * closed or reopened the link from its slot.
 */
#include "device/VornConnection.h"

#include "device/DeviceLogging.h"
#include "device/core/DeviceConstants.h"
#include "device/core/DeviceEndpoint.h"
#include "device/core/PacketClassification.h"
#include "platform/HexId.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QHostAddress>
#include <QSignalBlocker>

using namespace DeviceConstants;

namespace {

// "192.168.1.20:6000", "[fe80::1]:6000"; the address alone for port 0.
QString senderText(const QHostAddress &address, quint16 port)
{
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                             : address.toString();
    return port == 0 ? address.toString() : host + QLatin1Char(':') + QString::number(port);
}

} // namespace

// The sockets, the serial port and the HID member live as long as this object and are wired once
// here. Their signals can therefore still arrive for a link that was given up, which is why
// handlers compare the transport name. Bluetooth LE objects are made per link in openBle()
// instead.
VornConnection::VornConnection(QObject *parent, const QString &applicationFolder)
    : QObject(parent)
    , m_hid(this, applicationFolder)
    , m_serialPort(this)
    , m_tcpSocket(this)
    , m_udpSocket(this)
    , m_bluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this)
    , m_framer(kMaxUnframedBytes)
{
    connect(&m_hid, &VornHidDevice::connectionChanged, this, [this](bool connected, const QString &message) {
        if (transportIs(kTransportHid))
            setStatus(connected, message);
    });
    connect(&m_hid, &VornHidDevice::packetReceived, this, &VornConnection::packetReceived);

    connect(&m_serialPort, &QSerialPort::readyRead, this, [this] { consumeBytes(m_serialPort.readAll()); });
    connect(&m_serialPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // QSerialPort emits this signal with NoError too, when it clears its error state, and that
        // must not be reported as a lost link.
        if (error == QSerialPort::NoError || !transportIs(kTransportSerial))
            return;
        qCWarning(lcDeviceLink).noquote() << "Serial port error:" << m_serialPort.errorString();
        setStatus(false, m_serialPort.errorString());
        if (m_serialPort.isOpen())
            m_serialPort.close();
    });

    connect(&m_tcpSocket, &QTcpSocket::connected, this, [this] {
        setStatus(true, QString::fromUtf8("TCP connection open. Device protocol still needs verification."));
    });
    // Aborting a connected socket emits this signal from inside close(). The transport name is
    // already empty by then, so the handler stays quiet and close() reports its own message.
    connect(&m_tcpSocket, &QTcpSocket::disconnected, this, [this] {
        if (transportIs(kTransportTcp))
            setStatus(false, QString::fromUtf8("TCP device disconnected."));
    });
    connect(&m_tcpSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (!transportIs(kTransportTcp))
            return;
        qCWarning(lcDeviceLink).noquote() << "TCP error:" << m_tcpSocket.errorString();
        setStatus(false, m_tcpSocket.errorString());
    });
    connect(&m_tcpSocket, &QTcpSocket::readyRead, this, [this] { consumeBytes(m_tcpSocket.readAll()); });

    connect(&m_udpSocket, &QUdpSocket::readyRead, this, &VornConnection::readDatagrams);

    connect(&m_bluetoothSocket, &QBluetoothSocket::connected, this, [this] {
        setStatus(true, QString::fromUtf8("Bluetooth serial connection open. Protocol not yet verified."));
    });
    connect(&m_bluetoothSocket, &QBluetoothSocket::disconnected, this, [this] {
        if (transportIs(kTransportRfcomm))
            setStatus(false, QString::fromUtf8("Bluetooth device disconnected."));
    });
    connect(&m_bluetoothSocket, QOverload<QBluetoothSocket::SocketError>::of(&QBluetoothSocket::error), this,
            [this](QBluetoothSocket::SocketError) {
                if (!transportIs(kTransportRfcomm))
                    return;
                qCWarning(lcDeviceLink).noquote() << "Bluetooth serial error:" << m_bluetoothSocket.errorString();
                setStatus(false, m_bluetoothSocket.errorString());
            });
    connect(&m_bluetoothSocket, &QBluetoothSocket::readyRead, this,
            [this] { consumeBytes(m_bluetoothSocket.readAll()); });
}

VornConnection::~VornConnection()
{
    // Nothing is reported while the members are torn down, and no member
    // reaches back into this object while it is destroyed.
    blockSignals(true);
    m_hid.disconnect(this);
    m_serialPort.disconnect(this);
    m_tcpSocket.disconnect(this);
    m_udpSocket.disconnect(this);
    m_bluetoothSocket.disconnect(this);
    if (m_bleService)
        m_bleService->disconnect(this);
    if (m_bleController)
        m_bleController->disconnect(this);
    // Still needed to stop the transports. Its final setStatus() updates the members, but the
    // blocked signals keep it from reaching a receiver.
    close();
}

// After close() the name is empty and matches no transport, which silences the handlers that test
// it.
bool VornConnection::transportIs(const char *name) const
{
    return m_transportName == QLatin1String(name);
}

// Repeated reports of the same state and text are dropped, so callers may report per packet
// without flooding receivers. The members are written before the signal, so a slot that reads them
// or reopens the link sees the new state. Callers must expect the link to have changed on return.
void VornConnection::setStatus(bool connected, const QString &message)
{
    if (connected == m_connected && message == m_statusMessage)
        return;
    m_connected = connected;
    m_statusMessage = message;
    qCInfo(lcDeviceLink).noquote() << (connected ? "Connected:" : "Not connected:") << message;
    Q_EMIT connectionChanged(connected, message);
}

// Keeps a connected link whose endpoint text is unchanged. A link that is still connecting or
// waiting for data does not count as connected, so it is closed and started again.
bool VornConnection::openFromSettings(const QString &endpointText)
{
    return openEndpoint(endpointText, false);
}

// Closes and reopens even when the same endpoint is already connected.
bool VornConnection::openAfresh(const QString &endpointText)
{
    return openEndpoint(endpointText, true);
}

// These signatures decide which UDP sender may be taken as the device. With both empty, a datagram
// of at least one byte from an unknown sender is enough.
void VornConnection::setDevicePacketForm(const QString &onHex, const QString &offHex)
{
    m_onCompact = normalizeHexId(onHex);
    m_offCompact = normalizeHexId(offHex);
}

// True means that the transport was started, not that the device answered: TCP, UDP and Bluetooth
// report the connection later through setStatus(). False means the endpoint was unusable, the
// start failed, or a receiver replaced the link meanwhile.
bool VornConnection::openEndpoint(const QString &endpointText, bool afresh)
{
    if (!afresh && endpointText == m_endpoint && m_connected)
        return true;

    // The value close() is about to produce. If the generation is 7, close() makes it 8; a
    // receiver that opens another endpoint during the close report runs close() again and makes it
    // 9, so 8 no longer matches.
    const quint64 generation = m_linkGeneration + 1;
    close();
    // A receiver of the close report opened another endpoint: that one stands.
    if (m_linkGeneration != generation)
        return false;
    m_endpoint = endpointText;
    // Drops the framing of the previous endpoint before parsing, so a text that fails to parse
    // leaves none of it behind.
    m_framer.configure(0, QByteArray());

    DeviceEndpoint endpoint;
    QString error;
    if (!parseDeviceEndpoint(endpointText, &endpoint, &error)) {
        qCWarning(lcDeviceLink).noquote() << "Endpoint not usable:" << error;
        setStatus(false, error);
        return false;
    }
    m_framer.configure(endpoint.frameLength, endpoint.delimiter);
    // Must be set before the transport starts, because the HID and serial handlers can run during
    // the start and ignore signals while the name does not match.
    m_transportName = ::transportName(endpoint.transport);
    qCInfo(lcDeviceLink).noquote() << "Transport chosen:" << m_transportName;

    switch (endpoint.transport) {
    // The status comes through the HID member's connectionChanged signal, so nothing is reported
    // here.
    case DeviceEndpoint::Transport::Hid: return m_hid.startWithHardwareId(endpoint.hardwareId);

    case DeviceEndpoint::Transport::Serial: {
        m_serialPort.setPortName(endpoint.portName);
        m_serialPort.setBaudRate(endpoint.baudRate, QSerialPort::AllDirections);
        // Unrecognised texts fall back to the defaults: no parity here, and 8 data bits, one stop
        // bit and no flow control below.
        m_serialPort.setParity(endpoint.parity == QLatin1String("even")  ? QSerialPort::EvenParity
                               : endpoint.parity == QLatin1String("odd") ? QSerialPort::OddParity
                                                                         : QSerialPort::NoParity);
        m_serialPort.setDataBits(endpoint.dataBits == QLatin1String("7") ? QSerialPort::Data7 : QSerialPort::Data8);
        m_serialPort.setStopBits(endpoint.stopBits == QLatin1String("2") ? QSerialPort::TwoStop : QSerialPort::OneStop);
        m_serialPort.setFlowControl(endpoint.flowControl == QLatin1String("hardware") ? QSerialPort::HardwareControl
                                                                                      : QSerialPort::NoFlowControl);
        if (!m_serialPort.open(QIODevice::ReadOnly)) {
            // Usually the error handler has reported it already.
            if (m_linkGeneration == generation)
                setStatus(false, m_serialPort.errorString());
            return false;
        }
        setStatus(true, QString::fromUtf8("Serial port open. Waiting for framed device data."));
        return true;
    }

    case DeviceEndpoint::Transport::Tcp:
        // Reported before dialling, so that a fast connect or error comes after it. If a receiver
        // closes the link on this report, the check below prevents a connection nobody wants any
        // more.
        setStatus(false, QString::fromUtf8("Connecting to TCP device\u2026"));
        if (m_linkGeneration != generation)
            return false;
        m_tcpSocket.connectToHost(endpoint.host, quint16(endpoint.port), QIODevice::ReadWrite,
                                  QAbstractSocket::AnyIPProtocol);
        return true;

    case DeviceEndpoint::Transport::Udp:
        // A configured peer fixes the device before the first datagram arrives, so
        // acceptDatagramFrom() has nothing to learn. Without one, the device is taken from the
        // traffic.
        if (!endpoint.peerHost.isEmpty()) {
            const QHostAddress peer(endpoint.peerHost);
            const quint16 peerPort = quint16(endpoint.peerPort);
            m_udpDevice = UdpSender{peer, peerPort, senderText(peer, peerPort)};
            m_udpDeviceConfigured = true;
            qCInfo(lcDeviceLink).noquote() << "UDP device address (configured):" << m_udpDevice.text;
        }
        // DontShareAddress keeps other sockets from binding the same address and port and taking
        // datagrams meant for this one.
        if (!m_udpSocket.bind(QHostAddress(endpoint.host), quint16(endpoint.port), QAbstractSocket::DontShareAddress)) {
            setStatus(false, m_udpSocket.errorString());
            return false;
        }
        // An open listener proves nothing about the device, so the link stays not connected until
        // readDatagrams() accepts a datagram.
        setStatus(false, QString::fromUtf8("UDP listener open. Waiting for a device datagram."));
        return true;

    case DeviceEndpoint::Transport::Rfcomm:
        setStatus(false, QString::fromUtf8("Connecting to Bluetooth serial service\u2026"));
        if (m_linkGeneration != generation)
            return false;
        m_bluetoothSocket.connectToService(QBluetoothAddress(endpoint.bluetoothAddress),
                                           QBluetoothUuid(QBluetoothUuid::SerialPort), QIODevice::ReadWrite);
        return true;

    case DeviceEndpoint::Transport::Ble:
        openBle(endpoint.bluetoothAddress,
                BleEndpoint{QBluetoothUuid(endpoint.serviceUuid), QBluetoothUuid(endpoint.characteristicUuid)});
        return true;
    }
    return false;
}

// Safe to call repeatedly or with nothing open; the generation rises even then. It clears the
// learned UDP sender and the ignore counters, so the next link starts without them.
void VornConnection::close()
{
    ++m_linkGeneration;
    // Cleared before the transports stop, so the signals they emit while stopping are not taken
    // for faults of the link.
    m_transportName.clear();
    m_endpoint.clear();
    m_hid.stop();
    if (m_serialPort.isOpen())
        m_serialPort.close();
    m_tcpSocket.abort();
    m_udpSocket.close();
    m_bluetoothSocket.abort();
    if (m_bleService) {
        QLowEnergyService *service = m_bleService.data();
        // The pointer is cleared before the service is touched, so a handler comparing against it
        // no longer matches. Deletion is deferred because close() may be running inside a slot
        // called by this very object.
        m_bleService.clear();
        service->disconnect(this);
        service->deleteLater();
    }
    if (m_bleController) {
        QLowEnergyController *controller = m_bleController.data();
        m_bleController.clear();
        controller->disconnect(this);
        controller->disconnectFromDevice();
        controller->deleteLater();
    }
    m_framer.clear();
    m_udpDevice = UdpSender();
    m_udpDeviceConfigured = false;
    m_udpDeviceHeard.invalidate();
    m_lastIgnored = UdpSender();
    m_ignoredDatagrams = 0;
    m_ignoredSinceLog = 0;
    m_namedSenders.clear();
    m_ignoredLogClock.invalidate();
    // Comes last, when the members are reset, because a receiver may open a new endpoint from this
    // report and that link's state must not be wiped afterwards.
    setStatus(false, QString::fromUtf8("Device disconnected."));
}

bool VornConnection::readsAsDevicePacket(const char *data, qint64 size) const
{
    if (m_onCompact.isEmpty() && m_offCompact.isEmpty())
        return true;
    // Wraps the receive buffer without copying it, so the array must not outlive this call.
    const QByteArray packet = QByteArray::fromRawData(data, int(size));
    return classifyCompactStatusPacket(packet, m_onCompact, m_offCompact) != QLatin1String(kStateUnknown);
}

// Decides whether a datagram comes from the device, in three cases: a configured peer is compared,
// a learned sender is compared and may expire, and with no device known the first datagram that
// reads as a device packet makes its sender the device.
bool VornConnection::acceptDatagramFrom(const QHostAddress &address, quint16 port, const char *data, qint64 size)
{
    if (m_udpDeviceConfigured)
        return m_udpDevice.address.isEqual(address, QHostAddress::TolerantConversion)
               && (m_udpDevice.port == 0 || m_udpDevice.port == port);
    if (!m_udpDevice.text.isEmpty()) {
        if (m_udpDevice.port == port && m_udpDevice.address == address) {
            m_udpDeviceHeard.start();
            return true;
        }
        // A sensor that restarted sends from a new port: once the device it
        // was has been silent past the longest pause a scan allows, and no
        // scan holds it, it is forgotten and the sender may be taken.
        const bool held = m_deviceHeld && m_deviceHeld();
        // The silence is measured only when another sender turns up. The old device, if it speaks
        // first, matches above and restarts the clock however long it paused. A silence of exactly
        // kUdpDeviceSilenceMs still keeps it.
        if (held || !m_udpDeviceHeard.isValid() || m_udpDeviceHeard.elapsed() <= kUdpDeviceSilenceMs)
            return false;
        qCInfo(lcDeviceLink).noquote() << QString::fromUtf8("UDP device %1 forgotten: silent for %2 ms.")
                                              .arg(m_udpDevice.text, QString::number(m_udpDeviceHeard.elapsed()));
        m_udpDevice = UdpSender();
        m_udpDeviceHeard.invalidate();
    }
    // Checked after a silent device is forgotten as well, so a foreign datagram can end the old
    // binding without becoming the new device.
    if (!readsAsDevicePacket(data, size))
        return false;
    m_udpDevice = UdpSender{address, port, senderText(address, port)};
    m_udpDeviceHeard.start();
    m_lastIgnored = UdpSender();
    // If this sender later loses its place to another, its datagrams are named in the log again.
    m_namedSenders.remove(m_udpDevice.text);
    qCInfo(lcDeviceLink).noquote() << "UDP device address (first device packet):" << m_udpDevice.text;
    return true;
}

// Counts and logs a datagram that was not accepted, then reports it. The signal comes last because
// a receiver may close the link or delete this object, so nothing here may touch members after it.
void VornConnection::noteIgnoredDatagram(const QHostAddress &address, quint16 port)
{
    ++m_ignoredDatagrams;
    // The text is rebuilt only when the sender differs from the previous ignored one, which spares
    // formatting the address for repeated datagrams.
    if (m_lastIgnored.text.isEmpty() || m_lastIgnored.port != port || m_lastIgnored.address != address)
        m_lastIgnored = UdpSender{address, port, senderText(address, port)};
    const QString sender = m_lastIgnored.text;
    // The first datagram of each sender is named; a flood is summed up.
    if (m_namedSenders.size() < kMaxNamedOtherSenders && !m_namedSenders.contains(sender)) {
        m_namedSenders.insert(sender);
        qCWarning(lcDeviceLink).noquote()
            << (m_udpDevice.text.isEmpty()
                    ? QString::fromUtf8("Datagram from %1 ignored: it does not read as a packet of the device.")
                          .arg(sender)
                    : QString::fromUtf8("Datagram from %1 ignored: the device is %2.").arg(sender, m_udpDevice.text));
        m_ignoredLogClock.start();
    } else {
        // Also reached by new senders once kMaxNamedOtherSenders have been named. If 200 datagrams
        // arrive within the interval and the next one after it, the counter reaches 201, the log
        // states 201, and counting restarts at 0.
        ++m_ignoredSinceLog;
        if (!m_ignoredLogClock.isValid() || m_ignoredLogClock.elapsed() >= kOtherSenderLogIntervalMs) {
            qCWarning(lcDeviceLink).noquote()
                << QString::fromUtf8("%1 more datagrams from other senders ignored: the device is %2.")
                       .arg(QString::number(m_ignoredSinceLog),
                            m_udpDevice.text.isEmpty() ? QString::fromUtf8("not known yet") : m_udpDevice.text);
            m_ignoredSinceLog = 0;
            m_ignoredLogClock.start();
        }
    }
    Q_EMIT datagramIgnored(sender, m_udpDevice.text);
}

// Shared by the stream transports, where one read may hold part of a packet or several. The framer
// returns the complete packets in the local list.
void VornConnection::consumeBytes(const QByteArray &bytes)
{
    QVector<QByteArray> packets;
    const PacketFramer::Outcome outcome = m_framer.feed(bytes, &packets);

    // Taken before the first emit. After a close or reopen the remaining packets belong to the old
    // link and are dropped; the guarded pointer is tested first because the members are gone if a
    // slot deleted this object.
    const quint64 generation = m_linkGeneration;
    QPointer<VornConnection> self(this);
    for (const QByteArray &packet : qAsConst(packets)) {
        Q_EMIT packetReceived(packet);
        // A receiver may have closed or reopened the link from its slot.
        if (!self || m_linkGeneration != generation)
            return;
    }
    // Both notices pass m_connected on unchanged: they alter the message, not the connection
    // state.
    if (outcome == PacketFramer::Outcome::Overflow)
        setStatus(m_connected, QString::fromUtf8("Receive buffer exceeded 64 KB. Check the device framing settings."));
    else if (outcome == PacketFramer::Outcome::Unframed)
        setStatus(
            m_connected,
            QString::fromUtf8("Connection open. Configure frame bytes or a delimiter to receive protocol packets."));
}

// Drains the socket in one call. The generation is taken once for the batch, so the loop ends as
// soon as a receiver closes or reopens the link.
void VornConnection::readDatagrams()
{
    const quint64 generation = m_linkGeneration;
    QPointer<VornConnection> self(this);
    static const QString dataMessage = QString::fromUtf8("UDP device data received. Protocol not yet verified.");
    for (;;) {
        // Every datagram goes into the one buffer, read until the socket has
        // none; the read that finds none reports a temporary error, which is
        // the end of the batch and not a fault of the link.
        qint64 size = 0;
        QHostAddress sender;
        quint16 senderPort = 0;
        {
            const QSignalBlocker quiet(&m_udpSocket);
            size = m_udpSocket.readDatagram(m_datagramBuffer.data(), qint64(m_datagramBuffer.size()), &sender,
                                            &senderPort);
        }
        if (size < 0)
            return;
        // An empty datagram carries no packet, so it neither selects the device nor counts as
        // ignored.
        if (size == 0)
            continue;
        // Only the device's datagrams are its packets.
        if (!acceptDatagramFrom(sender, senderPort, m_datagramBuffer.data(), size)) {
            noteIgnoredDatagram(sender, senderPort);
            if (!self || m_linkGeneration != generation)
                return;
            continue;
        }
        // Sent before the packet, so receivers see the link as connected when the data arrives.
        // Repeats with the same text are dropped by setStatus().
        setStatus(true, dataMessage);
        if (!self || m_linkGeneration != generation)
            return;
        // Copies the bytes, because the next read overwrites the shared buffer while a receiver
        // may still keep the packet.
        Q_EMIT packetReceived(QByteArray(m_datagramBuffer.data(), int(size)));
        if (!self || m_linkGeneration != generation)
            return;
    }
}

// Starts a chain that continues in the handlers: connect, discover services, openBleService(),
// discover its details, subscribe. The endpoint is kept in a member because the later steps run
// after this call has returned.
void VornConnection::openBle(const QString &address, const BleEndpoint &endpoint)
{
    m_bleEndpoint = endpoint;
    const QBluetoothDeviceInfo info(QBluetoothAddress(address), QStringLiteral("VORN"), 0);
    QBluetoothDeviceInfo device(info);
    device.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    QLowEnergyController *controller = QLowEnergyController::createCentral(device, this);
    m_bleController = controller;

    // The lambdas capture their own controller and compare it with the current one, so a signal
    // from a replaced controller cannot drive or report on the new link.
    connect(controller, &QLowEnergyController::connected, this, [this, controller] {
        if (m_bleController == controller)
            controller->discoverServices();
    });
    connect(controller, &QLowEnergyController::disconnected, this, [this, controller] {
        if (m_bleController == controller)
            setStatus(false, QString::fromUtf8("Bluetooth LE device disconnected."));
    });
    connect(controller, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            [this, controller](QLowEnergyController::Error) {
                if (m_bleController != controller)
                    return;
                qCWarning(lcDeviceLink).noquote() << "Bluetooth LE error:" << controller->errorString();
                setStatus(false, controller->errorString());
            });
    connect(controller, &QLowEnergyController::discoveryFinished, this, [this, controller] {
        if (m_bleController == controller)
            openBleService(m_bleEndpoint);
    });

    const quint64 generation = m_linkGeneration;
    setStatus(false, QString::fromUtf8("Connecting to Bluetooth LE device\u2026"));
    // The status report may have closed this link, which schedules the controller for deletion;
    // connecting it then would start a link already given up.
    if (m_linkGeneration != generation || m_bleController != controller)
        return;
    controller->connectToDevice();
}

// Runs after service discovery, since createServiceObject() returns null for a service the
// controller has not found.
void VornConnection::openBleService(const BleEndpoint &endpoint)
{
    if (!m_bleController)
        return;
    QLowEnergyService *service = m_bleController->createServiceObject(endpoint.service, this);
    m_bleService = service;
    if (!service) {
        qCWarning(lcDeviceLink).noquote() << "Service not found:" << endpoint.service.toString();
        setStatus(false, QString::fromUtf8("The requested BLE service was not found."));
        return;
    }
    qCInfo(lcDeviceLink).noquote() << "Service found:" << endpoint.service.toString();
    connect(service, &QLowEnergyService::characteristicChanged, this,
            [this, service](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
                // The service may notify for other characteristics as well; those values are not
                // device packets.
                if (m_bleService != service || characteristic.uuid() != m_bleEndpoint.characteristic)
                    return;
                const quint64 generation = m_linkGeneration;
                QPointer<VornConnection> self(this);
                // The first notification is what turns the link to connected. The report goes out
                // before the packet, and the packet is dropped if a receiver closed or replaced
                // the link on it.
                setStatus(true, QString::fromUtf8("BLE notification received. Protocol not yet verified."));
                if (!self || m_linkGeneration != generation)
                    return;
                Q_EMIT packetReceived(value);
            });
    connect(service, &QLowEnergyService::stateChanged, this, [this, service](QLowEnergyService::ServiceState state) {
        if (m_bleService == service)
            subscribeNotifications(state);
    });
    // The characteristics and descriptors are known only after this finishes; the stateChanged
    // handler connected above then subscribes.
    service->discoverDetails();
}

// Gives the value for the Client Characteristic Configuration descriptor, a 16-bit little-endian
// bit field: bit 0 enables notifications, so 0x0001 is sent as 01 00, and bit 1 enables
// indications, sent as 02 00. Notifications win when both are offered, and an empty result means
// neither is.
QByteArray VornConnection::subscriptionValue(QLowEnergyCharacteristic::PropertyTypes properties)
{
    if (properties & QLowEnergyCharacteristic::Notify)
        return QByteArray::fromHex("0100");
    if (properties & QLowEnergyCharacteristic::Indicate)
        return QByteArray::fromHex("0200");
    return QByteArray();
}

void VornConnection::subscribeNotifications(QLowEnergyService::ServiceState state)
{
    // The state signal also reports the steps before discovery is complete, when the descriptor
    // cannot be looked up yet.
    if (state != QLowEnergyService::ServiceDiscovered || !m_bleService)
        return;
    const QLowEnergyCharacteristic characteristic = m_bleService->characteristic(m_bleEndpoint.characteristic);
    const QLowEnergyDescriptor descriptor =
        characteristic.descriptor(QBluetoothUuid(QBluetoothUuid::ClientCharacteristicConfiguration));
    // A missing characteristic yields an invalid descriptor too, so both cases end here with the
    // same message.
    if (!characteristic.isValid() || !descriptor.isValid()) {
        qCWarning(lcDeviceLink).noquote() << "Characteristic not found:" << m_bleEndpoint.characteristic.toString();
        setStatus(false, QString::fromUtf8("BLE notification characteristic is unavailable."));
        return;
    }
    qCInfo(lcDeviceLink).noquote() << "Characteristic found:" << m_bleEndpoint.characteristic.toString();
    const QByteArray value = subscriptionValue(characteristic.properties());
    if (value.isEmpty()) {
        setStatus(false, QString::fromUtf8("BLE characteristic does not support notifications or indications."));
        return;
    }
    m_bleService->writeDescriptor(descriptor, value);
    // The write has only been requested at this point, so the link stays not connected until a
    // value arrives.
    setStatus(false, QString::fromUtf8("Subscribed to BLE data. Waiting for a notification."));
}
