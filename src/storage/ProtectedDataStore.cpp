#include "storage/ProtectedDataStore.h"

#include "platform/DataProtection.h"
#include "storage/Base64.h"
#include "storage/PrivateFiles.h"
#include "storage/StorageConstants.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace storage;

QMutex &protectedStoreMutex()
{
    static QMutex mutex;
    return mutex;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString cleanedVariablePath(const char *name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return {};
    return QDir::cleanPath(QDir::fromNativeSeparators(QString::fromUtf8(value)));
}

bool ensureDataDirectory(const QString &path, QString *error)
{
    if (makePrivateFolder(path))
        return true;
    setError(error, QString::fromLatin1(kMsgCannotCreateFolder).arg(path));
    return false;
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

enum class StoredForm { Plain, Envelope, Invalid };

struct ParsedStore
{
    StoredForm form = StoredForm::Invalid;
    QJsonDocument plainDocument;  // Plain
    QByteArray blob;              // Envelope: the decoded blob (empty when not base64)
    bool blobDecoded = false;
    QString parseError;           // Invalid
};

// Tells plain JSON from an envelope without building a text copy of a large
// payload when the envelope has the compact form this store writes.
ParsedStore classifyStoredBytes(const QByteArray &bytes)
{
    ParsedStore parsed;
    const char *payload = nullptr;
    std::size_t payloadSize = 0;
    if (splitCompactEnvelope(bytes, &payload, &payloadSize)
        && decodeBase64Strict(payload, payloadSize, &parsed.blob)) {
        parsed.form = StoredForm::Envelope;
        parsed.blobDecoded = true;
        return parsed;
    }
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        parsed.parseError = parseError.error != QJsonParseError::NoError
            ? parseError.errorString()
            : QStringLiteral("empty document");
        return parsed;
    }
    if (document.isObject()) {
        const QJsonValue format = document.object().value(QLatin1String(kEnvelopeFormatKey));
        if (format.isString() && format.toString() == QLatin1String(kEnvelopeFormat)) {
            parsed.form = StoredForm::Envelope;
            const QByteArray text = document.object().value(QLatin1String(kEnvelopePayloadKey)).toString().toLatin1();
            parsed.blobDecoded = decodeBase64Strict(text.constData(), std::size_t(text.size()), &parsed.blob);
            return parsed;
        }
    }
    parsed.form = StoredForm::Plain;
    parsed.plainDocument = std::move(document);
    return parsed;
}

bool unlockBlob(const ParsedStore &parsed, QByteArray *plain, QString *error)
{
    if (!parsed.blobDecoded || !DataProtection::unprotect(parsed.blob, plain)) {
        setError(error, QString::fromLatin1(kMsgCannotUnlock));
        return false;
    }
    return true;
}

QJsonDocument unprotectJsonDocument(const QByteArray &bytes, QString *error)
{
    ParsedStore parsed = classifyStoredBytes(bytes);
    switch (parsed.form) {
    case StoredForm::Invalid:
        setError(error, QString::fromLatin1(kMsgDamaged).arg(parsed.parseError));
        return {};
    case StoredForm::Plain:
        return parsed.plainDocument;
    case StoredForm::Envelope:
        break;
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

QByteArray protectJsonDocument(const QJsonDocument &document, QString *error)
{
    QByteArray blob;
    {
        const QByteArray plain = document.toJson(QJsonDocument::Compact);
        if (!DataProtection::protect(plain, &blob)) {
            setError(error, QString::fromLatin1(kMsgCannotProtect));
            return {};
        }
    }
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

bool commitProtectedBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!ensureDataDirectory(QFileInfo(path).absolutePath(), error))
        return false;
    QString fileError;
    switch (commitPrivateFile(path, bytes, &fileError)) {
    case PrivateCommitResult::Committed:
        return true;
    case PrivateCommitResult::OpenFailed:
        setError(error, QString::fromLatin1(kMsgCannotOpenData).arg(fileError));
        return false;
    case PrivateCommitResult::WriteFailed:
        break;
    }
    setError(error, QString::fromLatin1(kMsgCannotCommit).arg(fileError));
    return false;
}

qint64 modifiedNanoseconds(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void pruneBackups(const QString &folder, const QString &base, int keep)
{
    const QString head = base + QLatin1Char('.');
    const QString tail = QStringLiteral(".json");
    struct Backup
    {
        QString path;
        QString name;
        qint64 modified;
    };
    std::vector<Backup> matching;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.size() >= head.size() + tail.size() && name.startsWith(head) && name.endsWith(tail))
            matching.push_back({entry.absoluteFilePath(), name, modifiedNanoseconds(entry.absoluteFilePath())});
    }
    // Newest first; within one clock tick the time stamp in the name decides.
    std::sort(matching.begin(), matching.end(), [](const Backup &a, const Backup &b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.name > b.name;
    });
    for (std::size_t i = std::size_t(std::max(keep, 0)); i < matching.size(); ++i)
        QFile::remove(matching[i].path);
}

// A backup name that no earlier backup holds. Two saves within one
// millisecond would share a stamp: the later one waits for the next
// millisecond, so names stay unique and in time order.
QString freshBackupPath(const QString &folder, const QString &base)
{
    const auto candidateFor = [&](const QString &suffix) {
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QLatin1String(kBackupStampFormat));
        return folder + QLatin1Char('/') + base + QLatin1Char('.') + stamp + suffix + QStringLiteral(".json");
    };
    for (int attempt = 0; attempt < kBackupNameAttempts; ++attempt) {
        const QString candidate = candidateFor(QString());
        if (!QFileInfo::exists(candidate))
            return candidate;
        QThread::usleep(500);
    }
    // The clock does not move on (or was set back onto older names).
    QString candidate;
    for (int n = 1; candidate.isEmpty() || QFileInfo::exists(candidate); ++n)
        candidate = candidateFor(QLatin1Char('-') + QString::number(n));
    return candidate;
}

