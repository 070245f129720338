// Start-up failures of the workstation as real processes on an X display:
// each shows its box, exits with 1 once the box is accepted, and leaves no
// lock file behind. Protected client data without its key (in any form the
// store reads, or in a file it cannot read) also fails the self-check, with
// the box's text, and neither run nor a save makes a key. A data file that
// is not a regular file stops both at once. What killed writes left beside
// the key, a data file or the configuration is gone after the next start.

#include "FatMount.h"
#include "TestSupport.h"
#include "Watchdog.h"
#include "WorkstationProcess.h"

#include "platform/DataProtection.h"
#include "storage/AppConfigStore.h"
#include "storage/ClientList.h"
#include "storage/ProtectedDataStore.h"
#include "storage/ProtectedEnvelope.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// This process on a workstation's home (its folders and data root) for as
// long as it lives; its own home afterwards.
class OnHomeOf
{
public:
    explicit OnHomeOf(const QTemporaryDir &home)
    {
        for (const char *name : kVariables)
            m_saved << qgetenv(name);
        WorkstationProcess::shareHomeWith(home);
    }
    ~OnHomeOf()
    {
        for (int i = 0; i < m_saved.size(); ++i)
            qputenv(kVariables[i], m_saved.at(i));
        qunsetenv("HALCYRENTIX_DATA_ROOT");
    }

private:
    static constexpr const char *kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    QList<QByteArray> m_saved;
};

// The data root under a private mount of its own, for the program started
// through this command (it runs the program in a mount namespace of its
// own, where the data root is on a full file system or mounted read-only).
// Empty when such a namespace cannot be made here.
QStringList onOwnMount(const QString &setting, const QString &dataRoot)
{
    static const bool available = vornexa::test::runProcess("unshare", {"-Urm", "--", "true"}).exitCode == 0;
    if (!available)
        return {};
    // A full file system: a small one, filled up by a file of its own.
    const QString full = QStringLiteral("mount -t tmpfs -o size=256k,mode=0700 tmpfs \"$0\" && "
                                        "{ cat /dev/zero > \"$0/filler\" 2>/dev/null; true; } && exec \"$@\"");
    const QString readOnly =
        QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\"");
    return {"unshare", "-Urm", "--", "sh", "-c", setting == QLatin1String("full") ? full : readOnly, dataRoot};
}

// The self-check item of that name in the report printed.
QJsonObject checkItem(const QByteArray &report, const QString &name)
{
    for (const QJsonValue &item : QJsonDocument::fromJson(report).object().value("checks").toArray()) {
        if (item.toObject().value("name").toString() == name)
            return item.toObject();
    }
    return {};
}

} // namespace

class TestStartupFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failureBox_data();
    void failureBox();
    void protectedDataWithoutItsKeyStopsWithoutMakingOne_data();
    void protectedDataWithoutItsKeyStopsWithoutMakingOne();
    void aDataFileThatIsNotARegularFileStopsStartUp_data();
    void aDataFileThatIsNotARegularFileStopsStartUp();
    void copiesAPersonKeepsSurviveAStart_data();
    void copiesAPersonKeepsSurviveAStart();
    void storageItCannotUseIsToldByNameAndCause_data();
    void storageItCannotUseIsToldByNameAndCause();
    void aDataRootThatCannotKeepAFilePrivateIsRefused_data();
    void aDataRootThatCannotKeepAFilePrivateIsRefused();
};

void TestStartupFailures::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (scripts/test.sh provides one).");
    if (vornexa::test::runProcess("xdotool", {"version"}).exitCode != 0)
        QSKIP("Needs xdotool.");
}

void TestStartupFailures::failureBox_data()
{
    QTest::addColumn<QStringList>("environment"); // @HOME@ is the test's home
    QTest::addColumn<QString>("blockingFile");    // a regular file put in the way
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("exitCode");

    // The data folder's failures end with the storage status.
    QTest::newRow("data root cannot be created")
        << QStringList{"HALCYRENTIX_DATA_ROOT=@HOME@/plain-file/data"} << "plain-file"
        << "Storage Error" << 4;
    QTest::newRow("configuration folder cannot be created")
        << QStringList{"XDG_CONFIG_HOME=@HOME@/plain-file"} << "plain-file"
        << "Settings Error" << 1;
    QTest::newRow("protected storage cannot be prepared") << QStringList() << "data-root/backups"
                                                          << "Protected Data Error" << 1;
    // Without HOME the folders would be made under the file system's root.
    QTest::newRow("neither HOME nor a data root") << QStringList{"HOME", "HALCYRENTIX_DATA_ROOT"} << "unused"
                                                  << "Storage Error" << 4;
    QTest::newRow("no HOME and no settings folder of its own") << QStringList{"HOME", "XDG_CONFIG_HOME"} << "unused"
                                                               << "Storage Error" << 4;
}

void TestStartupFailures::failureBox()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, blockingFile);
    QFETCH(QString, title);
    QFETCH(int, exitCode);

    QTemporaryDir home;
    QVERIFY(QDir().mkpath(QFileInfo(home.filePath(blockingFile)).absolutePath()));
    QFile blocker(home.filePath(blockingFile));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    environment.replaceInStrings("@HOME@", home.path());

    WorkstationProcess workstation(home, environment);
    QVERIFY(workstation.waitForStarted());
    const QString box = workstation.waitForWindow("^" + title);
    QVERIFY2(!box.isEmpty(), qPrintable("no box titled " + title));
    const auto name = vornexa::test::runProcess("xdotool", {"getwindowname", box});
    QCOMPARE(QString::fromUtf8(name.standardOutput).trimmed(), title);
    QVERIFY(workstation.acceptBoxAndWait(box));
    QCOMPARE(workstation.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(workstation.process.exitCode(), exitCode);
    QVERIFY(!QFileInfo::exists(home.filePath("data-root/Halcyrentix.lock")));
}

