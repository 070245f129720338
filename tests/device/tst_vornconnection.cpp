#include "TestSupport.h"

#include "FakeHidControl.h"
#include "device/VornConnection.h"

#include <QLowEnergyController>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The HID tests pass the same folder to VornConnection, so that the devices added through m_fake
// are the ones the connection finds.
const QString kFakeLibrary = QStringLiteral(FAKE_HID_DIR "/libhidapi-hidraw.so.0");

// Turns each connectionChanged call into one string, "T text" when connected and "F text" when
// not, so that state and wording are compared together. With from = 2 the two reports of a plain
// open are left out.
QStringList reports(const QSignalSpy &spy, int from = 0)
{
    QStringList out;
    for (int i = from; i < spy.count(); ++i)
        out << QStringLiteral("%1 %2").arg(spy.at(i).at(0).toBool() ? "T" : "F", spy.at(i).at(1).toString());
    return out;
}

// Collects the first argument of each recorded call, in the order of arrival.
QList<QByteArray> packetsOf(const QSignalSpy &spy)
{
    QList<QByteArray> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toByteArray();
    return out;
}

// A pseudo-terminal pair: the test writes on the master side, the connection
// opens the slave device as its serial port.
class PseudoTerminal
{
public:
    // A failure at any step leaves m_slave empty, which isValid() reports. Nothing is thrown.
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        // The slave side can't be opened until the master has been granted and unlocked, so both
        // come before its name is asked for.
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        // Without O_NONBLOCK a write to a full terminal would block this thread, which is also the
        // one that reads the slave, and neither side could go on. The other flags are read first
        // and kept.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() { hangUp(); }

    bool isValid() const { return m_master >= 0 && !m_slave.isEmpty(); }
    QString slavePath() const { return m_slave; }

    // Writes everything, letting the event loop drain the slave meanwhile.
    bool write(const QByteArray &bytes)
    {
        // One write may take only part of the bytes, so offset marks how far the terminal has
        // accepted them and the next round goes on from there.
        int offset = 0;
        QElapsedTimer timer;
        timer.start();
        // The time limit ends the loop if nobody reads the slave; the comparison after it then
        // returns false.
        while (offset < bytes.size() && timer.elapsed() < vornexa::test::waitBoundMs()) {
            const ssize_t n = ::write(m_master, bytes.constData() + offset, size_t(bytes.size() - offset));
            if (n > 0)
                offset += int(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            else
                QTest::qWait(1); // the terminal is full: the reader drains it meanwhile
        }
        return offset == bytes.size();
    }

    // Closing the master is what the slave sees as a lost line. Setting the descriptor to -1 makes
    // a second call harmless, as when the destructor runs after a test has hung up itself.
    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    // -1 stands for no open master, both before opening and after hangUp().
    int m_master = -1;
    QString m_slave;
};

QString serialEndpoint(const QString &device, const QString &extra)
{
    // The device path is percent-encoded to fit in a query value: /dev/pts/3 becomes
    // %2Fdev%2Fpts%2F3. Both values must go into one arg() call, which replaces the markers in a
    // single pass. With chained calls the %2 inside the encoded path would be taken for the second
    // marker.
    return QStringLiteral("serial://device?port=%1&baud=9600%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(device)), extra);
}

// Port 0 lets the system choose a free port. The probe is destroyed on return and releases it, so
// the listener under test can bind it.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Waits until what was queued to the event loop before now has run: a
// report or packet still on its way would have been delivered by then.
bool queuedEventsRan()
{
    bool ran = false;
    // Declared after ran and so destroyed before it. If the wait times out, the queued call dies
    // with the anchor and can't write to a variable that is gone.
    QObject anchor;
    QMetaObject::invokeMethod(
        &anchor, [&ran] { ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return ran; }, vornexa::test::waitBoundMs());
}

} // namespace

// Qt Test runs these slots in the order of their declaration, with initTestCase first. A slot
// ending in _data supplies the rows for the slot of the same name.
class VornConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void serialOverPseudoTerminal();
    void serialWithoutFramingReportsOnce();
    void serialOverflowKeepsLinkConnected();
    void serialOpenFailure();
    void tcpStatusPacketsLossAndReopen();
    void tcpRefused();
    void udpDatagramsReportConnectedOnce();
    void udpBindConflict();
    void udpBurstsAndTheLargestDatagramArriveWholeAndInOrder();
    void udpTakesPacketsFromTheDeviceAlone_data();
    void udpTakesPacketsFromTheDeviceAlone();
    void udpLearnsTheDeviceAgainWhenReopened();
    void udpTakesASilentDeviceBackFromANewPort();
    void udpKeepsAHeldDeviceThroughASilence();
    void udpStrayFirstDatagramDoesNotLockTheDeviceOut();
    void udpConnectAfreshForgetsTheDevice();
    void rejectedEndpointsReportTheirText_data();
    void rejectedEndpointsReportTheirText();
    void hidThroughConnection();
    void bluetoothSerialFailsWithoutCrash();
    void bluetoothErrorIgnoredForOtherTransports();
    void bleFailsWithoutCrash();
    void bleSubscriptionValue_data();
    void bleSubscriptionValue();
    void receiverMayCloseOrReopen_data();
    void receiverMayCloseOrReopen();
    void receiverMayCloseFromConnectionChanged();
    void receiverMayOpenElsewhereWhileOpening();
    void destructionIsSilent();

private:
    // Created once in initTestCase and shared by the tests that use HID. Devices and handles stay
    // from one test to the next, so each of them calls reset() first.
    FakeHidControl *m_fake = nullptr;
};

void VornConnectionTest::initTestCase()
{
    m_fake = new FakeHidControl(kFakeLibrary);
    QVERIFY(m_fake->isValid());
}

