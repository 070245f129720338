#include "storage/ProtectedEnvelope.h"

#include "platform/DataProtection.h"
#include "storage/Base64.h"
#include "storage/JsonTextCheck.h"
#include "storage/StorageConstants.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr char kMsgUnknownFormat[] = "Protected data is stored in a format this version does not know: %1";
constexpr char kMsgDamaged[] = "Protected data is damaged: %1";

using namespace storage;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The envelope exactly as this store writes it: the fixed compact prefix,
// base64 text, the closing bytes. Anything else goes through the JSON parser.
bool splitCompactEnvelope(const QByteArray &bytes, const char **payload, std::size_t *payloadSize)
{
    const std::size_t prefix = sizeof(kEnvelopePrefix) - 1;
    const std::size_t suffix = sizeof(kEnvelopeSuffix) - 1;
    const std::size_t size = std::size_t(bytes.size());
    if (size < prefix + suffix)
        return false;
    const char *data = bytes.constData();
    if (std::memcmp(data, kEnvelopePrefix, prefix) != 0
        || std::memcmp(data + size - suffix, kEnvelopeSuffix, suffix) != 0)
        return false;
    *payload = data + prefix;
    *payloadSize = size - prefix - suffix;
    return true;
}

QString formatNameOf(const QJsonValue &format)
{
    if (format.isString())
        return format.toString();
    // Not a text at all: show the JSON value itself.
    const QJsonDocument wrapped(QJsonArray{format});
    QByteArray text = wrapped.toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

} // namespace

ParsedStore classifyStoredBytes(const QByteArray &bytes)
{
    ParsedStore parsed;
    const char *payload = nullptr;
    std::size_t payloadSize = 0;
    if (splitCompactEnvelope(bytes, &payload, &payloadSize) && decodeBase64Strict(payload, payloadSize, &parsed.blob)) {
        parsed.form = StoredForm::Envelope;
        parsed.blobDecoded = true;
        return parsed;
    }
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        parsed.parseError =
            parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("empty document");
        return parsed;
    }
    if (document.isObject() && document.object().contains(QLatin1String(kEnvelopeFormatKey))) {
        const QJsonValue format = document.object().value(QLatin1String(kEnvelopeFormatKey));
        if (format.isString() && format.toString() == QLatin1String(kEnvelopeFormat)) {
            parsed.form = StoredForm::Envelope;
            const QByteArray text = document.object().value(QLatin1String(kEnvelopePayloadKey)).toString().toLatin1();
            parsed.blobDecoded = decodeBase64Strict(text.constData(), std::size_t(text.size()), &parsed.blob);
            return parsed;
        }
        parsed.form = StoredForm::UnknownFormat;
        parsed.formatName = formatNameOf(format);
        return parsed;
    }
    parsed.form = StoredForm::Plain;
    parsed.plainDocument = std::move(document);
    return parsed;
}

namespace {

// The bytes of a stored file one at a time, read piece by piece.
class HeadReader
{
public:
    explicit HeadReader(const std::function<qint64(char *, qint64)> &read)
        : m_read(read)
    { }
    // The next byte, or -1 at the end (or after a failed read).
    int peek()
    {
        if (m_at == m_size && !fill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_at]);
    }
    int get()
    {
        const int c = peek();
        if (c >= 0)
            ++m_at;
        return c;
    }
    // The next byte that is not JSON white space.
    int nextToken()
    {
        for (;;) {
            const int c = get();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return c;
        }
    }
    bool failed() const { return m_failed; }

private:
    bool fill()
    {
        if (m_failed || m_ended)
            return false;
        const qint64 got = m_read(m_buffer, qint64(sizeof m_buffer));
        if (got < 0)
            m_failed = true;
        if (got <= 0) {
            m_ended = true;
            return false;
        }
        m_size = got;
        m_at = 0;
        return true;
    }

    const std::function<qint64(char *, qint64)> &m_read;
    char m_buffer[kHeadPieceBytes];
    qint64 m_size = 0;
    qint64 m_at = 0;
    bool m_failed = false;
    bool m_ended = false;
};