void TestStartupFailures::protectedDataWithoutItsKeyStopsWithoutMakingOne_data()
{
    QTest::addColumn<QByteArray>("key"); // the child's key file; empty: none
    QTest::addColumn<QString>("reason"); // empty: nothing is refused
    QTest::addColumn<QString>("form");   // how the envelope is written, as the store still reads it
    QTest::addColumn<QString>("stored"); // where it is, under the home
    const QString clients = QStringLiteral("data-root/clients.json");
    const QString backup = QStringLiteral("data-root/backups/clients.20261201-101010-000.json");
    const QString missing = QStringLiteral("The key file is missing.");
    QTest::newRow("keys folder moved away") << QByteArray() << missing << "compact" << clients;
    QTest::newRow("key cut short") << QByteArray("0123456789") << "The data protection key is damaged."
                                   << "compact" << clients;
    QTest::newRow("no key, spaced envelope") << QByteArray() << missing << "spaced" << clients;
    QTest::newRow("no key, spaced envelope only in backups") << QByteArray() << missing << "spaced" << backup;
    QTest::newRow("no key, byte-order mark, compact") << QByteArray() << missing << "bom compact" << clients;
    QTest::newRow("no key, byte-order mark, spaced") << QByteArray() << missing << "bom spaced" << clients;
    QTest::newRow("no key, byte-order mark, only in backups") << QByteArray() << missing << "bom compact" << backup;
    QTest::newRow("no key, a file the program cannot read")
        << QByteArray()
        << "The key file is missing, and this file could not be read (Permission denied), so it may hold protected "
           "data."
        << "unreadable" << clients;
    QTest::newRow("no key, no envelope at all (control)") << QByteArray() << QString() << "plain" << clients;
}

void TestStartupFailures::protectedDataWithoutItsKeyStopsWithoutMakingOne()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, reason);
    QFETCH(QString, form);
    QFETCH(QString, stored);
    const bool refused = !reason.isEmpty();
    const bool unreadable = form == QLatin1String("unreadable");

    QTemporaryDir home;
    // Client data protected with this test's own key, which the child has
    // not got: a profile restored without its keys folder.
    const QJsonDocument document(QJsonArray{QJsonObject{{"name", "MARIA SANTOS"}}});
    QString error;
    QByteArray envelope = protectJsonDocument(document, &error);
    QVERIFY2(!envelope.isEmpty(), qPrintable(error));
    const QByteArray bom = "\xef\xbb\xbf";
    const QByteArray spaced = QJsonDocument::fromJson(envelope).toJson(QJsonDocument::Indented).replace("\":", "\" :");
    if (form == QLatin1String("spaced"))
        envelope = spaced;
    else if (form == QLatin1String("bom compact"))
        envelope = bom + envelope;
    else if (form == QLatin1String("bom spaced"))
        envelope = bom + spaced;
    else if (form == QLatin1String("plain"))
        envelope = bom + document.toJson();
    const QString clients = home.filePath(stored);
    QVERIFY(QDir().mkpath(QFileInfo(clients).absolutePath()));
    QVERIFY(vornexa::test::writeBytes(clients, envelope));
    if (unreadable)
        QVERIFY(::chmod(QFile::encodeName(clients).constData(), 0) == 0);
    const QString keyPath = home.filePath(".local/share/Halcyrentix/Halcyrentix/keys/data-protection.key");
    if (!key.isEmpty()) {
        QVERIFY(vornexa::test::writeBytes(keyPath, key));
        QVERIFY(::chmod(QFile::encodeName(keyPath).constData(), 0600) == 0);
    }
    // Root reads a file of mode 000: the program runs without that power,
    // as a user who cannot read the file.
    const QStringList launcher = unreadable ? vornexa::test::withoutReadOverrideCommand() : QStringList();

    const QString storeError = QStringLiteral("The data protection key %1 cannot open the protected client data in "
                                              "%2: %3 No new key was made; restore the key file that belongs to this "
                                              "data.")
                                   .arg(keyPath, clients, reason);
    const QString expected = QStringLiteral("VORNEXA could not initialize protected client storage.\n\n") + storeError;
    const QString program = QStringLiteral(VORNEXA_BIN_DIR "/vornexa");
    const auto check = vornexa::test::runProcess(
        unreadable ? launcher.first() : program,
        unreadable ? launcher.mid(1) << program << "--self-check" : QStringList{"--self-check"},
        {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.filePath(".config"),
         "XDG_DATA_HOME=" + home.filePath(".local/share"), "XDG_CACHE_HOME=" + home.filePath(".cache"),
         "HALCYRENTIX_DATA_ROOT=" + home.filePath("data-root"), "QT_QPA_PLATFORM"});
    QVERIFY(check.finished);
    QJsonObject keyCheck;
    for (const QJsonValue &item : QJsonDocument::fromJson(check.standardOutput).object().value("checks").toArray()) {
        if (item.toObject().value("name").toString() == "data_protection_key")
            keyCheck = item.toObject();
    }
    QVERIFY(!keyCheck.isEmpty());
    QCOMPARE(keyCheck.value("passed").toBool(), !refused);
    if (refused) {
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(keyCheck.value("detail").toString(), expected);
    }

    {
        WorkstationProcess workstation(home, {}, launcher);
        QVERIFY(workstation.waitForStarted());
        if (!refused) {
            QVERIFY2(!workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern()).isEmpty(),
                     "no main window");
        } else {
            const QString box = workstation.waitForWindow("^Protected Data Error");
            QVERIFY2(!box.isEmpty(), "no Protected Data Error box");
            QVERIFY(workstation.acceptBoxAndWait(box));
            QCOMPARE(workstation.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(workstation.process.exitCode(), 1);
        }
    }

    // A save in this process, on the same home: refused in the same words,
    // and no key is made for it.
    QString saveError;
    bool saved = false;
    {
        const OnHomeOf onHome(home);
        std::unique_ptr<vornexa::test::WithoutReadOverride> withoutOverride;
        if (unreadable)
            withoutOverride.reset(new vornexa::test::WithoutReadOverride);
        saved = saveProtectedJson(QStringLiteral("report_logs.json"), document, &saveError);
    }
    QCOMPARE(vornexa::test::readBytes(clients), envelope);
    if (!refused) {
        QVERIFY2(saved, qPrintable(saveError));
        return;
    }
    QVERIFY(!saved);
    // A damaged key fails the protection itself, with its own words.
    if (key.isEmpty())
        QCOMPARE(saveError, storeError);

    QCOMPARE(vornexa::test::readBytes(keyPath), key);
    QCOMPARE(QFileInfo::exists(keyPath), !key.isEmpty());
    // Nothing was written with a new key: no file beside the stored one.
    QStringList written = QDir(home.filePath("data-root")).entryList({"*.json"}, QDir::Files)
                          + QDir(home.filePath("data-root/backups")).entryList(QDir::Files);
    QCOMPARE(written, QStringList{QFileInfo(clients).fileName()});
}