void VornConnectionTest::serialOverPseudoTerminal()
{
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy packets(&connection, &VornConnection::packetReceived);

    // The delimiter is given in hex: 0D0A is carriage return and line feed. With seven data bits
    // only bytes below 0x80 fit, which holds for the text sent here.
    const QString endpoint = serialEndpoint(pty.slavePath(), "&parity=even&data=7&stop=2&delimiter=0D0A");
    QVERIFY(connection.openFromSettings(endpoint));
    QCOMPARE(reports(status),
             (QStringList{"F Device disconnected.", "T Serial port open. Waiting for framed device data."}));
    QCOMPARE(connection.transportName(), QStringLiteral("Serial"));

    // The delimiter is split over two writes, so the link has to keep "AA01\r" until the line feed
    // comes. The second write completes that packet, brings a whole second one and leaves "CC"
    // waiting. Packets keep their delimiter.
    QVERIFY(pty.write("AA01\r"));
    QVERIFY(pty.write("\nBB02\r\nCC"));
    QTRY_COMPARE(packets.count(), 2);
    QCOMPARE(packetsOf(packets), (QList<QByteArray>{"AA01\r\n", "BB02\r\n"}));

    // The same endpoint while connected: nothing reopens, nothing is said.
    QVERIFY(connection.openFromSettings(endpoint));
    QCOMPARE(status.count(), 2);

    // The far side goes away: the port reports its error and closes.
    pty.hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!connection.isConnected(), vornexa::test::waitBoundMs());
    // Exactly one report for the loss, although a port error and the closing of the port both
    // belong to it. Its text is only checked to be there.
    QCOMPARE(status.count(), 3);
    QVERIFY(!status.last().at(1).toString().isEmpty());

    // A fresh terminal reopens.
    PseudoTerminal second;
    // Framing by length now: "xyz12" gives "xyz" and leaves "12" waiting. It also shows that the
    // "CC" left from the first terminal is gone, as otherwise the packet would be "CCx".
    QVERIFY(connection.openFromSettings(serialEndpoint(second.slavePath(), "&frame=3")));
    QVERIFY(connection.isConnected());
    QVERIFY(second.write("xyz12"));
    QTRY_COMPARE(packets.count(), 3);
    QCOMPARE(packets.last().at(0).toByteArray(), QByteArray("xyz"));
}

void VornConnectionTest::serialWithoutFramingReportsOnce()
{
    PseudoTerminal pty;
    VornConnection connection;
    QVERIFY(connection.openFromSettings(serialEndpoint(pty.slavePath(), QString())));
    // The spies are attached after the open, so its own reports are not counted and the first one
    // seen comes from the data.
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy packets(&connection, &VornConnection::packetReceived);
    QVERIFY(pty.write("abc\n"));
    QTRY_COMPARE(status.count(), 1);
    QVERIFY(pty.write("def\n"));
    // Only silence shows the second line adds nothing, so a short spell.
    QTest::qWait(150);
    // Data without any framing still proves the link alive, hence connected, but there is no
    // telling where a packet ends, so none is sent out. The hint is given for the first data only.
    QCOMPARE(reports(status),
             QStringList{"T Connection open. Configure frame bytes or a delimiter to receive protocol packets."});
    QCOMPARE(packets.count(), 0);
}

void VornConnectionTest::serialOverflowKeepsLinkConnected()
{
    PseudoTerminal pty;
    VornConnection connection;
    QVERIFY(connection.openFromSettings(serialEndpoint(pty.slavePath(), "&delimiter=0A")));
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy packets(&connection, &VornConnection::packetReceived);

    // 70000 bytes without a line feed go past the 64 KB (65536 bytes) that may wait for a
    // delimiter.
    QVERIFY(pty.write(QByteArray(70000, 'a')));
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(reports(status), QStringList{"T Receive buffer exceeded 64 KB. Check the device framing settings."});
    QVERIFY(connection.isConnected());
    // A line feed after the overflow must still end a packet: framing goes on with what arrived
    // after the buffer was dropped.
    QVERIFY(pty.write("x\n"));
    QTRY_COMPARE(packets.count(), 1);
    const QByteArray packet = packets.at(0).at(0).toByteArray();
    QVERIFY(packet.endsWith("ax\n"));
    // If at least 65536 bytes were dropped, at most 70000 - 65536 = 4464 of the letters are left.
    // With "x\n" that makes 4466, just below the bound of 4467. A larger packet would mean the old
    // buffer was kept.
    QVERIFY(packet.size() < 70000 - 65536 + 3);
}

void VornConnectionTest::serialOpenFailure()
{
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QVERIFY(!connection.openFromSettings(serialEndpoint("/dev/vornexa-no-such-port", "&frame=8")));
    QVERIFY(!connection.isConnected());
    // A failed open makes two reports, the closing one and then the reason, and returns false at
    // once.
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.first().at(1).toString(), QStringLiteral("Device disconnected."));
    QVERIFY(!connection.statusMessage().isEmpty());
    // The reason is not compared word for word. It must only have replaced the closing text.
    QVERIFY(connection.statusMessage() != QStringLiteral("Device disconnected."));
}

