#pragma once

#include <QByteArray>
#include <QVector>

// Cuts a byte stream into packets by a fixed frame length or, when no length
// is set, by a delimiter that stays at the end of each packet. Bytes are
// framed first; only an unframed remainder above the limit counts as an
// overflow. Each byte is searched once: the scan position survives between
// feeds and consumed bytes are dropped once per feed, not once per packet.
class PacketFramer
{
public:
    enum class Outcome {
        Framed,   // bytes taken; any complete packets were appended
        Overflow, // the unframed remainder exceeded the limit and was dropped
        Unframed  // neither a frame length nor a delimiter: bytes dropped
    };

    explicit PacketFramer(int maxUnframedBytes = 65536);

    // A frame length above 0 wins over the delimiter. Clears the buffer.
    void configure(int frameLength, const QByteArray &delimiter);
    void clear();

    Outcome feed(const char *data, int size, QVector<QByteArray> *packets);
    Outcome feed(const QByteArray &bytes, QVector<QByteArray> *packets)
    {
        return feed(bytes.constData(), bytes.size(), packets);
    }

    int bufferedBytes() const { return m_buffer.size() - m_start; }
    int frameLength() const { return m_frameLength; }
    QByteArray delimiter() const { return m_delimiter; }

private:
    int m_maxUnframedBytes;
    int m_frameLength = 0;
    QByteArray m_delimiter;
    QByteArray m_buffer;
    int m_start = 0; // first byte not yet cut
    int m_scan = 0;  // where the next delimiter search starts
};
