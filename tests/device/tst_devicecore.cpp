/*
 * Table-driven tests for the device core: hex text, packet classification, on/off tracking,
 * hardware ids, endpoint parsing and packet framing. Qt Test runs a slot once per row of the slot
 * with the same name plus _data, and QFETCH reads the columns by name, so column names and types
 * must agree in both. Rows hold input and expected output as plain values. The framing tests also
 * use two helpers that build a reproducible stream and feed it in random pieces. Each test creates
 * its own tracker, endpoint or framer, so rows share no state.
 */
#include "TestSupport.h"

#include "device/core/DeviceEndpoint.h"
#include "device/core/HardwareId.h"
#include "device/core/HexSignature.h"
#include "device/core/OnOffStateTracker.h"
#include "device/core/PacketClassification.h"
#include "device/core/PacketFramer.h"
#include "platform/HexId.h"

#include <QRandomGenerator>

class DeviceCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hexText_data();
    void hexText();
    void classify_data();
    void classify();
    void tracker_data();
    void tracker();
    void vidPid_data();
    void vidPid();
    void endpoint_data();
    void endpoint();
    void chunkingGivesSamePackets_data();
    void chunkingGivesSamePackets();
    void frameLengthBeatsDelimiter();
    void overflowBoundary_data();
    void overflowBoundary();
    void unframedStreamIsDropped();
};

void DeviceCoreTest::hexText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("empty") << ""
                           << "" << QByteArray() << "";
    QTest::newRow("separators and case") << "aa-bb:cc dd"
                                         << "AABBCCDD" << QByteArray::fromHex("aabbccdd") << "AA BB CC DD";
    // Characters that are not hex digits are dropped one by one, so "0x" is no prefix: its 0 stays
    // and its x goes. What remains of this text is 0, 0, 1 and 2.
    QTest::newRow("foreign characters vanish")
        << QString::fromUtf8("0x0G1\u00E42") << "0012" << QByteArray::fromHex("0012") << "00 12";
    QTest::newRow("three bytes") << "01 0a FF"
                                 << "010AFF" << QByteArray::fromHex("010aff") << "01 0A FF";
}

void DeviceCoreTest::hexText()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalized);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, formatted);
    QCOMPARE(normalizeHexId(typed), normalized);
    QCOMPARE(formatHexBytes(bytes), formatted);
    // What the dialog shows reads back as the stored compact form.
    QCOMPARE(normalizeHexId(formatHexBytes(bytes)), QString::fromLatin1(bytes.toHex().toUpper()));
}

void DeviceCoreTest::classify_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("expected");
    // The two signatures differ in their third byte alone, so a row passes only if that byte is
    // really compared.
    const QByteArray on = QByteArray::fromHex("a10100ff");
    const QByteArray off = QByteArray::fromHex("a10000ff");
    QTest::newRow("on") << on << "A10100FF"
                        << "A10000FF"
                        << "on";
    QTest::newRow("off") << off << "A10100FF"
                         << "A10000FF"
                         << "off";
    QTest::newRow("separators and case") << on << "a1 01:00-ff"
                                         << "A10000FF"
                                         << "on";
    // A signature must match the whole packet: five bytes that begin with the four signature bytes
    // stay unknown. The next row checks the opposite case, a packet that ends one byte early.
    QTest::newRow("one byte longer") << (on + '\x00') << "A10100FF"
                                     << "A10000FF"
                                     << "unknown";
    QTest::newRow("prefix of signature") << on.left(3) << "A10100FF"
                                         << "A10000FF"
                                         << "unknown";
    // An empty signature means not configured and matches nothing. The next row shows that this
    // holds even for an empty packet, which would otherwise equal it.
    QTest::newRow("both empty") << on << ""
                                << ""
                                << "unknown";
    QTest::newRow("empty packet, empty signatures") << QByteArray() << ""
                                                    << ""
                                                    << "unknown";
    // Both signatures describe the same bytes in different case, so the order of the two tests
    // decides the result.
    QTest::newRow("equal signatures: on wins") << on << "A10100FF"
                                               << "a10100ff"
                                               << "on";
    QTest::newRow("only off set") << off << ""
                                  << "A10000FF"
                                  << "off";
    QTest::newRow("unrelated") << QByteArray::fromHex("00") << "A10100FF"
                               << "A10000FF"
                               << "unknown";
}