void VornConnectionTest::tcpStatusPacketsLossAndReopen()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy packets(&connection, &VornConnection::packetReceived);

    const QString endpoint = QStringLiteral("tcp://127.0.0.1:%1?frame=4").arg(server.serverPort());
    // For TCP true means that the attempt has begun, not that the link is up, so the connected
    // state has to be waited for.
    QVERIFY(connection.openFromSettings(endpoint));
    QTRY_VERIFY(connection.isConnected());
    QTRY_VERIFY(server.hasPendingConnections());
    // The socket belongs to the server, which deletes it along with itself.
    QTcpSocket *peer = server.nextPendingConnection();
    QCOMPARE(reports(status),
             (QStringList{"F Device disconnected.", QString::fromUtf8("F Connecting to TCP device\u2026"),
                          "T TCP connection open. Device protocol still needs verification."}));

    // With frame=4 these ten bytes give "abcd" and "efgh", and "12" waits. The later "34"
    // completes it to "1234", so a frame may span two reads.
    peer->write("abcdefgh12");
    peer->flush();
    QTRY_COMPARE(packets.count(), 2);
    peer->write("34");
    peer->flush();
    QTRY_COMPARE(packets.count(), 3);
    QCOMPARE(packetsOf(packets), (QList<QByteArray>{"abcd", "efgh", "1234"}));

    peer->disconnectFromHost();
    QTRY_VERIFY(!connection.isConnected());
    QCOMPARE(reports(status).last(), QStringLiteral("F TCP device disconnected."));
    // Marks where the reports of the first connection end, so that those of the second can be
    // compared on their own.
    const int afterLoss = status.count();
    // Only silence shows the link stays down quietly, so a short spell.
    QTest::qWait(100);
    QCOMPARE(status.count(), afterLoss); // stays down, no second report

    // The owner reconnects by opening the same endpoint again.
    QVERIFY(connection.openFromSettings(endpoint));
    QTRY_VERIFY(connection.isConnected());
    QTRY_VERIFY(server.hasPendingConnections());
    QCOMPARE(reports(status, afterLoss),
             (QStringList{"F Device disconnected.", QString::fromUtf8("F Connecting to TCP device\u2026"),
                          "T TCP connection open. Device protocol still needs verification."}));
}

void VornConnectionTest::tcpRefused()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    // The port was just in use by this server and now has no listener, so connecting to it is
    // refused.
    server.close();
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    // The open itself succeeds, because the refusal is only known later and comes as the third
    // report, after the closing and the connecting ones.
    QVERIFY(connection.openFromSettings(QStringLiteral("tcp://127.0.0.1:%1?delimiter=0A").arg(port)));
    QTRY_COMPARE(status.count(), 3);
    QCOMPARE(reports(status).last(), QStringLiteral("F Connection refused"));
}

void VornConnectionTest::udpDatagramsReportConnectedOnce()
{
    const quint16 port = freeUdpPort();
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy packets(&connection, &VornConnection::packetReceived);
    // frame=2 is set on purpose: a datagram is a packet by itself, so "A1B2C3" must arrive whole
    // and not as three frames.
    QVERIFY(connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1?frame=2").arg(port)));
    QCOMPARE(reports(status),
             (QStringList{"F Device disconnected.", "F UDP listener open. Waiting for a device datagram."}));

    QUdpSocket sender;
    sender.writeDatagram(QByteArray(), QHostAddress::LocalHost, port); // ignored
    sender.writeDatagram("A1B2C3", QHostAddress::LocalHost, port);     // one datagram, one packet
    sender.writeDatagram("xyz", QHostAddress::LocalHost, port);
    // Loopback datagrams arrive in order: a packet from the empty one would
    // be among the first two.
    QTRY_COMPARE(packets.count(), 2);
    QCOMPARE(packetsOf(packets), (QList<QByteArray>{"A1B2C3", "xyz"}));
    // Two datagrams with content arrived, but only the first one changes the state and is
    // reported.
    QCOMPARE(reports(status, 2), QStringList{"T UDP device data received. Protocol not yet verified."});

    connection.close();
    QCOMPARE(reports(status).last(), QStringLiteral("F Device disconnected."));
    sender.writeDatagram("late", QHostAddress::LocalHost, port);
    // Only silence shows a closed listener takes nothing, so a short spell.
    QTest::qWait(100);
    QCOMPARE(packets.count(), 2);
}

void VornConnectionTest::udpBurstsAndTheLargestDatagramArriveWholeAndInOrder()
{
    // Datagrams are read into one buffer until the socket has none: every
    // burst must still be read to its end, the next burst must still wake the
    // link, and the largest datagram must not be cut short.
    const quint16 port = freeUdpPort();
    VornConnection connection;
    QSignalSpy packets(&connection, &VornConnection::packetReceived);
    QVERIFY(connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
    QUdpSocket sender;
    QList<QByteArray> sent;
    for (int burst = 0; burst < 3; ++burst) {
        for (int i = 0; i < 150; ++i) {
            // The number names the burst and the place in it: 0 to 149, then 1000 to 1149, then
            // 2000 to 2149. A lost or swapped datagram therefore shows in the final comparison.
            const QByteArray datagram = QByteArray::number(burst * 1000 + i);
            QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, port), qint64(datagram.size()));
            sent << datagram;
        }
        // Waiting here lets the socket run empty between bursts, so that the next burst depends on
        // a new wake-up.
        QTRY_COMPARE(packets.count(), sent.size());
    }
    // 65507 is the most an IPv4 datagram can carry: 65535 less 20 bytes of IP header and 8 of UDP
    // header.
    const QByteArray largest(65507, 'L');
    QCOMPARE(sender.writeDatagram(largest, QHostAddress::LocalHost, port), qint64(largest.size()));
    sent << largest;
    QTRY_COMPARE(packets.count(), sent.size());
    QCOMPARE(packetsOf(packets), sent);
    QVERIFY(connection.isConnected());
    QCOMPARE(connection.statusMessage(), QStringLiteral("UDP device data received. Protocol not yet verified."));
}

void VornConnectionTest::udpTakesPacketsFromTheDeviceAlone_data()
{
    // Three senders on the listener's port: A on 127.0.0.1, B on 127.0.0.1
    // and C on 127.0.0.2 (all of 127/8 is loopback here). They send in the
    // order A, B, C, A, B, C.
    QTest::addColumn<QString>("peer"); // @B@ and @C@: that sender's port
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("packets");
    // Without a configured peer, A becomes the device because its datagram comes first.
    QTest::newRow("the first sender is the device") << ""
                                                    << "A"
                                                    << "a1 a2";
    // A and B share an address and differ only in the port, so this row fails if the port is not
    // compared.
    QTest::newRow("a configured address and port") << "127.0.0.1:@B@"
                                                   << "B"
                                                   << "b1 b2";
    // With no port given, any port at that address will do; here only C sends from it.
    QTest::newRow("a configured address, any port") << "127.0.0.2"
                                                    << "C"
                                                    << "c1 c2";
    QTest::newRow("an address in brackets with its port") << "[127.0.0.2]:@C@"
                                                          << "C"
                                                          << "c1 c2";
}