// A named pipe, a socket, or a symbolic or hard link to a file outside the
// data root at a data file's name: the self-check fails and start-up stops
// at once with the protected-data box naming the file and what it is, the
// program ends cleanly without its lock, the client list's and the report
// history's writers refuse too, and the file outside keeps its bytes and
// its mode.
void TestStartupFailures::aDataFileThatIsNotARegularFileStopsStartUp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    for (const char *kind : {"named pipe", "socket", "symbolic link", "hard link"}) {
        for (const char *name : {"clients.json", "report_logs.json"})
            QTest::addRow("%s at %s", kind, name) << QString::fromLatin1(kind) << QString::fromLatin1(name);
    }
}

void TestStartupFailures::aDataFileThatIsNotARegularFileStopsStartUp()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QTemporaryDir home;
    const QString path = home.filePath("data-root/" + name);
    QVERIFY(QDir().mkpath(home.filePath("data-root")));
    const QString outside = home.filePath("outside/notes.json");
    const QByteArray outsideBytes = "[{\"name\":\"kept as it is\"}]";
    QVERIFY(vornexa::test::writeBytes(outside, outsideBytes));
    QVERIFY(::chmod(QFile::encodeName(outside).constData(), 0644) == 0);
    QVERIFY(vornexa::test::makeSpecialFileAt(kind, path, outside));
    const QString storeError =
        kind == QLatin1String("hard link")
            ? QStringLiteral("The data file %1 is a hard link: the same file has another name outside the data "
                             "folder. It was neither read nor changed; move it out of the data folder so that client "
                             "data can be stored there.")
                  .arg(path)
            : QStringLiteral("The data file %1 is a %2, not a regular file. It was neither read nor changed; move it "
                             "out of the data folder so that client data can be stored there.")
                  .arg(path, kind);

    const auto check = vornexa::test::runProcess(
        QStringLiteral(VORNEXA_BIN_DIR "/vornexa"), {"--self-check"},
        {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.filePath(".config"),
         "XDG_DATA_HOME=" + home.filePath(".local/share"), "XDG_CACHE_HOME=" + home.filePath(".cache"),
         "HALCYRENTIX_DATA_ROOT=" + home.filePath("data-root"), "QT_QPA_PLATFORM"},
        30000);
    QVERIFY2(check.finished, "the self-check did not end");
    QCOMPARE(check.exitCode, 1);
    QJsonObject keyCheck;
    for (const QJsonValue &item : QJsonDocument::fromJson(check.standardOutput).object().value("checks").toArray()) {
        if (item.toObject().value("name").toString() == "data_protection_key")
            keyCheck = item.toObject();
    }
    QCOMPARE(keyCheck.value("passed").toBool(true), false);
    QCOMPARE(keyCheck.value("detail").toString(),
             QStringLiteral("VORNEXA could not initialize protected client storage.\n\n") + storeError);

    WorkstationProcess workstation(home);
    QVERIFY(workstation.waitForStarted());
    const QString box = workstation.waitForWindow("^Protected Data Error");
    QVERIFY2(!box.isEmpty(), "no Protected Data Error box");
    QVERIFY(workstation.acceptBoxAndWait(box));
    QCOMPARE(workstation.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(workstation.process.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(home.filePath("data-root/Halcyrentix.lock")));

    // The writers of both files, in this process on the same home.
    QString listError, historyError;
    bool listSaved = true, historySaved = true;
    {
        const OnHomeOf onHome(home);
        vornexa::test::Watchdog watchdog(vornexa::test::waitBoundMs(), "the writers meeting a " + kind.toStdString());
        if (name == QLatin1String("clients.json"))
            listSaved = saveClients(QJsonArray{QJsonObject{{"name", "MARIA SANTOS"}}}, &listError);
        else
            historySaved = appendReportLog("MARIA SANTOS", "R-1", "/tmp/r.pdf", &historyError);
    }
    if (name == QLatin1String("clients.json")) {
        QVERIFY(!listSaved);
        QCOMPARE(listError, QStringLiteral("Client list could not be updated: ") + storeError);
    } else {
        QVERIFY(!historySaved);
        QCOMPARE(historyError, QStringLiteral("Report history could not be updated: it could not be read, so it was "
                                              "kept unchanged and this report was not added to it: ")
                                   + storeError);
    }
    QCOMPARE(vornexa::test::readBytes(outside), outsideBytes);
    QCOMPARE(vornexa::test::modeOf(outside), 0644);
    QFileInfo entry(path);
    QCOMPARE(entry.isSymLink(), kind == QLatin1String("symbolic link"));
    QVERIFY(!entry.isSymLink() || entry.symLinkTarget() == outside);
}