constexpr int kShortTextLimit = 32; // bytes: longer texts are never compared

// Reads the rest of a JSON string (after its opening quote). Its decoded
// text goes to text while it is short; a longer one is skipped and marked
// by one byte that no name holds. False when the string does not end.
bool readJsonString(HeadReader &reader, QByteArray *text)
{
    text->clear();
    bool tooLong = false;
    const auto keep = [&](char c) {
        if (text->size() < kShortTextLimit)
            text->append(c);
        else
            tooLong = true;
    };
    for (;;) {
        const int c = reader.get();
        if (c < 0)
            return false;
        if (c == '"')
            break;
        if (c != '\\') {
            keep(char(c));
            continue;
        }
        const int escaped = reader.get();
        switch (escaped) {
        case '"':
        case '\\':
        case '/': keep(char(escaped)); break;
        case 'b': keep('\b'); break;
        case 'f': keep('\f'); break;
        case 'n': keep('\n'); break;
        case 'r': keep('\r'); break;
        case 't': keep('\t'); break;
        case 'u': {
            int unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = reader.get();
                const int digit = h >= '0' && h <= '9'   ? h - '0'
                                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                         : -1;
                if (digit < 0)
                    return false;
                unit = unit * 16 + digit;
            }
            // Only ASCII names are compared: any other character stands as
            // a byte no name holds.
            keep(unit > 0 && unit < 0x80 ? char(unit) : char(0xff));
            break;
        }
        default: return false;
        }
    }
    if (tooLong)
        *text = QByteArray(1, char(0xff));
    return true;
}