void DeviceCoreTest::classify()
{
    QFETCH(QByteArray, packet);
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(QString, expected);
    // Takes the signatures as typed, with separators and any case. The compact variant below gets
    // them already normalized and must reach the same answer.
    QCOMPARE(classifyStatusPacket(packet, on, off), expected);
    // Signatures kept in compact form classify the same.
    QCOMPARE(classifyCompactStatusPacket(packet, normalizeHexId(on), normalizeHexId(off)), expected);
}

// Steps are "classification@time=R:state" separated by blanks, where R is
// 1 when observe() must report a change and state the stable state after it.
// "reset" resets the tracker.
void DeviceCoreTest::tracker_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<QString>("steps");
    // With no stable state yet, a single sighting is enough although two are required. The count
    // applies to later changes.
    QTest::newRow("first state taken at once") << 2 << qint64(1500) << "off@5=1:off";
    // The interval is inclusive: 3500 - 2000 is exactly 1500, so the second "off" still confirms
    // the first.
    QTest::newRow("change within the interval") << 2 << qint64(1500) << "on@1000=1:on off@2000=0:on off@3500=1:off";
    // The gap of 1501 discards the first sighting and makes the one at 3501 the new start. The
    // next one, 499 ms later, completes the pair.
    QTest::newRow("one ms too late restarts")
        << 2 << qint64(1500) << "on@1000=1:on off@2000=0:on off@3501=0:on off@4000=1:off";
    // The "on" at 1200 repeats the stable state and drops the "off" begun at 1100. Counting starts
    // over at 1300 and completes at 1400.
    QTest::newRow("old state cancels the candidate")
        << 2 << qint64(1500) << "on@1000=1:on off@1100=0:on on@1200=0:on off@1300=0:on off@1400=1:off";
    // The "unknown" at 1200 is passed over, so the sightings at 1100 and 1300 make the pair.
    QTest::newRow("unknown neither confirms nor breaks")
        << 2 << qint64(1500) << "on@1000=1:on off@1100=0:on unknown@1200=0:on off@1300=1:off";
    // Time going back from 6000 to 5500 is not taken as a short gap. The sighting at 5500 becomes
    // the new start, and 5600 confirms it.
    QTest::newRow("earlier time restarts")
        << 2 << qint64(1500) << "on@5000=1:on off@6000=0:on off@5500=0:on off@5600=1:off";
    QTest::newRow("trimmed and lower-cased") << 2 << qint64(1500) << " ON @1=1:on Off@2=0:on off @3=1:off";
    // After the reset an "unknown" is no change, and the following "off" is taken at once, like
    // the first state of a new tracker.
    QTest::newRow("reset returns to unknown") << 2 << qint64(1500) << "on@1=1:on reset unknown@2=0:unknown off@3=1:off";
    // The interval limits the gap between neighbouring sightings, not the whole run: the gaps are
    // 1400 each, while the run from 1000 to 3800 lasts 2800.
    QTest::newRow("long unbroken run of three")
        << 3 << qint64(1500) << "on@0=1:on off@1000=0:on off@2400=0:on off@3800=1:off";
    // A required count of 1 lets a single sighting change the state each time.
    QTest::newRow("count 0 and interval -5 clamp to 1 and 1")
        << 0 << qint64(-5) << "on@10=1:on off@20=1:off on@21=1:on";
    // Sightings at time 0 do not count towards a change, so the two at 0 leave nothing to confirm.
    // The one at 1 is the first that counts and the one at 2 completes the pair.
    QTest::newRow("time zero never opens a window")
        << 2 << qint64(1500) << "on@0=1:on off@0=0:on off@0=0:on off@1=0:on off@2=1:off";
}