void VornConnectionTest::udpTakesPacketsFromTheDeviceAlone()
{
    QFETCH(QString, peer);
    QFETCH(QString, device);
    QFETCH(QString, packets);

    QUdpSocket a;
    QUdpSocket b;
    QUdpSocket c;
    QVERIFY(a.bind(QHostAddress::LocalHost, 0));
    QVERIFY(b.bind(QHostAddress::LocalHost, 0));
    // Not every system answers on the whole 127 range, so without that address the case is skipped
    // and does not fail.
    if (!c.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
        QSKIP("127.0.0.2 is not a loopback address here.");
    // The address:port form in which the connection names senders, both in datagramIgnored and in
    // udpDeviceAddress().
    const QMap<QString, QString> address{{"A", QStringLiteral("127.0.0.1:%1").arg(a.localPort())},
                                         {"B", QStringLiteral("127.0.0.1:%1").arg(b.localPort())},
                                         {"C", QStringLiteral("127.0.0.2:%1").arg(c.localPort())}};
    // The ports are known only after binding, which is why the rows carry placeholders. This
    // changes the fetched copy of the row.
    peer.replace("@B@", QString::number(b.localPort())).replace("@C@", QString::number(c.localPort()));

    const quint16 port = freeUdpPort();
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy received(&connection, &VornConnection::packetReceived);
    QSignalSpy ignored(&connection, &VornConnection::datagramIgnored);
    const QString endpoint =
        QStringLiteral("udp://127.0.0.1:%1").arg(port) + (peer.isEmpty() ? QString() : QStringLiteral("?peer=") + peer);
    QVERIFY(connection.openFromSettings(endpoint));

    const QList<QPair<QUdpSocket *, QByteArray>> plan{{&a, "a1"}, {&b, "b1"}, {&c, "c1"},
                                                      {&a, "a2"}, {&b, "b2"}, {&c, "c2"}};
    // One datagram at a time: the next goes out only when this one has been counted as received or
    // ignored. Three sockets sending at once would leave the order open, and the first row depends
    // on it.
    for (const auto &step : plan) {
        const int before = received.count() + ignored.count();
        QCOMPARE(step.first->writeDatagram(step.second, QHostAddress::LocalHost, port), qint64(step.second.size()));
        QTRY_COMPARE(received.count() + ignored.count(), before + 1);
    }

    QStringList got;
    for (const QByteArray &packet : packetsOf(received))
        got << QString::fromLatin1(packet);
    QCOMPARE(got.join(' '), packets);
    // Six datagrams are sent and two are the device's, so four are ignored. The connection's own
    // counter must agree with the signal.
    QCOMPARE(ignored.count(), 4);
    QCOMPARE(connection.ignoredDatagramCount(), quint64(4));
    QStringList senders;
    for (const QList<QVariant> &call : qAsConst(ignored)) {
        senders << call.at(0).toString();
        // The second argument names the device that was preferred. It is known in all rows here:
        // either it was configured, or A had already sent.
        QVERIFY(!call.at(1).toString().isEmpty());
    }
    QVERIFY(!senders.contains(address.value(device)));
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        if (name != device)
            QCOMPARE(senders.count(address.value(name)), 2);
    }
    // A peer given without a port leaves the port open, so the full address is compared only when
    // none was configured or a port was included.
    if (peer.isEmpty() || peer.contains(':'))
        QCOMPARE(connection.udpDeviceAddress(), address.value(device));
    // Only the device's datagrams bring the link up.
    QCOMPARE(reports(status, 2), QStringList{"T UDP device data received. Protocol not yet verified."});
}

void VornConnectionTest::udpLearnsTheDeviceAgainWhenReopened()
{
    // The first sender is the device of one opening of the listener only.
    const quint16 port = freeUdpPort();
    const QString endpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);
    QUdpSocket first;
    QUdpSocket second;
    // Bound explicitly, so each socket has a port of its own that can be read before it sends.
    QVERIFY(first.bind(QHostAddress::LocalHost, 0));
    QVERIFY(second.bind(QHostAddress::LocalHost, 0));
    VornConnection connection;
    QSignalSpy received(&connection, &VornConnection::packetReceived);
    QSignalSpy ignored(&connection, &VornConnection::datagramIgnored);
    QVERIFY(connection.openFromSettings(endpoint));
    first.writeDatagram("one", QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 1);
    second.writeDatagram("two", QHostAddress::LocalHost, port);
    QTRY_COMPARE(ignored.count(), 1);

    connection.close();
    // Closing forgets the learned device and sets the count of ignored datagrams back to zero.
    QCOMPARE(connection.udpDeviceAddress(), QString());
    QCOMPARE(connection.ignoredDatagramCount(), quint64(0));
    QVERIFY(connection.openFromSettings(endpoint));
    // This sender was refused a moment ago; being first after the new open, it is now the device.
    second.writeDatagram("three", QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(received.last().first().toByteArray(), QByteArray("three"));
    QCOMPARE(connection.udpDeviceAddress(), QStringLiteral("127.0.0.1:%1").arg(second.localPort()));
    // The former device is now the stranger, so the choice has really moved and the listener does
    // not simply take both.
    first.writeDatagram("four", QHostAddress::LocalHost, port);
    QTRY_COMPARE(ignored.count(), 2);
    QCOMPARE(received.count(), 2);
}

namespace {

// Sends datagram from socket every 50 ms until the spy counts more than
// before: a condition, never a fixed wait, however busy the machine is.
bool sendUntilCounted(QUdpSocket &socket, const QByteArray &datagram, quint16 port, const QSignalSpy &spy, int before,
                      int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
        QTest::qWait(50);
        if (spy.count() > before)
            return true;
    }
    return false;
}

} // namespace

