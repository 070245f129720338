#include "storage/UnfinishedWrites.h"

#include "platform/DataProtection.h"
#include "platform/PrivateFolders.h"
#include "platform/ShownClientText.h"
#include "platform/StoredTimeText.h"
#include "platform/UnfinishedFile.h"
#include "platform/UnfinishedWriteSweep.h"
#include "storage/AppConfigStore.h"
#include "storage/ProtectedDataStore.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/RegularDataFile.h"
#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace storage;

// How an older version named the copy its save wrote (the file's name, a
// dot and six letters). A person's "clients.json.backup" has that shape
// too, so such a file is never removed: it is only logged.
constexpr char kOlderCopyPattern[] = "^(.+)\\.[A-Za-z]{6}$";
// A backup's name: the data file's base, a dot, its stamp, ".json".
constexpr char kBackupNamePattern[] = "^(.+)\\.\\d{8}-\\d{6}-\\d{3}(?:-\\d{1,9})?\\.json$";

// A record as compared: its compact JSON text.
QByteArray recordText(const QJsonValue &record)
{
    return QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact);
}

QSet<QByteArray> recordsOf(const QJsonDocument &document)
{
    QSet<QByteArray> records;
    for (const QJsonValue &record : document.array())
        records.insert(recordText(record));
    return records;
}

// Whether stored holds every record copy holds: each element of an array
// (a client, a session, a report), or the whole document otherwise.
bool holdsEveryRecordOf(const QJsonDocument &stored, const QJsonDocument &copy)
{
    if (!copy.isArray() || !stored.isArray())
        return stored == copy;
    const QSet<QByteArray> records = recordsOf(stored);
    for (const QJsonValue &record : copy.array()) {
        if (!records.contains(recordText(record)))
            return false;
    }
    return true;
}