// Copies a person keeps beside the program's files, under names that look
// like what a killed save once left, survive a start byte for byte: the
// settings saved by hand before an update, a copy of the client list, a
// copy beside a file the program does not own, copies of the key, the key
// renamed while its data sits elsewhere (its only copy), and a whole copy
// of the client list beside a client list emptied to "[]". Beside each of
// them what killed writes of the program left (an unfinished save beside
// the report history, an unfinished key cut short) is gone after the start.
void TestStartupFailures::copiesAPersonKeepsSurviveAStart_data()
{
    QTest::addColumn<QString>("copy");  // its place: config/, data/ or keys/ and its name
    QTest::addColumn<QString>("bytes"); // "config", "clients", "notes", "key", "envelope"
    QTest::addColumn<QString>("setting");

    QTest::newRow("config.json.backup") << "config/config.json.backup"
                                        << "config"
                                        << "";
    QTest::newRow("clients.json.backup") << "data/clients.json.backup"
                                         << "clients"
                                         << "";
    QTest::newRow("clients.json.Export") << "data/clients.json.Export"
                                         << "clients"
                                         << "";
    QTest::newRow("notes.json.backup beside a file the program does not own") << "data/notes.json.backup"
                                                                              << "notes"
                                                                              << "notes.json";
    QTest::newRow("data-protection.key.backup") << "keys/data-protection.key.backup"
                                                << "key"
                                                << "";
    QTest::newRow("data-protection.key.copy01") << "keys/data-protection.key.copy01"
                                                << "key"
                                                << "";
    QTest::newRow("the key renamed as its only copy") << "keys/data-protection.key.backup"
                                                      << "key"
                                                      << "key renamed";
    QTest::newRow("a whole copy beside clients.json emptied to []") << "data/clients.json.KqWzXy"
                                                                    << "envelope"
                                                                    << "clients emptied";
}

void TestStartupFailures::copiesAPersonKeepsSurviveAStart()
{
    QFETCH(QString, copy);
    QFETCH(QString, bytes);
    QFETCH(QString, setting);

    QTemporaryDir home;
    QString keyPath, configFolder, dataRoot;
    QByteArray clientsEnvelope;
    {
        const OnHomeOf onHome(home);
        QString error;
        const QJsonDocument history(QJsonArray{QJsonObject{{"name", "MARIA SANTOS"}, {"code", "R-1"}}});
        QVERIFY2(saveProtectedJson(QStringLiteral("report_logs.json"), history, &error), qPrintable(error));
        clientsEnvelope = protectJsonDocument(QJsonDocument(QJsonArray{QJsonObject{{"name", "MARIA SANTOS"}}}));
        keyPath = DataProtection::keyFilePath();
        configFolder = QFileInfo(appConfigFilePath()).absolutePath();
        dataRoot = dataRootPath();
    }
    const QString keyFolder = QFileInfo(keyPath).absolutePath();
    const QString logs = dataRoot + "/report_logs.json";
    const QByteArray keyBytes = vornexa::test::readBytes(keyPath);
    QCOMPARE(keyBytes.size(), 32);
    const QByteArray configBytes = "{\n    \"font_size\": 12\n}\n";
    QVERIFY(WorkstationProcess::seedConfig(home, configBytes));

    const QMap<QString, QString> folders{{"config", configFolder}, {"data", dataRoot}, {"keys", keyFolder}};
    const QString copyPath = folders.value(copy.section('/', 0, 0)) + '/' + copy.section('/', 1);
    const QMap<QString, QByteArray> contents{{"config", configBytes},
                                             {"clients", "[{\"name\":\"MARIA SANTOS\",\"code\":\"R-1\"}]"},
                                             {"notes", "{\"note\":\"call back on Monday\"}"},
                                             {"key", keyBytes},
                                             {"envelope", clientsEnvelope}};
    const QByteArray copyBytes = contents.value(bytes);
    QVERIFY(vornexa::test::writeBytes(copyPath, copyBytes));
    if (setting == QLatin1String("notes.json"))
        QVERIFY(vornexa::test::writeBytes(dataRoot + "/notes.json", contents.value("notes")));
    if (setting == QLatin1String("clients emptied"))
        QVERIFY(vornexa::test::writeBytes(dataRoot + "/clients.json", "[]"));
    if (setting == QLatin1String("key renamed")) {
        // The data it opens is elsewhere for now (a stick not mounted yet):
        // nothing in the data root needs the key.
        QVERIFY(QFile::remove(keyPath));
        QVERIFY(QFile::remove(logs));
        QVERIFY(QDir(dataRoot + "/backups").removeRecursively());
    }

    // What killed writes of the program leave, under its own names.
    const QString unfinishedSave = dataRoot + "/.report_logs.json.vornexa-unfinished-QwErTy";
    const QString unfinishedKey = keyFolder + "/.data-protection.key.vornexa-unfinished-Xq3vT9";
    if (setting != QLatin1String("key renamed"))
        QVERIFY(vornexa::test::writeBytes(unfinishedSave, vornexa::test::readBytes(logs).left(40)));
    QVERIFY(vornexa::test::writeBytes(unfinishedKey, keyBytes.left(10)));
    const QByteArray logsBytes = vornexa::test::readBytes(logs);

    WorkstationProcess workstation(home);
    QVERIFY(workstation.waitForStarted());
    QVERIFY2(!workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern()).isEmpty(), "no main window");
    workstation.process.terminate();
    QVERIFY(workstation.process.waitForFinished(vornexa::test::waitBoundMs()));

    QCOMPARE(vornexa::test::readBytes(copyPath), copyBytes);
    QVERIFY2(!QFileInfo::exists(unfinishedSave), "the unfinished save is still there");
    QVERIFY2(!QFileInfo::exists(unfinishedKey), "the unfinished key is still there");
    QCOMPARE(vornexa::test::readBytes(logs), logsBytes);
    if (setting == QLatin1String("key renamed")) {
        QVERIFY2(!QFileInfo::exists(keyPath), "a new key was made beside the renamed one");
    } else {
        QCOMPARE(vornexa::test::readBytes(keyPath), keyBytes);
    }
    if (setting == QLatin1String("notes.json"))
        QCOMPARE(vornexa::test::readBytes(dataRoot + "/notes.json"), contents.value("notes"));
    if (setting == QLatin1String("clients emptied"))
        QCOMPARE(vornexa::test::readBytes(dataRoot + "/clients.json"), QByteArray("[]"));
}

