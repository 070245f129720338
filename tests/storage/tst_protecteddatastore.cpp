#include "FileSizeLimit.h"
#include "LogRecorder.h"
#include "TestSupport.h"
#include "Watchdog.h"

#include "platform/DataProtection.h"
#include "storage/AppConfigStore.h"
#include "storage/JsonTextCheck.h"
#include "storage/ProtectedDataStore.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/StorageLogging.h"
#include "storage/UnfinishedWrites.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kEnvelopeStart = "{\"_format\":\"dpapi-v1\",\"payload\":\"";
const QString kUnlockError = QStringLiteral("The system could not unlock the protected client data.");
const QString kInvalidExisting = QStringLiteral("The existing data is invalid JSON; it was not overwritten.");

using vornexa::test::modeOf;
using vornexa::test::readBytes;
using vornexa::test::writeBytes;

QJsonDocument sampleDocument(const QString &name)
{
    QJsonObject client;
    client.insert(QStringLiteral("name"), name);
    client.insert(QStringLiteral("age"), 41);
    client.insert(QStringLiteral("concerns"), QJsonArray{QStringLiteral("sleep"), QStringLiteral("stress")});
    return QJsonDocument(QJsonArray{client});
}

// An envelope whose blob opens but holds no JSON.
QByteArray envelopeAround(const QByteArray &plain)
{
    QByteArray blob;
    if (!DataProtection::protect(plain, &blob))
        return {};
    return kEnvelopeStart + blob.toBase64() + "\"}";
}

// The text an envelope holds, opened without the store (which refuses a
// text that is not JSON); empty when it does not open.
QByteArray openedText(const QByteArray &envelope)
{
    if (!envelope.startsWith(kEnvelopeStart) || !envelope.endsWith("\"}"))
        return {};
    QByteArray plain;
    const QByteArray payload = envelope.mid(kEnvelopeStart.size(), envelope.size() - kEnvelopeStart.size() - 2);
    return DataProtection::unprotect(QByteArray::fromBase64(payload), &plain) ? plain : QByteArray();
}

// An envelope made with a key that is not this user's.
QByteArray foreignEnvelope(const QByteArray &plain = "[{\"name\":\"someone\"}]")
{
    const QString keyPath = DataProtection::keyFilePath();
    const QByteArray ownKey = readBytes(keyPath);
    QFile::remove(keyPath);
    const QByteArray envelope = envelopeAround(plain);
    QFile::remove(keyPath);
    if (!ownKey.isEmpty())
        writeBytes(keyPath, ownKey);
    return envelope;
}

QStringList backupsOf(const QString &root, const QString &base)
{
    return QDir(root + QStringLiteral("/backups"))
        .entryList({base + QStringLiteral(".*.json")}, QDir::Files, QDir::Name);
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// A document of about size bytes, different for every tag.
QJsonDocument sizedDocument(int tag, int size)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("tag"), tag},
                                     {QStringLiteral("filler"), QString(size, QLatin1Char('a' + tag % 26))}});
}

QByteArray backupBytes(const QString &root, const QString &name)
{
    return readBytes(root + QStringLiteral("/backups/") + name);
}

using vornexa::test::FileSizeLimit;

// Every file under folder (recursively) with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, QFileInfo(path).isFile() ? readBytes(path) : QByteArray("(not a file)"));
    }
    return files;
}

// The same bytes under a new file (another inode, another change time), as
// another process would leave them: nothing this process knows of it.
bool rewriteAsNewFile(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    return !bytes.isEmpty() && writeBytes(path + QStringLiteral(".other"), bytes)
           && ::rename(QFile::encodeName(path + QStringLiteral(".other")).constData(),
                       QFile::encodeName(path).constData())
                  == 0;
}

// The store's debug line of each backup, recorded while it lives.
struct BackupReads
{
    BackupReads() { const_cast<QLoggingCategory &>(lcProtectedData()).setEnabled(QtDebugMsg, true); }
    ~BackupReads() { const_cast<QLoggingCategory &>(lcProtectedData()).setEnabled(QtDebugMsg, false); }
    // How many bytes each backup of name read of the stored file.
    QList<qint64> of(const QString &name) const
    {
        QList<qint64> reads;
        const QRegularExpression line(
            QStringLiteral("^\\[Protected data\\] Backup of %1 read (\\d+) of its \\d+ bytes$")
                .arg(QRegularExpression::escape(name)));
        for (const QString &text : log.linesMatching(line.pattern()))
            reads << line.match(text).captured(1).toLongLong();
        return reads;
    }
    vornexa::test::LogRecorder log;
};

// Owner check of the key file that says every file belongs to someone
// else, for as long as it lives.
struct ForeignKeyOwner
{
    ForeignKeyOwner()
    {
        DataProtection::setKeyOwnerCheck([](unsigned int) { return false; });
    }
    ~ForeignKeyOwner() { DataProtection::setKeyOwnerCheck({}); }
};

} // namespace

class TestProtectedDataStore : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_root;