// Skips one JSON value whose first byte is first, without keeping it. The
// byte after a number or word stays unread. False when it does not end.
bool skipJsonValue(HeadReader &reader, int first)
{
    QByteArray ignored;
    if (first == '"')
        return readJsonString(reader, &ignored);
    if (first != '{' && first != '[') {
        for (;;) {
            const int c = reader.peek();
            if (c < 0 || c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
                return c >= 0;
            reader.get();
        }
    }
    int depth = 1;
    while (depth > 0) {
        const int c = reader.get();
        if (c < 0)
            return false;
        if (c == '"') {
            if (!readJsonString(reader, &ignored))
                return false;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

} // namespace

StoredHead classifyStoredHead(const std::function<qint64(char *, qint64)> &read)
{
    HeadReader reader(read);
    const auto outcome = [&reader](StoredHead form) { return reader.failed() ? StoredHead::Unreadable : form; };
    // The parser passes over a byte-order mark.
    static const unsigned char bom[] = {0xef, 0xbb, 0xbf};
    if (reader.peek() == bom[0]) {
        for (unsigned char b : bom) {
            if (reader.get() != b)
                return outcome(StoredHead::Other);
        }
    }
    if (reader.nextToken() != '{')
        return outcome(StoredHead::Other);
    QByteArray text;
    for (;;) {
        if (reader.nextToken() != '"' || !readJsonString(reader, &text) || reader.nextToken() != ':')
            return outcome(StoredHead::Other);
        const int first = reader.nextToken();
        if (text == kEnvelopeFormatKey) {
            // Whatever follows, the store takes the file by this member.
            if (first != '"' || !readJsonString(reader, &text))
                return outcome(StoredHead::Other);
            return outcome(text == kEnvelopeFormat ? StoredHead::Envelope : StoredHead::Other);
        }
        if (!skipJsonValue(reader, first))
            return outcome(StoredHead::Other);
        if (reader.nextToken() != ',')
            return outcome(StoredHead::Other);
    }
}

QString withKeyProblem(const char *text)
{
    const QString problem = DataProtection::keyFileProblem();
    if (problem.isEmpty())
        return QString::fromUtf8(text);
    return QString::fromUtf8(text) + QLatin1Char(' ') + problem;
}

namespace {

bool unlockBlob(const ParsedStore &parsed, QByteArray *plain, QString *error)
{
    if (!parsed.blobDecoded || !DataProtection::unprotect(parsed.blob, plain)) {
        setError(error, withKeyProblem(kMsgCannotUnlock));
        return false;
    }
    return true;
}

} // namespace

namespace {

QJsonDocument unprotectParsed(ParsedStore &parsed, QString *error)
{
    switch (parsed.form) {
    case StoredForm::Invalid: setError(error, QString::fromUtf8(kMsgDamaged).arg(parsed.parseError)); return {};
    case StoredForm::UnknownFormat:
        setError(error, QString::fromUtf8(kMsgUnknownFormat).arg(parsed.formatName));
        return {};
    case StoredForm::Plain: return parsed.plainDocument;
    case StoredForm::Envelope: break;
    }
    QByteArray plain;
    if (!unlockBlob(parsed, &plain, error))
        return {};
    parsed.blob = QByteArray();
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(plain, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        setError(error, QString::fromUtf8(kMsgDecryptedDamaged)
                            .arg(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                              : QStringLiteral("empty document")));
        return {};
    }
    return document;
}

} // namespace

QJsonDocument unprotectJsonDocument(const QByteArray &bytes, QString *error)
{
    ParsedStore parsed = classifyStoredBytes(bytes);
    return unprotectParsed(parsed, error);
}

QJsonDocument unprotectJsonDocument(QByteArray &&bytes, QString *error)
{
    ParsedStore parsed = classifyStoredBytes(bytes);
    // Past this point only the decoded blob is needed: letting the stored
    // bytes go keeps a large file's load from holding them, the blob, the
    // decrypted text and the parsed document all at once.
    bytes = QByteArray();
    return unprotectParsed(parsed, error);
}

namespace {

QByteArray envelopeOf(const QByteArray &blob)
{
    const std::size_t prefix = sizeof(kEnvelopePrefix) - 1;
    const std::size_t suffix = sizeof(kEnvelopeSuffix) - 1;
    const std::size_t encoded = base64EncodedSize(std::size_t(blob.size()));
    QByteArray envelope;
    envelope.resize(int(prefix + encoded + suffix));
    char *out = envelope.data();
    std::memcpy(out, kEnvelopePrefix, prefix);
    encodeBase64(blob.constData(), std::size_t(blob.size()), out + prefix);
    std::memcpy(out + prefix + encoded, kEnvelopeSuffix, suffix);
    return envelope;
}

} // namespace

QByteArray protectJsonDocument(const QJsonDocument &document, QString *error)
{
    return protectJsonText(document.toJson(QJsonDocument::Compact), error);
}

QByteArray protectJsonText(QByteArray &&json, QString *error)
{
    QByteArray blob;
    {
        const QByteArray plain = std::move(json);
        if (!DataProtection::protect(plain, &blob)) {
            setError(error, withKeyProblem(kMsgCannotProtect));
            return {};
        }
    }
    return envelopeOf(blob);
}

QByteArray unprotectJsonText(QByteArray &&bytes, QString *error)
{
    ParsedStore parsed = classifyStoredBytes(bytes);
    bytes = QByteArray();
    switch (parsed.form) {
    case StoredForm::Invalid: setError(error, QString::fromUtf8(kMsgDamaged).arg(parsed.parseError)); return {};
    case StoredForm::UnknownFormat:
        setError(error, QString::fromUtf8(kMsgUnknownFormat).arg(parsed.formatName));
        return {};
    case StoredForm::Plain: return parsed.plainDocument.toJson(QJsonDocument::Compact);
    case StoredForm::Envelope: break;
    }
    QByteArray plain;
    if (!unlockBlob(parsed, &plain, error))
        return {};
    // The caller edits this text and saves it back: text that is not JSON
    // would be taken for an empty store and replaced.
    QString reason;
    if (!isJsonText(plain, &reason)) {
        setError(error, QString::fromUtf8(kMsgDecryptedDamaged).arg(reason));
        return {};
    }
    return plain;
}

namespace {

// The pieces the streams work in: small enough to stay in the processor's
// cache between the steps, large enough that a call costs nothing. The
// plain piece is a whole number of cipher blocks and of base64 groups.
constexpr std::size_t kPlainPiece = DataProtection::Stream::kBlockBytes * 3 * 512; // bytes
constexpr std::size_t kEncodedPiece = kPlainPiece / 3 * 4;                         // bytes

// The pieces' buffers, made once per thread: a fresh buffer costs a page
// fault per page at every save, which is more than the work done in it.
struct PieceBuffers
{
    static constexpr std::size_t kSlots = 4;
    std::vector<unsigned char> plain = std::vector<unsigned char>(kPlainPiece);
    std::vector<unsigned char> raw = std::vector<unsigned char>(kPlainPiece);
    std::vector<char> encoded = std::vector<char>(kEncodedPiece);
    std::vector<unsigned char> blob = std::vector<unsigned char>(kPlainPiece);
    std::vector<char> input = std::vector<char>(kEncodedPiece + 64);
    // The opened text on its way from the opener's thread to the sealer.
    std::vector<unsigned char> handover[kSlots] = {
        std::vector<unsigned char>(kPlainPiece), std::vector<unsigned char>(kPlainPiece),
        std::vector<unsigned char>(kPlainPiece), std::vector<unsigned char>(kPlainPiece)};
};

PieceBuffers &pieceBuffers()
{
    thread_local PieceBuffers buffers;
    return buffers;
}

// Seals a text given in pieces and writes its envelope through append.
class EnvelopeSealer
{
public:
    explicit EnvelopeSealer(const PrivateFileAppend &append)
        : m_append(append)
        , m_plain(pieceBuffers().plain)
        , m_raw(pieceBuffers().raw)
        , m_encoded(pieceBuffers().encoded)
    { }

    bool start(QString *error)
    {
        if (!m_stream.startSealing()) {
            setError(error, withKeyProblem(kMsgCannotProtect));
            return false;
        }
        if (!write(kEnvelopePrefix, sizeof(kEnvelopePrefix) - 1))
            return false;
        return passBlob(m_stream.header(), DataProtection::Stream::kHeaderBytes);
    }

    bool add(const char *data, std::size_t size)
    {
        while (size > 0) {
            const std::size_t take = std::min(size, kPlainPiece - m_plainUsed);
            std::memcpy(m_plain.data() + m_plainUsed, data, take);
            m_plainUsed += take;
            m_textLength += qint64(take);
            data += take;
            size -= take;
            if (m_plainUsed == kPlainPiece && !sealPlain())
                return false;
        }
        return true;
    }

    bool finish(EnvelopeStamp *stamp)
    {
        if (!sealPlain())
            return false;
        unsigned char tag[DataProtection::Stream::kTagBytes];
        m_stream.finishSealing(tag);
        if (!passBlob(tag, sizeof tag) || !flushRaw() || !write(kEnvelopeSuffix, sizeof(kEnvelopeSuffix) - 1))
            return false;
        if (stamp) {
            stamp->header = QByteArray(reinterpret_cast<const char *>(m_stream.header()),
                                       int(DataProtection::Stream::kHeaderBytes));
            stamp->tag = QByteArray(reinterpret_cast<const char *>(tag), int(sizeof tag));
            stamp->textLength = m_textLength;
        }
        return true;
    }

private:
    bool write(const char *data, std::size_t size) { return m_append(data, qint64(size)); }

    bool sealPlain()
    {
        if (m_plainUsed == 0)
            return true;
        m_stream.process(m_plain.data(), m_plainUsed);
        const bool ok = passBlob(m_plain.data(), m_plainUsed);
        m_plainUsed = 0;
        return ok;
    }

    // Blob bytes on their way to base64: encoded a whole piece at a time,
    // so that only the very end has padding.
    bool passBlob(const unsigned char *data, std::size_t size)
    {
        while (size > 0) {
            const std::size_t take = std::min(size, kPlainPiece - m_rawUsed);
            std::memcpy(m_raw.data() + m_rawUsed, data, take);
            m_rawUsed += take;
            data += take;
            size -= take;
            if (m_rawUsed == kPlainPiece && !flushRaw())
                return false;
        }
        return true;
    }

    bool flushRaw()
    {
        if (m_rawUsed == 0)
            return true;
        const std::size_t encoded = base64EncodedSize(m_rawUsed);
        encodeBase64(reinterpret_cast<const char *>(m_raw.data()), m_rawUsed, m_encoded.data());
        m_rawUsed = 0;
        return write(m_encoded.data(), encoded);
    }

    const PrivateFileAppend &m_append;
    DataProtection::Stream m_stream;
    std::vector<unsigned char> &m_plain;
    std::size_t m_plainUsed = 0;
    std::vector<unsigned char> &m_raw;
    std::size_t m_rawUsed = 0;
    std::vector<char> &m_encoded;
    qint64 m_textLength = 0;
};

bool readExactly(const std::function<qint64(char *, qint64)> &read, char *data, qint64 size)
{
    while (size > 0) {
        const qint64 got = read(data, size);
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

} // namespace

bool writeJsonTextEnvelope(const QByteArray &json, const PrivateFileAppend &append, EnvelopeStamp *stamp,
                           QString *error)
{
    bool writeFailed = false;
    const PrivateFileAppend watched = [&](const char *data, qint64 size) {
        writeFailed = !append(data, size);
        return !writeFailed;
    };
    EnvelopeSealer sealer(watched);
    if (!sealer.start(error) && !writeFailed)
        return false;
    if (writeFailed || !sealer.add(json.constData(), std::size_t(json.size())) || !sealer.finish(stamp)) {
        setError(error, QString::fromUtf8(kMsgCannotCommit).arg(QString::fromUtf8(kMsgIncompleteWrite)));
        return false;
    }
    return true;
}

namespace {

// The stored envelope read, decoded, decrypted and authenticated on a thread
// of its own, while the caller seals and writes the new one: the two halves
// of a splice cost about the same. The kept text passes between them in a
// ring of pieces; neither text is ever held whole.
class EnvelopeOpener
{
public:
    EnvelopeOpener(const std::function<qint64(char *, qint64)> &read, const EnvelopeStamp &expected,
                   const EnvelopeSplice &splice, PieceBuffers &buffers)
        : m_read(read)
        , m_expected(expected)
        , m_keptBegin(splice.keptBegin)
        , m_keptEnd(splice.keptEnd)
        , m_buffers(buffers)
        , m_blobSize(qint64(DataProtection::Stream::kHeaderBytes) + expected.textLength
                     + qint64(DataProtection::Stream::kTagBytes))
    { }

    ~EnvelopeOpener()
    {
        abort();
        if (m_thread.joinable())
            m_thread.join();
    }

    void start()
    {
        m_thread = std::thread([this] { finish(run()); });
    }

    // True once the stored envelope proved to be the expected sealing and
    // its opening started; false when it is another.
    bool waitOpened()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_opened || m_finished; });
        return m_opened && !(m_finished && !m_authentic);
    }

    // The next piece of kept text (possibly empty); false when there is no
    // more or the envelope turned out to be another (authentic() tells).
    bool next(const unsigned char **data, std::size_t *size)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_consumed < m_produced || m_finished; });
        if (m_finished && !m_authentic)
            return false;
        if (m_consumed == m_produced)
            return false;
        const Slot &slot = m_slots[m_consumed % kSlots];
        *data = m_buffers.handover[m_consumed % kSlots].data() + slot.begin;
        *size = slot.end - slot.begin;
        return true;
    }

    // The piece next() gave is used; its buffer may take more text.
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_consumed;
        }
        m_changed.notify_all();
    }

    // Whether the whole envelope authenticated as the expected sealing;
    // only once next() returned false.
    bool authentic()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished; });
        return m_authentic;
    }

    void abort()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_aborted = true;
        }
        m_changed.notify_all();
    }