// Storage the program cannot use at start-up: a data root on a full file
// system or a read-only one, a folder or a named pipe at the lock's name, a
// named pipe at config.json, a backups folder of another user (or one it
// cannot list) while the key is missing. Start-up shows the box of that
// failure within its waits (a pipe is never opened in a way that could
// block) and ends with that failure's exit status; the self-check fails the
// matching item with the box's text, naming the folder or file and the
// cause; nothing under the home changes and no key is made.
void TestStartupFailures::storageItCannotUseIsToldByNameAndCause_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("check");  // the self-check item that fails
    QTest::addColumn<QString>("detail"); // @ROOT@: the data root, @HOME@, @KEY@: the key file

    const QString dataFolder = QStringLiteral("VORNEXA cannot use its data folder.\n\n");
    const QString lockNotAFile = dataFolder
                                 + QStringLiteral("The lock file @ROOT@/Halcyrentix.lock is %1, not a regular file. It "
                                                  "was neither read nor changed; move it out of the data folder so "
                                                  "that VORNEXA can start.");
    const QString keyMissing = QStringLiteral(
        "VORNEXA could not initialize protected client storage.\n\nThe data protection key @KEY@ cannot open the "
        "protected client data in @ROOT@/backups: The key file is missing, and this folder %1, so it may hold "
        "protected data. No new key was made; restore the key file that belongs to this data.");

    QTest::newRow("data root on a full file system")
        << "full"
        << "Storage Error" << 4 << "data_folder"
        << dataFolder + QStringLiteral("The data folder @ROOT@ cannot take the lock file: No space left on device.");
    QTest::newRow("read-only data root")
        << "read-only"
        << "Storage Error" << 4 << "data_folder"
        << dataFolder + QStringLiteral("The data folder @ROOT@ cannot take the lock file: Read-only file system.");
    QTest::newRow("a folder at the lock's name")
        << "lock folder"
        << "Storage Error" << 4 << "data_folder" << lockNotAFile.arg("a folder");
    QTest::newRow("a named pipe at the lock's name")
        << "lock pipe"
        << "Storage Error" << 4 << "data_folder" << lockNotAFile.arg("a named pipe");
    QTest::newRow("a named pipe at config.json")
        << "config pipe"
        << "Settings Error" << 1 << "settings_file"
        << QStringLiteral("VORNEXA could not initialize its application settings.\n\nThe settings file "
                          "@HOME@/.config/Halcyrentix/Halcyrentix/config.json is a named pipe, not a regular file. It "
                          "was neither read nor changed; move it away so that the settings can be stored there.");
    // A lock file that a killed run as another user left: no running
    // instance holds it, and this user cannot take it over.
    QTest::newRow("a stale lock of another user")
        << "foreign lock"
        << "Storage Error" << 4 << "data_folder"
        << dataFolder
               + QStringLiteral("The lock file @ROOT@/Halcyrentix.lock belongs to user id 4242 and no running VORNEXA "
                                "holds it: it was left behind by a VORNEXA started as that user. VORNEXA cannot take "
                                "it over (Permission denied). Remove that file as that user or with administrator "
                                "rights, then start VORNEXA again.");
    // A data root that exists and cannot be made private.
    QTest::newRow("read-only data root of mode 0755")
        << "read-only 0755"
        << "Storage Error" << 4 << "data_folder"
        << dataFolder
               + QStringLiteral("The data folder @ROOT@ cannot be made private to its owner alone: Read-only file "
                                "system.");
    QTest::newRow("data root of mode 0755 of another user")
        << "foreign root"
        << "Storage Error" << 4 << "data_folder"
        << dataFolder
               + QStringLiteral("The data folder @ROOT@ belongs to user id 4242, not to the user who runs VORNEXA; it "
                                "was left as it is. VORNEXA keeps client data only in a folder of the user who runs "
                                "it.");
    // Anywhere under the data root, not only in its backups: what a restore
    // run as another user leaves, with the only envelope in it.
    QTest::newRow("restored folder of another user with the only envelope, key missing")
        << "foreign restored"
        << "Protected Data Error" << 1 << "data_protection_key"
        << QStringLiteral("VORNEXA could not initialize protected client storage.\n\nThe data protection key @KEY@ "
                          "cannot open the protected client data in @ROOT@/restored: The key file is missing, and this "
                          "folder could not be listed (Permission denied), so it may hold protected data. No new key "
                          "was made; restore the key file that belongs to this data.");
    // Started as root with another user's home (as "sudo -E" gives): that
    // user's folders and files are neither replaced, re-owned nor narrowed,
    // and the box names their owner.
    QTest::newRow("the operator's home, started as root")
        << "operator home"
        << "Storage Error" << 4 << "data_folder"
        << dataFolder
               + QStringLiteral("The data folder @ROOT@ belongs to user id 4242, not to the user who runs VORNEXA; it "
                                "was left as it is. VORNEXA keeps client data only in a folder of the user who runs "
                                "it.");
    QTest::newRow("the operator's settings, started as root")
        << "operator settings"
        << "Settings Error" << 1 << "settings_file"
        << QStringLiteral("VORNEXA could not initialize its application settings.\n\nThe settings file "
                          "@HOME@/.config/Halcyrentix/Halcyrentix/config.json belongs to user id 4242, not to the "
                          "user who runs VORNEXA. It was neither read nor changed; start VORNEXA as that user, or "
                          "give the file back to this one.");
    QTest::newRow("the operator's settings folder, started as root")
        << "operator settings folder"
        << "Settings Error" << 1 << "settings_file"
        << QStringLiteral("VORNEXA could not initialize its application settings.\n\nCannot create the application "
                          "settings directory @HOME@/.config/Halcyrentix/Halcyrentix: it belongs to user id 4242.");
    // The key is checked before the settings are written: a start refused
    // for it leaves config.json as it was.
    QTest::newRow("the operator's key, started as root")
        << "operator key"
        << "Protected Data Error" << 1 << "data_protection_key"
        << QStringLiteral("VORNEXA could not initialize protected client storage.\n\nThe data protection key @KEY@ "
                          "cannot open the protected client data in @ROOT@/report_logs.json: The data protection key "
                          "belongs to another user: @KEY@ No new key was made; restore the key file that belongs to "
                          "this data.");
    QTest::newRow("backups of another user, key missing") << "foreign backups"
                                                          << "Protected Data Error" << 1 << "data_protection_key"
                                                          << keyMissing.arg("belongs to another user (user id 4242)");
    QTest::newRow("backups it cannot list, key missing") << "unlisted backups"
                                                         << "Protected Data Error" << 1 << "data_protection_key"
                                                         << keyMissing.arg("could not be listed (Permission denied)");
}

