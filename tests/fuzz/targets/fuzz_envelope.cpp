// The stored-form classifier and unprotect of the protected store, and the
// data protection blob check, on arbitrary bytes.
//
// Properties: a load gives a document or says why, never both; the forms
// agree with what unprotect returns; verify() and unprotect() agree on any
// blob. A fixed key is installed so that the envelopes of the seed corpus
// (made with it) open and the fuzzer reaches past decryption.
// VORNEXA_FUZZ_WRITE_SEEDS=<folder> writes such envelopes and stops.

#include "FuzzSupport.h"

#include "platform/DataProtection.h"
#include "platform/PrivateFolders.h"
#include "storage/JsonTextCheck.h"
#include "storage/ProtectedEnvelope.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

using fuzzsupport::require;

namespace {

void installFixedKey()
{
    QByteArray key(32, Qt::Uninitialized);
    for (int i = 0; i < key.size(); ++i)
        key[i] = char(i * 7 + 1);
    const QString path = DataProtection::keyFilePath();
    require(makePrivateFolder(QFileInfo(path).absolutePath()), "key folder");
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(key) == key.size(), "key file");
    file.close();
    require(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner), "key mode");
}

void writeSeeds(const QString &folder)
{
    const char *const documents[] = {
        "[{\"name\":\"Ana Cruz\",\"age\":41}]",
        "{\"session_id\":\"S-1\",\"readings\":[{\"name\":\"r\",\"value\":1.5}]}",
        "[]",
        "not json inside",
        "null",
    };
    int n = 0;
    for (const char *text : documents) {
        QString error;
        const QByteArray envelope = protectJsonDocument(QJsonDocument::fromJson(text), &error);
        QByteArray stored = envelope;
        if (envelope.isEmpty() || QJsonDocument::fromJson(text).isNull()) {
            // Text that is no JSON document: wrap its blob by hand.
            QByteArray blob;
            require(DataProtection::protect(text, &blob), "protect");
            stored = "{\"_format\":\"dpapi-v1\",\"payload\":\"" + blob.toBase64() + "\"}";
        }
        QFile file(folder + QStringLiteral("/envelope-%1").arg(++n));
        require(file.open(QIODevice::WriteOnly) && file.write(stored) == stored.size(), "seed file");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    installFixedKey();
    const QByteArray seeds = qgetenv("VORNEXA_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    const ParsedStore parsed = classifyStoredBytes(bytes);
    QString error;
    const QJsonDocument document = unprotectJsonDocument(bytes, &error);
    require(document.isNull() != error.isEmpty(), "a load gives a document or a reason, never both");
    switch (parsed.form) {
    case StoredForm::Invalid:
    case StoredForm::UnknownFormat: require(document.isNull(), "unusable forms give no document"); break;
    case StoredForm::Plain: require(document == parsed.plainDocument, "plain JSON is returned as it is"); break;
    case StoredForm::Envelope:
        if (!document.isNull())
            require(parsed.blobDecoded && DataProtection::verify(parsed.blob), "an opened envelope verifies");
        break;
    }

    // The text check never passes what the toolkit's parser refuses, and the
    // text load gives text exactly where the document load gives a document.
    if (isJsonText(bytes))
        require(!QJsonDocument::fromJson(bytes).isNull(), "checked JSON text parses");
    QString textError;
    const QByteArray text = unprotectJsonText(QByteArray(bytes), &textError);
    require(text.isEmpty() != textError.isEmpty(), "a text load gives text or a reason, never both");
    if (!text.isEmpty())
        require(!document.isNull(), "text is given only where a document is");

    // The input as a blob: the tag check and decryption never disagree.
    QByteArray plain;
    const bool opened = DataProtection::unprotect(bytes, &plain);
    require(opened == DataProtection::verify(bytes), "verify() agrees with unprotect()");
    return 0;
}