bool linkBackup(const QString &path, const QString &backupPath)
{
    const QByteArray target = QFile::encodeName(backupPath);
    if (::link(QFile::encodeName(path).constData(), target.constData()) != 0)
        return false;
    if (::chmod(target.constData(), 0600) != 0) {
        ::unlink(target.constData());
        return false;
    }
    return true;
}

bool backupProtectedFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QString::fromLatin1(kMsgCannotReadBeforeBackup));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    {
        const ParsedStore parsed = classifyStoredBytes(bytes);
        if (parsed.form == StoredForm::Invalid) {
            setError(error, QString::fromLatin1(kMsgInvalidExisting));
            return false;
        }
        // An envelope that does not open here (another user's key, a damaged
        // blob) is kept as it is: replacing it would give up data that may
        // still be recovered with the right key. Checking the tag is enough.
        if (parsed.form == StoredForm::Envelope && (!parsed.blobDecoded || !DataProtection::verify(parsed.blob))) {
            setError(error, QString::fromLatin1(kMsgCannotUnlock));
            return false;
        }
    }

    const QString folder = dataRootPath() + QLatin1String(kBackupsFolderName);
    if (!ensureDataDirectory(folder, error))
        return false;
    const QString base = QFileInfo(path).completeBaseName();
    const QString backupPath = freshBackupPath(folder, base);
    // The data file is only ever replaced by renaming a new file over it,
    // never changed in place, so a second name for the stored file is an
    // exact and lasting copy of its bytes. Where links are not possible the
    // bytes are written out.
    if (!linkBackup(path, backupPath) && !commitProtectedBytes(backupPath, bytes, error))
        return false;
    pruneBackups(folder, base, kBackupsKept);
    return true;
}