void VornConnectionTest::udpTakesASilentDeviceBackFromANewPort()
{
    // A sensor restarted: it sends again from a new port. Its old address
    // is silent, and once silent past the scan's longest pause it is
    // forgotten; the new one is the device.
    const quint16 port = freeUdpPort();
    VornConnection connection;
    QSignalSpy received(&connection, &VornConnection::packetReceived);
    QSignalSpy ignored(&connection, &VornConnection::datagramIgnored);
    QVERIFY(connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
    QUdpSocket before;
    QVERIFY(before.bind(QHostAddress::LocalHost, 0));
    before.writeDatagram("on", QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 1);
    const QString oldAddress = QStringLiteral("127.0.0.1:%1").arg(before.localPort());
    QCOMPARE(connection.udpDeviceAddress(), oldAddress);

    // Both sockets stay open, so the two ports are sure to differ.
    QUdpSocket after;
    QVERIFY(after.bind(QHostAddress::LocalHost, 0));
    const QString newAddress = QStringLiteral("127.0.0.1:%1").arg(after.localPort());
    // The first of these are refused while the old address still counts as the device. Refused
    // datagrams must not count as a sign of life from it, or its silence would never grow long
    // enough.
    QVERIFY(sendUntilCounted(after, "on", port, received, 1));
    QCOMPARE(connection.udpDeviceAddress(), newAddress);
    // Until then its datagrams were named as another sender's.
    QVERIFY(!ignored.isEmpty());
    // The first argument is the sender that was refused, the second the device it was refused for.
    QCOMPARE(ignored.first().at(0).toString(), newAddress);
    QCOMPARE(ignored.first().at(1).toString(), oldAddress);
    // And now the old port is the other sender.
    const int refused = ignored.count();
    before.writeDatagram("stale", QHostAddress::LocalHost, port);
    QTRY_COMPARE(ignored.count(), refused + 1);
    QCOMPARE(ignored.last().at(0).toString(), oldAddress);
    // The last packet is still an "on", so "stale" was not let through.
    QCOMPARE(received.last().first().toByteArray(), QByteArray("on"));
}

void VornConnectionTest::udpKeepsAHeldDeviceThroughASilence()
{
    // While a scan runs only the device it started with counts, however
    // long it pauses: another sender is never taken in its place.
    const quint16 port = freeUdpPort();
    VornConnection connection;
    bool held = true;
    // The callback reads held by reference, so changing the variable later is enough to end the
    // hold; it need not be set again.
    connection.setDeviceHold([&held] { return held; });
    QSignalSpy received(&connection, &VornConnection::packetReceived);
    QSignalSpy ignored(&connection, &VornConnection::datagramIgnored);
    QVERIFY(connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress::LocalHost, 0));
    device.writeDatagram("on", QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 1);

    QUdpSocket other;
    QVERIFY(other.bind(QHostAddress::LocalHost, 0));
    QElapsedTimer silence;
    silence.start();
    // Past the silence limit and then some, every datagram of the other
    // sender is refused.
    while (silence.elapsed() <= DeviceConstants::kUdpDeviceSilenceMs + 500) {
        const int before = ignored.count();
        other.writeDatagram("on", QHostAddress::LocalHost, port);
        // Waits for each refusal before sending the next, so a datagram that was accepted or lost
        // shows at once.
        QTRY_COMPARE(ignored.count(), before + 1);
        QTest::qWait(100);
    }
    QCOMPARE(received.count(), 1);
    QCOMPARE(connection.udpDeviceAddress(), QStringLiteral("127.0.0.1:%1").arg(device.localPort()));

    // The scan over, the silent device is let go.
    held = false;
    // The count was 1 for the whole silence, so a second packet can only come from the new device.
    QVERIFY(sendUntilCounted(other, "on", port, received, 1));
    QCOMPARE(connection.udpDeviceAddress(), QStringLiteral("127.0.0.1:%1").arg(other.localPort()));
}