// Replays the steps of a row on one tracker and checks the return value and the stable state after
// each. The row is split at '=', so a middle token holds the result of one step followed by the
// text of the next: "on@1=1:on off@2=0:on" gives "on@1", "1:on off@2" and "0:on".
void DeviceCoreTest::tracker()
{
    QFETCH(int, count);
    QFETCH(qint64, interval);
    QFETCH(QString, steps);
    OnOffStateTracker tracker(count, interval);
    // Read back from the tracker, because a row may pass values below 1 that the constructor has
    // to raise.
    QVERIFY(tracker.requiredCount() >= 1 && tracker.longestIntervalMs() >= 1);
    QCOMPARE(tracker.stableState(), QStringLiteral("unknown"));
    // Blanks inside a classification are part of the step: split on " on@"
    // style boundaries by reading step tokens left to right.
    const QStringList tokens = steps.split(QLatin1Char('='));
    // Text of the step whose expected result is at the start of the next token.
    QString pending = tokens.first();
    for (int i = 1; i < tokens.size(); ++i) {
        const QString current = tokens.at(i);
        // current = "R:state[ next step...]"
        const int blank = current.indexOf(QLatin1Char(' '), 2);
        // The search for the blank began after "R:", and a state contains no blank, so the first
        // one found ends the expectation. The last token has none and is used whole.
        const QString expectation = blank < 0 ? current : current.left(blank);
        const QString rest = blank < 0 ? QString() : current.mid(blank + 1);

        QString step = pending;
        // Leading "reset" steps.
        while (step.trimmed().startsWith(QLatin1String("reset"))) {
            tracker.reset();
            // Removes the five letters of "reset" and leaves the following step, so "reset
            // unknown@2" goes on as " unknown@2". Several resets in a row work as well.
            step = step.trimmed().mid(5);
        }
        const int at = step.lastIndexOf(QLatin1Char('@'));
        // Blanks around the classification are kept on purpose: "off @3" passes "off " to
        // observe(), which has to trim it.
        const QString classification = step.left(at);
        const qint64 time = step.mid(at + 1).toLongLong();
        const bool changed = tracker.observe(classification, time);
        QCOMPARE(changed, expectation.startsWith(QLatin1Char('1')));
        QCOMPARE(tracker.stableState(), expectation.mid(2));
        pending = rest;
    }
}

void DeviceCoreTest::vidPid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::newRow("instance id") << "USB\\VID_1234&PID_5678\\0001" << true << 0x1234 << 0x5678;
    QTest::newRow("lower case and colon") << "vid:5608 pid:0808" << true << 0x5608 << 0x0808;
    // Zero ids are well-formed text, so parsing succeeds; success does not mean that the ids are
    // useful.
    QTest::newRow("zero parses") << "VID_0000&PID_0000" << true << 0 << 0;
    QTest::newRow("hex letters") << "VID_ABCD&PID_ef01" << true << 0xABCD << 0xEF01;
    QTest::newRow("no product") << "VID_1234" << false << 0 << 0;
    // Each id needs four hex digits; a shorter one is refused instead of being padded.
    QTest::newRow("three digits") << "VID_123&PID_5678" << false << 0 << 0;
    QTest::newRow("not hex") << "VID_12G4&PID_5678" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

void DeviceCoreTest::vidPid()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, vendor);
    QFETCH(int, product);
    // A marker that no row expects as an id, so a write during a failed parse shows up below.
    quint16 v = 0xEEEE, p = 0xEEEE;
    QCOMPARE(parseVidPid(text, &v, &p), ok);
    if (ok) {
        QCOMPARE(int(v), vendor);
        QCOMPARE(int(p), product);
        // Writes the ids anew as "VID:1234 PID:5678", zero-padded and in lower case. It must count
        // as the same hardware as the row's own spelling, so the comparison has to work on the
        // numbers, not the text.
        QVERIFY(sameHardwareId(text, QStringLiteral("VID:%1 PID:%2")
                                         .arg(vendor, 4, 16, QLatin1Char('0'))
                                         .arg(product, 4, 16, QLatin1Char('0'))));
    } else {
        QCOMPARE(int(v), 0xEEEE); // untouched on failure
        // Text without readable ids matches nothing, not even itself, so two unreadable entries
        // are never taken for the same device.
        QVERIFY(!sameHardwareId(text, text));
    }
    // Vendor first, four digits each, upper case: 0x0a08 becomes "0A08". This check does not
    // depend on the row.
    QCOMPARE(formatVidPid(0x5608, 0x0a08), QStringLiteral("5608:0A08"));
}

