// Packet path: a generated stream of small frames fed in random chunk sizes
// through framing, ON/OFF classification and the debounce, beside a plain
// memchr pass over the same bytes. Prints packets per second and the time per
// byte for 1 MB and 16 MB streams; the time per byte must stay flat.

#include "device/core/OnOffStateTracker.h"
#include "device/core/PacketClassification.h"
#include "device/core/PacketFramer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QVector>

#include <cstdio>
#include <cstring>

namespace {

const QByteArray kOn = QByteArray::fromHex("a10100ff0a");
const QByteArray kOff = QByteArray::fromHex("a10000ff0a");

// Delimited frames (0x0A last) or fixed 8-byte frames; a mix of ON, OFF and
// other packets.
QByteArray makeStream(int size, bool delimited, int *frames)
{
    QRandomGenerator random(42);
    QByteArray stream;
    stream.reserve(size + 64);
    *frames = 0;
    while (stream.size() < size) {
        const quint32 kind = random.bounded(10);
        if (delimited) {
            if (kind < 3) {
                stream += kOn;
            } else if (kind < 6) {
                stream += kOff;
            } else {
                const int length = int(random.bounded(3, 12));
                for (int i = 0; i < length; ++i)
                    stream += char(0x20 + random.bounded(0x50));
                stream += '\n';
            }
        } else {
            QByteArray frame = kind < 3 ? kOn.left(4) + "ON.." : kind < 6 ? kOff.left(4) + "OFF." : "abcdefgh";
            stream += frame;
        }
        ++*frames;
    }
    return stream;
}

struct Result
{
    double seconds = 0;
    long packets = 0;
    long changes = 0;
};

Result runOurs(const QByteArray &stream, bool delimited, const QVector<int> &chunks)
{
    PacketFramer framer;
    framer.configure(delimited ? 0 : 8, delimited ? QByteArray("\n") : QByteArray());
    OnOffStateTracker tracker(2, 1500);
    const QString on = delimited ? QStringLiteral("A1 01 00 FF 0A") : QStringLiteral("A1 01 00 FF 4F 4E 2E 2E");
    const QString off = delimited ? QStringLiteral("A1 00 00 FF 0A") : QStringLiteral("A1 00 00 FF 4F 46 46 2E");
    Result result;
    QVector<QByteArray> packets;
    QElapsedTimer timer;
    timer.start();
    int offset = 0;
    int chunkIndex = 0;
    qint64 now = 1;
    while (offset < stream.size()) {
        const int chunk = qMin(chunks.at(chunkIndex++ % chunks.size()), stream.size() - offset);
        packets.clear();
        framer.feed(stream.constData() + offset, chunk, &packets);
        offset += chunk;
        for (const QByteArray &packet : qAsConst(packets)) {
            ++result.packets;
            if (tracker.observe(classifyStatusPacket(packet, on, off), now++))
                ++result.changes;
        }
    }
    result.seconds = timer.nsecsElapsed() / 1e9;
    return result;
}

// The reference: one memchr pass over the same bytes, counting 0x0A.
Result runBaseline(const QByteArray &stream)
{
    Result result;
    QElapsedTimer timer;
    timer.start();
    const char *p = stream.constData();
    const char *end = p + stream.size();
    while (p < end) {
        const void *hit = std::memchr(p, '\n', size_t(end - p));
        if (!hit)
            break;
        ++result.packets;
        p = static_cast<const char *>(hit) + 1;
    }
    result.seconds = timer.nsecsElapsed() / 1e9;
    return result;
}

} // namespace

int main()
{
    QRandomGenerator random(7);
    QVector<int> chunks;
    for (int i = 0; i < 4096; ++i)
        chunks << int(random.bounded(1, 513));

    std::printf("%-10s %-6s %12s %14s %12s %14s %12s %8s\n", "framing", "size", "packets", "ours pkt/s",
                "ours ns/B", "memchr ns/B", "memchr hits", "ratio");
    for (bool delimited : {true, false}) {
        for (int megabytes : {1, 16}) {
            int frames = 0;
            const QByteArray stream = makeStream(megabytes * 1024 * 1024, delimited, &frames);
            runOurs(stream, delimited, chunks); // warm up
            const Result ours = runOurs(stream, delimited, chunks);
            const Result base = runBaseline(stream);
            const double oursNsPerByte = ours.seconds * 1e9 / stream.size();
            const double baseNsPerByte = base.seconds * 1e9 / stream.size();
            std::printf("%-10s %4dMB %12ld %14.0f %12.2f %14.3f %12ld %8.1f\n",
                        delimited ? "delimiter" : "length", megabytes, ours.packets,
                        ours.packets / ours.seconds, oursNsPerByte, baseNsPerByte, base.packets,
                        base.seconds > 0 ? ours.seconds / base.seconds : 0.0);
            if (ours.packets != frames)
                std::printf("  mismatch: %d frames generated, %ld packets cut\n", frames, ours.packets);
        }
    }

    // Long frames in tiny chunks: a rescan of the buffer per chunk would make
    // this quadratic; a kept scan position keeps it linear.
    for (int megabytes : {1, 16}) {
        QByteArray stream;
        const QByteArray frame = QByteArray(60000, 'x') + '\n';
        while (stream.size() < megabytes * 1024 * 1024)
            stream += frame;
        PacketFramer framer;
        framer.configure(0, QByteArray("\n"));
        QVector<QByteArray> packets;
        QElapsedTimer timer;
        timer.start();
        long count = 0;
        for (int offset = 0; offset < stream.size(); offset += 16) {
            packets.clear();
            framer.feed(stream.constData() + offset, qMin(16, stream.size() - offset), &packets);
            count += packets.size();
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        const Result base = runBaseline(stream);
        std::printf("%-10s %4dMB %12ld %14.0f %12.2f %14.3f %12ld %8.1f\n", "60KB/16B", megabytes, count,
                    count / seconds, seconds * 1e9 / stream.size(), base.seconds * 1e9 / stream.size(),
                    base.packets, seconds / base.seconds);
    }
    return 0;
}