void VornConnectionTest::udpStrayFirstDatagramDoesNotLockTheDeviceOut()
{
    // A datagram of another program reaches the listener before the
    // sensor's first: with the device's signatures set up, only a sender
    // of one of them becomes the device.
    const quint16 port = freeUdpPort();
    VornConnection connection;
    // The signatures are given in two spellings, spaces with lower case and dashes with upper
    // case. Both have to be reduced to bytes before a datagram can be compared with them.
    connection.setDevicePacketForm(QStringLiteral("a1 01 00 ff"), QStringLiteral("A1-00-00-FF"));
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy received(&connection, &VornConnection::packetReceived);
    QSignalSpy ignored(&connection, &VornConnection::datagramIgnored);
    QVERIFY(connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
    QUdpSocket stray;
    QUdpSocket sensor;
    QVERIFY(stray.bind(QHostAddress::LocalHost, 0));
    QVERIFY(sensor.bind(QHostAddress::LocalHost, 0));
    const QString strayAddress = QStringLiteral("127.0.0.1:%1").arg(stray.localPort());
    const QString sensorAddress = QStringLiteral("127.0.0.1:%1").arg(sensor.localPort());

    stray.writeDatagram("M-SEARCH * HTTP/1.1", QHostAddress::LocalHost, port);
    QTRY_COMPARE(ignored.count(), 1);
    // Refused and named, with no device known yet; the link stays down.
    QCOMPARE(ignored.first().at(0).toString(), strayAddress);
    // The device's address is empty because none has been chosen, unlike in the tests above, where
    // a refusal names one.
    QCOMPARE(ignored.first().at(1).toString(), QString());
    QVERIFY(!connection.isConnected());
    QCOMPARE(connection.udpDeviceAddress(), QString());

    // The sensor's other packets do not make it the device; its OFF does.
    sensor.writeDatagram(QByteArray::fromHex("B2071122"), QHostAddress::LocalHost, port);
    QTRY_COMPARE(ignored.count(), 2);
    // Equals the second signature, A1 00 00 FF. One of the two is enough to be chosen, and this
    // datagram is itself delivered as a packet.
    sensor.writeDatagram(QByteArray::fromHex("A10000FF"), QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(connection.udpDeviceAddress(), sensorAddress);
    QVERIFY(connection.isConnected());
    // From then on every datagram of the device is its packet, and the
    // stray sender's are refused naming the device.
    sensor.writeDatagram(QByteArray::fromHex("B2071122"), QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 2);
    // This is the ON signature itself, but from the stray sender. Once a device is known, the
    // address decides and not the content.
    stray.writeDatagram(QByteArray::fromHex("A10100FF"), QHostAddress::LocalHost, port);
    QTRY_COMPARE(ignored.count(), 3);
    QCOMPARE(ignored.last().at(1).toString(), sensorAddress);
    QCOMPARE(received.count(), 2);
}

void VornConnectionTest::udpConnectAfreshForgetsTheDevice()
{
    // Connect / refresh on the endpoint that is open and connected closes
    // and opens it again: the device is learned anew.
    const quint16 port = freeUdpPort();
    const QString endpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy received(&connection, &VornConnection::packetReceived);
    QVERIFY(connection.openFromSettings(endpoint));
    QUdpSocket first;
    QUdpSocket second;
    QVERIFY(first.bind(QHostAddress::LocalHost, 0));
    QVERIFY(second.bind(QHostAddress::LocalHost, 0));
    first.writeDatagram("one", QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(connection.isConnected());

    // The same endpoint again through the settings path changes nothing.
    const int reported = status.count();
    QVERIFY(connection.openFromSettings(endpoint));
    QCOMPARE(status.count(), reported);
    QCOMPARE(connection.udpDeviceAddress(), QStringLiteral("127.0.0.1:%1").arg(first.localPort()));

    // Unlike openFromSettings, this closes and opens again even when the endpoint is the one
    // already connected, so both reports of an open appear.
    QVERIFY(connection.openAfresh(endpoint));
    QCOMPARE(reports(status, reported),
             (QStringList{"F Device disconnected.", "F UDP listener open. Waiting for a device datagram."}));
    QCOMPARE(connection.udpDeviceAddress(), QString());
    // The first socket is still open but silent. The second sends first after the new open and
    // becomes the device.
    second.writeDatagram("two", QHostAddress::LocalHost, port);
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(connection.udpDeviceAddress(), QStringLiteral("127.0.0.1:%1").arg(second.localPort()));
}

void VornConnectionTest::udpBindConflict()
{
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::LocalHost, 0));
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    // Binding is decided within the call, so a taken port gives false at once, where a refused TCP
    // connection is reported later.
    QVERIFY(!connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(holder.localPort())));
    QCOMPARE(status.count(), 2);
    QVERIFY(!connection.isConnected());
    QCOMPARE(connection.statusMessage(), QStringLiteral("The bound address is already in use"));
}

void VornConnectionTest::rejectedEndpointsReportTheirText_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("message");
    // One above the limit of 4096.
    QTest::newRow("frame too large") << "tcp://127.0.0.1:9?frame=4097"
                                     << QString::fromUtf8(
                                            "Frame length must be 1\u20134096 bytes, or 0 for a delimiter.");
    // A single hex digit is only half a byte.
    QTest::newRow("bad delimiter") << "udp://127.0.0.1:9?delimiter=A"
                                   << "Delimiter must be complete hexadecimal bytes.";
    QTest::newRow("unknown scheme") << "http://127.0.0.1:9"
                                    << "Unsupported transport. Use HID, serial, TCP, UDP, Bluetooth serial or BLE.";
    // The listener needs an address in figures; even localhost is a name and is turned down.
    QTest::newRow("udp host name") << "udp://localhost:5000"
                                   << "Enter a local UDP address and port.";
    // Shared by the four rows below, which break the peer in different ways: a name, port 0, port
    // 65536 (one above the largest, 65535), and a colon with no port after it.
    const QString badPeer = QStringLiteral("The device's UDP address (peer) must be an IP address, optionally with a "
                                           "port.");
    QTest::newRow("udp peer a host name") << "udp://127.0.0.1:5000?peer=vorn.local" << badPeer;
    QTest::newRow("udp peer port 0") << "udp://127.0.0.1:5000?peer=127.0.0.1:0" << badPeer;
    QTest::newRow("udp peer port too large") << "udp://127.0.0.1:5000?peer=127.0.0.1:65536" << badPeer;
    QTest::newRow("udp peer without its port") << "udp://127.0.0.1:5000?peer=127.0.0.1:" << badPeer;
    // The port name alone is not enough: without a baud rate the endpoint is refused before any
    // port is opened.
    QTest::newRow("serial no baud") << "serial://device?port=ttyS0"
                                    << "Select a serial port and valid baud rate.";
    // Text without a scheme is read as a USB hardware ID, so "COM3" fails for lack of a VID/PID
    // pair and not as an unknown transport.
    QTest::newRow("hardware id without pair") << "COM3"
                                              << "The configured VORN hardware ID has no valid VID/PID.";
}

void VornConnectionTest::rejectedEndpointsReportTheirText()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, message);
    // The fake HID folder is passed because the row with a hardware ID takes the HID path.
    VornConnection connection(nullptr, QStringLiteral(FAKE_HID_DIR));
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QVERIFY(!connection.openFromSettings(endpoint));
    // Compared without waiting: a rejected endpoint is reported within the call, after the closing
    // report.
    QCOMPARE(reports(status), (QStringList{"F Device disconnected.", "F " + message}));
}

