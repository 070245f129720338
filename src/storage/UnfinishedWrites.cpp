#include "storage/UnfinishedWrites.h"

#include "platform/DataProtection.h"
#include "platform/UnfinishedFile.h"
#include "platform/UnfinishedWriteSweep.h"
#include "storage/AppConfigStore.h"
#include "storage/ProtectedDataStore.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/RegularDataFile.h"
#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <functional>

#include <sys/stat.h>

namespace {

using namespace storage;

// How an older version named the copy its save wrote (the file's name, a
// dot and six letters). A person's "clients.json.backup" has that shape
// too, so such a file is never removed: it is only logged.
constexpr char kOlderCopyPattern[] = "^(.+)\\.[A-Za-z]{6}$";
// A backup's name: the data file's base, a dot, its stamp, ".json".
constexpr char kBackupNamePattern[] = "^(.+)\\.\\d{8}-\\d{6}-\\d{3}(?:-\\d{1,9})?\\.json$";

// Whether the file at path is an envelope of this store that this user's
// key opens whole.
bool wholeEnvelope(const QString &path)
{
    QFile file;
    if (openRegularFile(path, &file, nullptr) != StoredOpen::Opened)
        return false;
    const ParsedStore parsed = classifyStoredBytes(file.readAll());
    return parsed.form == StoredForm::Envelope && parsed.blobDecoded && DataProtection::verify(parsed.blob);
}

bool headIsEnvelope(const QString &path)
{
    QFile file;
    if (openRegularFile(path, &file, nullptr) != StoredOpen::Opened)
        return false;
    return classifyStoredHead([&file](char *data, qint64 size) { return file.read(data, size); })
           == StoredHead::Envelope;
}

// The document a copy holds when it is whole (plain JSON, or an envelope
// this user's key opens); a null document when it was cut short.
QJsonDocument wholeDocument(const QString &path)
{
    QFile file;
    if (openRegularFile(path, &file, nullptr) != StoredOpen::Opened)
        return {};
    return unprotectJsonDocument(file.readAll());
}

// Whether stored holds every record copy holds: each element of an array
// (a client, a session, a report), or the whole document otherwise.
bool holdsEveryRecordOf(const QJsonDocument &stored, const QJsonDocument &copy)
{
    if (!copy.isArray() || !stored.isArray())
        return stored == copy;
    const auto compact = [](const QJsonValue &value) {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    };
    QSet<QByteArray> records;
    for (const QJsonValue &record : stored.array())
        records.insert(compact(record));
    for (const QJsonValue &record : copy.array()) {
        if (!records.contains(compact(record)))
            return false;
    }
    return true;
}

// Whether an unfinished copy of a data file may go: the data file opens as
// the store reads it (plain JSON, or an envelope this user's key opens),
// and the copy holds no record the data file lacks. A data file that is
// missing or does not open, or one that is plain (emptied, replaced by
// hand) while the copy is a whole envelope, or one made anew with fewer
// records than the copy, keeps its copy: it may be all that is left.
bool dataFileCopyMayGo(const QString &dataFile, const QString &copy, QString *why)
{
    const QByteArray stored = loadProtectedText(dataFile);
    if (stored.isEmpty()) {
        *why = QStringLiteral("%1 does not open, so this may be all that is left of it").arg(dataFile);
        return false;
    }
    if (!headIsEnvelope(dataRootPath() + QLatin1Char('/') + dataFile) && wholeEnvelope(copy)) {
        *why = QStringLiteral("it holds protected data where %1 holds plain text").arg(dataFile);
        return false;
    }
    const QJsonDocument held = wholeDocument(copy);
    if (!held.isNull() && !holdsEveryRecordOf(QJsonDocument::fromJson(stored), held)) {
        *why = QStringLiteral("it holds records that %1 does not").arg(dataFile);
        return false;
    }
    return true;
}

// Removes the unfinished writes in folder that only this program names:
// fileOf gives the data file a name's copy belongs to (empty: not one of
// this folder's), mayGo whether it may go. Copies under the older names
// are logged and left.
QStringList clearCopiesIn(const QString &folder, const std::function<QString(const QString &name)> &fileOf,
                          const std::function<bool(const QString &file, const QString &copy, QString *why)> &mayGo)
{
    using Sweep = UnfinishedWriteSweep;
    Sweep sweep;
    sweep.fileOf = fileOf;
    sweep.passedOver = [&fileOf](const QString &name, const QString &written) {
        static const QRegularExpression olderCopy(QString::fromLatin1(kOlderCopyPattern));
        const QRegularExpressionMatch older = olderCopy.match(name);
        if (written.isEmpty() && older.hasMatch() && !fileOf(older.captured(1)).isEmpty())
            qCInfo(lcPrivateFiles).noquote()
                << QStringLiteral("Left %1 as it is: it may be a copy of %2 kept by hand, or what a save of an "
                                  "older version left.")
                       .arg(name, older.captured(1));
    };
    sweep.mayGo = [&mayGo](const Sweep::Leftover &copy, QString *why) { return mayGo(copy.file, copy.path, why); };
    sweep.told = [](const Sweep::Leftover &copy, Sweep::Outcome outcome, const QString &reason) {
        switch (outcome) {
        case Sweep::Outcome::Kept:
            qCWarning(lcPrivateFiles).noquote()
                << QStringLiteral("Left %1 as it is, although a save that did not finish wrote it: %2.")
                       .arg(copy.name, reason);
            break;
        case Sweep::Outcome::NotRemoved:
            qCWarning(lcPrivateFiles).noquote()
                << QStringLiteral("Could not remove %1, left beside %2 by a save that did not finish (%3).")
                       .arg(copy.name, copy.file, reason);
            break;
        case Sweep::Outcome::Removed:
            qCInfo(lcPrivateFiles).noquote()
                << QStringLiteral("Removed %1, left beside %2 by a save that did not finish.")
                       .arg(copy.name, copy.file);
            break;
        }
    };
    return sweep.clear(folder);
}

} // namespace