void DeviceCoreTest::endpoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<QString>("detail"); // a transport-specific summary

    const QString badFrame = QString::fromUtf8("Frame length must be 1\u20134096 bytes, or 0 for a delimiter.");
    const QString badDelimiter = QStringLiteral("Delimiter must be complete hexadecimal bytes.");
    const QString unsupported =
        QStringLiteral("Unsupported transport. Use HID, serial, TCP, UDP, Bluetooth serial or BLE.");
    const QString badSerial = QStringLiteral("Select a serial port and valid baud rate.");
    const QString badTcp = QStringLiteral("Enter a TCP host and port.");
    const QString badUdp = QStringLiteral("Enter a local UDP address and port.");
    const QString badBt = QStringLiteral("Enter a valid Bluetooth address.");
    const QString badBle =
        QStringLiteral("BLE requires a device address, service UUID and notification characteristic UUID.");
    const QByteArray none;

    // Text without a scheme is taken as a hardware id and kept unchanged.
    QTest::newRow("hardware id") << "USB\\VID_1234&PID_5678"
                                 << ""
                                 << "HID" << 0 << none << "USB\\VID_1234&PID_5678";
    QTest::newRow("serial full")
        << "serial://device?port=ttyUSB0&baud=115200&parity=odd&data=7&stop=2&flow=hardware&frame=64"
        << ""
        << "Serial" << 64 << none << "ttyUSB0 115200 odd 7 2 hardware";
    // The port name is percent-decoded. Parity, data bits, stop bits and flow control are not
    // given and stay empty, which leaves the four blanks after 9600 in the summary.
    QTest::newRow("serial percent-encoded port") << "serial://device?port=%2Fdev%2Fpts%2F3&baud=9600"
                                                 << ""
                                                 << "Serial" << 0 << none << "/dev/pts/3 9600    ";
    QTest::newRow("serial no baud") << "serial://device?port=COM3" << badSerial << "" << 0 << none << "";
    QTest::newRow("serial zero baud") << "serial://device?port=COM3&baud=0" << badSerial << "" << 0 << none << "";
    QTest::newRow("serial no port") << "serial://device?baud=9600" << badSerial << "" << 0 << none << "";
    // 4096 is the largest accepted frame length; the next row is one above it.
    QTest::newRow("frame 4096") << "tcp://h:1?frame=4096"
                                << ""
                                << "TCP" << 4096 << none << "h 1";
    QTest::newRow("frame 4097") << "tcp://h:1?frame=4097" << badFrame << "" << 0 << none << "";
    QTest::newRow("frame -1") << "tcp://h:1?frame=-1" << badFrame << "" << 0 << none << "";
    QTest::newRow("frame text") << "tcp://h:1?frame=ten" << badFrame << "" << 0 << none << "";
    // An explicit 0 means the same as no frame length, so the delimiter 0a applies.
    QTest::newRow("frame 0 with delimiter") << "tcp://h:1?frame=0&delimiter=0a"
                                            << ""
                                            << "TCP" << 0 << QByteArray("\n") << "h 1";
    QTest::newRow("delimiter two bytes") << "tcp://h:1?delimiter=0D0A"
                                         << ""
                                         << "TCP" << 0 << QByteArray("\r\n") << "h 1";
    // Three digits make one and a half bytes. The parser must refuse them instead of padding or
    // dropping a digit.
    QTest::newRow("delimiter odd") << "tcp://h:1?delimiter=0D0" << badDelimiter << "" << 0 << none << "";
    QTest::newRow("delimiter not hex") << "tcp://h:1?delimiter=0G" << badDelimiter << "" << 0 << none << "";
    QTest::newRow("unknown scheme") << "ftp://h:1" << unsupported << "" << 0 << none << "";
    // Both the frame length and the scheme are wrong here. The message shows that the frame length
    // is checked first.
    QTest::newRow("unknown scheme, bad frame first") << "ftp://h:1?frame=5000" << badFrame << "" << 0 << none << "";
    QTest::newRow("capital scheme") << "TCP://127.0.0.1:9000"
                                    << ""
                                    << "TCP" << 0 << none << "127.0.0.1 9000";
    QTest::newRow("tcp no port") << "tcp://host" << badTcp << "" << 0 << none << "";
    QTest::newRow("tcp port 0") << "tcp://host:0" << badTcp << "" << 0 << none << "";
    QTest::newRow("udp") << "udp://127.0.0.1:5000"
                         << ""
                         << "UDP" << 0 << none << "127.0.0.1 5000";
    // The brackets belong to the URL syntax and must not reach the host field.
    QTest::newRow("udp ipv6") << "udp://[::1]:5000"
                              << ""
                              << "UDP" << 0 << none << "::1 5000";
    // UDP needs a literal local address, so a host name is refused, while the TCP rows above
    // accept the name "h".
    QTest::newRow("udp host name") << "udp://localhost:5000" << badUdp << "" << 0 << none << "";
    QTest::newRow("udp port 0") << "udp://127.0.0.1:0" << badUdp << "" << 0 << none << "";
    QTest::newRow("rfcomm") << "rfcomm://device?address=AA:BB:CC:DD:EE:FF&delimiter=0A"
                            << ""
                            << "Bluetooth SPP" << 0 << QByteArray("\n") << "AA:BB:CC:DD:EE:FF";
    // Correctly written, but the all-zero address names no device and is treated like a malformed
    // one.
    QTest::newRow("rfcomm zero address") << "rfcomm://device?address=00:00:00:00:00:00" << badBt << "" << 0 << none
                                         << "";
    QTest::newRow("rfcomm bad address") << "rfcomm://device?address=AA:BB:CC" << badBt << "" << 0 << none << "";
    // A UUID is accepted with or without braces; this row uses one of each.
    QTest::newRow("ble") << "ble://device?address=AA:BB:CC:DD:EE:01&service=0000180d-0000-1000-8000-00805f9b34fb"
                            "&characteristic={00002a37-0000-1000-8000-00805f9b34fb}"
                         << ""
                         << "Bluetooth LE" << 0 << none << "AA:BB:CC:DD:EE:01";
    // The word UUID stands where a real one belongs, as in a template that was not filled in, and
    // must be refused.
    QTest::newRow("ble template uuids") << "ble://device?address=AA:BB:CC:DD:EE:FF&service=UUID&characteristic=UUID"
                                        << badBle << "" << 0 << none << "";
    QTest::newRow("ble no characteristic")
        << "ble://device?address=AA:BB:CC:DD:EE:FF&service=0000180d-0000-1000-8000-00805f9b34fb" << badBle << "" << 0
        << none << "";
}