private:
    static constexpr std::size_t kSlots = PieceBuffers::kSlots;
    struct Slot
    {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    void finish(bool authentic)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
            m_authentic = authentic;
        }
        m_changed.notify_all();
    }

    // The slot the next cipher bytes go to, once the caller has let go of
    // it; null when the work was given up.
    unsigned char *freeSlot()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_produced - m_consumed < kSlots || m_aborted; });
        return m_aborted ? nullptr : m_buffers.handover[m_produced % kSlots].data();
    }

    // Decrypts the filled slot in place and hands its kept bytes over.
    void publish(unsigned char *slot, std::size_t used)
    {
        m_stream.process(slot, used);
        const qint64 begin = std::max(m_textAt, m_keptBegin);
        const qint64 end = std::min(m_textAt + qint64(used), m_keptEnd);
        Slot kept;
        if (begin < end) {
            kept.begin = std::size_t(begin - m_textAt);
            kept.end = std::size_t(end - m_textAt);
        }
        m_textAt += qint64(used);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[m_produced % kSlots] = kept;
            ++m_produced;
        }
        m_changed.notify_all();
    }

    bool run()
    {
        using Stream = DataProtection::Stream;
        const qint64 payloadSize = qint64(base64EncodedSize(std::size_t(m_blobSize)));
        const qint64 cipherEnd = m_blobSize - qint64(Stream::kTagBytes);
        std::vector<char> &input = m_buffers.input;
        std::vector<unsigned char> &blob = m_buffers.blob;
        unsigned char header[Stream::kHeaderBytes];
        unsigned char tag[Stream::kTagBytes];
        unsigned char *slot = nullptr;
        std::size_t slotUsed = 0;
        qint64 blobAt = 0;
        qint64 payloadLeft = payloadSize;
        while (payloadLeft > 0) {
            const qint64 take = std::min<qint64>(payloadLeft, qint64(kEncodedPiece));
            if (!readExactly(m_read, input.data(), take))
                return false;
            payloadLeft -= take;
            const std::ptrdiff_t decoded =
                decodeBase64Piece(input.data(), std::size_t(take), blob.data(), payloadLeft == 0);
            if (decoded < 0)
                return false;
            const unsigned char *at = blob.data();
            std::size_t left = std::size_t(decoded);
            while (left > 0) {
                if (blobAt < qint64(Stream::kHeaderBytes)) {
                    const std::size_t n =
                        std::min<std::size_t>(left, std::size_t(qint64(Stream::kHeaderBytes) - blobAt));
                    std::memcpy(header + blobAt, at, n);
                    blobAt += qint64(n);
                    at += n;
                    left -= n;
                    if (blobAt == qint64(Stream::kHeaderBytes)) {
                        // Not the sealing this process made last: nothing
                        // more is read. The key is only read once this
                        // matched.
                        if (std::memcmp(header, m_expected.header.constData(), Stream::kHeaderBytes) != 0
                            || !m_stream.startOpening(header))
                            return false;
                        {
                            std::lock_guard<std::mutex> lock(m_mutex);
                            m_opened = true;
                        }
                        m_changed.notify_all();
                    }
                    continue;
                }
                if (blobAt < cipherEnd) {
                    if (!slot && !(slot = freeSlot()))
                        return false;
                    const std::size_t n =
                        std::min<std::size_t>({left, std::size_t(cipherEnd - blobAt), kPlainPiece - slotUsed});
                    std::memcpy(slot + slotUsed, at, n);
                    slotUsed += n;
                    blobAt += qint64(n);
                    at += n;
                    left -= n;
                    if (slotUsed == kPlainPiece || blobAt == cipherEnd) {
                        publish(slot, slotUsed);
                        slot = nullptr;
                        slotUsed = 0;
                    }
                    continue;
                }
                const std::size_t n = std::min<std::size_t>(left, std::size_t(m_blobSize - blobAt));
                if (n == 0)
                    return false; // more blob than its length says
                std::memcpy(tag + (blobAt - cipherEnd), at, n);
                blobAt += qint64(n);
                at += n;
                left -= n;
            }
        }
        // The closing bytes, and nothing after them.
        const qint64 suffixSize = qint64(sizeof(kEnvelopeSuffix) - 1);
        char extra = 0;
        if (blobAt != m_blobSize || !readExactly(m_read, input.data(), suffixSize)
            || std::memcmp(input.data(), kEnvelopeSuffix, std::size_t(suffixSize)) != 0 || m_read(&extra, 1) > 0)
            return false;
        return m_stream.finishOpening(tag) && std::memcmp(tag, m_expected.tag.constData(), Stream::kTagBytes) == 0;
    }

    const std::function<qint64(char *, qint64)> &m_read;
    const EnvelopeStamp &m_expected;
    const qint64 m_keptBegin;
    const qint64 m_keptEnd;
    PieceBuffers &m_buffers;
    const qint64 m_blobSize;
    DataProtection::Stream m_stream; // used on the opener's thread only
    qint64 m_textAt = 0;             // opener's thread only

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Slot m_slots[kSlots];
    std::size_t m_produced = 0;
    std::size_t m_consumed = 0;
    bool m_opened = false;
    bool m_finished = false;
    bool m_authentic = false;
    bool m_aborted = false;
    std::thread m_thread;
};

} // namespace

