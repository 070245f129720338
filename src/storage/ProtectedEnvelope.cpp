#include "storage/ProtectedEnvelope.h"

#include "platform/DataProtection.h"
#include "storage/Base64.h"
#include "storage/JsonTextCheck.h"
#include "storage/StorageConstants.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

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

QString withKeyProblem(const char *text)
{
    const QString problem = DataProtection::keyFileProblem();
    if (problem.isEmpty())
        return QString::fromLatin1(text);
    return QString::fromLatin1(text) + QLatin1Char(' ') + problem;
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
    case StoredForm::Invalid: setError(error, QString::fromLatin1(kMsgDamaged).arg(parsed.parseError)); return {};
    case StoredForm::UnknownFormat:
        setError(error, QString::fromLatin1(kMsgUnknownFormat).arg(parsed.formatName));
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
        setError(error, QString::fromLatin1(kMsgDecryptedDamaged)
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
    case StoredForm::Invalid: setError(error, QString::fromLatin1(kMsgDamaged).arg(parsed.parseError)); return {};
    case StoredForm::UnknownFormat:
        setError(error, QString::fromLatin1(kMsgUnknownFormat).arg(parsed.formatName));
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
        setError(error, QString::fromLatin1(kMsgDecryptedDamaged).arg(reason));
        return {};
    }
    return plain;
}

namespace {

// The pieces the streams work in: small enough to stay in the processor's
// cache between the steps, large enough that a call costs nothing. The
// plain piece is a whole number of cipher blocks and of base64 groups.
constexpr std::size_t kPlainPiece = DataProtection::Stream::kBlockBytes * 3 * 512; // bytes
constexpr std::size_t kEncodedPiece = kPlainPiece / 3 * 4;                          // bytes

// The pieces' buffers, made once per thread: a fresh buffer costs a page
// fault per page at every save, which is more than the work done in it.
struct PieceBuffers
{
    std::vector<unsigned char> plain = std::vector<unsigned char>(kPlainPiece);
    std::vector<unsigned char> raw = std::vector<unsigned char>(kPlainPiece);
    std::vector<char> encoded = std::vector<char>(kEncodedPiece);
    std::vector<unsigned char> blob = std::vector<unsigned char>(kPlainPiece);
    std::vector<unsigned char> cipher = std::vector<unsigned char>(kPlainPiece);
    std::vector<char> input = std::vector<char>(kEncodedPiece + 64);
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
        setError(error, QString::fromLatin1(kMsgCannotCommit).arg(QString::fromLatin1(kMsgIncompleteWrite)));
        return false;
    }
    return true;
}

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

    static_assert(sizeof(kEnvelopePrefix) + sizeof(kEnvelopeSuffix) < 64, "envelope bytes fit the input's spare");
    std::vector<char> &input = pieceBuffers().input;
    if (!readExactly(read, input.data(), prefixSize) || std::memcmp(input.data(), kEnvelopePrefix, prefixSize) != 0)
        return SpliceOutcome::OtherText;

    bool writeFailed = false;
    const PrivateFileAppend watched = [&](const char *data, qint64 size) {
        writeFailed = !append(data, size);
        return !writeFailed;
    };
    auto failed = [&]() {
        setError(error, QString::fromLatin1(kMsgCannotCommit).arg(QString::fromLatin1(kMsgIncompleteWrite)));
        return SpliceOutcome::Failed;
    };

    Stream opener;
    EnvelopeSealer sealer(watched);
    std::vector<unsigned char> &blob = pieceBuffers().blob;
    std::vector<unsigned char> &cipher = pieceBuffers().cipher;
    std::size_t cipherUsed = 0;
    unsigned char header[Stream::kHeaderBytes];
    unsigned char tag[Stream::kTagBytes];
    qint64 blobAt = 0; // bytes of the blob seen
    qint64 textAt = 0; // bytes of the stored text given
    const qint64 cipherEnd = blobSize - qint64(Stream::kTagBytes);


    qint64 payloadLeft = payloadSize;
    while (payloadLeft > 0) {
        const qint64 take = std::min<qint64>(payloadLeft, qint64(kEncodedPiece));
        if (!readExactly(read, input.data(), take))
            return SpliceOutcome::OtherText;
        payloadLeft -= take;
        const std::ptrdiff_t decoded = decodeBase64Piece(input.data(), std::size_t(take), blob.data(), payloadLeft == 0);
        if (decoded < 0)
            return SpliceOutcome::OtherText;
        const unsigned char *at = blob.data();
        std::size_t left = std::size_t(decoded);
        while (left > 0) {
            if (blobAt < qint64(Stream::kHeaderBytes)) {
                const std::size_t n = std::min<std::size_t>(left, std::size_t(qint64(Stream::kHeaderBytes) - blobAt));
                std::memcpy(header + blobAt, at, n);
                blobAt += qint64(n);
                at += n;
                left -= n;
                if (blobAt == qint64(Stream::kHeaderBytes)) {
                    // Not the sealing this process made last: nothing more
                    // is read. The key is only read once this matched, and
                    // the new sealing starts after the opening did, so a
                    // missing key is never made here.
                    if (std::memcmp(header, expected.header.constData(), Stream::kHeaderBytes) != 0
                        || !opener.startOpening(header))
                        return SpliceOutcome::OtherText;
                    if (!sealer.start(error))
                        return writeFailed ? failed() : SpliceOutcome::Failed;
                    if (!sealer.add(splice.head.constData(), std::size_t(splice.head.size())))
                        return failed();
                }
                continue;
            }
            if (blobAt < cipherEnd) {
                const std::size_t n = std::min<std::size_t>(
                    {left, std::size_t(cipherEnd - blobAt), kPlainPiece - cipherUsed});
                std::memcpy(cipher.data() + cipherUsed, at, n);
                cipherUsed += n;
                blobAt += qint64(n);
                at += n;
                left -= n;
                if (cipherUsed == kPlainPiece || blobAt == cipherEnd) {
                    opener.process(cipher.data(), cipherUsed);
                    const qint64 begin = std::max(textAt, splice.keptBegin);
                    const qint64 end = std::min(textAt + qint64(cipherUsed), splice.keptEnd);
                    if (begin < end
                        && !sealer.add(reinterpret_cast<const char *>(cipher.data()) + (begin - textAt),
                                       std::size_t(end - begin)))
                        return failed();
                    textAt += qint64(cipherUsed);
                    cipherUsed = 0;
                }
                continue;
            }
            const std::size_t n = std::min<std::size_t>(left, std::size_t(blobSize - blobAt));
            if (n == 0)
                return SpliceOutcome::OtherText; // more blob than its length says
            std::memcpy(tag + (blobAt - cipherEnd), at, n);
            blobAt += qint64(n);
            at += n;
            left -= n;
        }
    }
    // The closing bytes, and nothing after them.
    char extra = 0;
    if (blobAt != blobSize || !readExactly(read, input.data(), suffixSize)
        || std::memcmp(input.data(), kEnvelopeSuffix, suffixSize) != 0 || read(&extra, 1) > 0)
        return SpliceOutcome::OtherText;
    if (!opener.finishOpening(tag) || std::memcmp(tag, expected.tag.constData(), Stream::kTagBytes) != 0)
        return SpliceOutcome::OtherText;
    if (!sealer.add(splice.tail.constData(), std::size_t(splice.tail.size())) || !sealer.finish(written))
        return failed();
    return SpliceOutcome::Written;
}