void TestStartupFailures::storageItCannotUseIsToldByNameAndCause()
{
    QFETCH(QString, setting);
    QFETCH(QString, title);
    QFETCH(int, exitCode);
    QFETCH(QString, check);
    QFETCH(QString, detail);

    QTemporaryDir home;
    const QString root = home.filePath("data-root");
    const QString keyPath = home.filePath(".local/share/Halcyrentix/Halcyrentix/keys/data-protection.key");
    detail.replace("@ROOT@", root).replace("@HOME@", home.path()).replace("@KEY@", keyPath);

    // A data root with a client list in it (plain, as an older version left
    // it: no key is needed to read it) and the settings as the program
    // writes them, so a start that went on would change neither.
    QVERIFY(QDir().mkpath(root));
    QVERIFY(::chmod(QFile::encodeName(root).constData(), 0700) == 0);
    QVERIFY(vornexa::test::writeBytes(root + "/clients.json", "[{\"name\":\"MARIA SANTOS\"}]"));
    const QString configPath = home.filePath(".config/Halcyrentix/Halcyrentix/config.json");
    QVERIFY(QDir().mkpath(QFileInfo(configPath).absolutePath()));
    QVERIFY(::chmod(QFile::encodeName(QFileInfo(configPath).absolutePath()).constData(), 0700) == 0);
    const bool operatorsFiles = setting.startsWith(QLatin1String("operator"));
    if (setting == QLatin1String("config pipe")) {
        QVERIFY(vornexa::test::makeSpecialFileAt("named pipe", configPath));
    } else {
        // The operator's settings as typed by hand: a start that rewrote
        // them would change their bytes.
        QVERIFY(WorkstationProcess::seedConfig(
            home, operatorsFiles ? QByteArray("{\"font_size\":11}")
                                 : QJsonDocument(QJsonObject{{"font_size", 11}}).toJson(QJsonDocument::Indented)));
        QVERIFY(::chmod(QFile::encodeName(configPath).constData(), 0600) == 0);
    }
    // The operator is played by another user id; this test runs as root,
    // with every right over their files.
    const auto giveToOperator = [](const QString &path) {
        return ::chown(QFile::encodeName(path).constData(), 4242, 4242) == 0;
    };
    if (setting == QLatin1String("operator home")) {
        for (const QString &path : {root, root + "/clients.json", QFileInfo(configPath).absolutePath(), configPath})
            QVERIFY(giveToOperator(path));
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
    } else if (setting == QLatin1String("operator settings")) {
        QVERIFY(giveToOperator(configPath));
    } else if (setting == QLatin1String("operator settings folder")) {
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(configPath).absolutePath()).constData(), 0755) == 0);
        QVERIFY(giveToOperator(QFileInfo(configPath).absolutePath()));
        QVERIFY(giveToOperator(configPath));
    } else if (setting == QLatin1String("operator key")) {
        // Protected data, and the operator's key for it.
        QString error;
        const QByteArray envelope =
            protectJsonDocument(QJsonDocument(QJsonArray{QJsonObject{{"name", "MARIA SANTOS"}}}), &error);
        QVERIFY2(!envelope.isEmpty(), qPrintable(error));
        QVERIFY(vornexa::test::writeBytes(root + "/report_logs.json", envelope));
        QVERIFY(vornexa::test::writeBytes(keyPath, QByteArray(32, 'k')));
        QVERIFY(::chmod(QFile::encodeName(keyPath).constData(), 0600) == 0);
        QVERIFY(giveToOperator(keyPath));
    }
    QStringList launcher;
    if (setting == QLatin1String("full") || setting.startsWith(QLatin1String("read-only"))) {
        if (setting == QLatin1String("read-only 0755"))
            QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        launcher = onOwnMount(setting == QLatin1String("full") ? setting : QStringLiteral("read-only"), root);
        if (launcher.isEmpty())
            QSKIP("No private mount namespace can be made here (unshare -Urm).");
    } else if (setting == QLatin1String("foreign lock")) {
        // Its content names a process that has ended.
        QProcess ended;
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted(vornexa::test::waitBoundMs()));
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished(vornexa::test::waitBoundMs()));
        const QString lock = root + "/Halcyrentix.lock";
        QVERIFY(vornexa::test::writeBytes(lock, QByteArray::number(pid) + "\nHalcyrentix\n"
                                                    + QSysInfo::machineHostName().toUtf8() + '\n'));
        QVERIFY(::chown(QFile::encodeName(lock).constData(), 4242, 4242) == 0);
        QVERIFY(::chmod(QFile::encodeName(lock).constData(), 0600) == 0);
        launcher = vornexa::test::withoutReadOverrideCommand();
    } else if (setting == QLatin1String("foreign root")) {
        QVERIFY(::chown(QFile::encodeName(root).constData(), 4242, 4242) == 0);
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        // As a user who may change only the modes of their own files.
        launcher = QStringList{"setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner"};
    } else if (setting == QLatin1String("foreign restored")) {
        QString error;
        const QByteArray envelope =
            protectJsonDocument(QJsonDocument(QJsonArray{QJsonObject{{"name", "MARIA SANTOS"}}}), &error);
        QVERIFY2(!envelope.isEmpty(), qPrintable(error));
        QVERIFY(vornexa::test::writeBytes(root + "/restored/clients.json", envelope));
        QVERIFY(::chown(QFile::encodeName(root + "/restored").constData(), 4242, 4242) == 0);
        QVERIFY(::chmod(QFile::encodeName(root + "/restored").constData(), 0700) == 0);
        launcher = vornexa::test::withoutReadOverrideCommand();
    } else if (setting == QLatin1String("lock folder")) {
        QVERIFY(QDir().mkpath(root + "/Halcyrentix.lock"));
    } else if (setting == QLatin1String("lock pipe")) {
        QVERIFY(vornexa::test::makeSpecialFileAt("named pipe", root + "/Halcyrentix.lock"));
    } else if (setting.endsWith(QLatin1String("backups"))) {
        // What a restore run as another user leaves: backups in a folder
        // of that user's.
        QVERIFY(QDir().mkpath(root + "/backups"));
        QVERIFY(vornexa::test::writeBytes(root + "/backups/clients.20261201-101010-000.json", "[]"));
        QVERIFY(::chown(QFile::encodeName(root + "/backups").constData(), 4242, 4242) == 0);
        QVERIFY(::chmod(QFile::encodeName(root + "/backups").constData(), 0700) == 0);
        if (setting == QLatin1String("unlisted backups"))
            launcher = vornexa::test::withoutReadOverrideCommand();
    }
    const QStringList watched = {root, home.filePath(".config"), home.filePath(".local/share")};
    QMap<QString, QByteArray> before;
    for (const QString &folder : watched)
        before.insert(vornexa::test::entriesUnder(folder));
    // The data root itself too: its mode and owner.
    const auto stateOf = [](const QString &path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0
                   ? QString::asprintf("%o %u", unsigned(st.st_mode), unsigned(st.st_uid))
                   : QString();
    };
    const QString rootBefore = stateOf(root);

    // The self-check, in the same setting.
    const QString program = QStringLiteral(VORNEXA_BIN_DIR "/vornexa");
    const auto report = vornexa::test::runProcess(
        launcher.isEmpty() ? program : launcher.first(),
        (launcher.isEmpty() ? QStringList() : launcher.mid(1) << program) << "--self-check",
        {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.filePath(".config"),
         "XDG_DATA_HOME=" + home.filePath(".local/share"), "XDG_CACHE_HOME=" + home.filePath(".cache"),
         "HALCYRENTIX_DATA_ROOT=" + root, "QT_QPA_PLATFORM"},
        60000);
    QVERIFY2(report.finished, "the self-check did not end");
    QCOMPARE(report.exitCode, 1);
    const QJsonObject item = checkItem(report.standardOutput, check);
    QCOMPARE(item.value("passed").toBool(true), false);
    QCOMPARE(item.value("detail").toString(), detail);

    {
        // The box's words also go to the terminal: kept in a file here.
        const QString said = home.filePath("terminal.txt");
        const QStringList keepingWhatItSays =
            QStringList{"sh", "-c", "exec \"$0\" \"$@\" 2>\"" + said + "\""} + launcher;
        WorkstationProcess workstation(home, {}, keepingWhatItSays);
        QVERIFY(workstation.waitForStarted());
        const QString box = workstation.waitForWindow("^" + title);
        QVERIFY2(!box.isEmpty(), qPrintable("no box titled " + title));
        const auto name = vornexa::test::runProcess("xdotool", {"getwindowname", box});
        QCOMPARE(QString::fromUtf8(name.standardOutput).trimmed(), title);
        QVERIFY(workstation.acceptBoxAndWait(box));
        QCOMPARE(workstation.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(workstation.process.exitCode(), exitCode);
        // The box says what the self-check says.
        const QString terminal = QString::fromLocal8Bit(vornexa::test::readBytes(said));
        QVERIFY2(terminal.contains(title + ": " + detail + "\n"), qPrintable(terminal));
    }

    QMap<QString, QByteArray> after;
    for (const QString &folder : watched)
        after.insert(vornexa::test::entriesUnder(folder));
    QCOMPARE(QStringList(after.keys()).join(QLatin1Char('\n')), QStringList(before.keys()).join(QLatin1Char('\n')));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(stateOf(root), rootBefore);
    if (setting != QLatin1String("operator key"))
        QVERIFY(!QFileInfo::exists(keyPath));
}

