#pragma once

#include "device/VornHidDevice.h"
#include "device/core/DeviceConstants.h"
#include "device/core/PacketFramer.h"

#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QSet>
#include <QTcpSocket>
#include <QUdpSocket>

#include <array>
#include <functional>

// The one link to the sensor device. Opens a USB HID, serial, TCP, UDP,
// Bluetooth serial or Bluetooth LE endpoint, cuts the byte stream into packets
// and reports only two things: the link state with a status line, and each
// packet. A change is reported only when the flag or the text changes.
//
// A UDP listener takes packets from the device alone: the address named by
// the endpoint's "peer" item, or else the first sender whose datagram reads
// as a device packet (setDevicePacketForm). A learned device that has been
// silent for longer than a scan's packets may pause is forgotten while no
// scan holds it (setDeviceHold), so a sensor that restarts from a new port
// is taken again. Datagrams from any other sender are no packets of the
// device; they are logged and reported through datagramIgnored.
class VornConnection : public QObject
{
    Q_OBJECT

public:
    // The application folder is passed to the HID monitor (where a hidapi
    // library beside the program is looked for first).
    explicit VornConnection(QObject *parent = nullptr, const QString &applicationFolder = QString());
    ~VornConnection() override;

    bool openFromSettings(const QString &endpoint);
    // Closes and opens the endpoint even when it is the one open and
    // connected: a UDP listener forgets the device it learned and listens
    // afresh (Connect / refresh).
    bool openAfresh(const QString &endpoint);
    void close();

    // What a datagram of the device reads as, for taking its sender as the
    // UDP device: the ON and OFF signatures (hex, any form; both empty when
    // none are set up yet). With signatures, only a datagram equal to one of
    // them makes its sender the device; without, any datagram does.
    void setDevicePacketForm(const QString &onHex, const QString &offHex);
    // True while a scan runs: the learned UDP device is kept however long
    // it is silent, so only its datagrams count toward the scan.
    void setDeviceHold(std::function<bool()> held) { m_deviceHeld = std::move(held); }

    bool isConnected() const { return m_connected; }
    QString statusMessage() const { return m_statusMessage; }
    QString transportName() const { return m_transportName; }
    QString endpoint() const { return m_endpoint; }
    // The UDP device's address as "host:port" once known; empty otherwise.
    QString udpDeviceAddress() const { return m_udpDevice.text; }
    // Datagrams from other senders since the UDP listener opened.
    quint64 ignoredDatagramCount() const { return m_ignoredDatagrams; }

    // The Client Characteristic Configuration value written to subscribe:
    // notifications win over indications; empty when neither is offered.
    static QByteArray subscriptionValue(QLowEnergyCharacteristic::PropertyTypes properties);

Q_SIGNALS:
    void connectionChanged(bool connected, const QString &message);
    void packetReceived(const QByteArray &packet);
    // A datagram from sender ("host:port") was not taken as a packet: the
    // device is at device ("host:port"), or device is empty when no device
    // is known and the datagram does not read as a device packet.
    void datagramIgnored(const QString &sender, const QString &device);

private:
    struct BleEndpoint
    {
        QBluetoothUuid service;
        QBluetoothUuid characteristic;
    };

    void setStatus(bool connected, const QString &message);
    void consumeBytes(const QByteArray &bytes);
    void readDatagrams();
    void openBle(const QString &address, const BleEndpoint &endpoint);
    void openBleService(const BleEndpoint &endpoint);
    void subscribeNotifications(QLowEnergyService::ServiceState state);
    bool transportIs(const char *name) const;
    // Whether a datagram from address:port is the device's; without a
    // configured peer, the first sender of a datagram that reads as a device
    // packet becomes the device, and a device silent too long is forgotten
    // unless a scan holds it.
    bool acceptDatagramFrom(const QHostAddress &address, quint16 port, const char *data, qint64 size);
    bool readsAsDevicePacket(const char *data, qint64 size) const;
    bool openEndpoint(const QString &endpoint, bool afresh);
    void noteIgnoredDatagram(const QHostAddress &address, quint16 port);

    struct UdpSender
    {
        QHostAddress address;
        quint16 port = 0; // 0 with a configured peer: any port
        QString text;     // "host:port"; empty while unknown
    };

    VornHidDevice m_hid;
    QSerialPort m_serialPort;
    QTcpSocket m_tcpSocket;
    QUdpSocket m_udpSocket;
    // Large enough for any UDP datagram, so none is cut short.
    std::array<char, DeviceConstants::kUdpDatagramBytes> m_datagramBuffer{};
    QBluetoothSocket m_bluetoothSocket;
    QPointer<QLowEnergyController> m_bleController;
    QPointer<QLowEnergyService> m_bleService;
    BleEndpoint m_bleEndpoint;
    bool m_connected = false;
    QString m_statusMessage;
    QString m_transportName;
    QString m_endpoint;
    PacketFramer m_framer;
    // The UDP device: configured (fixed) or learned from the first sender
    // of a device packet, and how long it has been silent.
    UdpSender m_udpDevice;
    bool m_udpDeviceConfigured = false;
    QElapsedTimer m_udpDeviceHeard;
    // The device's packets as compact hex (normalizeHexId); empty: unknown.
    QString m_onCompact;
    QString m_offCompact;
    std::function<bool()> m_deviceHeld;
    // The last ignored sender, so a flood from one sender is named once.
    UdpSender m_lastIgnored;
    quint64 m_ignoredDatagrams = 0;
    quint64 m_ignoredSinceLog = 0;
    QSet<QString> m_namedSenders;
    QElapsedTimer m_ignoredLogClock;
    // Bumped by every close, so a packet loop notices that a receiver closed
    // or reopened the link from its slot.
    quint64 m_linkGeneration = 0;
};