SpliceOutcome spliceJsonTextEnvelope(const std::function<qint64(char *, qint64)> &read, qint64 storedSize,
                                     const EnvelopeStamp &expected, const EnvelopeSplice &splice,
                                     const PrivateFileAppend &append, EnvelopeStamp *written, QString *error)
{
    using Stream = DataProtection::Stream;
    const qint64 prefixSize = qint64(sizeof(kEnvelopePrefix) - 1);
    const qint64 suffixSize = qint64(sizeof(kEnvelopeSuffix) - 1);
    if (!expected.isValid() || expected.header.size() != int(Stream::kHeaderBytes)
        || expected.tag.size() != int(Stream::kTagBytes) || splice.keptBegin < 0 || splice.keptEnd < splice.keptBegin
        || splice.keptEnd > expected.textLength)
        return SpliceOutcome::OtherText;
    const qint64 blobSize = qint64(Stream::kHeaderBytes) + expected.textLength + qint64(Stream::kTagBytes);
    const qint64 payloadSize = qint64(base64EncodedSize(std::size_t(blobSize)));
    if (storedSize != prefixSize + payloadSize + suffixSize)
        return SpliceOutcome::OtherText;

    PieceBuffers &buffers = pieceBuffers();
    if (!readExactly(read, buffers.input.data(), prefixSize)
        || std::memcmp(buffers.input.data(), kEnvelopePrefix, std::size_t(prefixSize)) != 0)
        return SpliceOutcome::OtherText;

    bool writeFailed = false;
    const PrivateFileAppend watched = [&](const char *data, qint64 size) {
        writeFailed = !append(data, size);
        return !writeFailed;
    };
    auto failed = [&]() {
        setError(error, QString::fromUtf8(kMsgCannotCommit).arg(QString::fromUtf8(kMsgIncompleteWrite)));
        return SpliceOutcome::Failed;
    };

    EnvelopeOpener opener(read, expected, splice, buffers);
    opener.start();
    // The new sealing starts only after the opening did, so a missing key
    // is never made here.
    if (!opener.waitOpened())
        return SpliceOutcome::OtherText;
    EnvelopeSealer sealer(watched);
    if (!sealer.start(error))
        return writeFailed ? failed() : SpliceOutcome::Failed;
    if (!sealer.add(splice.head.constData(), std::size_t(splice.head.size())))
        return failed();
    const unsigned char *piece = nullptr;
    std::size_t size = 0;
    while (opener.next(&piece, &size)) {
        const bool added = size == 0 || sealer.add(reinterpret_cast<const char *>(piece), size);
        opener.release();
        if (!added)
            return failed();
    }
    if (!opener.authentic())
        return SpliceOutcome::OtherText;
    if (!sealer.add(splice.tail.constData(), std::size_t(splice.tail.size())) || !sealer.finish(written))
        return failed();
    return SpliceOutcome::Written;
}