private Q_SLOTS:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_root = m_dir->path() + QStringLiteral("/root/data");
        qputenv("HALCYRENTIX_DATA_ROOT", m_root.toUtf8());
        qunsetenv("HALCYRENTIX_LEGACY_DATA_ROOT");
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
        qunsetenv("HALCYRENTIX_DATA_ROOT");
    }

    void dataRootFollowsEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cleaned") << QByteArray("/srv//vornexa/./x/../data/") << QStringLiteral("/srv/vornexa/data");
        QTest::newRow("utf-8") << QByteArray("/srv/cl\xc3\xadnica") << QStringLiteral("/srv/cl\u00ednica");
        QTest::newRow("relative stays relative") << QByteArray("store/data") << QStringLiteral("store/data");
        QTest::newRow("empty means default")
            << QByteArray() << vornexa::test::homePath() + QStringLiteral("/.local/share/Halcyrentix/Halcyrentix/data");
    }
    void dataRootFollowsEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        qputenv("HALCYRENTIX_DATA_ROOT", value);
        QCOMPARE(dataRootPath(), expected);
    }

    void roundTripWritesEnvelope_data()
    {
        QTest::addColumn<QJsonDocument>("document");
        QTest::newRow("array of clients") << sampleDocument(QStringLiteral("Ana Cruz"));
        QTest::newRow("object with unicode") << QJsonDocument(
            QJsonObject{{QStringLiteral("note"), QStringLiteral("Ma\u00f1ana \u2014 \u6f22\u5b57 \"q\"")}});
        QTest::newRow("empty object") << QJsonDocument(QJsonObject{});
    }
    void roundTripWritesEnvelope()
    {
        QFETCH(QJsonDocument, document);
        QString error = QStringLiteral("untouched");
        QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), document, &error));
        QCOMPARE(error, QStringLiteral("untouched"));

        const QByteArray stored = readBytes(m_root + QStringLiteral("/clients.json"));
        QVERIFY(stored.startsWith(kEnvelopeStart));
        QVERIFY(stored.endsWith("\"}"));
        const QJsonObject envelope = QJsonDocument::fromJson(stored).object();
        QCOMPARE(envelope.keys(), (QStringList{QStringLiteral("_format"), QStringLiteral("payload")}));
        const QByteArray payload = envelope.value(QStringLiteral("payload")).toString().toLatin1();
        QCOMPARE(QByteArray::fromBase64(payload).toBase64(), payload); // standard, padded, no breaks
        // A blank never occurs in the base64 payload: a hit is the plain text.
        QVERIFY(!stored.contains("Ana Cruz"));

        QCOMPARE(loadProtectedJson(QStringLiteral("clients.json"), &error), document);
        QCOMPARE(error, QStringLiteral("untouched"));
    }

    // A large file can be edited as text: the text store reads what either
    // stored form holds and writes the same envelope, with the same backup
    // and the same refusal to replace what it cannot read.
    void textStoreKeepsTheStoredForm_data()
    {
        QTest::addColumn<QByteArray>("stored");  // the file before, empty for none
        QTest::addColumn<QByteArray>("text");    // what loadProtectedText gives
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<bool>("saveReplaces"); // whether saveProtectedText replaces the file

        QTest::newRow("no file") << QByteArray() << QByteArray() << false << true;
        QTest::newRow("our envelope") << envelopeAround(R"([{"name": "Ana"}])") << QByteArray(R"([{"name": "Ana"}])")
                                      << false << true;
        QTest::newRow("plain file of an older version") << QByteArray("[\n  {\"name\": \"Ana\"}\n]\n")
                                                        << QByteArray(R"([{"name":"Ana"}])") << false << true;
        QTest::newRow("unknown format") << QByteArray(R"({"_format":"dpapi-v2","payload":"AAAA"})") << QByteArray()
                                        << true << false;
        QTest::newRow("not JSON") << QByteArray("{broken") << QByteArray() << true << false;
        QTest::newRow("envelope of another key") << foreignEnvelope() << QByteArray() << true << false;
    }
    void textStoreKeepsTheStoredForm()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, text);
        QFETCH(bool, loadFails);
        QFETCH(bool, saveReplaces);
        const QString name = QStringLiteral("vorn_scan_results.json");
        const QString path = m_root + QLatin1Char('/') + name;
        QVERIFY(prepareProtectedStorageFrom({}));
        if (!stored.isEmpty())
            QVERIFY(writeBytes(path, stored));

        QString error = QStringLiteral("untouched");
        QCOMPARE(loadProtectedText(name, &error), text);
        QCOMPARE(error != QLatin1String("untouched"), loadFails);

        error = QStringLiteral("untouched");
        const QByteArray next = R"([{"name":"Ben"},{"name":"Ana"}])";
        QCOMPARE(saveProtectedText(name, QByteArray(next), &error), saveReplaces);
        if (!saveReplaces) {
            QVERIFY(error != QLatin1String("untouched"));
            QCOMPARE(readBytes(path), stored);
            return;
        }
        QCOMPARE(error, QStringLiteral("untouched"));
        QVERIFY(readBytes(path).startsWith(kEnvelopeStart));
        QCOMPARE(loadProtectedText(name), next);
        QCOMPARE(loadProtectedJson(name), QJsonDocument::fromJson(next));
        // The previous content, when there was one, went to a backup first.
        QCOMPARE(backupsOf(m_root, QStringLiteral("vorn_scan_results")).size(), stored.isEmpty() ? 0 : 1);
        QVERIFY(!saveProtectedText(name, QByteArray(), &error));
    }

    void missingFileIsNullWithoutError()
    {
        QString error = QStringLiteral("untouched");
        QVERIFY(loadProtectedJson(QStringLiteral("report_logs.json"), &error).isNull());
        QCOMPARE(error, QStringLiteral("untouched"));
    }

    void plainJsonIsAcceptedAndReplaced()
    {
        const QByteArray plain = "[ {\"name\": \"Ben\"}, 2 ]";
        QVERIFY(writeBytes(m_root + QStringLiteral("/report_logs.json"), plain));
        QVERIFY(QFile::setPermissions(m_root + QStringLiteral("/report_logs.json"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther));
        QString error;
        const QJsonDocument loaded = loadProtectedJson(QStringLiteral("report_logs.json"), &error);
        QVERIFY(loaded.isArray());
        QCOMPARE(loaded.array().size(), 2);
        QVERIFY(saveProtectedJson(QStringLiteral("report_logs.json"), loaded, &error));
        QVERIFY(readBytes(m_root + QStringLiteral("/report_logs.json")).startsWith(kEnvelopeStart));
        const QString backup =
            m_root + QStringLiteral("/backups/") + backupsOf(m_root, QStringLiteral("report_logs")).value(0);
        QCOMPARE(readBytes(backup), plain);
        QCOMPARE(modeOf(backup), 0600); // a hand-made file's wider mode is not kept
        QCOMPARE(modeOf(m_root + QStringLiteral("/report_logs.json")), 0600);
        QCOMPARE(loadProtectedJson(QStringLiteral("report_logs.json")), loaded);
    }

    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../clients.json");
        QTest::newRow("sub folder") << QStringLiteral("sub/clients.json");
        QTest::newRow("backslash folder") << QStringLiteral("sub\\clients.json");
        QTest::newRow("backslash parent") << QStringLiteral("..\\clients.json");
        QTest::newRow("absolute") << QStringLiteral("/tmp/clients.json");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
    }
    void unsafeNamesAreRefused()
    {
        QFETCH(QString, name);
        QVERIFY(dataFilePath(name).isEmpty());
        QString error;
        QVERIFY(loadProtectedJson(name, &error).isNull());
        QCOMPARE(error, QStringLiteral("Unsafe data file name."));
        error.clear();
        QVERIFY(!saveProtectedJson(name, sampleDocument(QStringLiteral("x")), &error));
        QCOMPARE(error, QStringLiteral("Invalid protected data write request."));
        QVERIFY(!QFileInfo::exists(m_root)); // nothing written anywhere near the root
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    }

    void nullDocumentIsRefused()
    {
        QString error;
        QVERIFY(!saveProtectedJson(QStringLiteral("clients.json"), QJsonDocument(), &error));
        QCOMPARE(error, QStringLiteral("Invalid protected data write request."));
    }

    // Stored content that cannot be read back is never replaced by a save.
    void unreadableFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("loadError");
        QTest::addColumn<QString>("saveError");
        QTest::newRow("not json") << QByteArray("{\"name\": \"Ana\"") << QStringLiteral("Protected data is damaged: ")
                                  << kInvalidExisting;
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("Protected data is damaged: ")
                                    << kInvalidExisting;
        QTest::newRow("payload not base64")
            << QByteArray("{\"_format\":\"dpapi-v1\",\"payload\":\"@@@@\"}") << kUnlockError << kUnlockError;
        QTest::newRow("payload missing") << QByteArray("{\"_format\":\"dpapi-v1\"}") << kUnlockError << kUnlockError;
        QTest::newRow("envelope of another key") << foreignEnvelope() << kUnlockError << kUnlockError;
        QTest::newRow("envelope of another key, spaced")
            << QByteArray(foreignEnvelope()).replace("\":\"", "\" : \"") << kUnlockError << kUnlockError;
    }
    void unreadableFileIsKept()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, loadError);
        QFETCH(QString, saveError);
        const QString path = m_root + QStringLiteral("/clients.json");
        QVERIFY(writeBytes(path, stored));

        QString error;
        QVERIFY(loadProtectedJson(QStringLiteral("clients.json"), &error).isNull());
        QVERIFY2(error.startsWith(loadError), qPrintable(error));
        if (loadError.endsWith(QLatin1Char(' ')))
            QVERIFY(error.size() > loadError.size()); // the parser's reason follows

        error.clear();
        QVERIFY(!saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("new")), &error));
        QCOMPARE(error, saveError);
        QCOMPARE(readBytes(path), stored);
        QVERIFY(backupsOf(m_root, QStringLiteral("clients")).isEmpty());
    }

    void tamperedEnvelopeFailsToLoad()
    {
        QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("Ana"))));
        const QString path = m_root + QStringLiteral("/clients.json");
        QByteArray stored = readBytes(path);
        const int middle = kEnvelopeStart.size() + 60;
        stored[middle] = stored.at(middle) == 'A' ? 'B' : 'A';
        QVERIFY(writeBytes(path, stored));
        QString error;
        QVERIFY(loadProtectedJson(QStringLiteral("clients.json"), &error).isNull());
        QCOMPARE(error, kUnlockError);
    }

    // The text check that guards an edited stored text and the toolkit's
    // parser that the store loads with take and refuse the same numbers.
    void jsonTextCheckAgreesWithTheParserOnNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("json");
        QTest::newRow("beyond a double") << QByteArray("[1e400]") << false;
        QTest::newRow("beyond a double, negative") << QByteArray("{\"v\":-2.5E+309}") << false;
        QTest::newRow("a double's largest") << QByteArray("[1.7976931348623157e308]") << true;
        QTest::newRow("400 digits") << "[" + QByteArray(400, '9') + "]" << false;
        QTest::newRow("300 digits") << "[" + QByteArray(300, '9') + "]" << true;
        QTest::newRow("integer beyond 64 bits") << QByteArray("[123456789012345678901234567890]") << true;
        QTest::newRow("small") << QByteArray("[1e-300, 0.5, -0]") << true;
    }
    void jsonTextCheckAgreesWithTheParserOnNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, json);
        QCOMPARE(!QJsonDocument::fromJson(text).isNull(), json);
        QCOMPARE(isJsonText(text), json);
        // The store's text load of a plain file says the same.
        QString error;
        QCOMPARE(!unprotectJsonText(QByteArray(text), &error).isEmpty(), json);
    }

    void decryptedTextThatIsNotJson()
    {
        const QString path = m_root + QStringLiteral("/clients.json");
        const QByteArray stored = envelopeAround("not json at all");
        QVERIFY(writeBytes(path, stored));
        QString error;
        QVERIFY(loadProtectedJson(QStringLiteral("clients.json"), &error).isNull());
        QVERIFY2(error.startsWith(QStringLiteral("Decrypted client data is damaged: ")), qPrintable(error));
        // It opens with this user's key, so a save may replace it; the
        // backup keeps the stored bytes.
        QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("fresh")), &error));
        const QStringList backups = backupsOf(m_root, QStringLiteral("clients"));
        QCOMPARE(backups.size(), 1);
        QCOMPARE(readBytes(m_root + QStringLiteral("/backups/") + backups.first()), stored);
    }

    // Saves in quick succession: every backup is a distinct stored version,
    // the newest ten stay, each is the exact bytes that were replaced.
    void backupsKeepTheNewestTen()
    {
        const QString path = m_root + QStringLiteral("/vorn_scan_results.json");
        QList<QByteArray> storedVersions;
        for (int i = 0; i < 12; ++i) {
            QString error;
            QVERIFY2(saveProtectedJson(QStringLiteral("vorn_scan_results.json"),
                                       sampleDocument(QStringLiteral("client %1").arg(i)), &error),
                     qPrintable(error));
            storedVersions << readBytes(path);
            if (i == 10)
                QCOMPARE(backupsOf(m_root, QStringLiteral("vorn_scan_results")).size(), 10);
        }
        const QStringList backups = backupsOf(m_root, QStringLiteral("vorn_scan_results"));
        QCOMPARE(backups.size(), 10);
        const QRegularExpression pattern(QStringLiteral("^vorn_scan_results\\.\\d{8}-\\d{6}-\\d{3}\\.json$"));
        QSet<QByteArray> backupContents;
        for (const QString &name : backups) {
            QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
            const QByteArray bytes = readBytes(m_root + QStringLiteral("/backups/") + name);
            QVERIFY(bytes.startsWith(kEnvelopeStart));
            backupContents.insert(bytes);
        }
        // Versions 2..11 (1-based) were replaced by the last ten saves.
        QSet<QByteArray> expected;
        for (int i = 1; i <= 10; ++i)
            expected.insert(storedVersions.at(i));
        QCOMPARE(backupContents, expected);
        // Sorted by name, the newest backup holds what the last save replaced.
        QCOMPARE(readBytes(m_root + QStringLiteral("/backups/") + backups.last()), storedVersions.at(10));
        // Backups of another file are not counted against this one.
        QVERIFY(saveProtectedJson(QStringLiteral("vorn_scan.json"), sampleDocument(QStringLiteral("a"))));
        QVERIFY(saveProtectedJson(QStringLiteral("vorn_scan.json"), sampleDocument(QStringLiteral("b"))));
        QCOMPARE(backupsOf(m_root, QStringLiteral("vorn_scan_results")).size(), 10);
    }

    // Saves that fail at commit (here: the file-size limit is below the
    // document) must not fill the backups with copies of the current file.
    void failedSavesKeepTheBackupHistory()
    {
        const QString name = QStringLiteral("vorn_scan_results.json");
        const QString path = m_root + QStringLiteral("/vorn_scan_results.json");
        QList<QByteArray> stored;
        for (int i = 0; i < 12; ++i) {
            QString error;
            QVERIFY2(saveProtectedJson(name, sizedDocument(i, 200 * 1024), &error), qPrintable(error));
            stored << readBytes(path);
        }
        for (int i = 0; i < 10; ++i) {
            QString error;
            bool saved = true;
            {
                FileSizeLimit limit(64 * 1024);
                saved = saveProtectedJson(name, sizedDocument(100 + i, 200 * 1024), &error);
            }
            QVERIFY(!saved);
            // The system's reason, not "Unknown error".
            QCOMPARE(error, QStringLiteral("Could not safely commit protected data to %1: File too large").arg(path));
        }
        QCOMPARE(readBytes(path), stored.last());
        QCOMPARE(loadProtectedJson(name), sizedDocument(11, 200 * 1024));
        const QStringList backups = backupsOf(m_root, QStringLiteral("vorn_scan_results"));
        QCOMPARE(backups.size(), 10);
        // Sorted by name: versions 3..12 (1-based), oldest first; ten distinct
        // earlier contents, the newest being the current file's.
        for (int i = 0; i < backups.size(); ++i)
            QVERIFY2(backupBytes(m_root, backups.at(i)) == stored.at(i + 2), qPrintable(backups.at(i)));
        // Nothing of the failed saves is left beside the data.
        QCOMPARE(QDir(m_root).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A backup that is a second name of the data file carries the data
    // file's modification time; the time stamp in the name decides.
    void backupsAreRankedByTheirNames()
    {
        const QString name = QStringLiteral("clients.json");
        QList<QByteArray> stored;
        for (int i = 0; i < 11; ++i) {
            QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("client %1").arg(i))));
            stored << readBytes(m_root + QStringLiteral("/clients.json"));
        }
        QStringList backups = backupsOf(m_root, QStringLiteral("clients"));
        QCOMPARE(backups.size(), 10);
        // Make the oldest look newest and the newest look oldest by time.
        setModified(m_root + QStringLiteral("/backups/") + backups.first(), QDateTime::currentDateTimeUtc().addDays(1));
        setModified(m_root + QStringLiteral("/backups/") + backups.last(),
                    QDateTime::currentDateTimeUtc().addYears(-20));
        const QString oldest = backups.first();
        const QString newest = backups.last();
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("client 11"))));
        backups = backupsOf(m_root, QStringLiteral("clients"));
        QCOMPARE(backups.size(), 10);
        QVERIFY(!backups.contains(oldest));
        QVERIFY(backups.contains(newest));
        QCOMPARE(backupBytes(m_root, backups.last()), stored.last());
        // A file in the folder without a stamp in its name is not a backup.
        QVERIFY(writeBytes(m_root + QStringLiteral("/backups/clients.before-move.json"), "[]"));
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("client 12"))));
        QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/backups/clients.before-move.json")));
    }

    // A clock set back (or a backup from a machine whose clock was ahead):
    // the new backup still ranks newest, so it is not the next one pruned.
    void backupAfterTheClockWentBackRanksNewest()
    {
        const QString name = QStringLiteral("clients.json");
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("a"))));
        QVERIFY(writeBytes(m_root + QStringLiteral("/backups/clients.20991231-235959-999.json"),
                           "[{\"name\":\"future\"}]"));
        const QByteArray current = readBytes(m_root + QStringLiteral("/clients.json"));
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("b"))));
        const QStringList backups = backupsOf(m_root, QStringLiteral("clients"));
        QCOMPARE(backups, (QStringList{QStringLiteral("clients.20991231-235959-999-1.json"),
                                       QStringLiteral("clients.20991231-235959-999.json")}));
        QCOMPARE(backupBytes(m_root, backups.first()), current);
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("c"))));
        QVERIFY(backupsOf(m_root, QStringLiteral("clients"))
                    .contains(QStringLiteral("clients.20991231-235959-999-2.json")));
    }

    // A newest backup that is a copy (not a second name) with the data
    // file's bytes counts as holding them too.
    void noBackupRepeatsTheNewestBytes()
    {
        const QString name = QStringLiteral("clients.json");
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("a"))));
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("b"))));
        QStringList backups = backupsOf(m_root, QStringLiteral("clients"));
        QCOMPARE(backups.size(), 1);
        const QString newestPath = m_root + QStringLiteral("/backups/") + backups.first();
        const QByteArray current = readBytes(m_root + QStringLiteral("/clients.json"));
        // Replace the newest backup by a separate copy of the current bytes.
        QVERIFY(QFile::remove(newestPath));
        QVERIFY(writeBytes(newestPath, current));
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("c"))));
        QCOMPARE(backupsOf(m_root, QStringLiteral("clients")), backups);
        // Same size, other bytes: a real new version is backed up.
        QByteArray other = readBytes(m_root + QStringLiteral("/clients.json"));
        QVERIFY(QFile::remove(newestPath));
        QByteArray altered = other;
        altered[altered.size() - 5] = altered.at(altered.size() - 5) == 'A' ? 'B' : 'A';
        QVERIFY(writeBytes(newestPath, altered));
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("d"))));
        backups = backupsOf(m_root, QStringLiteral("clients"));
        QCOMPARE(backups.size(), 2);
        QCOMPARE(backupBytes(m_root, backups.last()), other);
    }

    // A file this process committed is not read again before its backup,
    // but only while it is the very file committed: changed in place or
    // replaced, it is checked as any other file.
    void committedFileChangedByHandIsCheckedAgain_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("rewritten in place") << true;
        QTest::newRow("replaced by another file") << false;
    }
    void committedFileChangedByHandIsCheckedAgain()
    {
        QFETCH(bool, inPlace);
        const QString name = QStringLiteral("clients.json");
        const QString path = m_root + QStringLiteral("/clients.json");
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("a"))));
        const QByteArray damaged = "{\"truncated\": ";
        if (inPlace) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            QCOMPARE(file.write(damaged), qint64(damaged.size()));
        } else {
            QVERIFY(writeBytes(path + QStringLiteral(".new"), damaged));
            QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData())
                    == 0);
        }
        QString error;
        QVERIFY(!saveProtectedJson(name, sampleDocument(QStringLiteral("b")), &error));
        QCOMPARE(error, kInvalidExisting);
        QCOMPARE(readBytes(path), damaged);
        QVERIFY(backupsOf(m_root, QStringLiteral("clients")).isEmpty());
    }

    // A file this process has opened and authenticated (the text load, or
    // the splice that streams it) is kept by the next backup without
    // reading it again; one it knows nothing of is read and checked.
    void anAuthenticatedFileIsBackedUpWithoutReadingItAgain_data()
    {
        QTest::addColumn<bool>("byTheSplice");
        QTest::newRow("opened by the text load") << false;
        QTest::newRow("opened by the splice") << true;
    }
    void anAuthenticatedFileIsBackedUpWithoutReadingItAgain()
    {
        QFETCH(bool, byTheSplice);
        const QString name = QStringLiteral("vorn_scan_results.json");
        const QString path = m_root + QLatin1Char('/') + name;
        const QByteArray text = "[" + QByteArray(300000, ' ') + "1,2,3]";
        EnvelopeStamp stamp;
        QVERIFY(saveProtectedText(name, QByteArray(text), nullptr, false, &stamp));
        QVERIFY(rewriteAsNewFile(path));
        const qint64 storedSize = QFileInfo(path).size();

        BackupReads reads;
        // Unknown to this process: the backup reads it whole to check it.
        QVERIFY(saveProtectedText(name, QByteArray(text), nullptr, true, &stamp));
        QCOMPARE(reads.of(name), QList<qint64>{storedSize});
        QVERIFY(rewriteAsNewFile(path));

        QString error;
        if (byTheSplice) {
            QCOMPARE(spliceProtectedText(name, stamp, EnvelopeSplice{"[0,", 1, text.size(), ""}, nullptr, &error),
                     SpliceSaveResult::Saved);
            QCOMPARE(loadProtectedText(name), "[0," + text.mid(1));
        } else {
            QCOMPARE(loadProtectedText(name, &error), text);
            QVERIFY(saveProtectedText(name, QByteArray("[4]"), &error, true));
        }
        QCOMPARE(reads.of(name), (QList<qint64>{storedSize, 0}));
        QCOMPARE(backupsOf(m_root, QStringLiteral("vorn_scan_results")).size(), 2);
    }

    // What was authenticated is trusted only while the file is that file:
    // one changed after its load is read and checked again, and a damaged
    // one is kept as it is.
    void aFileChangedAfterItWasAuthenticatedIsCheckedAgain()
    {
        const QString name = QStringLiteral("clients.json");
        const QString path = m_root + QLatin1Char('/') + name;
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("a"))));
        QVERIFY(rewriteAsNewFile(path));
        QVERIFY(!loadProtectedText(name).isEmpty());
        const QByteArray damaged = "{\"truncated\": ";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            QCOMPARE(file.write(damaged), qint64(damaged.size()));
        }
        QString error;
        QVERIFY(!saveProtectedJson(name, sampleDocument(QStringLiteral("b")), &error));
        QCOMPARE(error, kInvalidExisting);
        QCOMPARE(readBytes(path), damaged);
    }

    // The stamp read from an envelope's two ends is the one its save
    // wrote, for every padding of the base64 end; anything else has none.
    void aPeekedStampIsTheStampTheSaveWrote_data()
    {
        QTest::addColumn<int>("length");
        for (int length = 2; length < 8; ++length)
            QTest::addRow("text of %d bytes", length) << length;
        QTest::newRow("text of 300001 bytes") << 300001;
    }
    void aPeekedStampIsTheStampTheSaveWrote()
    {
        QFETCH(int, length);
        const QString name = QStringLiteral("report_logs.json");
        const QByteArray text = "[" + QByteArray(length - 2, ' ') + "]";
        EnvelopeStamp written;
        QVERIFY(saveProtectedText(name, QByteArray(text), nullptr, false, &written));
        EnvelopeStamp peeked;
        QVERIFY(peekProtectedStamp(name, &peeked));
        QVERIFY(peeked == written);
        EnvelopeStamp loaded;
        QCOMPARE(loadProtectedText(name, nullptr, &loaded), text);
        QVERIFY(loaded == written);

        const QString path = m_root + QLatin1Char('/') + name;
        QVERIFY(writeBytes(path, "[1,2]"));
        QVERIFY(!peekProtectedStamp(name, &peeked));
        EnvelopeStamp none;
        QVERIFY(!loadProtectedText(name, nullptr, &none).isEmpty());
        QVERIFY(!none.isValid());
        QFile::remove(path);
        QVERIFY(!peekProtectedStamp(name, &peeked));
    }

    // The new cases of unusable or unusual stored state: each gives a clear
    // message or works, never changes the file it cannot use, and leaves the
    // rest of the store usable.
    void unusualStoredState_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("usable");       // load and save of clients.json succeed
        QTest::addColumn<QString>("loadError"); // when not usable
        QTest::addColumn<QString>("saveError");
        QTest::newRow("unknown envelope format")
            << QStringLiteral("unknown format") << false
            << QStringLiteral("Protected data is stored in a format this version does not know: dpapi-v2")
            << QStringLiteral("The existing data is stored in a format this version does not know (dpapi-v2); it was "
                              "not overwritten.");
        QTest::newRow("format that is not a text")
            << QStringLiteral("numeric format") << false
            << QStringLiteral("Protected data is stored in a format this version does not know: 2")
            << QStringLiteral(
                   "The existing data is stored in a format this version does not know (2); it was not overwritten.");
        // A link is never written through: its target outside the data
        // root stays as it was. @PATH@ is the data file's path.
        const QString linkRefused = QStringLiteral(
            "The data file @PATH@ is a symbolic link, not a regular file. It was neither read nor changed; move it out "
            "of the data folder so that client data can be stored there.");
        QTest::newRow("symlinked data file") << QStringLiteral("symlink") << false << linkRefused << linkRefused;
        QTest::newRow("key file 0644") << QStringLiteral("key 0644") << true << QString() << QString();
        QTest::newRow("key file of another user")
            << QStringLiteral("foreign key owner") << false
            << kUnlockError + QStringLiteral(" The data protection key belongs to another user: ")
                   + DataProtection::keyFilePath()
            << QStringLiteral("The system could not protect the client data. The data protection key belongs to "
                              "another user: ")
                   + DataProtection::keyFilePath();
        QTest::newRow("existing data root 0755") << QStringLiteral("root 0755") << true << QString() << QString();
    }
    void unusualStoredState()
    {
        QFETCH(QString, situation);
        QFETCH(bool, usable);
        QFETCH(QString, loadError);
        QFETCH(QString, saveError);
        const QString name = QStringLiteral("clients.json");
        const QString path = m_root + QStringLiteral("/clients.json");
        loadError.replace(QStringLiteral("@PATH@"), path);
        saveError.replace(QStringLiteral("@PATH@"), path);
        const QString keyPath = DataProtection::keyFilePath();
        QVERIFY(prepareProtectedStorageFrom({}));
        QVERIFY(saveProtectedJson(QStringLiteral("report_logs.json"), sampleDocument(QStringLiteral("other"))));
        const QJsonDocument before = sampleDocument(QStringLiteral("before"));
        QString target; // the file that holds the data, behind a link or not
        std::unique_ptr<ForeignKeyOwner> foreignOwner;

        if (situation == QLatin1String("unknown format")) {
            QVERIFY(writeBytes(path, "{\"_format\":\"dpapi-v2\",\"payload\":\"AAAA\"}"));
        } else if (situation == QLatin1String("numeric format")) {
            QVERIFY(writeBytes(path, "{\"_format\":2,\"rows\":[]}"));
        } else if (situation == QLatin1String("symlink")) {
            target = m_dir->path() + QStringLiteral("/elsewhere/clients-real.json");
            QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
            QVERIFY(saveProtectedJson(name, before));
            QVERIFY(QFile::rename(path, target));
            QVERIFY(QFile::link(target, path));
        } else if (situation == QLatin1String("key 0644")) {
            QVERIFY(saveProtectedJson(name, before));
            QVERIFY(::chmod(QFile::encodeName(keyPath).constData(), 0644) == 0);
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("The data protection key was readable by others; "
                                                           "narrowed to owner-only access: ")
                                            + keyPath));
        } else if (situation == QLatin1String("foreign key owner")) {
            QVERIFY(saveProtectedJson(name, before));
            foreignOwner.reset(new ForeignKeyOwner);
        } else if (situation == QLatin1String("root 0755")) {
            QVERIFY(saveProtectedJson(name, before));
            QVERIFY(::chmod(QFile::encodeName(m_root).constData(), 0755) == 0);
        }
        const QString stored = target.isEmpty() ? path : target;
        const QByteArray storedBefore = readBytes(stored);
        const QByteArray keyBefore = readBytes(keyPath);

        QString error;
        const QJsonDocument loaded = loadProtectedJson(name, &error);
        if (usable) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(loaded, before);
        } else {
            QVERIFY(loaded.isNull());
            QCOMPARE(error, loadError);
        }
        error.clear();
        const QJsonDocument after = sampleDocument(QStringLiteral("after"));
        const bool saved = saveProtectedJson(name, after, &error);
        QCOMPARE(saved, usable);
        if (!usable) {
            QCOMPARE(error, saveError);
            QCOMPARE(readBytes(stored), storedBefore);
            QVERIFY(backupsOf(m_root, QStringLiteral("clients")).isEmpty());
            // A save without backup does not replace it either.
            error.clear();
            QVERIFY(!saveProtectedJson(name, after, &error, false));
            QCOMPARE(readBytes(stored), storedBefore);
        } else {
            QCOMPARE(loadProtectedJson(name), after);
            const QStringList backups = backupsOf(m_root, QStringLiteral("clients"));
            QCOMPARE(backups.size(), 1);
            const QString backup = m_root + QStringLiteral("/backups/") + backups.first();
            QCOMPARE(readBytes(backup), storedBefore);
            QVERIFY(!QFileInfo(backup).isSymLink());
        }
        QCOMPARE(readBytes(keyPath), keyBefore);

        if (situation == QLatin1String("symlink")) {
            // The link stays a link to its target, which holds what it held.
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(QFileInfo(path).symLinkTarget(), target);
            QCOMPARE(readBytes(target), storedBefore);
        } else if (situation == QLatin1String("key 0644")) {
            QCOMPARE(modeOf(keyPath), 0600);
        } else if (situation == QLatin1String("root 0755")) {
            QCOMPARE(modeOf(m_root), 0700);
        }
        foreignOwner.reset();
        // The rest of the store is still usable.
        QCOMPARE(loadProtectedJson(QStringLiteral("report_logs.json")), sampleDocument(QStringLiteral("other")));
        QVERIFY(saveProtectedJson(QStringLiteral("report_logs.json"), sampleDocument(QStringLiteral("other 2"))));
    }

    // A data file the program may not read (as a user, not root, meets a
    // file of mode 000) is refused by every load and save, naming the file
    // and the system's reason; it is never replaced, with or without a
    // backup, and no backup is made of it.
    void anUnreadableDataFileIsRefusedByName()
    {
        const QString name = QStringLiteral("clients.json");
        const QString path = m_root + QLatin1Char('/') + name;
        QVERIFY(saveProtectedJson(name, sampleDocument(QStringLiteral("before"))));
        const QByteArray stored = readBytes(path);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
        const QMap<QString, QByteArray> before = filesUnder(m_dir->path());

        QString loadError, textError, saveError, plainSaveError, textSaveError;
        {
            vornexa::test::WithoutReadOverride unreadable;
            QVERIFY2(unreadable.active(), "could not give up reading files regardless of their mode");
            QVERIFY(loadProtectedJson(name, &loadError).isNull());
            QVERIFY(loadProtectedText(name, &textError).isEmpty());
            QVERIFY(!saveProtectedJson(name, sampleDocument(QStringLiteral("after")), &saveError));
            QVERIFY(!saveProtectedJson(name, sampleDocument(QStringLiteral("after")), &plainSaveError, false));
            QVERIFY(!saveProtectedText(name, QByteArray("[1]"), &textSaveError));
        }
        const QString loadExpected = QStringLiteral("Could not read protected data in %1: Permission denied").arg(path);
        QCOMPARE(loadError, loadExpected);
        QCOMPARE(textError, loadExpected);
        const QString saveExpected =
            QStringLiteral("Could not read the existing data in %1 before backup: Permission denied").arg(path);
        QCOMPARE(saveError, saveExpected);
        QCOMPARE(textSaveError, saveExpected);
        QCOMPARE(plainSaveError,
                 QStringLiteral("Could not read the existing data in %1, so it was not overwritten: Permission denied")
                     .arg(path));
        QCOMPARE(filesUnder(m_dir->path()), before);
        QCOMPARE(readBytes(path), stored);
        QCOMPARE(modeOf(path), 0);
        QVERIFY(backupsOf(m_root, QStringLiteral("clients")).isEmpty());
    }

    void legacyFileOfUnknownFormatIsNotMigrated()
    {
        const QString first = m_dir->path() + QStringLiteral("/legacy");
        const QString second = m_dir->path() + QStringLiteral("/app");
        QVERIFY(writeBytes(first + QStringLiteral("/clients.json"), "{\"_format\":\"dpapi-v2\",\"payload\":\"AAAA\"}"));
        QVERIFY(writeBytes(second + QStringLiteral("/clients.json"), "[{\"name\":\"second\"}]"));
        QVERIFY(prepareProtectedStorageFrom({first, second}));
        QCOMPARE(loadProtectedJson(QStringLiteral("clients.json")).toJson(QJsonDocument::Compact),
                 QByteArray("[{\"name\":\"second\"}]"));
    }

    void filesAndFoldersAreOwnerOnly()
    {
        const mode_t previous = ::umask(0);
        const bool saved = saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("a")))
                           && saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("b")));
        ::umask(previous);
        QVERIFY(saved);
        QCOMPARE(modeOf(m_dir->path() + QStringLiteral("/root")), 0700); // missing parents too
        QCOMPARE(modeOf(m_root), 0700);
        QCOMPARE(modeOf(m_root + QStringLiteral("/backups")), 0700);
        QCOMPARE(modeOf(m_root + QStringLiteral("/clients.json")), 0600);
        const QStringList backups = backupsOf(m_root, QStringLiteral("clients"));
        QCOMPARE(backups.size(), 1);
        QCOMPARE(modeOf(m_root + QStringLiteral("/backups/") + backups.first()), 0600);
        // No temporary files are left beside the data.
        QCOMPARE(QDir(m_root).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("clients.json")});
    }

    // A profile restored or moved without its keys folder: protected data,
    // and a key that is missing, cut short, or another key. Neither the
    // check nor a save makes a key, and nothing stored changes.
    void aLostKeyIsNeverReplacedWhileProtectedDataExists_data()
    {
        QTest::addColumn<QString>("keyState");
        QTest::addColumn<QString>("reason");
        QTest::newRow("key missing") << "missing"
                                     << "The key file is missing.";
        QTest::newRow("key truncated") << "truncated"
                                       << "The data protection key is damaged.";
        QTest::newRow("key of another data set") << "other"
                                                 << "The protected data is damaged or was protected with another key.";
    }
    void aLostKeyIsNeverReplacedWhileProtectedDataExists()
    {
        QFETCH(QString, keyState);
        QFETCH(QString, reason);
        const QString keyPath = DataProtection::keyFilePath();
        QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("a"))));
        const QByteArray key = readBytes(keyPath);
        const QByteArray stored = readBytes(m_root + QStringLiteral("/clients.json"));
        QVERIFY(QFile::remove(keyPath));
        if (keyState == QLatin1String("truncated")) {
            QVERIFY(writeBytes(keyPath, key.left(10)));
        } else if (keyState == QLatin1String("other")) {
            QByteArray other = key;
            other[0] = char(other.at(0) ^ 0x5a);
            QVERIFY(writeBytes(keyPath, other));
        }
        QVERIFY(::chmod(QFile::encodeName(keyPath).constData(), 0600) == 0 || keyState == QLatin1String("missing"));
        const QByteArray keyBefore = readBytes(keyPath);

        QString checkError;
        const bool opens = checkDataProtectionKey(&checkError);
        QString prepareError;
        const bool prepared = prepareProtectedStorage(&prepareError);
        QString saveError;
        const bool saved =
            saveProtectedJson(QStringLiteral("report_logs.json"), sampleDocument(QStringLiteral("b")), &saveError);
        const bool keyMade = keyState == QLatin1String("missing") && QFileInfo::exists(keyPath);
        const QByteArray keyAfter = readBytes(keyPath);
        QFile::remove(keyPath);
        QVERIFY(writeBytes(keyPath, key));

        QVERIFY(!opens);
        QVERIFY(!prepared);
        // Another valid key still protects; start-up stops before any save.
        QVERIFY(!saved || keyState == QLatin1String("other"));
        QVERIFY(!keyMade);
        QCOMPARE(keyAfter, keyBefore);
        const QString expected =
            QStringLiteral("The data protection key %1 cannot open the protected client data in %2: "
                           "%3 No new key was made; restore the key file that belongs to this data.")
                .arg(keyPath, m_root + QStringLiteral("/clients.json"), reason);
        QCOMPARE(checkError, expected);
        QCOMPARE(prepareError, expected);
        if (keyState == QLatin1String("missing"))
            QCOMPARE(saveError, expected);
        QCOMPARE(QFileInfo::exists(m_root + QStringLiteral("/report_logs.json")), saved);
        QCOMPARE(readBytes(m_root + QStringLiteral("/clients.json")), stored);
    }

    // A lost key is seen whatever the form of the envelope the store reads
    // (a byte-order mark or blank lines before its brace, spaced, reordered,
    // with escaped names, only in backups/) and when a file cannot be read
    // at all: the check, start-up's preparation and a save all refuse, no
    // key is made and every file stays as it was. A file without an
    // envelope (the control) lets a key be made.
    void aLostKeyIsSeenInEveryFormTheStoreReads_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("file"); // under the data root
        QTest::addColumn<bool>("refused");
        const QString clients = QStringLiteral("clients.json");
        const QString backup = QStringLiteral("backups/clients.20261201-101010-000.json");
        QTest::newRow("byte-order mark, compact") << "bom compact" << clients << true;
        QTest::newRow("byte-order mark, spaced") << "bom spaced" << clients << true;
        QTest::newRow("blank lines, compact") << "blank lines" << clients << true;
        QTest::newRow("payload first, escaped name") << "reordered" << clients << true;
        QTest::newRow("byte-order mark, only in backups") << "bom compact" << backup << true;
        QTest::newRow("unreadable (mode 000)") << "unreadable" << clients << true;
        // A folder whose content cannot be known: what a restore run as
        // another user leaves. Plain backups of another user's, and an
        // envelope in a folder that cannot be listed.
        QTest::newRow("backups of another user") << "plain, folder of another user" << backup << true;
        QTest::newRow("backups that cannot be listed") << "compact, folder not listed" << backup << true;
        // The same anywhere under the data root: a "restored" folder left by
        // a restore, at any depth, holding the only envelope.
        const QString restored = QStringLiteral("restored/clients.json");
        QTest::newRow("the only envelope in a folder of its own") << "compact" << restored << true;
        QTest::newRow("the only envelope two folders down") << "compact"
                                                            << "restored/2026/clients.json" << true;
        QTest::newRow("the only envelope in a folder of another user")
            << "compact, folder of another user" << restored << true;
        QTest::newRow("restored folder of another user, plain inside")
            << "plain, folder of another user" << restored << true;
        QTest::newRow("the only envelope in a folder that cannot be listed")
            << "compact, folder not listed" << restored << true;
        QTest::newRow("the only envelope in a folder two down that cannot be listed")
            << "compact, folder not listed"
            << "restored/2026/clients.json" << true;
        QTest::newRow("plain data in a folder of its own (control)") << "plain" << restored << false;
        QTest::newRow("no envelope at all (control)") << "plain" << clients << false;
    }
    void aLostKeyIsSeenInEveryFormTheStoreReads()
    {
        QFETCH(QString, form);
        QFETCH(QString, file);
        QFETCH(bool, refused);
        const QString keyPath = DataProtection::keyFilePath();
        const QString path = m_root + QLatin1Char('/') + file;
        const QJsonDocument document = sampleDocument(QStringLiteral("MARIA SANTOS"));
        QString error;
        const QByteArray compact = protectJsonDocument(document, &error);
        QVERIFY2(!compact.isEmpty(), qPrintable(error));
        const QByteArray bom = "\xef\xbb\xbf";
        QByteArray stored = compact;
        if (form == QLatin1String("bom compact"))
            stored = bom + compact;
        else if (form == QLatin1String("bom spaced"))
            stored = bom + QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented).replace("\":", "\" :");
        else if (form == QLatin1String("blank lines"))
            stored = "\r\n\n  \t\n" + compact;
        else if (form == QLatin1String("reordered"))
            stored = "{\"payload\":\"" + QJsonDocument::fromJson(compact).object().value("payload").toString().toLatin1()
                     + "\", \"\\u005fformat\" : \"dpapi-v1\"}";
        else if (form.startsWith(QLatin1String("plain")))
            stored = bom + document.toJson(QJsonDocument::Compact);
        QVERIFY(writeBytes(path, stored));
        const QString folder = QFileInfo(path).absolutePath();
        const bool folderHidden = form.contains(QLatin1String("folder"));
        if (folderHidden) {
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 4242, 4242) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        }
        if (file == QLatin1String("clients.json"))
            QCOMPARE(loadProtectedJson(file), document); // the store reads this form
        std::unique_ptr<vornexa::test::WithoutReadOverride> unreadable;
        if (form == QLatin1String("unreadable") || form.endsWith(QLatin1String("not listed"))) {
            if (form == QLatin1String("unreadable"))
                QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
            unreadable.reset(new vornexa::test::WithoutReadOverride);
            QVERIFY2(unreadable->active(), "could not give up reading files regardless of their mode");
            QVERIFY(!QFile(path).open(QIODevice::ReadOnly));
        }
        const QByteArray key = readBytes(keyPath);
        QVERIFY(QFile::remove(keyPath));
        const QMap<QString, QByteArray> before = filesUnder(m_root);

        QString checkError, prepareError, saveError;
        const bool opens = checkDataProtectionKey(&checkError);
        const bool prepared = prepareProtectedStorage(&prepareError);
        const bool saved =
            saveProtectedJson(QStringLiteral("report_logs.json"), sampleDocument(QStringLiteral("b")), &saveError);
        const bool keyMade = QFileInfo::exists(keyPath);
        const QMap<QString, QByteArray> after = filesUnder(m_root);
        unreadable.reset();
        QFile::remove(keyPath);
        QVERIFY(writeBytes(keyPath, key));
        QVERIFY(::chmod(QFile::encodeName(keyPath).constData(), 0600) == 0);

        if (!refused) {
            QVERIFY2(opens && prepared && saved, qPrintable(checkError + prepareError + saveError));
            QVERIFY(keyMade);
            QCOMPARE(readBytes(path), stored);
            return;
        }
        // A folder whose files can be read is looked into: an envelope
        // there is named itself.
        const bool namesFolder = folderHidden && form != QLatin1String("compact, folder of another user");
        QString reason = QStringLiteral("The key file is missing.");
        if (form == QLatin1String("unreadable"))
            reason = QStringLiteral("The key file is missing, and this file could not be read (Permission denied), so "
                                    "it may hold protected data.");
        else if (namesFolder && form.endsWith(QLatin1String("of another user")))
            reason = QStringLiteral("The key file is missing, and this folder belongs to another user (user id 4242), "
                                    "so it may hold protected data.");
        else if (form.endsWith(QLatin1String("not listed")))
            reason = QStringLiteral("The key file is missing, and this folder could not be listed (Permission "
                                    "denied), so it may hold protected data.");
        const QString expected =
            QStringLiteral("The data protection key %1 cannot open the protected client data in %2: "
                           "%3 No new key was made; restore the key file that belongs to this data.")
                .arg(keyPath, namesFolder ? folder : path, reason);
        QVERIFY(!opens);
        QVERIFY(!prepared);
        QVERIFY(!saved);
        QCOMPARE(checkError, expected);
        QCOMPARE(prepareError, expected);
        QCOMPARE(saveError, expected);
        QVERIFY(!keyMade);
        QCOMPARE(after, before);
        QCOMPARE(readBytes(path), stored);
        if (folderHidden)
            QCOMPARE(modeOf(folder), 0700);
    }

    // The head classifier agrees with the store's reader on the forms it
    // may meet, and a file that is not an object costs only its first
    // piece, however large it is.
    void storedHeadAgreesWithTheStoreReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("envelope");
        QTest::newRow("compact") << QByteArray("{\"_format\":\"dpapi-v1\",\"payload\":\"AAAA\"}") << true;
        QTest::newRow("other member first, tricky strings")
            << QByteArray("{\"a\":\"}\\\"{,\",\"b\":[1,{\"_format\":\"x\"}],\"n\":-1.5e3,\"_format\":\"dpapi-v1\","
                          "\"payload\":\"AAAA\"}")
            << true;
        QTest::newRow("escaped value") << QByteArray("{\"_format\":\"dpapi\\u002dv1\",\"payload\":\"AAAA\"}") << true;
        QTest::newRow("nested member only") << QByteArray("{\"a\":{\"_format\":\"dpapi-v1\",\"payload\":\"AAAA\"}}")
                                            << false;
        QTest::newRow("another format") << QByteArray("{\"_format\":\"dpapi-v2\",\"payload\":\"AAAA\"}") << false;
        QTest::newRow("format that is not a text") << QByteArray("{\"_format\":1,\"payload\":\"AAAA\"}") << false;
        QTest::newRow("plain array") << QByteArray("\xef\xbb\xbf[{\"_format\":\"dpapi-v1\"}]") << false;
        QTest::newRow("plain object") << QByteArray("{\"name\":\"x\",\"rows\":[]}") << false;
        QTest::newRow("not JSON") << QByteArray("_format dpapi-v1") << false;
    }
    void storedHeadAgreesWithTheStoreReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, envelope);
        qint64 at = 0;
        const auto read = [&](char *data, qint64 size) {
            const qint64 n = std::min(size, qint64(bytes.size()) - at);
            std::memcpy(data, bytes.constData() + at, std::size_t(n));
            at += n;
            return n;
        };
        QCOMPARE(classifyStoredHead(read) == StoredHead::Envelope, envelope);
        QCOMPARE(classifyStoredBytes(bytes).form == StoredForm::Envelope, envelope);

        // The same head before 64 MiB of anything: an object is followed to
        // its format member, anything else ends at its first piece.
        qint64 served = 0;
        const qint64 large = qint64(64) << 20;
        at = 0;
        const auto readLarge = [&](char *data, qint64 size) {
            if (at < bytes.size())
                return read(data, size);
            const qint64 n = std::min(size, large - served);
            std::memset(data, ' ', std::size_t(n));
            served += n;
            return n;
        };
        const StoredHead head = classifyStoredHead(readLarge);
        const bool isObject = bytes.startsWith('{');
        QCOMPARE(head == StoredHead::Envelope, envelope);
        if (!isObject || envelope)
            QVERIFY2(served <= 4096, qPrintable(QString::number(served)));
        // A read that fails says so.
        QCOMPARE(classifyStoredHead([](char *, qint64) { return qint64(-1); }), StoredHead::Unreadable);
    }

    // A named pipe, a socket, or a symbolic or hard link to a file outside
    // the data root at a data file's name: every load and save, the key
    // check and start-up's preparation refuse at once, naming the file and
    // what it is; nothing is opened in a way that could block, the file
    // outside keeps its bytes and its mode.
    void aDataFileThatIsNotARegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        for (const char *kind : {"named pipe", "socket", "symbolic link", "hard link"}) {
            for (const char *name : {"clients.json", "report_logs.json", "last_patient_info.json",
                                     "vorn_scan_results.json", "vorn_sessions.json", "wellness_assessments.json"})
                QTest::newRow((QByteArray(kind) + " at " + name).constData())
                    << QString::fromLatin1(kind) << QString::fromLatin1(name);
        }
    }
    void aDataFileThatIsNotARegularFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        const QString path = m_root + QLatin1Char('/') + name;
        QVERIFY(prepareProtectedStorageFrom({}));
        QVERIFY(saveProtectedJson(QStringLiteral("other.json"), sampleDocument(QStringLiteral("other"))));
        const QString outside = m_dir->path() + QStringLiteral("/outside/notes.json");
        QVERIFY(writeBytes(outside, "[\"kept as it is\"]"));
        QVERIFY(::chmod(QFile::encodeName(outside).constData(), 0644) == 0);
        QVERIFY(vornexa::test::makeSpecialFileAt(kind, path, outside));
        const QMap<QString, QByteArray> before = filesUnder(m_dir->path());
        // A second name of a file outside is as foreign as a link to it:
        // a backup would narrow that file and keep it as the store's own.
        const QString expected =
            kind == QLatin1String("hard link")
                ? QStringLiteral("The data file %1 is a hard link: the same file has another name outside the data "
                                 "folder. It was neither read nor changed; move it out of the data folder so that "
                                 "client data can be stored there.")
                      .arg(path)
                : QStringLiteral("The data file %1 is a %2, not a regular file. It was neither read nor changed; move "
                                 "it out of the data folder so that client data can be stored there.")
                      .arg(path, kind);

        QString loadError, textError, saveError, textSaveError, checkError, prepareError;
        {
            vornexa::test::Watchdog watchdog(vornexa::test::waitBoundMs(), "the store meeting a " + kind.toStdString());
            QVERIFY(loadProtectedJson(name, &loadError).isNull());
            QVERIFY(loadProtectedText(name, &textError).isEmpty());
            QVERIFY(!saveProtectedJson(name, sampleDocument(QStringLiteral("new")), &saveError));
            QVERIFY(!saveProtectedJson(name, sampleDocument(QStringLiteral("new")), &saveError, false));
            QVERIFY(!saveProtectedText(name, QByteArray("[1]"), &textSaveError));
            QVERIFY(!checkDataProtectionKey(&checkError));
            QVERIFY(!prepareProtectedStorageFrom({}, &prepareError));
        }
        for (const QString &error : {loadError, textError, saveError, textSaveError, checkError, prepareError})
            QCOMPARE(error, expected);
        QCOMPARE(filesUnder(m_dir->path()), before);
        QCOMPARE(modeOf(outside), 0644);
        QVERIFY(backupsOf(m_root, QFileInfo(name).completeBaseName()).isEmpty());
        // The rest of the store is still usable.
        QCOMPARE(loadProtectedJson(QStringLiteral("other.json")), sampleDocument(QStringLiteral("other")));
    }

    // A data root without envelopes (new, or holding plain files only) may
    // get a key; the check passes and the first save makes it.
    void aKeyIsMadeOnlyForADataRootWithoutEnvelopes()
    {
        const QString keyPath = DataProtection::keyFilePath();
        const QByteArray key = readBytes(keyPath);
        QFile::remove(keyPath);
        QVERIFY(writeBytes(m_root + QStringLiteral("/clients.json"), R"([{"name":"plain"}])"));
        QString error;
        const bool opens = checkDataProtectionKey(&error);
        const bool saved = saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("a")));
        const bool made = QFileInfo::exists(keyPath);
        const QJsonDocument loaded = loadProtectedJson(QStringLiteral("clients.json"));
        QFile::remove(keyPath);
        if (!key.isEmpty())
            QVERIFY(writeBytes(keyPath, key));
        QVERIFY2(opens, qPrintable(error));
        QVERIFY(saved);
        QVERIFY(made);
        QCOMPARE(loaded, sampleDocument(QStringLiteral("a")));
    }

    // The text store's reader refuses an envelope whose decrypted text is
    // not JSON, so a writer that edits the text never replaces it.
    void textLoadRefusesDecryptedTextThatIsNotJson_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<bool>("json");
        QTest::newRow("cut short") << QByteArray("[{\"name\":\"a\"},{\"na") << false;
        QTest::newRow("trailing text") << QByteArray("[1] x") << false;
        QTest::newRow("bare word") << QByteArray("hello") << false;
        QTest::newRow("scalar at the top") << QByteArray("42") << false;
        QTest::newRow("control character in a string, as the toolkit takes it") << QByteArray("[\"a\tb\"]") << true;
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xc3\x28\"]") << false;
        QTest::newRow("short unicode escape") << QByteArray("[\"\\u12\"]") << false;
        QTest::newRow("leading zero") << QByteArray("[01]") << false;
        QTest::newRow("trailing comma") << QByteArray("[1,]") << false;
        QTest::newRow("nested as deep as the toolkit takes") << QByteArray(1024, '[') + QByteArray(1024, ']') << true;
        QTest::newRow("one deeper, the innermost empty") << QByteArray(1025, '[') + QByteArray(1025, ']') << false;
        QTest::newRow("array") << QByteArray(" [ {\"a\": [1, -2.5e+3, true, false, null, \"\\u00e9\\n\", {}]}, [] ] ")
                               << true;
        QTest::newRow("object with UTF-8") << QByteArray("{\"name\":\"Ma\xc3\xb1"
                                                         "ana \xe2\x80\x94 \xf0\x9f\x98\x80\"}")
                                           << true;
    }
    void textLoadRefusesDecryptedTextThatIsNotJson()
    {
        QFETCH(QByteArray, plain);
        QFETCH(bool, json);
        const QByteArray stored = envelopeAround(plain);
        QVERIFY(writeBytes(m_root + QStringLiteral("/vorn_scan_results.json"), stored));
        QString error;
        const QByteArray text = loadProtectedText(QStringLiteral("vorn_scan_results.json"), &error);
        // The toolkit's parser agrees with the check.
        QJsonParseError parseError;
        QJsonDocument::fromJson(plain, &parseError);
        QCOMPARE(parseError.error == QJsonParseError::NoError, json);
        if (json) {
            QCOMPARE(text, plain);
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(text.isEmpty());
            QVERIFY2(error.startsWith(QStringLiteral("Decrypted client data is damaged: ")), qPrintable(error));
        }
    }

    void protectionFailureIsReported()
    {
        QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("a"))));
        const QByteArray before = readBytes(m_root + QStringLiteral("/clients.json"));
        // No key can be created: a regular file where its folder belongs.
        const QString keyFolder = QFileInfo(DataProtection::keyFilePath()).absolutePath();
        const QByteArray key = readBytes(DataProtection::keyFilePath());
        QVERIFY(QDir(keyFolder).removeRecursively());
        QVERIFY(writeBytes(keyFolder, "not a folder"));
        QString error;
        const bool saved =
            saveProtectedJson(QStringLiteral("report_logs.json"), sampleDocument(QStringLiteral("b")), &error);
        QString loadError;
        const QJsonDocument loaded = loadProtectedJson(QStringLiteral("clients.json"), &loadError);
        QFile::remove(keyFolder);
        QVERIFY(writeBytes(DataProtection::keyFilePath(), key));
        QVERIFY(!saved);
        // The fixed text, then why the key cannot be used.
        QCOMPARE(error, QStringLiteral("The system could not protect the client data. "
                                       "Cannot open the data protection key: Not a directory"));
        QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/report_logs.json")));
        QVERIFY(loaded.isNull());
        QCOMPARE(loadError, kUnlockError + QStringLiteral(" Cannot open the data protection key: Not a directory"));
        QCOMPARE(readBytes(m_root + QStringLiteral("/clients.json")), before);
        QCOMPARE(loadProtectedJson(QStringLiteral("clients.json")), sampleDocument(QStringLiteral("a")));
    }

    void existingRootIsNarrowedToOwnerOnly()
    {
        QVERIFY(QDir().mkpath(m_root));
        const QString parent = m_dir->path() + QStringLiteral("/root");
        QVERIFY(::chmod(QFile::encodeName(parent).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_root).constData(), 0750) == 0);
        QVERIFY(prepareProtectedStorageFrom({}));
        QCOMPARE(modeOf(m_root), 0700);
        QCOMPARE(modeOf(m_root + QStringLiteral("/backups")), 0700);
        // A folder above the root that was there before keeps its mode.
        QCOMPARE(modeOf(parent), 0755);
    }

    void commitFailureKeepsPreviousFile()
    {
        QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("a"))));
        // A regular file where the backups folder belongs: the backup fails.
        QVERIFY(QDir(m_root + QStringLiteral("/backups")).removeRecursively());
        QVERIFY(writeBytes(m_root + QStringLiteral("/backups"), "file"));
        const QByteArray before = readBytes(m_root + QStringLiteral("/clients.json"));
        QString error;
        QVERIFY(!saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QStringLiteral("b")), &error));
        QCOMPARE(error, QStringLiteral("Could not create protected data directory: %1 (Not a directory)")
                            .arg(m_root + QStringLiteral("/backups")));
        QCOMPARE(readBytes(m_root + QStringLiteral("/clients.json")), before);
    }

    // The stored text spans several of the store's pieces, so the kept run
    // starts and ends inside pieces and the new text's pieces fall
    // elsewhere than the old ones.
    void splicedSaveEqualsAFullSaveOfTheSameText_data()
    {
        QTest::addColumn<int>("keptBegin");
        QTest::addColumn<int>("keptEnd");
        QTest::newRow("everything after the opening bracket") << 1 << -1;
        QTest::newRow("a run cut inside pieces") << 1 << 250001;
        QTest::newRow("a run that starts late") << 200003 << 300000;
        QTest::newRow("nothing kept") << 0 << 0;
    }
    void splicedSaveEqualsAFullSaveOfTheSameText()
    {
        QFETCH(int, keptBegin);
        QFETCH(int, keptEnd);
        const QString name = QStringLiteral("vorn_scan_results.json");
        QByteArray stored = "[";
        for (int i = 0; stored.size() < 400000; ++i)
            stored += QStringLiteral("{\"n\":%1,\"t\":\"%2\"},").arg(i).arg(QString(i % 61, QLatin1Char('z'))).toUtf8();
        stored += "{\"n\":-1}]";
        if (keptEnd < 0)
            keptEnd = stored.size() - 1;
        EnvelopeStamp stamp;
        QString error;
        QVERIFY2(saveProtectedText(name, QByteArray(stored), &error, true, &stamp), qPrintable(error));
        QVERIFY(stamp.isValid());
        QCOMPARE(stamp.textLength, qint64(stored.size()));
        const int backupsBefore = backupsOf(m_root, QStringLiteral("vorn_scan_results")).size();

        EnvelopeSplice splice;
        splice.head = QByteArray("[{\"n\":\"new\"}") + (keptEnd > keptBegin ? "," : "");
        splice.keptBegin = keptBegin;
        splice.keptEnd = keptEnd;
        splice.tail = "]";
        EnvelopeStamp written;
        QCOMPARE(spliceProtectedText(name, stamp, splice, &written, &error), SpliceSaveResult::Saved);
        const QByteArray expected = splice.head + stored.mid(keptBegin, keptEnd - keptBegin) + splice.tail;
        QCOMPARE(openedText(readBytes(m_root + QLatin1Char('/') + name)), expected);
        QCOMPARE(written.textLength, qint64(expected.size()));
        QVERIFY(!(written == stamp));
        // The previous file went to the backups, as with every save.
        QCOMPARE(backupsOf(m_root, QStringLiteral("vorn_scan_results")).size(), backupsBefore + 1);

        // The new stamp splices again; the old one no longer does.
        QCOMPARE(spliceProtectedText(name, stamp, splice, nullptr, &error), SpliceSaveResult::OtherText);
        QCOMPARE(spliceProtectedText(name, written, EnvelopeSplice{"[1", 0, 0, "]"}, nullptr, &error),
                 SpliceSaveResult::Saved);
        QCOMPARE(loadProtectedText(name), QByteArray("[1]"));
    }

    // The text load opens a compact envelope in pieces: every padding of
    // the base64 end, and texts that end inside and across its pieces.
    void textOfAnyLengthLoadsBackAsSaved_data()
    {
        QTest::addColumn<int>("length");
        for (const int length : {2, 3, 4, 98303, 98304, 98305, 300001})
            QTest::newRow(qPrintable(QString::number(length))) << length;
    }
    void textOfAnyLengthLoadsBackAsSaved()
    {
        QFETCH(int, length);
        const QString name = QStringLiteral("vorn_scan_results.json");
        const QByteArray text = length == 2 ? QByteArray("[]")
                                : length == 3 ? QByteArray("[1]")
                                              : "[\"" + QByteArray(length - 4, 'a') + "\"]";
        QCOMPARE(text.size(), length);
        QString error;
        QVERIFY2(saveProtectedText(name, QByteArray(text), &error), qPrintable(error));
        QCOMPARE(loadProtectedText(name, &error), text);
        QCOMPARE(openedText(readBytes(m_root + QLatin1Char('/') + name)), text);
    }

    // Whatever is wrong with the stored bytes, the splice declines and
    // changes nothing: no backup, no new file, no temporary file left.
    void spliceDeclinesAnyOtherFileAndKeepsIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a payload character changed in the middle") << QStringLiteral("flip");
        QTest::newRow("the tag changed") << QStringLiteral("tag");
        QTest::newRow("cut short") << QStringLiteral("cut");
        QTest::newRow("bytes after the envelope") << QStringLiteral("extra");
        QTest::newRow("the same text sealed again") << QStringLiteral("resealed");
        QTest::newRow("another key's envelope") << QStringLiteral("foreign");
        QTest::newRow("the key changed") << QStringLiteral("key");
    }
    void spliceDeclinesAnyOtherFileAndKeepsIt()
    {
        QFETCH(QString, change);
        const QString name = QStringLiteral("vorn_scan_results.json");
        const QString path = m_root + QLatin1Char('/') + name;
        const QByteArray text = "[" + QByteArray(300000, 'x').replace(0, 1, "\"").append("\"") + "]";
        EnvelopeStamp stamp;
        QVERIFY(saveProtectedText(name, QByteArray(text), nullptr, true, &stamp));
        QByteArray bytes = readBytes(path);
        const int middle = kEnvelopeStart.size() + (bytes.size() - kEnvelopeStart.size()) / 2;
        if (change == QLatin1String("flip")) {
            bytes[middle] = bytes[middle] == 'A' ? 'B' : 'A';
        } else if (change == QLatin1String("tag")) {
            const int at = bytes.size() - 2 - 8; // inside the tag's characters
            bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
        } else if (change == QLatin1String("cut")) {
            bytes.remove(middle, 4);
        } else if (change == QLatin1String("extra")) {
            bytes += "\n";
        } else if (change == QLatin1String("resealed")) {
            QVERIFY(saveProtectedText(name, QByteArray(text), nullptr, false));
            bytes = readBytes(path);
        } else if (change == QLatin1String("foreign")) {
            bytes = foreignEnvelope(text);
            QVERIFY(!bytes.isEmpty());
        } else {
            // The same envelope, but another key at the key's place: it no
            // longer authenticates.
            QByteArray otherKey = readBytes(DataProtection::keyFilePath());
            QCOMPARE(otherKey.size(), 32);
            otherKey[0] = char(otherKey[0] ^ 0x5a);
            QVERIFY(writeBytes(DataProtection::keyFilePath(), otherKey));
        }
        QVERIFY(writeBytes(path, bytes));
        const QStringList backups = backupsOf(m_root, QStringLiteral("vorn_scan_results"));

        QString error;
        EnvelopeSplice splice{"[0,", 1, text.size() - 1, "]"};
        QCOMPARE(spliceProtectedText(name, stamp, splice, nullptr, &error), SpliceSaveResult::OtherText);
        QCOMPARE(readBytes(path), bytes);
        QCOMPARE(backupsOf(m_root, QStringLiteral("vorn_scan_results")), backups);
        QCOMPARE(QDir(m_root).entryList(QDir::Files), QStringList{name});
        // A damaged file is still refused by the full load.
        if (change == QLatin1String("flip") || change == QLatin1String("tag")) {
            QVERIFY(loadProtectedText(name, &error).isEmpty());
            QCOMPARE(error, kUnlockError);
        }
    }

    void legacyFoldersInOrder()
    {
        QTemporaryDir cwd;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        qputenv("HALCYRENTIX_LEGACY_DATA_ROOT", "/old//install/./data/");
        const QStringList folders = legacyDataFolders();
        qunsetenv("HALCYRENTIX_LEGACY_DATA_ROOT");
        const QStringList withoutLegacy = legacyDataFolders();
        QDir::setCurrent(previous);
        const QString app = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/json");
        const QString current = QDir(cwd.path()).canonicalPath() + QStringLiteral("/assets/json");
        QCOMPARE(folders, (QStringList{QStringLiteral("/old/install/data"), app, current}));
        QCOMPARE(withoutLegacy, (QStringList{app, current}));
    }

    void migrationTakesFirstValidSource()
    {
        const QString first = m_dir->path() + QStringLiteral("/legacy");
        const QString second = m_dir->path() + QStringLiteral("/app/assets/json");
        const QString third = m_dir->path() + QStringLiteral("/cwd/assets/json");
        // clients: invalid in the first folder, valid in the second and third.
        QVERIFY(writeBytes(first + QStringLiteral("/clients.json"), "{broken"));
        QVERIFY(writeBytes(second + QStringLiteral("/clients.json"), "[{\"name\":\"second\"}]"));
        QVERIFY(writeBytes(third + QStringLiteral("/clients.json"), "[{\"name\":\"third\"}]"));
        // report_logs: only in the third folder.
        QVERIFY(writeBytes(third + QStringLiteral("/report_logs.json"), "[{\"code\":\"R1\"}]"));
        // last_patient_info: already in the data root; the legacy one is ignored.
        QVERIFY(writeBytes(first + QStringLiteral("/last_patient_info.json"), "{\"name\":\"legacy\"}"));
        QVERIFY(writeBytes(m_root + QStringLiteral("/last_patient_info.json"), "{\"name\":\"current\"}"));
        // last_patient_markers: an envelope of this user, copied byte for byte.
        const QByteArray envelope = envelopeAround("{\"markers\":[1,2]}");
        QVERIFY(writeBytes(first + QStringLiteral("/last_patient_markers.json"), envelope));
        // dosage_cache: a foreign envelope first (skipped), plain JSON next.
        QVERIFY(writeBytes(first + QStringLiteral("/dosage_cache.json"), foreignEnvelope()));
        QVERIFY(writeBytes(second + QStringLiteral("/dosage_cache.json"), "{\"dose\":1}"));
        // A file that is not one of the legacy names is not migrated.
        QVERIFY(writeBytes(first + QStringLiteral("/vorn_sessions.json"), "[]"));

        QString error;
        QVERIFY2(prepareProtectedStorageFrom({first, second, third}, &error), qPrintable(error));
        QVERIFY(QFileInfo(m_root + QStringLiteral("/backups")).isDir());

        QCOMPARE(loadProtectedJson(QStringLiteral("clients.json")).toJson(QJsonDocument::Compact),
                 QByteArray("[{\"name\":\"second\"}]"));
        QVERIFY(readBytes(m_root + QStringLiteral("/clients.json")).startsWith(kEnvelopeStart));
        QCOMPARE(loadProtectedJson(QStringLiteral("report_logs.json")).toJson(QJsonDocument::Compact),
                 QByteArray("[{\"code\":\"R1\"}]"));
        QCOMPARE(readBytes(m_root + QStringLiteral("/last_patient_info.json")), QByteArray("{\"name\":\"current\"}"));
        QCOMPARE(readBytes(m_root + QStringLiteral("/last_patient_markers.json")), envelope);
        QCOMPARE(loadProtectedJson(QStringLiteral("dosage_cache.json")).toJson(QJsonDocument::Compact),
                 QByteArray("{\"dose\":1}"));
        QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/vorn_sessions.json")));
        QCOMPARE(modeOf(m_root + QStringLiteral("/clients.json")), 0600);
        // Sources are only read.
        QCOMPARE(readBytes(second + QStringLiteral("/clients.json")), QByteArray("[{\"name\":\"second\"}]"));
    }

    void migrationReadsEnvironmentAndCurrentFolder()
    {
        const QString legacy = m_dir->path() + QStringLiteral("/legacy");
        const QString cwd = m_dir->path() + QStringLiteral("/cwd");
        QVERIFY(writeBytes(legacy + QStringLiteral("/clients.json"), "[{\"name\":\"legacy\"}]"));
        QVERIFY(writeBytes(cwd + QStringLiteral("/assets/json/report_logs.json"), "[{\"code\":\"C\"}]"));
        qputenv("HALCYRENTIX_LEGACY_DATA_ROOT", legacy.toUtf8());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd));
        QString error;
        const bool prepared = prepareProtectedStorage(&error);
        QDir::setCurrent(previous);
        qunsetenv("HALCYRENTIX_LEGACY_DATA_ROOT");
        QVERIFY2(prepared, qPrintable(error));
        QCOMPARE(loadProtectedJson(QStringLiteral("clients.json")).toJson(QJsonDocument::Compact),
                 QByteArray("[{\"name\":\"legacy\"}]"));
        QCOMPARE(loadProtectedJson(QStringLiteral("report_logs.json")).toJson(QJsonDocument::Compact),
                 QByteArray("[{\"code\":\"C\"}]"));
    }

    void prepareFailsWhenRootCannotBeCreated()
    {
        QVERIFY(writeBytes(m_dir->path() + QStringLiteral("/root"), "a file, not a folder"));
        QString error;
        QVERIFY(!prepareProtectedStorageFrom({}, &error));
        // Named with the file in the way and the system's reason.
        QCOMPARE(error, QStringLiteral("Could not create protected data directory: %1 (%2: Not a directory)")
                            .arg(m_root, m_dir->path() + QStringLiteral("/root")));
    }

    void cachePruning_data()
    {
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<int>("days");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QList<int>>("sizesKiB"); // newest first
        QTest::addColumn<QList<int>>("ageHours");
        QTest::addColumn<QList<bool>>("kept");
        const qint64 kib = 1024;
        QTest::newRow("size budget 100 of 60, 50, 30")
            << QStringLiteral("speech") << 7 << 100 * kib << QList<int>{60, 50, 30} << QList<int>{1, 2, 3}
            << QList<bool>{true, false, true};
        QTest::newRow("age: seven days") << QStringLiteral("speech") << 7 << 0LL << QList<int>{1, 1, 1}
                                         << QList<int>{24, 6 * 24 + 20, 7 * 24 + 2} << QList<bool>{true, true, false};
        QTest::newRow("days 0 means one day") << QStringLiteral("vision") << 0 << 0LL << QList<int>{1, 1}
                                              << QList<int>{23, 25} << QList<bool>{true, false};
        QTest::newRow("age and size together") << QStringLiteral("vision") << 1 << 5 * kib << QList<int>{2, 4, 3, 1}
                                               << QList<int>{1, 2, 3, 30} << QList<bool>{true, false, true, false};
        QTest::newRow("folder part is dropped") << QStringLiteral("other/speech") << 7 << 10 * kib << QList<int>{8, 8}
                                                << QList<int>{1, 2} << QList<bool>{true, false};
    }
    void cachePruning()
    {
        QFETCH(QString, subfolder);
        QFETCH(int, days);
        QFETCH(qint64, maxBytes);
        QFETCH(QList<int>, sizesKiB);
        QFETCH(QList<int>, ageHours);
        QFETCH(QList<bool>, kept);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString folder = cache + QLatin1Char('/') + subfolder.section(QLatin1Char('/'), -1);
        QDir(folder).removeRecursively();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QStringList paths;
        for (int i = 0; i < sizesKiB.size(); ++i) {
            const QString path = folder + QStringLiteral("/clip%1.mp3").arg(i);
            QVERIFY(writeBytes(path, QByteArray(sizesKiB.at(i) * 1024, 'a')));
            setModified(path, now.addSecs(-qint64(ageHours.at(i)) * 3600));
            paths << path;
        }
        // Hidden files, folders and names the program never writes (a
        // person's notes, a voice pack put there by hand) are never touched,
        // however old or large.
        QStringList own;
        for (const QString &path : paths)
            own << QFileInfo(path).fileName();
        const QStringList persons{QStringLiteral(".keep"), QStringLiteral("notes.txt"),
                                  QStringLiteral("voice-pack.mp3")};
        for (const QString &name : persons) {
            QVERIFY(writeBytes(folder + QLatin1Char('/') + name, QByteArray(200 * 1024, 'h')));
            setModified(folder + QLatin1Char('/') + name, now.addDays(-30));
        }
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/nested")));

        pruneCacheFiles(subfolder, days, maxBytes, own);
        for (int i = 0; i < paths.size(); ++i)
            QVERIFY2(QFileInfo::exists(paths.at(i)) == kept.at(i), qPrintable(paths.at(i)));
        for (const QString &name : persons)
            QCOMPARE(readBytes(folder + QLatin1Char('/') + name), QByteArray(200 * 1024, 'h'));
        QVERIFY(QFileInfo(folder + QStringLiteral("/nested")).isDir());
    }

    void cachePruningStaysInsideTheCache_data()
    {
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("trailing separator") << QStringLiteral("speech/");
        QTest::newRow("missing folder") << QStringLiteral("nothing-here");
    }
    void cachePruningStaysInsideTheCache()
    {
        QFETCH(QString, subfolder);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString old = cache + QStringLiteral("/old.bin");
        const QString parentOld = QFileInfo(cache).absolutePath() + QStringLiteral("/old.bin");
        for (const QString &path : {old, parentOld}) {
            QVERIFY(writeBytes(path, "x"));
            setModified(path, QDateTime::currentDateTimeUtc().addDays(-100));
        }
        pruneCacheFiles(subfolder, 1, 0, {QStringLiteral("old.bin")});
        QVERIFY(QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(parentOld));
    }

    // Start-up pruning and backup rotation remove only files the program
    // wrote: regular files of this user, found without following a link.
    // A linked cache or backups folder, a link, another user's file and a
    // person's copy named like a backup all survive; the program's own old
    // files still go, each removal logged.
    void pruningRemovesOnlyWhatTheProgramWrote_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("vision cache folder linked to a person's pictures") << "linked cache folder";
        QTest::newRow("a link in the cache folder") << "link in cache";
        QTest::newRow("another user's file in the cache folder") << "foreign in cache";
        QTest::newRow("backups folder linked to a person's folder") << "linked backups";
        QTest::newRow("another user's file named like a backup") << "foreign backup";
        QTest::newRow("a person's copy named like a backup") << "person's backup";
        QTest::newRow("a link named like a backup") << "link backup";
    }
    void pruningRemovesOnlyWhatTheProgramWrote()
    {
        QFETCH(QString, setting);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString vision = cache + QStringLiteral("/vision");
        QDir(vision).removeRecursively();
        QFile::remove(vision);
        const QString outside = m_dir->path() + QStringLiteral("/Pictures/clinic");
        const QString photo = outside + QStringLiteral("/clients-2026.jpg");
        QVERIFY(writeBytes(photo, QByteArray(4096, 'p')));
        setModified(photo, QDateTime::currentDateTimeUtc().addDays(-2));
        const QString backups = m_root + QStringLiteral("/backups");
        const QString kept = backups + QStringLiteral("/clients.20200101-000000-000.json");
        QStringList survivors{photo};
        QString ownOld; // a file of the program's own that pruning removes

        vornexa::test::LogRecorder log;
        if (setting.endsWith(QLatin1String("cache")) || setting == QLatin1String("linked cache folder")) {
            if (setting == QLatin1String("linked cache folder")) {
                QVERIFY(QDir().mkpath(cache));
                QVERIFY(QFile::link(outside, vision));
            } else {
                ownOld = vision + QStringLiteral("/review-field.jpg");
                QVERIFY(writeBytes(ownOld, "field"));
                setModified(ownOld, QDateTime::currentDateTimeUtc().addDays(-2));
                const QString other = vision + QStringLiteral("/old.jpg");
                if (setting == QLatin1String("link in cache")) {
                    QVERIFY(QFile::link(photo, other));
                } else {
                    QVERIFY(writeBytes(other, "another user's"));
                    setModified(other, QDateTime::currentDateTimeUtc().addDays(-2));
                    QVERIFY(::chown(QFile::encodeName(other).constData(), 4242, 4242) == 0);
                }
                survivors << other;
            }
            pruneCacheFiles(
                QStringLiteral("vision"), 1, 5 * 1024 * 1024,
                {QStringLiteral("review-field.jpg"), QStringLiteral("old.jpg"), QStringLiteral("clients-2026.jpg")});
            if (setting == QLatin1String("linked cache folder"))
                QCOMPARE(log.linesMatching(QStringLiteral("^\\[Files\\] Left the cache folder .*vision as it is: it "
                                                          "is a link to "))
                             .size(),
                         1);
        } else {
            if (setting == QLatin1String("linked backups")) {
                QVERIFY(QDir().mkpath(m_root));
                QVERIFY(writeBytes(outside + QStringLiteral("/clients.20200101-000000-000.json"), "[\"mine\"]"));
                QVERIFY(QFile::link(outside, backups));
                survivors << outside + QStringLiteral("/clients.20200101-000000-000.json");
            } else if (setting == QLatin1String("link backup")) {
                QVERIFY(QDir().mkpath(backups));
                QVERIFY(QFile::link(photo, kept));
                survivors << kept;
            } else {
                QVERIFY(writeBytes(kept, "[\"kept by hand\"]"));
                if (setting == QLatin1String("foreign backup"))
                    QVERIFY(::chown(QFile::encodeName(kept).constData(), 4242, 4242) == 0);
                survivors << kept;
            }
            // Twelve saves: eleven backups of the program's own, one too many.
            for (int i = 0; i < 12; ++i)
                QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), sampleDocument(QString::number(i))));
            if (setting != QLatin1String("linked backups")) {
                QStringList own = backupsOf(m_root, QStringLiteral("clients"));
                own.removeAll(QFileInfo(kept).fileName());
                QCOMPARE(own.size(), 10);
                QCOMPARE(log.linesMatching(QStringLiteral("^\\[Files\\] Removed the backup clients\\.")).size(), 1);
            }
        }
        for (const QString &survivor : survivors)
            QVERIFY2(QFileInfo(survivor).isSymLink() || QFileInfo::exists(survivor), qPrintable(survivor));
        QCOMPARE(readBytes(photo), QByteArray(4096, 'p'));
        if (!ownOld.isEmpty()) {
            QVERIFY2(!QFileInfo::exists(ownOld), "the program's own old file is still there");
            QCOMPARE(log.linesMatching(QStringLiteral("^\\[Files\\] Removed review-field\\.jpg from the cache "
                                                      "folder "))
                         .size(),
                     1);
        }
        QFile::remove(vision);
        QDir(vision).removeRecursively();
    }

    // Three copies a killed save left in the data root are dealt with at
    // the first start after it, each read whole once: copies that hold
    // records clients.json lacks are set aside where starts do not read
    // them, byte for byte, the operator told which clients they hold; of
    // the copies of a missing clients.json the newest is put back; copies
    // whose data file does not open stay and are not read. The second
    // start reads none of them whole (the store's debug line of each read
    // is counted) and has nothing to tell.
    void aCrashsCopiesAreResolvedOnceAndNeverReadAgain_data()
    {
        QTest::addColumn<QString>("dataFile"); // "one client", "missing" or "damaged"
        QTest::newRow("three copies holding records clients.json lacks") << "one client";
        QTest::newRow("three copies of a missing clients.json") << "missing";
        QTest::newRow("three copies beside a clients.json that does not open") << "damaged";
    }
    void aCrashsCopiesAreResolvedOnceAndNeverReadAgain()
    {
        QFETCH(QString, dataFile);
        const QJsonObject ana{{QStringLiteral("name"), QStringLiteral("ANA CRUZ")}};
        const auto client = [](const QString &name) { return QJsonObject{{QStringLiteral("name"), name}}; };
        const QString data = m_root + QStringLiteral("/clients.json");
        QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), QJsonDocument(QJsonArray{ana})));
        if (dataFile == QLatin1String("missing"))
            QVERIFY(QFile::remove(data));
        else if (dataFile == QLatin1String("damaged"))
            QVERIFY(writeBytes(data, "[{\"name\": \"ANA"));
        const QByteArray dataBefore = readBytes(data);
        // Oldest first: one with nothing more, then two with a client each.
        const QList<QJsonArray> held{QJsonArray{ana}, QJsonArray{ana, client(QStringLiteral("JOSE REYES"))},
                                     QJsonArray{ana, client(QStringLiteral("MARIA SANTOS"))}};
        QStringList copies;
        QList<QByteArray> bytes;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < held.size(); ++i) {
            const QString copy = m_root + QStringLiteral("/.clients.json.vornexa-unfinished-Cpy%1aZ").arg(i);
            bytes << protectJsonDocument(QJsonDocument(held.at(i)));
            QVERIFY(writeBytes(copy, bytes.last()));
            QCOMPARE(::chmod(QFile::encodeName(copy).constData(), 0600), 0); // as a save made it
            setModified(copy, now.addSecs(-60 + i * 10));
            copies << copy;
        }
        const QString setAsideFolder = m_root + QStringLiteral("/set-aside");
        const auto readsOf = [](const BackupReads &reads, const QString &copy) {
            return reads.log
                .linesMatching(QStringLiteral("^\\[Protected data\\] Read the unfinished copy %1 whole$")
                                   .arg(QRegularExpression::escape(QFileInfo(copy).fileName())))
                .size();
        };

        QStringList told;
        {
            BackupReads reads;
            clearUnfinishedWrites(&told);
            for (const QString &copy : copies)
                QCOMPARE(readsOf(reads, copy), dataFile == QLatin1String("damaged") ? 0 : 1);
        }
        const QStringList setAside = QDir(setAsideFolder).entryList(QDir::Files);
        if (dataFile == QLatin1String("one client")) {
            // The one with nothing more goes; the two others are set aside.
            QVERIFY(!QFileInfo::exists(copies.at(0)));
            QCOMPARE(setAside.size(), 2);
            QCOMPARE(told.size(), 2);
            QCOMPARE(readBytes(data), dataBefore);
        } else if (dataFile == QLatin1String("missing")) {
            // The newest goes back as clients.json; the one with nothing
            // more than it goes, the one with another client is set aside.
            QCOMPARE(readBytes(data), bytes.at(2));
            QVERIFY(!QFileInfo::exists(copies.at(0)));
            QCOMPARE(setAside.size(), 1);
            QCOMPARE(told.size(), 2);
            QVERIFY2(told.first().contains(QStringLiteral("put back")), qPrintable(told.first()));
        } else {
            for (int i = 0; i < copies.size(); ++i)
                QCOMPARE(readBytes(copies.at(i)), bytes.at(i));
            QVERIFY(setAside.isEmpty());
            QVERIFY(told.isEmpty());
        }
        QSet<QByteArray> keptBytes;
        for (const QString &name : setAside) {
            QCOMPARE(modeOf(setAsideFolder + QLatin1Char('/') + name), 0600);
            keptBytes.insert(readBytes(setAsideFolder + QLatin1Char('/') + name));
        }
        for (const QString &notice : told) {
            if (notice.contains(QStringLiteral("put back")))
                continue;
            // Named: the file it was moved to, and the client whose record
            // clients.json lacks; never the client both hold.
            const QString name = notice.contains(QStringLiteral("JOSE REYES")) ? QStringLiteral("JOSE REYES")
                                                                               : QStringLiteral("MARIA SANTOS");
            QVERIFY2(notice.contains(setAsideFolder + QLatin1Char('/')) && notice.contains(name)
                         && !notice.contains(QStringLiteral("ANA CRUZ")),
                     qPrintable(notice));
            QVERIFY(keptBytes.contains(bytes.at(name == QLatin1String("JOSE REYES") ? 1 : 2)));
        }

        // The second start.
        const QByteArray dataAfter = readBytes(data);
        {
            BackupReads reads;
            clearUnfinishedWrites(&told);
            QCOMPARE(reads.log.linesMatching(QStringLiteral("Read the unfinished copy")).size(), 0);
        }
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
        QCOMPARE(readBytes(data), dataAfter);
        QCOMPARE(QDir(setAsideFolder).entryList(QDir::Files), setAside);
    }

    // What a write killed before it finished leaves beside a file, under the
    // name only the program makes, goes at the next start once the file it
    // belongs to opens; the file itself, a copy that may be all that is left
    // of it, a key that may be the only copy of a key, and every name a
    // person gives a copy (the shape older versions gave their copies too)
    // stay as they are.
    void leftoversOfKilledWritesGoOnceTheirFilesOpen_data()
    {
        QTest::addColumn<QString>("folder");    // "data", "backups", "config" or "keys"
        QTest::addColumn<QString>("name");      // the possible leftover
        QTest::addColumn<QString>("ownerName"); // the file beside it (in the data root for "backups")
        QTest::addColumn<QString>("owner");     // "envelope", "plain", "broken", "text", "key" or "none"
        QTest::addColumn<QString>("content");   // "owner": the owner's bytes; "other"; "envelope"; "whole key";
                                                // "second name": another name of the key file
        QTest::addColumn<QString>("how");       // "": a file; "link": a symbolic link; "busy": a key is being
                                                // made; "foreign": a file of another user
        QTest::addColumn<bool>("removed");

        const QString key = QStringLiteral("data-protection.key");
        const QString logs = QStringLiteral("report_logs.json");
        const QString clients = QStringLiteral("clients.json");
        const QString config = QStringLiteral("config.json");
        const QString unfinished = QStringLiteral(".%1.vornexa-unfinished-%2");

        QTest::newRow("unfinished key cut short") << "keys" << unfinished.arg(key, "a1B2c3") << key << "key"
                                                  << "other"
                                                  << "" << true;
        QTest::newRow("unfinished key that is a second name of the key")
            << "keys" << unfinished.arg(key, "AbCdEf") << key << "key"
            << "second name"
            << "" << true;
        QTest::newRow("whole unfinished key with no other name: it may be the only copy")
            << "keys" << unfinished.arg(key, "a1B2c3") << key << "key"
            << "whole key"
            << "" << false;
        QTest::newRow("copy beside a protected data file")
            << "data" << unfinished.arg(logs, "QwErTy") << logs << "envelope"
            << "owner"
            << "" << true;
        QTest::newRow("copy cut short beside a protected data file")
            << "data" << unfinished.arg(logs, "Qw3rTy") << logs << "envelope"
            << "other"
            << "" << true;
        QTest::newRow("copy beside a plain data file")
            << "data" << unfinished.arg(clients, "AbCdEf") << clients << "plain"
            << "other"
            << "" << true;
        QTest::newRow("whole envelope beside a plain data file: it holds more")
            << "data" << unfinished.arg(clients, "AbCdEf") << clients << "plain"
            << "envelope"
            << "" << false;
        QTest::newRow("copy of a backup being written")
            << "backups" << unfinished.arg("report_logs.20261201-101010-000.json", "ZxCv12") << logs << "envelope"
            << "owner"
            << "" << true;
        QTest::newRow("copy of a backup whose data file does not open")
            << "backups" << unfinished.arg("clients.20261201-101010-000.json", "ZxCv12") << clients << "broken"
            << "other"
            << "" << false;
        QTest::newRow("copy beside the configuration")
            << "config" << unfinished.arg(config, "ZxCvBn") << config << "plain"
            << "other"
            << "" << true;
        QTest::newRow("copy whose data file is missing")
            << "data" << unfinished.arg("vorn_sessions.json", "AbCdEf") << "vorn_sessions.json"
            << "none"
            << "other"
            << "" << false;
        QTest::newRow("copy whose data file does not open")
            << "data" << unfinished.arg(clients, "AbCdEf") << clients << "broken"
            << "other"
            << "" << false;
        QTest::newRow("copy whose configuration does not open")
            << "config" << unfinished.arg(config, "AbCdEf") << config << "broken"
            << "other"
            << "" << false;
        QTest::newRow("beside a file that is not a data file")
            << "data" << unfinished.arg("notes.txt", "AbCdEf") << "notes.txt"
            << "text"
            << "other"
            << "" << false;
        QTest::newRow("link at a copy's name") << "data" << unfinished.arg(logs, "QwErTy") << logs << "envelope"
                                               << "owner"
                                               << "link" << false;
        QTest::newRow("another user's file at a copy's name")
            << "data" << unfinished.arg(logs, "QwErTy") << logs << "envelope"
            << "owner"
            << "foreign" << false;
        QTest::newRow("link at an unfinished key's name") << "keys" << unfinished.arg(key, "AbCdEf") << key << "key"
                                                          << "other"
                                                          << "link" << false;
        QTest::newRow("unfinished key while a key is being made")
            << "keys" << unfinished.arg(key, "a1B2c3") << key << "key"
            << "other"
            << "busy" << false;
        QTest::newRow("one letter short")
            << "data" << QStringLiteral(".report_logs.json.vornexa-unfinished-QwErT") << logs << "envelope"
            << "owner"
            << "" << false;
        QTest::newRow("without the leading dot")
            << "data" << QStringLiteral("report_logs.json.vornexa-unfinished-QwErTy") << logs << "envelope"
            << "owner"
            << "" << false;
        // What people name their copies, and what older versions named
        // theirs: the same shape, so never removed.
        QTest::newRow("a person's config.json.backup") << "config"
                                                       << "config.json.backup" << config << "plain"
                                                       << "owner"
                                                       << "" << false;
        QTest::newRow("a person's clients.json.backup") << "data"
                                                        << "clients.json.backup" << clients << "plain"
                                                        << "owner"
                                                        << "" << false;
        QTest::newRow("a person's clients.json.Export") << "data"
                                                        << "clients.json.Export" << clients << "envelope"
                                                        << "owner"
                                                        << "" << false;
        QTest::newRow("a person's notes.json.backup") << "data"
                                                      << "notes.json.backup"
                                                      << "notes.json"
                                                      << "plain"
                                                      << "owner"
                                                      << "" << false;
        QTest::newRow("an older version's copy beside a protected data file")
            << "data"
            << "report_logs.json.QwErTy" << logs << "envelope"
            << "owner"
            << "" << false;
        QTest::newRow("a person's data-protection.key.backup") << "keys"
                                                               << "data-protection.key.backup" << key << "key"
                                                               << "whole key"
                                                               << "" << false;
        QTest::newRow("a person's data-protection.key.copy01") << "keys"
                                                               << "data-protection.key.copy01" << key << "key"
                                                               << "second name"
                                                               << "" << false;
    }
    void leftoversOfKilledWritesGoOnceTheirFilesOpen()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, ownerName);
        QFETCH(QString, owner);
        QFETCH(QString, content);
        QFETCH(QString, how);
        QFETCH(bool, removed);

        // The key exists, as it does once start-up has checked it.
        QByteArray sealed;
        QVERIFY(DataProtection::protect("{}", &sealed));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/backups")));
        const QString keyPath = DataProtection::keyFilePath();
        const QString directory = folder == QLatin1String("data")      ? m_root
                                  : folder == QLatin1String("backups") ? m_root + QStringLiteral("/backups")
                                  : folder == QLatin1String("config")  ? QFileInfo(appConfigFilePath()).absolutePath()
                                                                       : QFileInfo(keyPath).absolutePath();
        const QString ownerFolder = folder == QLatin1String("backups") ? m_root : directory;
        const QString ownerPath = ownerFolder + QLatin1Char('/') + ownerName;
        if (owner == QLatin1String("envelope"))
            QVERIFY(saveProtectedJson(ownerName, sampleDocument(QStringLiteral("Ana Cruz"))));
        else if (owner == QLatin1String("plain"))
            QVERIFY(writeBytes(ownerPath, folder == QLatin1String("config") ? QByteArray("{\"font_size\": 10}\n")
                                                                            : QByteArray("[{\"name\": \"Ana\"}]\n")));
        else if (owner == QLatin1String("broken"))
            QVERIFY(writeBytes(ownerPath, "[{\"name\": \"Ana\""));
        else if (owner == QLatin1String("text"))
            QVERIFY(writeBytes(ownerPath, "plain notes\n"));
        const QByteArray ownerBefore = readBytes(ownerPath);

        const QString path = directory + QLatin1Char('/') + name;
        const QString outside = m_dir->path() + QStringLiteral("/outside.bin");
        QByteArray leftover = QByteArray("left over");
        if (content == QLatin1String("owner"))
            leftover = ownerBefore;
        else if (content == QLatin1String("envelope"))
            leftover = protectJsonDocument(sampleDocument(QStringLiteral("MARIA SANTOS")));
        else if (content == QLatin1String("whole key"))
            leftover = QByteArray(32, 'k');
        if (how == QLatin1String("link")) {
            QVERIFY(writeBytes(outside, leftover));
            QVERIFY(QFile::link(outside, path));
        } else if (content == QLatin1String("second name")) {
            QVERIFY(::link(QFile::encodeName(keyPath).constData(), QFile::encodeName(path).constData()) == 0);
            leftover = readBytes(keyPath);
        } else {
            QVERIFY(writeBytes(path, leftover));
        }
        if (how == QLatin1String("foreign"))
            QVERIFY(::chown(QFile::encodeName(path).constData(), 4242, 4242) == 0);
        // A key being made holds the key folder shared until it is in place.
        const int folderFd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folderFd >= 0);
        if (how == QLatin1String("busy"))
            QCOMPARE(::flock(folderFd, LOCK_SH), 0);

        QStringList cleared;
        vornexa::test::LogRecorder log;
        cleared = clearUnfinishedWrites();
        ::close(folderFd);

        // A copy that holds more than its data file is kept set aside.
        QString at = path;
        const QDir setAside(m_root + QStringLiteral("/set-aside"));
        for (const QString &kept : setAside.entryList(QDir::Files)) {
            if (readBytes(setAside.filePath(kept)) == leftover)
                at = setAside.filePath(kept);
        }
        const bool left = QFileInfo(at).isSymLink() || QFileInfo::exists(at);
        QCOMPARE(!left, removed);
        QCOMPARE(cleared.contains(path), removed);
        QCOMPARE(log.linesMatching("Removed .*" + QRegularExpression::escape(name)).size(), removed ? 1 : 0);
        if (left && how != QLatin1String("link"))
            QCOMPARE(readBytes(at), leftover); // byte for byte
        // A name a person may have given is left with a line in the log.
        if (!name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1String("vornexa-unfinished")))
            QCOMPARE(log.linesMatching("Left .*" + QRegularExpression::escape(name) + " as it is").size(), 1);
        QCOMPARE(readBytes(ownerPath), ownerBefore);
        if (how == QLatin1String("link"))
            QCOMPARE(readBytes(outside), leftover);
        QByteArray opened;
        QVERIFY(DataProtection::unprotect(sealed, &opened)); // the key itself stays

        // The home's folders outlive the row.
        QFile::remove(path);
        if (folder == QLatin1String("config"))
            QFile::remove(ownerPath);
    }
};

VORNEXA_TEST_MAIN_CORE(TestProtectedDataStore)
#include "tst_protecteddatastore.moc"