void DeviceCoreTest::endpoint()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, transport);
    QFETCH(int, frame);
    QFETCH(QByteArray, delimiter);
    QFETCH(QString, detail);

    DeviceEndpoint endpoint;
    QString message;
    const bool ok = parseDeviceEndpoint(text, &endpoint, &message);
    // A row expects success exactly when its error column is empty. On failure the message alone
    // is compared, and the remaining columns are just fillers.
    QCOMPARE(ok, error.isEmpty());
    if (!ok) {
        QCOMPARE(message, error);
        return;
    }
    QCOMPARE(transportName(endpoint.transport), transport);
    QCOMPARE(endpoint.frameLength, frame);
    QCOMPARE(endpoint.delimiter, delimiter);
    QString summary;
    // Reduces the fields of the transport in use to one string, so a single column can check them
    // all. For the two Bluetooth transports it covers the address only.
    switch (endpoint.transport) {
    case DeviceEndpoint::Transport::Hid: summary = endpoint.hardwareId; break;
    case DeviceEndpoint::Transport::Serial:
        summary = QStringList{endpoint.portName, QString::number(endpoint.baudRate),
                              endpoint.parity,   endpoint.dataBits,
                              endpoint.stopBits, endpoint.flowControl}
                      .join(QLatin1Char(' '));
        break;
    case DeviceEndpoint::Transport::Tcp:
    case DeviceEndpoint::Transport::Udp:
        summary = endpoint.host + QLatin1Char(' ') + QString::number(endpoint.port);
        break;
    case DeviceEndpoint::Transport::Rfcomm:
    case DeviceEndpoint::Transport::Ble: summary = endpoint.bluetoothAddress; break;
    }
    QCOMPARE(summary, detail);
}