// Reads a legacy candidate; true when it is usable. An envelope is taken
// byte for byte, and only when it opens with this user's key.
bool readLegacyCandidate(const QString &path, QByteArray *storedBytes)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const ParsedStore parsed = classifyStoredBytes(bytes);
    switch (parsed.form) {
    case StoredForm::Invalid:
        return false;
    case StoredForm::Envelope: {
        QString unlockError;
        if (unprotectJsonDocument(bytes, &unlockError).isNull())
            return false;
        *storedBytes = bytes;
        return true;
    }
    case StoredForm::Plain:
        break;
    }
    QString protectError;
    const QByteArray envelope = protectJsonDocument(parsed.plainDocument, &protectError);
    *storedBytes = envelope;
    return true;
}

} // namespace

QString dataRootPath()
{
    const QString fromEnvironment = cleanedVariablePath(kDataRootVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String(kDataFolderName);
}

QString dataFilePath(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)))
        return {};
    return dataRootPath() + QLatin1Char('/') + name;
}

QJsonDocument loadProtectedJson(const QString &name, QString *error)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString path = dataFilePath(name);
    if (path.isEmpty()) {
        setError(error, QString::fromLatin1(kMsgUnsafeName));
        return {};
    }
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QString::fromLatin1(kMsgCannotRead).arg(file.errorString()));
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    return unprotectJsonDocument(bytes, error);
}

bool saveProtectedJson(const QString &name, const QJsonDocument &document, QString *error, bool backupFirst)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString path = dataFilePath(name);
    if (path.isEmpty() || document.isNull()) {
        setError(error, QString::fromLatin1(kMsgInvalidWrite));
        return false;
    }
    if (backupFirst && !backupProtectedFile(path, error))
        return false;
    const QByteArray bytes = protectJsonDocument(document, error);
    if (bytes.isEmpty())
        return false;
    return commitProtectedBytes(path, bytes, error);
}

QStringList legacyDataFolders()
{
    QStringList folders;
    const QString legacyRoot = cleanedVariablePath(kLegacyDataRootVariable);
    if (!legacyRoot.isEmpty())
        folders << legacyRoot;
    folders << QCoreApplication::applicationDirPath() + QLatin1String(kLegacyAssetFolder)
            << QDir::currentPath() + QLatin1String(kLegacyAssetFolder);
    return folders;
}

bool prepareProtectedStorage(QString *error)
{
    return prepareProtectedStorageFrom(legacyDataFolders(), error);
}

bool prepareProtectedStorageFrom(const QStringList &legacyFolders, QString *error)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString root = dataRootPath();
    if (!ensureDataDirectory(root, error) || !ensureDataDirectory(root + QLatin1String(kBackupsFolderName), error))
        return false;

    for (const char *legacyName : kLegacyDataFiles) {
        const QString name = QString::fromLatin1(legacyName);
        const QString target = dataFilePath(name);
        if (QFileInfo::exists(target))
            continue;
        QByteArray stored;
        bool found = false;
        for (const QString &folder : legacyFolders) {
            if (readLegacyCandidate(folder + QLatin1Char('/') + name, &stored)) {
                found = true;
                break;
            }
        }
        if (!found)
            continue;
        if (stored.isEmpty()) {
            setError(error, QString::fromLatin1(kMsgCannotProtect));
            return false;
        }
        if (!commitProtectedBytes(target, stored, error))
            return false;
    }
    return true;
}

void pruneCacheFiles(const QString &subfolder, int days, qint64 maxBytes)
{
    const int cut = std::max(subfolder.lastIndexOf(QLatin1Char('/')), subfolder.lastIndexOf(QLatin1Char('\\')));
    const QString leaf = subfolder.mid(cut + 1);
    // Only a folder inside the cache: never the cache itself or its parent.
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/') + leaf;
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Time);
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addDays(-std::max(days, 1));
    qint64 kept = 0;
    for (const QFileInfo &file : files) {
        const bool tooOld = file.lastModified().toUTC() < cutoff;
        const bool overBudget = maxBytes > 0 && kept + file.size() > maxBytes;
        if (tooOld || overBudget) {
            QFile::remove(file.absoluteFilePath());
            continue;
        }
        kept += file.size();
    }
}