// A data root on a FAT disk (mounted through FUSE: no file modes, no links,
// no unnamed files) cannot keep a client's file private to one user, and
// every save there would fail. The self-check and the start both try a
// save as a save would and refuse it with that cause, whether the data
// root is there already or would be made there; nothing on the disk
// changes and no key is made.
void TestStartupFailures::aDataRootThatCannotKeepAFilePrivateIsRefused_data()
{
    QTest::addColumn<QString>("where"); // the data root under the FAT mount
    QTest::newRow("data root on FAT") << "data-root";
    QTest::newRow("new data root on FAT") << "clinic/data-root";
}

void TestStartupFailures::aDataRootThatCannotKeepAFilePrivateIsRefused()
{
    QFETCH(QString, where);
    vornexa::test::FatMount fat;
    if (!fat.mounted())
        QSKIP(qPrintable(QStringLiteral("No FAT file system can be mounted here: ") + fat.whyNot()));
    QTemporaryDir home;
    const QString root = fat.path() + QLatin1Char('/') + where;
    if (where == QLatin1String("data-root"))
        QVERIFY(QDir().mkpath(root));
    const QString keyPath = home.filePath(".local/share/Halcyrentix/Halcyrentix/keys/data-protection.key");
    const QString detail =
        QStringLiteral("VORNEXA cannot use its data folder.\n\nThe data folder %1 cannot keep client "
                       "data: this file system cannot keep files private to one user (Function "
                       "not implemented). Choose a data folder on a disk with file permissions "
                       "(HALCYRENTIX_DATA_ROOT), then start VORNEXA again.")
            .arg(root);
    const QMap<QString, QByteArray> before = vornexa::test::entriesUnder(fat.path());

    const auto report = vornexa::test::runProcess(QStringLiteral(VORNEXA_BIN_DIR "/vornexa"), {"--self-check"},
                                                  {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.filePath(".config"),
                                                   "XDG_DATA_HOME=" + home.filePath(".local/share"),
                                                   "XDG_CACHE_HOME=" + home.filePath(".cache"),
                                                   "HALCYRENTIX_DATA_ROOT=" + root, "QT_QPA_PLATFORM"},
                                                  60000);
    QVERIFY2(report.finished, "the self-check did not end");
    QCOMPARE(report.exitCode, 1);
    const QJsonObject item = checkItem(report.standardOutput, "data_folder");
    QCOMPARE(item.value("passed").toBool(true), false);
    QCOMPARE(item.value("detail").toString(), detail);

    {
        const QString said = home.filePath("terminal.txt");
        WorkstationProcess workstation(home, {"HALCYRENTIX_DATA_ROOT=" + root},
                                       QStringList{"sh", "-c", "exec \"$0\" \"$@\" 2>\"" + said + "\""});
        QVERIFY(workstation.waitForStarted());
        const QString box = workstation.waitForWindow("^Storage Error");
        QVERIFY2(!box.isEmpty(), "no box titled Storage Error");
        QVERIFY(workstation.acceptBoxAndWait(box));
        QCOMPARE(workstation.process.exitCode(), 4);
        const QString terminal = QString::fromLocal8Bit(vornexa::test::readBytes(said));
        QVERIFY2(terminal.contains("Storage Error: " + detail + "\n"), qPrintable(terminal));
    }
    QCOMPARE(vornexa::test::entriesUnder(fat.path()), before);
    QVERIFY(!QFileInfo::exists(keyPath));
}

VORNEXA_TEST_MAIN_CORE(TestStartupFailures)
#include "tst_startupfailures.moc"
