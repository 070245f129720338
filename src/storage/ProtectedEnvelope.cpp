#include "storage/ProtectedEnvelope.h"

#include "platform/DataProtection.h"
#include "storage/Base64.h"
#include "storage/JsonTextCheck.h"
#include "storage/StorageConstants.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstring>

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