namespace {

// Builds a stream of random payloads, each followed by the delimiter, and records the packets that
// the framer must return. The seed is fixed, so all rows with the same delimiter get the same
// bytes.
QByteArray delimitedStream(const QByteArray &delimiter, int packets, QVector<QByteArray> *expected)
{
    QRandomGenerator random(7);
    QByteArray stream;
    for (int i = 0; i < packets; ++i) {
        QByteArray packet;
        // The upper bound is excluded, giving 0 to 39 bytes. Length 0 is wanted: it produces a
        // packet that consists of the delimiter alone.
        const int length = int(random.bounded(0, 40));
        for (int j = 0; j < length; ++j) {
            char c = char(random.bounded(0, 256));
            packet.append(c);
        }
        // Keep the payload free of whole delimiters but allow their first byte.
        while (
            packet.contains(delimiter)
            || (!packet.isEmpty() && delimiter.size() > 1 && (packet + delimiter).indexOf(delimiter) != packet.size()))
            packet.chop(1);
        // Trimming made sure that the first delimiter found starts right after the payload. With
        // AABBAA, a payload AABB would give AABBAABBAA, where a match already starts at 0 and the
        // framer would cut too early; shortened to AA it matches at 1, as it should.
        packet += delimiter;
        // Recorded with its delimiter, because the framer leaves the delimiter at the end of the
        // packet.
        expected->append(packet);
        stream += packet;
    }
    return stream;
}

// Feeds the stream in pieces of random size and collects the packets. The seed decides where the
// cuts fall, so a failing run can be repeated exactly.
QVector<QByteArray> feedInChunks(PacketFramer &framer, const QByteArray &stream, int maxChunk, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<QByteArray> packets;
    int offset = 0;
    while (offset < stream.size()) {
        // A piece has 1 to maxChunk bytes, as the upper bound is excluded, and is cut to what is
        // left. It is never empty, so the loop always advances.
        const int chunk = qMin(stream.size() - offset, maxChunk <= 1 ? 1 : int(random.bounded(1, maxChunk + 1)));
        const PacketFramer::Outcome outcome = framer.feed(stream.constData() + offset, chunk, &packets);
        // The empty result discards packets already collected, so the size comparison in the
        // caller fails instead of passing on a partial list.
        if (outcome != PacketFramer::Outcome::Framed)
            return {};
        offset += chunk;
    }
    return packets;
}

} // namespace

void DeviceCoreTest::chunkingGivesSamePackets_data()
{
    QTest::addColumn<int>("frameLength");
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<int>("maxChunk");
    // Size 1 splits every delimiter across calls, 3 and 17 cut at changing places, and 4096 puts
    // many packets into one call.
    for (int maxChunk : {1, 3, 17, 4096}) {
        QTest::addRow("length 7, chunks up to %d", maxChunk) << 7 << QByteArray() << maxChunk;
        QTest::addRow("delimiter 0A, chunks up to %d", maxChunk) << 0 << QByteArray("\n") << maxChunk;
        QTest::addRow("delimiter 0D0A, chunks up to %d", maxChunk) << 0 << QByteArray("\r\n") << maxChunk;
        QTest::addRow("delimiter AABBAA, chunks up to %d", maxChunk) << 0 << QByteArray::fromHex("aabbaa") << maxChunk;
    }
}

void DeviceCoreTest::chunkingGivesSamePackets()
{
    QFETCH(int, frameLength);
    QFETCH(QByteArray, delimiter);
    QFETCH(int, maxChunk);

    QVector<QByteArray> expected;
    QByteArray stream;
    if (frameLength > 0) {
        for (int i = 0; i < 500; ++i) {
            QByteArray packet(frameLength, char(i));
            // With a fixed length a newline is ordinary data. The other bytes hold the packet
            // number, which wraps after 256, so neighbouring packets differ and a lost or shifted
            // one is noticed.
            packet[0] = '\n';
            expected.append(packet);
            stream += packet;
        }
        stream += QByteArray(frameLength - 1, 'x'); // an incomplete tail waits
    } else {
        stream = delimitedStream(delimiter, 500, &expected);
        // Five bytes that avoid the first byte of the delimiter, so the tail cannot complete a
        // packet and has to stay in the buffer.
        stream += QByteArray(5, delimiter.at(0) == 'x' ? 'y' : 'x');
    }

    PacketFramer framer;
    framer.configure(frameLength, delimiter);
    for (quint32 seed : {1u, 2u, 3u}) {
        // Drops the tail left by the previous seed but keeps the configured framing. Without this
        // the old bytes would be put in front of the first packet of the next round.
        framer.clear();
        const QVector<QByteArray> packets = feedInChunks(framer, stream, maxChunk, seed);
        QCOMPARE(packets.size(), expected.size());
        QCOMPARE(packets, expected);
        // The unfinished tail must still be waiting: 6 bytes for frames of 7, otherwise the 5
        // added above.
        QCOMPARE(framer.bufferedBytes(), frameLength > 0 ? frameLength - 1 : 5);
    }
}