// The names of the clients whose records copy holds and stored lacks (a
// record's "name", or its client's), each once, in the copy's order; how
// many such records there are in all.
QStringList clientsOfRecordsLacking(const QJsonDocument &stored, const QJsonDocument &copy, int *records)
{
    *records = 0;
    if (!copy.isArray()) {
        *records = 1;
        return {};
    }
    const QSet<QByteArray> kept = recordsOf(stored);
    QStringList names;
    for (const QJsonValue &record : copy.array()) {
        if (kept.contains(recordText(record)))
            continue;
        ++*records;
        const QJsonObject object = record.toObject();
        QString name = object.value(QLatin1String(kKeyName)).toString().trimmed();
        if (name.isEmpty())
            name =
                object.value(QLatin1String(kKeyClient)).toObject().value(QLatin1String(kKeyName)).toString().trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

// What one data file is, read once per start for all its copies.
struct DataFileAtStart
{
    bool missing = false;
    bool opens = false;
    bool plain = false; // it opens as plain JSON, not as an envelope
    QJsonDocument document;
};

DataFileAtStart readDataFileAtStart(const QString &name)
{
    DataFileAtStart state;
    const QString path = dataRootPath() + QLatin1Char('/') + name;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        state.missing = errno == ENOENT;
        return state;
    }
    const QByteArray stored = loadProtectedText(name);
    state.opens = !stored.isEmpty();
    if (!state.opens)
        return state;
    state.document = QJsonDocument::fromJson(stored);
    QFile file;
    state.plain = openRegularFile(path, &file, nullptr) != StoredOpen::Opened
                  || classifyStoredHead([&file](char *data, qint64 size) { return file.read(data, size); })
                         != StoredHead::Envelope;
    return state;
}

// One unfinished copy as read at start, once: the document it holds when
// it is whole (plain JSON, or an envelope this user's key opens), and
// whether it is an envelope.
struct CopyAtStart
{
    QJsonDocument document;
    bool envelope = false;
    qint64 modifiedMs = 0;
};

CopyAtStart readCopyAtStart(const QString &path)
{
    CopyAtStart copy;
    QFile file;
    struct stat st;
    if (openRegularFile(path, &file, nullptr, &st) != StoredOpen::Opened)
        return copy;
    copy.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    const QByteArray bytes = file.readAll();
    qint64 at = 0;
    copy.envelope = classifyStoredHead([&bytes, &at](char *data, qint64 size) {
                        const qint64 piece = std::min(size, qint64(bytes.size()) - at);
                        std::memcpy(data, bytes.constData() + at, std::size_t(piece));
                        at += piece;
                        return piece;
                    })
                    == StoredHead::Envelope;
    copy.document = unprotectJsonDocument(bytes);
    // Counted by the tests: every copy is read whole at most once a start.
    qCDebug(lcProtectedData).noquote()
        << QStringLiteral("Read the unfinished copy %1 whole").arg(QFileInfo(path).fileName());
    return copy;
}

// What becomes of a copy the sweep keeps in the data root.
struct KeptCopy
{
    enum class Action { Stay, SetAside, PutBack };
    Action action = Action::Stay;
    QString path;
    QString dataFile;
    CopyAtStart read;
    QStringList clients; // whose records it holds that its data file lacks
    int records = 0;
    bool protectedOverPlain = false;
};

// A new name in folder for a copy of dataFile, that names nothing yet.
QString setAsidePath(const QString &folder, const QString &dataFile)
{
    const QString stamp = storedTimeText(QDateTime::currentDateTimeUtc(), QLatin1String(kSetAsideStampFormat));
    QString path = folder + QLatin1Char('/') + dataFile + QLatin1Char('.') + stamp;
    for (int sequence = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++sequence)
        path = folder + QLatin1Char('/') + dataFile + QLatin1Char('.') + stamp + QLatin1Char('-')
               + QString::number(sequence);
    return path;
}

// Gives from the name to, never replacing anything there. False with the
// system's reason.
bool moveWithoutReplacing(const QString &from, const QString &to, QString *reason)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system without that kind of rename: a second name, then the
    // first one goes.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString recordsText(const KeptCopy &copy)
{
    QStringList shown;
    for (const QString &client : copy.clients.mid(0, kNamedClientsInNotice))
        shown << isolatedClientLine(shownClientLine(client));
    QString text = copy.records == 1 ? QStringLiteral("a record") : QStringLiteral("%1 records").arg(copy.records);
    if (shown.isEmpty())
        return text;
    text += QStringLiteral(" of %1").arg(shown.join(QStringLiteral(", ")));
    if (copy.clients.size() > kNamedClientsInNotice)
        text += QStringLiteral(" and %1 more clients").arg(copy.clients.size() - kNamedClientsInNotice);
    return text;
}

// Moves a copy that holds more than its data file into the folder starts do
// not read, once; the operator's words for what became of it.
QString setAside(const KeptCopy &copy)
{
    const QString root = dataRootPath();
    const QString folder = root + QLatin1String(kSetAsideFolderName);
    const QString name = QFileInfo(copy.path).fileName();
    int folderError = 0;
    QString reason;
    const QString target = setAsidePath(folder, copy.dataFile);
    if (!makePrivateFolder(folder, &folderError))
        reason = QString::fromLocal8Bit(std::strerror(folderError));
    else if (moveWithoutReplacing(copy.path, target, &reason)) {
        syncFolder(root);
        syncFolder(folder);
    }
    const bool moved = reason.isEmpty();
    if (moved)
        qCWarning(lcPrivateFiles).noquote()
            << QStringLiteral("Moved %1, left beside %2 by a save that did not finish, to %3: it holds more than %2.")
                   .arg(name, copy.dataFile, target);
    else
        qCWarning(lcPrivateFiles).noquote() << QStringLiteral("Could not move %1 to %2 (%3); it stays beside %4.")
                                                   .arg(name, folder, reason, copy.dataFile);
    QString what = copy.protectedOverPlain
                       ? QStringLiteral("A save of %1 that did not finish left a protected copy of it, while %1 now "
                                        "holds plain text (replaced by hand?).")
                             .arg(copy.dataFile)
                       : QStringLiteral("A save of %1 that did not finish left a copy of it.").arg(copy.dataFile);
    if (copy.records > 0)
        what += QStringLiteral(" The copy holds %1 that %2 lacks.").arg(recordsText(copy), copy.dataFile);
    // What the operator can do: the copy itself is protected and opens only
    // here, so its records are checked in the workstation.
    const QString check = copy.clients.isEmpty()
                              ? QStringLiteral("Check the records of %1 in VORNEXA").arg(copy.dataFile)
                              : QStringLiteral("Check the records of these clients in VORNEXA");
    if (!moved)
        return what
               + QStringLiteral(" Nothing was removed: the copy stays in %1 as %2, because it could not be moved to %3 "
                                "(%4). %5 and save or import again what is missing.")
                     .arg(root, name, folder, reason, check);
    return what
           + QStringLiteral(" Nothing was removed: the copy was moved to %1, where starts no longer read it. %2 and "
                            "save or import again what is missing; the copy is kept until you remove it.")
                 .arg(target, check);
}

// Puts the newest whole copy of a missing data file back under its name
// (nothing is there to replace); the operator's words for it.
QString putBack(const KeptCopy &copy)
{
    const QString root = dataRootPath();
    const QString name = QFileInfo(copy.path).fileName();
    const QString dataPath = root + QLatin1Char('/') + copy.dataFile;
    QString reason;
    if (moveWithoutReplacing(copy.path, dataPath, &reason)) {
        syncFolder(root);
        qCWarning(lcPrivateFiles).noquote()
            << QStringLiteral("Put %1 back as %2, which was missing: a save that did not finish left it.")
                   .arg(name, copy.dataFile);
        return QStringLiteral("%1 was missing from %2. A save that did not finish had left a whole copy of it (%3), "
                              "which holds what was saved last; it was put back as %1, so nothing saved is lost.")
            .arg(copy.dataFile, root, name);
    }
    qCWarning(lcPrivateFiles).noquote()
        << QStringLiteral("Could not put %1 back as %2 (%3).").arg(name, copy.dataFile, reason);
    return QStringLiteral("%1 is missing from %2, and %3 beside it holds what was saved last. It was kept, and no "
                          "save makes %1 anew until that copy is put back as %1 or moved away (it could not be put "
                          "back: %4).")
        .arg(copy.dataFile, root, name, reason);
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
            // A copy kept without a reason is one the caller moves, and
            // says so itself.
            if (reason.isEmpty())
                break;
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

QStringList clearUnfinishedWrites(QStringList *toTell)
{
    // The key first: a temporary key is never needed once start-up has
    // checked the key against the stored data.
    QStringList removed = DataProtection::clearUnplacedKeys();
    const QString root = dataRootPath();
    const auto dataFile = [](const QString &name) {
        return name.endsWith(QLatin1String(kDataFileSuffix)) ? name : QString();
    };
    // Each data file and each copy is read at most once: a copy that holds
    // nothing more than its data file goes, one that holds more is set
    // aside where starts do not read it, and the newest whole copy of a
    // missing data file is put back in its place. So a crash's leftovers
    // are dealt with at the first start after it, and later starts read
    // none of them.
    QHash<QString, DataFileAtStart> dataFiles;
    QList<KeptCopy> kept;
    removed += clearCopiesIn(root, dataFile, [&](const QString &file, const QString &path, QString *why) {
        if (!dataFiles.contains(file))
            dataFiles.insert(file, readDataFileAtStart(file));
        const DataFileAtStart &data = dataFiles[file];
        if (!data.missing && !data.opens) {
            *why = QStringLiteral("%1 does not open, so this may be all that is left of it").arg(file);
            return false;
        }
        KeptCopy copy;
        copy.path = path;
        copy.dataFile = file;
        copy.read = readCopyAtStart(path);
        if (copy.read.document.isNull()) {
            // Cut short: all it held is in the data file, unless there is
            // none.
            if (!data.missing)
                return true;
            *why = QStringLiteral("%1 does not open, so this may be all that is left of it").arg(file);
            return false;
        }
        if (data.missing) {
            copy.action = KeptCopy::Action::PutBack;
        } else if ((data.plain && copy.read.envelope) || !holdsEveryRecordOf(data.document, copy.read.document)) {
            copy.action = KeptCopy::Action::SetAside;
            copy.protectedOverPlain = data.plain && copy.read.envelope;
            if (!holdsEveryRecordOf(data.document, copy.read.document))
                copy.clients = clientsOfRecordsLacking(data.document, copy.read.document, &copy.records);
        } else {
            return true;
        }
        // Moved below, which says what became of it.
        why->clear();
        kept << copy;
        return false;
    });
    QStringList notices;
    // Of the whole copies of a missing data file the newest goes back; the
    // others are then copies beside it like any other.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const KeptCopy &a, const KeptCopy &b) { return a.read.modifiedMs > b.read.modifiedMs; });
    QHash<QString, QJsonDocument> putBackAs;
    for (KeptCopy &copy : kept) {
        if (copy.action == KeptCopy::Action::PutBack) {
            const auto restored = putBackAs.constFind(copy.dataFile);
            if (restored == putBackAs.constEnd()) {
                notices << putBack(copy);
                if (!QFileInfo::exists(copy.path)) {
                    putBackAs.insert(copy.dataFile, copy.read.document);
                    dataFiles.remove(copy.dataFile);
                }
                continue;
            }
            if (holdsEveryRecordOf(*restored, copy.read.document)) {
                if (::unlink(QFile::encodeName(copy.path).constData()) == 0) {
                    qCInfo(lcPrivateFiles).noquote()
                        << QStringLiteral("Removed %1, left beside %2 by a save that did not finish.")
                               .arg(QFileInfo(copy.path).fileName(), copy.dataFile);
                    removed << copy.path;
                }
                continue;
            }
            copy.clients = clientsOfRecordsLacking(*restored, copy.read.document, &copy.records);
        }
        if (copy.action != KeptCopy::Action::Stay)
            notices << setAside(copy);
    }
    if (toTell)
        *toTell = notices;
    // A backup being written is a copy of its data file as it still is.
    removed += clearCopiesIn(
        root + QLatin1String(kBackupsFolderName),
        [](const QString &name) {
            static const QRegularExpression backup(QString::fromLatin1(kBackupNamePattern));
            const QRegularExpressionMatch match = backup.match(withPlainDigits(name));
            return match.hasMatch() ? match.captured(1) + QLatin1String(kDataFileSuffix) : QString();
        },
        [&dataFiles](const QString &file, const QString &, QString *why) {
            if (!dataFiles.contains(file))
                dataFiles.insert(file, readDataFileAtStart(file));
            if (dataFiles[file].opens)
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
