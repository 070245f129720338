// The packet framer and the ON/OFF classifier on arbitrary byte streams.
//
// Input: byte 0 the frame length (0: cut by delimiter), byte 1 the delimiter
// length (0-3), then the delimiter, byte 2 the chunk pattern, the rest the
// stream. Properties: framing does not depend on how the stream is cut into
// reads; frames have the frame length and delimited packets end with the
// delimiter; the unframed remainder stays within the limit; a packet is
// classified "on" against its own hex form and never anything but "on",
// "off" or "unknown".

#include "FuzzSupport.h"

#include "device/core/PacketClassification.h"
#include "device/core/PacketFramer.h"

#include <QVector>

#include <cstdint>

using fuzzsupport::require;

namespace {

QString upperHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    const int frameLength = data[0] % 65;
    const int delimiterLength = std::min<int>(data[1] % 4, int(size) - 3);
    const QByteArray delimiter(bytes + 2, delimiterLength);
    const uint8_t pattern = data[2 + delimiterLength];
    const int offset = 3 + delimiterLength;
    const QByteArray stream(bytes + offset, int(size) - offset);

    // Whole stream in one read against the same stream in small reads.
    PacketFramer whole(1 << 20);
    PacketFramer pieces(1 << 20);
    whole.configure(frameLength, delimiter);
    pieces.configure(frameLength, delimiter);
    QVector<QByteArray> wholePackets, piecePackets;
    const PacketFramer::Outcome outcome = whole.feed(stream, &wholePackets);
    for (int at = 0, step = 0; at < stream.size(); ++step) {
        const int chunk = std::min(1 + ((pattern >> (step % 8)) & 0x7) * (step % 3 + 1), stream.size() - at);
        require(pieces.feed(stream.constData() + at, chunk, &piecePackets) == outcome || stream.isEmpty(),
                "every read has the same outcome");
        at += chunk;
    }
    const bool framed = frameLength > 0 || !delimiter.isEmpty();
    require((outcome == PacketFramer::Outcome::Unframed) == !framed, "unframed only without length and delimiter");
    if (framed) {
        require(wholePackets == piecePackets, "framing does not depend on the reads");
        require(whole.bufferedBytes() == pieces.bufferedBytes(), "the same remainder");
    }
    qint64 total = whole.bufferedBytes();
    for (const QByteArray &packet : qAsConst(wholePackets)) {
        total += packet.size();
        if (frameLength > 0)
            require(packet.size() == frameLength, "a frame has the frame length");
        else
            require(packet.endsWith(delimiter) && packet.size() >= delimiter.size(),
                    "a packet ends with the delimiter");
    }
    if (framed)
        require(total == stream.size(), "no byte is lost or made up");

    // A small limit: overflow drops the remainder, never more than the limit stays.
    PacketFramer limited(16);
    limited.configure(frameLength, delimiter);
    QVector<QByteArray> limitedPackets;
    for (int at = 0; at < stream.size(); at += 5) {
        limited.feed(stream.constData() + at, std::min(5, stream.size() - at), &limitedPackets);
        require(limited.bufferedBytes() <= 16 + 5, "the remainder stays near the limit");
    }

    // Classification against signatures taken from the stream.
    for (const QByteArray &packet : qAsConst(wholePackets)) {
        const QString state = classifyStatusPacket(packet, upperHex(packet), QString::fromLatin1(delimiter.toHex()));
        require(packet.isEmpty() ? state != QLatin1String("on") : state == QLatin1String("on"),
                "a packet matches its own hex form");
        const QString other =
            classifyStatusPacket(packet, QString::fromLatin1(stream.left(8)), QString::fromUtf8(stream.mid(8, 16)));
        require(other == QLatin1String("on") || other == QLatin1String("off") || other == QLatin1String("unknown"),
                "one of three states");
    }
    return 0;
}