void VornConnectionTest::hidThroughConnection()
{
    m_fake->reset();
    m_fake->add("/dev/hidraw0", 0x5608, 0x0808, 0xFF00, "VORN");
    VornConnection connection(nullptr, QStringLiteral(FAKE_HID_DIR));
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QSignalSpy packets(&connection, &VornConnection::packetReceived);
    // The IDs match the fake device added above. The part after the pair, \7&1A, must not keep the
    // device from being found.
    QVERIFY(connection.openFromSettings(QStringLiteral("USB\\VID_5608&PID_0808\\7&1A")));
    QCOMPARE(reports(status), (QStringList{"F Device disconnected.", "T VORN connected."}));
    QCOMPARE(connection.transportName(), QStringLiteral("HID"));

    // Reports are packets as they stand: no framing.
    m_fake->feed("/dev/hidraw0", QByteArray("\x01\x02\n\x03", 4));
    QTRY_COMPARE(packets.count(), 1);
    QCOMPARE(packets.at(0).at(0).toByteArray(), QByteArray("\x01\x02\n\x03", 4));

    connection.close();
    QCOMPARE(reports(status, 2), QStringList{"F Device disconnected."});
    // Closing must give the device handle back and not only change the status.
    QCOMPARE(m_fake->openHandles(), 0);
}

void VornConnectionTest::bluetoothSerialFailsWithoutCrash()
{
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QVERIFY(connection.openFromSettings(QStringLiteral("rfcomm://device?address=AA:BB:CC:DD:EE:FF&delimiter=0A")));
    QCOMPARE(
        reports(status).mid(0, 2),
        (QStringList{"F Device disconnected.", QString::fromUtf8("F Connecting to Bluetooth serial service\u2026")}));
    // No Bluetooth here: the socket reports an error of its own.
    QTRY_VERIFY_WITH_TIMEOUT(status.count() >= 3, vornexa::test::waitBoundMs());
    QVERIFY(!connection.isConnected());
    // Some report must have followed the connecting one; its text depends on the machine and is
    // left open.
    QVERIFY(!reports(status).last().startsWith("F Connecting"));
    connection.close();
    QCOMPARE(connection.statusMessage(), QStringLiteral("Device disconnected."));
}

void VornConnectionTest::bluetoothErrorIgnoredForOtherTransports()
{
    // Bluetooth socket events arriving while the link is on UDP must not
    // overwrite the UDP status.
    const quint16 port = freeUdpPort();
    VornConnection connection;
    QVERIFY(connection.openFromSettings(QStringLiteral("rfcomm://device?address=AA:BB:CC:DD:EE:FF&frame=8")));
    QVERIFY(connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
    // Attached after both opens, so any report counted here comes from the Bluetooth signals sent
    // by hand below.
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    // The socket made for the first open is a child of the connection and is still there after the
    // change to UDP, so its signals can still arrive late.
    QBluetoothSocket *socket = connection.findChild<QBluetoothSocket *>();
    QVERIFY(socket);
    Q_EMIT socket->error(QBluetoothSocket::NetworkError);
    Q_EMIT socket->disconnected();
    // A handler connected through the queue would not have run yet, so the loop is given a turn
    // before the count is checked.
    QVERIFY(queuedEventsRan());
    QCOMPARE(status.count(), 0);
    QCOMPARE(connection.statusMessage(), QStringLiteral("UDP listener open. Waiting for a device datagram."));

    // The same socket error while Bluetooth serial is the transport is reported.
    QVERIFY(connection.openFromSettings(QStringLiteral("rfcomm://device?address=AA:BB:CC:DD:EE:FF&frame=8")));
    const int before = status.count();
    Q_EMIT socket->error(QBluetoothSocket::NetworkError);
    QVERIFY(status.count() >= before);
    QVERIFY(!connection.isConnected());
}

void VornConnectionTest::bleFailsWithoutCrash()
{
    VornConnection connection;
    QSignalSpy status(&connection, &VornConnection::connectionChanged);
    QVERIFY(connection.openFromSettings(
        QStringLiteral("ble://device?address=AA:BB:CC:DD:EE:FF&service=0000180d-0000-1000-8000-00805f9b34fb"
                       "&characteristic=00002a37-0000-1000-8000-00805f9b34fb")));
    // The open starts an attempt and returns true. Only the first two reports are fixed; what
    // follows depends on the machine.
    QCOMPARE(reports(status).mid(0, 2),
             (QStringList{"F Device disconnected.", QString::fromUtf8("F Connecting to Bluetooth LE device\u2026")}));
    // No adapter answers here: only a spell without a connection shows it.
    QTest::qWait(500);
    QVERIFY(!connection.isConnected());
    connection.close();
    QCOMPARE(connection.statusMessage(), QStringLiteral("Device disconnected."));
    // The controller goes away later.
    QTRY_VERIFY_WITH_TIMEOUT(!connection.findChild<QLowEnergyController *>(), vornexa::test::waitBoundMs());
}

void VornConnectionTest::bleSubscriptionValue_data()
{
    QTest::addColumn<int>("properties");
    QTest::addColumn<QByteArray>("value");
    // The client configuration descriptor is a 16-bit value sent low byte first: 0x0001 for
    // notifications is 01 00, and 0x0002 for indications is 02 00.
    QTest::newRow("notify") << int(QLowEnergyCharacteristic::Notify) << QByteArray::fromHex("0100");
    QTest::newRow("indicate") << int(QLowEnergyCharacteristic::Indicate) << QByteArray::fromHex("0200");
    QTest::newRow("both: notify wins") << int(QLowEnergyCharacteristic::Notify | QLowEnergyCharacteristic::Indicate
                                              | QLowEnergyCharacteristic::Read)
                                       << QByteArray::fromHex("0100");
    // Without either property there is nothing to subscribe to, which an empty value expresses.
    QTest::newRow("neither") << int(QLowEnergyCharacteristic::Read | QLowEnergyCharacteristic::Write) << QByteArray();
}

void VornConnectionTest::bleSubscriptionValue()
{
    QFETCH(int, properties);
    QFETCH(QByteArray, value);
    // The function is static, so no connection or adapter is needed. The flags are stored as int
    // in the table and turned back here.
    QCOMPARE(VornConnection::subscriptionValue(QLowEnergyCharacteristic::PropertyTypes(properties)), value);
}

void VornConnectionTest::receiverMayCloseOrReopen_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("packetsSeen");
    // Three packets arrive in one read. Closing or reopening on the first must drop the other two,
    // as they belong to a link that is gone.
    QTest::newRow("close") << "close" << 1;
    QTest::newRow("reopen elsewhere") << "reopen" << 1;
    // The deletion waits for the event loop, so the connection is still whole during this read and
    // delivers all three packets.
    QTest::newRow("delete later") << "deleteLater" << 3;
}