void DeviceCoreTest::frameLengthBeatsDelimiter()
{
    PacketFramer framer;
    framer.configure(4, QByteArray("\n"));
    QVector<QByteArray> packets;
    // Eight bytes with two newlines give two packets of four. Cutting at the newlines would give
    // "a\n" and "bcde\n" and leave "f" in the buffer.
    QCOMPARE(framer.feed(QByteArray("a\nbcde\nf"), &packets), PacketFramer::Outcome::Framed);
    QCOMPARE(packets, (QVector<QByteArray>{"a\nbc", "de\nf"}));
    QCOMPARE(framer.bufferedBytes(), 0);
}

void DeviceCoreTest::overflowBoundary_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("packets");
    QTest::addColumn<bool>("overflow");
    QTest::addColumn<int>("buffered");
    // Exactly 64 KiB without a newline, the most that may wait in the buffer.
    const QByteArray limit(65536, 'a');
    QTest::newRow("64 KiB stays") << limit << QByteArray() << 0 << false << 65536;
    // Byte 65537 exceeds the limit. The whole buffer is dropped, not just the extra byte, so 0
    // bytes remain.
    QTest::newRow("one byte more overflows") << limit << QByteArray("b") << 0 << true << 0;
    // The limit applies to what is left after framing. The packet of 70001 bytes is larger than
    // the limit but is taken out first, and only "tail" remains.
    QTest::newRow("one arrival is framed before the test")
        << QByteArray(70000, 'a') + "\ntail" << QByteArray() << 1 << false << 4;
    // More than 80000 bytes arrive in total, but 40000 wait after the first call. The newline in
    // the second call completes them and leaves "c".
    QTest::newRow("large framed chunk with a short tail")
        << QByteArray(40000, 'a') + '\n' + QByteArray(40000, 'b') << QByteArray("\nc") << 2 << false << 1;
    // The first call yields "xy\n" and leaves exactly 65536 bytes, so "z" overflows. The packet
    // delivered earlier stays in the list.
    QTest::newRow("remainder after a packet still overflows")
        << QByteArray("xy\n") + limit << QByteArray("z") << 1 << true << 0;
}

void DeviceCoreTest::overflowBoundary()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, packets);
    QFETCH(bool, overflow);
    QFETCH(int, buffered);

    PacketFramer framer;
    framer.configure(0, QByteArray("\n"));
    QVector<QByteArray> out;
    // The first part is framed without overflow in all rows; the second part decides the outcome.
    QCOMPARE(framer.feed(first, &out), PacketFramer::Outcome::Framed);
    const PacketFramer::Outcome outcome = framer.feed(second, &out);
    QCOMPARE(outcome, overflow ? PacketFramer::Outcome::Overflow : PacketFramer::Outcome::Framed);
    QCOMPARE(out.size(), packets);
    QCOMPARE(framer.bufferedBytes(), buffered);

    // After an overflow the next bytes start a fresh buffer.
    out.clear();
    QCOMPARE(framer.feed(QByteArray("next\n"), &out), PacketFramer::Outcome::Framed);
    // Compares the end only, since rows without an overflow still have bytes waiting that become
    // the front of this packet.
    QCOMPARE(out.last().right(5), QByteArray("next\n"));
}

void DeviceCoreTest::unframedStreamIsDropped()
{
    PacketFramer framer;
    // With neither a length nor a delimiter there is no way to find a packet end. The framer
    // reports that on each call and keeps nothing, so such a stream cannot fill the buffer.
    framer.configure(0, QByteArray());
    QVector<QByteArray> out;
    QCOMPARE(framer.feed(QByteArray("abc\n"), &out), PacketFramer::Outcome::Unframed);
    QCOMPARE(framer.feed(QByteArray("def"), &out), PacketFramer::Outcome::Unframed);
    QVERIFY(out.isEmpty());
    QCOMPARE(framer.bufferedBytes(), 0);
}

VORNEXA_TEST_MAIN_CORE(DeviceCoreTest)
#include "tst_devicecore.moc"
