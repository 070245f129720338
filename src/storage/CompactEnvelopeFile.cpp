/*
 * Opens an encrypted envelope file, whose payload is base64 between a fixed prefix and suffix,
 * without loading the whole encoded file. The sizes are worked out first from the file length and
 * the padding. The payload is then read in pieces, decoded, split into header, text and tag, and
 * decrypted in place. The tag is checked last, and only after that are the caller's text and stamp
 * written. Without a text pointer the same loop runs over a small window, just to check the file.
 */
#include "storage/CompactEnvelopeFile.h"

#include "platform/DataProtection.h"
#include "storage/Base64.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/StorageConstants.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using namespace storage;

bool openCompactEnvelope(QFile *file, QByteArray *text, EnvelopeStamp *stamp)
{
    using Stream = DataProtection::Stream;
    const qint64 size = file->size();
    const qint64 prefixSize = qint64(sizeof(kEnvelopePrefix) - 1);
    const qint64 suffixSize = qint64(sizeof(kEnvelopeSuffix) - 1);
    const qint64 payloadSize = size - prefixSize - suffixSize;
    // Also catches a file shorter than prefix and suffix together, where the size comes out
    // negative.
    if (payloadSize < 4 || payloadSize % 4 != 0)
        return false;
    char ends[4];
    if (!file->seek(0))
        return false;
    const QByteArray head = file->read(prefixSize);
    // Reads the last two payload characters together with the suffix, which the four-byte buffer
    // takes to be two characters long.
    if (head != QByteArray(kEnvelopePrefix) || !file->seek(size - suffixSize - 2) || file->read(ends, 4) != 4
        || std::memcmp(ends + 2, kEnvelopeSuffix, std::size_t(suffixSize)) != 0)
        return false;
    // Up to two "=" signs end the payload. With 8 characters and one "=", the blob is 8 / 4 * 3 -
    // 1 = 5 bytes.
    const qint64 padding = ends[1] != '=' ? 0 : ends[0] == '=' ? 2 : 1;
    const qint64 blobSize = payloadSize / 4 * 3 - padding;
    const qint64 textSize = blobSize - qint64(Stream::kHeaderBytes + Stream::kTagBytes);
    // Negative means the blob cannot even hold header and tag; the upper limit keeps the int
    // conversions below from overflowing.
    if (textSize < 0 || textSize > qint64(std::numeric_limits<int>::max()) || !file->seek(prefixSize))
        return false;

    // Four characters decode to three bytes, so a full piece of 131072 gives 98304 and no
    // character group is split between pieces.
    constexpr qint64 kPiece = 128 * 1024; // base64 characters, a multiple of four
    std::vector<char> input(static_cast<std::size_t>(kPiece));
    std::vector<unsigned char> blob(static_cast<std::size_t>(kPiece / 4 * 3));
    // Opened into one buffer of the text's size; only authenticated, into a
    // window of one piece that moves along the text.
    QByteArray opened;
    std::vector<unsigned char> window;
    // The window needs one block more than a piece, because less than a block of undecrypted text
    // can be carried over from the piece before.
    if (text)
        opened = QByteArray(int(textSize), Qt::Uninitialized);
    else
        window.resize(std::size_t(kPiece / 4 * 3 + qint64(Stream::kBlockBytes)));
    auto *out = text ? reinterpret_cast<unsigned char *>(opened.data()) : window.data();
    qint64 outAt = 0; // the text offset of out[0]
    unsigned char header[Stream::kHeaderBytes];
    unsigned char tag[Stream::kTagBytes];
    Stream stream;
    qint64 blobAt = 0;
    qint64 processed = 0; // text bytes decrypted so far
    qint64 left = payloadSize;
    while (left > 0) {
        const qint64 take = std::min(left, kPiece);
        if (file->read(input.data(), take) != take)
            return false;
        left -= take;
        const std::ptrdiff_t decoded = decodeBase64Piece(input.data(), std::size_t(take), blob.data(), left == 0);
        if (decoded < 0)
            return false;
        // One piece may hold parts of header, text and tag, so each pass copies only up to the
        // next boundary and the loop goes on from there.
        for (std::ptrdiff_t i = 0; i < decoded;) {
            const qint64 at = blobAt;
            if (at < qint64(Stream::kHeaderBytes)) {
                const std::ptrdiff_t n =
                    std::min<std::ptrdiff_t>(decoded - i, std::ptrdiff_t(qint64(Stream::kHeaderBytes) - at));
                std::memcpy(header + at, blob.data() + i, std::size_t(n));
                i += n;
                blobAt += n;
                // The stream can start only once the header is complete, and must do so before any
                // text is processed.
                if (blobAt == qint64(Stream::kHeaderBytes) && !stream.startOpening(header))
                    return false;
                continue;
            }
            const qint64 textAt = at - qint64(Stream::kHeaderBytes);
            if (textAt < textSize) {
                const std::ptrdiff_t n = std::min<std::ptrdiff_t>(decoded - i, std::ptrdiff_t(textSize - textAt));
                std::memcpy(out + (textAt - outAt), blob.data() + i, std::size_t(n));
                i += n;
                blobAt += n;
                continue;
            }
            const std::ptrdiff_t n = std::min<std::ptrdiff_t>(decoded - i, std::ptrdiff_t(blobSize - at));
            std::memcpy(tag + (textAt - textSize), blob.data() + i, std::size_t(n));
            i += n;
            blobAt += n;
        }
        // Decrypted while the piece is still in the cache, whole blocks
        // only until the end.
        const qint64 ready = std::min(std::max<qint64>(blobAt - qint64(Stream::kHeaderBytes), 0), textSize);
        // With two and a half blocks ready, two are decrypted and the half waits for the next
        // piece; the last piece takes whatever remains.
        const qint64 upTo = left == 0 ? ready : ready / qint64(Stream::kBlockBytes) * qint64(Stream::kBlockBytes);
        if (upTo > processed) {
            stream.process(out + (processed - outAt), std::size_t(upTo - processed));
            processed = upTo;
        }
        if (!text) {
            // Moves the undecrypted rest to the front, and outAt follows, so text offsets still
            // map to the right place in the window.
            std::memmove(out, out + (processed - outAt), std::size_t(ready - processed));
            outAt = processed;
        }
    }
    // Nothing has been handed out yet, so on a wrong length or tag the caller's text stays as it
    // was.
    if (blobAt != blobSize || processed != textSize || !stream.finishOpening(tag))
        return false;
    if (text)
        *text = std::move(opened);
    if (stamp) {
        stamp->header = QByteArray(reinterpret_cast<const char *>(header), int(sizeof header));
        stamp->tag = QByteArray(reinterpret_cast<const char *>(tag), int(sizeof tag));
        stamp->textLength = textSize;
    }
    return true;
}