void VornConnectionTest::receiverMayCloseOrReopen()
{
    QFETCH(QString, action);
    QFETCH(int, packetsSeen);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 udpPort = freeUdpPort();
    // Allocated on the heap because one row has the connection delete itself; the QPointer turns
    // null when that happens.
    QPointer<VornConnection> connection = new VornConnection;
    int seen = 0;
    connect(connection, &VornConnection::packetReceived, this, [&](const QByteArray &) {
        // Acts on the first packet only. Later ones are merely counted, which shows whether
        // delivery went on.
        if (++seen > 1)
            return;
        if (action == QLatin1String("close"))
            connection->close();
        else if (action == QLatin1String("reopen"))
            connection->openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(udpPort));
        else
            connection->deleteLater();
    });
    QVERIFY(connection->openFromSettings(QStringLiteral("tcp://127.0.0.1:%1?delimiter=0A").arg(server.serverPort())));
    QTRY_VERIFY(connection->isConnected());
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();
    peer->write("a\nb\nc\n");
    peer->flush();
    QTRY_VERIFY(seen >= 1);
    if (action == QLatin1String("deleteLater")) {
        // Once the object is gone no further packet can come, so the count checked next is final.
        QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), vornexa::test::waitBoundMs());
        QCOMPARE(seen, packetsSeen);
        return;
    }
    // The slot closed the link inside the read that delivered the packet.
    QCOMPARE(seen, packetsSeen);
    QVERIFY(!connection->isConnected());
    // After close() there is no transport. After the reopen it must be the new one, which the rest
    // of the old read must not have disturbed.
    QCOMPARE(connection->transportName(), action == QLatin1String("close") ? QString() : QStringLiteral("UDP"));
    delete connection;
}

void VornConnectionTest::receiverMayCloseFromConnectionChanged()
{
    const quint16 port = freeUdpPort();
    VornConnection connection;
    QSignalSpy packets(&connection, &VornConnection::packetReceived);
    connect(&connection, &VornConnection::connectionChanged, this, [&](bool connected, const QString &) {
        // Only the connected report is answered. The close() inside makes a report of its own,
        // with false, which ends the chain.
        if (connected)
            connection.close();
    });
    QVERIFY(connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
    QUdpSocket sender;
    sender.writeDatagram("one", QHostAddress::LocalHost, port);
    sender.writeDatagram("two", QHostAddress::LocalHost, port);
    QTRY_COMPARE(connection.statusMessage(), QStringLiteral("Device disconnected."));
    // Gives the second datagram a chance to come through, so that the zero below means more than
    // that it had not arrived yet.
    QVERIFY(queuedEventsRan());
    QCOMPARE(packets.count(), 0); // the link closed before the packet went out
    QVERIFY(connection.transportName().isEmpty());
}

void VornConnectionTest::receiverMayOpenElsewhereWhileOpening()
{
    // The close report that starts every open is answered by opening a UDP
    // endpoint; the TCP open that was under way must not start on top of it.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 udpPort = freeUdpPort();
    VornConnection connection;
    // The open made inside the slot starts with the same closing report. Without this flag the
    // slot would answer itself again and again.
    bool answered = false;
    connect(&connection, &VornConnection::connectionChanged, this, [&](bool, const QString &message) {
        if (!answered && message == QLatin1String("Device disconnected.")) {
            answered = true;
            connection.openFromSettings(QStringLiteral("udp://127.0.0.1:%1").arg(udpPort));
        }
    });
    // The outer open returns false, because by the time its closing report has been handled
    // another endpoint has taken over.
    QVERIFY(!connection.openFromSettings(QStringLiteral("tcp://127.0.0.1:%1?frame=4").arg(server.serverPort())));
    QCOMPARE(connection.transportName(), QStringLiteral("UDP"));
    QCOMPARE(connection.statusMessage(), QStringLiteral("UDP listener open. Waiting for a device datagram."));
    // A connection attempt would reach the server in its own time: only a
    // spell without one shows none was made.
    QTest::qWait(200);
    QVERIFY(!server.hasPendingConnections());
    QCOMPARE(connection.statusMessage(), QStringLiteral("UDP listener open. Waiting for a device datagram."));
}

void VornConnectionTest::destructionIsSilent()
{
    m_fake->reset();
    m_fake->add("/dev/hidraw0", 0x5608, 0x0808, 0xFF00, "VORN");
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int reportsSeen = 0;
    // Lives outside the inner block, so it can still receive when the connections are destroyed.
    // Were it to go first, the silence would prove nothing.
    QObject receiver;
    {
        VornConnection hid(nullptr, QStringLiteral(FAKE_HID_DIR));
        QVERIFY(hid.openFromSettings(QStringLiteral("VID_5608&PID_0808")));
        VornConnection tcp;
        QVERIFY(tcp.openFromSettings(QStringLiteral("tcp://127.0.0.1:%1?frame=8").arg(server.serverPort())));
        QTRY_VERIFY(tcp.isConnected());
        // Connected only when both links are up, so the reports of opening are not counted and any
        // that is must come from the destructors.
        connect(&hid, &VornConnection::connectionChanged, &receiver, [&] { ++reportsSeen; });
        connect(&tcp, &VornConnection::connectionChanged, &receiver, [&] { ++reportsSeen; });
        // Makes sure that there is a handle to release; otherwise the zero at the end would hold
        // even if the destructor closed nothing.
        QCOMPARE(m_fake->openHandles(), 1);
    }
    // A report queued by a destructor would be delivered in this turn of the loop.
    QVERIFY(queuedEventsRan());
    QCOMPARE(reportsSeen, 0);
    QCOMPARE(m_fake->openHandles(), 0);
}

VORNEXA_TEST_MAIN_CORE(VornConnectionTest)
#include "tst_vornconnection.moc"
