/*
 * Collects incoming chunks in one buffer and cuts complete packets from its front. m_start and
 * m_scan are both offsets into that buffer, so they must shift together when consumed bytes are
 * removed. A partial packet waits there for the next feed.
 */
#include "device/core/PacketFramer.h"

#include <cstring>

PacketFramer::PacketFramer(int maxUnframedBytes)
    : m_maxUnframedBytes(maxUnframedBytes)
{ }

void PacketFramer::configure(int frameLength, const QByteArray &delimiter)
{
    m_frameLength = frameLength > 0 ? frameLength : 0;
    m_delimiter = delimiter;
    clear();
}

void PacketFramer::clear()
{
    m_buffer.clear();
    m_start = 0;
    m_scan = 0;
}

PacketFramer::Outcome PacketFramer::feed(const char *data, int size, QVector<QByteArray> *packets)
{
    if (m_frameLength <= 0 && m_delimiter.isEmpty()) {
        clear();
        return Outcome::Unframed;
    }
    if (size > 0)
        m_buffer.append(data, size);

    // Taken after the append, which may move the storage; the buffer must not change until the
    // cuts are done.
    const char *base = m_buffer.constData();
    const int end = m_buffer.size();
    if (m_frameLength > 0) {
        while (end - m_start >= m_frameLength) {
            if (packets)
                packets->append(QByteArray(base + m_start, m_frameLength));
            m_start += m_frameLength;
        }
        m_scan = m_start;
    } else {
        const int delimiterSize = m_delimiter.size();
        const char first = m_delimiter.at(0);
        int from = qMax(m_scan, m_start);
        for (;;) {
            const void *hit = nullptr;
            int position = -1;
            while (from <= end - delimiterSize) {
                hit = std::memchr(base + from, first, size_t(end - delimiterSize - from + 1));
                if (!hit)
                    break;
                position = int(static_cast<const char *>(hit) - base);
                if (delimiterSize == 1
                    || std::memcmp(base + position, m_delimiter.constData(), size_t(delimiterSize)) == 0)
                    break;
                // Steps one byte past a false start, not a whole delimiter: "AAB" in "AAAB" fails
                // at 0 and is found at 1.
                from = position + 1;
                position = -1;
            }
            // With 10 buffered bytes and a 3-byte delimiter the next search starts at 8, since the
            // last two bytes may be the beginning of one.
            if (position < 0) {
                // Nothing before here can start a delimiter: resume at the
                // first position that could still complete one.
                m_scan = qMax(m_start, end - delimiterSize + 1);
                break;
            }
            const int packetEnd = position + delimiterSize;
            if (packets)
                packets->append(QByteArray(base + m_start, packetEnd - m_start));
            m_start = packetEnd;
            from = packetEnd;
        }
    }

    // Packets cut earlier in this feed stay in the caller's list on an overflow; only the
    // remainder is lost.
    if (end - m_start > m_maxUnframedBytes) {
        clear();
        return Outcome::Overflow;
    }
    // Drop consumed bytes once per feed (the remainder is short).
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_scan -= m_start;
        m_start = 0;
    }
    return Outcome::Framed;
}