QStringList unfinishedCopiesToTell()
{
    QStringList notices;
    const QString root = dataRootPath();
    const QStringList names = QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString dataFile = UnfinishedFile::fileOfUnfinishedWrite(name);
        if (!dataFile.endsWith(QLatin1String(kDataFileSuffix)))
            continue;
        const QString copy = root + QLatin1Char('/') + name;
        if (!wholeUnfinishedCopiesOf(dataFile).contains(copy))
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(root + QLatin1Char('/') + dataFile).constData(), &st) != 0) {
            notices << QStringLiteral("%1 is missing from %2, and %3 beside it holds what was saved last. It was "
                                      "kept, and no save makes %1 anew until that copy is put back as %1 or moved "
                                      "away.")
                           .arg(dataFile, root, name);
            continue;
        }
        const QByteArray stored = loadProtectedText(dataFile);
        if (!stored.isEmpty() && !holdsEveryRecordOf(QJsonDocument::fromJson(stored), wholeDocument(copy)))
            notices << QStringLiteral("%1 in %2 holds records that %3 does not; it was kept. Compare the two and keep "
                                      "what belongs.")
                           .arg(name, root, dataFile);
    }
    return notices;
}

QStringList clearUnfinishedWrites()
{
    // The key first: a temporary key is never needed once start-up has
    // checked the key against the stored data.
    QStringList removed = DataProtection::clearUnplacedKeys();
    const QString root = dataRootPath();
    const auto dataFile = [](const QString &name) {
        return name.endsWith(QLatin1String(kDataFileSuffix)) ? name : QString();
    };
    removed += clearCopiesIn(root, dataFile, dataFileCopyMayGo);
    // A backup being written is a copy of its data file as it still is.
    removed += clearCopiesIn(
        root + QLatin1String(kBackupsFolderName),
        [](const QString &name) {
            static const QRegularExpression backup(QString::fromLatin1(kBackupNamePattern));
            const QRegularExpressionMatch match = backup.match(name);
            return match.hasMatch() ? match.captured(1) + QLatin1String(kDataFileSuffix) : QString();
        },
        [](const QString &file, const QString &, QString *why) {
            if (!loadProtectedText(file).isEmpty())
                return true;
            *why = QStringLiteral("%1 does not open, so this may be all that is left of it").arg(file);
            return false;
        });
    const QFileInfo config(appConfigFilePath());
    removed += clearCopiesIn(
        config.absolutePath(), [&config](const QString &name) { return name == config.fileName() ? name : QString(); },
        [&config](const QString &, const QString &, QString *why) {
            QString error;
            readJsonObjectFile(config.absoluteFilePath(), &error);
            if (error.isEmpty())
                return true;
            *why = QStringLiteral("%1 does not open, so this may be all that is left of it").arg(config.fileName());
            return false;
        });
    return removed;
}
