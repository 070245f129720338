/*
 * Tests the settings store: seeding from an installed default, refusing bad files, updating,
 * moving plain secrets to the keyring, and reading the AI options. Tests that pass paths work in a
 * new temporary folder, while calls without a path use the one file at appConfigFilePath(), which
 * is removed before every test. Environment variables and the keyring are shared state too, so
 * tests that use them clear them first or afterwards. Two tests start child processes: one runs
 * two copies of a writer against the same file, the other runs this same program with a bus
 * address that leads nowhere.
 */
#include "TestSupport.h"
#include "Watchdog.h"

#include "platform/CredentialStore.h"
#include "storage/AiServicesConfig.h"
#include "storage/AppConfigStore.h"
#include "storage/SecretStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using vornexa::test::modeOf;
using vornexa::test::readBytes;
using vornexa::test::writeBytes;

// Tests call this with paths in a new temporary folder without creating the parents first, so they
// count on writeBytes to make the missing folders.
bool writeObject(const QString &path, const QJsonObject &object)
{
    return writeBytes(path, QJsonDocument(object).toJson());
}

// A missing or unparsable file gives an empty object here, just as a stored {} does. Check the
// store's own result first where that difference matters.
QJsonObject readObject(const QString &path)
{
    return QJsonDocument::fromJson(readBytes(path)).object();
}

// This looks at the variable alone and doesn't ask whether a bus answers. In the child of
// secretsStayWithoutSecretService it is true, although the address there leads nowhere.
bool keyringSession()
{
    return !qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty();
}

// The target attribute is "Halcyrentix/" plus the key, the same name the tests hand to
// CredentialStore::read. The result is ignored, because having nothing to clear is a normal start
// for a test.
void clearCredential(const QString &key)
{
    vornexa::test::runProcess(QStringLiteral("secret-tool"),
                              {QStringLiteral("clear"), QStringLiteral("target"), QStringLiteral("Halcyrentix/") + key},
                              {}, vornexa::test::waitBoundMs());
}

// These are the names under which secrets are stored, and they differ from the file's keys in two
// cases: api_key in config.json becomes openai_api_key, and ftp_pass becomes ftp_password.
const QStringList kSecretKeys{QStringLiteral("openai_api_key"), QStringLiteral("ftp_user"),
                              QStringLiteral("ftp_password")};

} // namespace

// Qt Test finds the private slots by name: init and cleanup run around every test function, and
// once per row where a function has a matching _data slot. A failing QVERIFY or QCOMPARE returns
// from the function at once, so anything that must be undone has to happen before the check or in
// init and cleanup.
class TestAppConfigStore : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;

    // Two folder levels lie between the temporary folder and the file, and neither exists at the
    // start of a test. That lets a test see how the store creates a parent as well as the settings
    // folder itself.
    QString configPath() const { return m_dir->path() + QStringLiteral("/config/Halcyrentix/config.json"); }
    QString defaultPath() const { return m_dir->path() + QStringLiteral("/app/assets/json/config.json"); }

private Q_SLOTS:
    // The child run has a bus address set, so keyringSession() alone would let the lookup through;
    // its own variable keeps it out. No entry named warm-up is needed, since the lookup's result
    // isn't examined.
    void initTestCase()
    {
        // The session's keyring creates its collection on first use; let a
        // desktop client wait for that before the bounded calls run.
        if (keyringSession() && qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty())
            vornexa::test::runProcess(QStringLiteral("secret-tool"),
                                      {QStringLiteral("lookup"), QStringLiteral("target"), QStringLiteral("warm-up")},
                                      {}, vornexa::test::waitBoundMs());
    }

    // Gives the test a new folder and clears what lives outside it, so that rows don't depend on
    // their order.
    void init()
    {
        m_dir = new QTemporaryDir;
        // The environment wins over the store when a secret is read. A variable left behind by a
        // test that failed before its own qunsetenv would otherwise change the results of later
        // ones.
        for (const QString &key : kSecretKeys)
            qunsetenv(secretEnvironmentName(key).toLatin1().constData());
        // This path lies under the test's home and not in m_dir, so deleting the temporary folder
        // doesn't remove it.
        QFile::remove(appConfigFilePath());
    }
    // Runs after a failed test as well. Deleting the QTemporaryDir removes the folder with its
    // contents, and the pointer is reset until the next init.
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void paths()
    {
        // Here the name appears twice in the path, whereas configPath() has it once. The functions
        // that take a path don't depend on this layout.
        QCOMPARE(appConfigFilePath(),
                 vornexa::test::homePath() + QStringLiteral("/.config/Halcyrentix/Halcyrentix/config.json"));
        QCOMPARE(installedDefaultConfigPath(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/assets/json/config.json"));
    }

    // With no settings file present, the load must write one from the default, leave the default
    // as it was and give the new file and folders private modes.
    void firstStartSeedsFromInstalledDefault()
    {
        const QJsonObject seed{{QStringLiteral("font_size"), 11},
                               {QStringLiteral("default_printer"), QStringLiteral("Front desk")},
                               {QStringLiteral("api_key"), QString()}};
        QVERIFY(writeObject(defaultPath(), seed));
        const QByteArray defaultBytes = readBytes(defaultPath());
        // With a umask of 0 the system masks off no permission bits, so modes 0600 and 0700 can't
        // be owed to the umask of whoever runs the tests. It is restored before the first check,
        // because a failing check would return and leave 0 in force for the tests that follow.
        const mode_t previous = ::umask(0);
        QString error;
        const bool loaded = loadAppConfigFrom(configPath(), defaultPath(), &error);
        ::umask(previous);
        QVERIFY2(loaded, qPrintable(error));
        QCOMPARE(readObject(configPath()), seed);              // an empty api_key stays
        QVERIFY(readBytes(configPath()).contains("\n    \"")); // indented
        QCOMPARE(modeOf(configPath()), 0600);
        QCOMPARE(modeOf(QFileInfo(configPath()).absolutePath()), 0700);
        QCOMPARE(modeOf(m_dir->path() + QStringLiteral("/config")), 0700); // a created parent too
        QCOMPARE(readBytes(defaultPath()), defaultBytes);
        // Hidden files are listed too, so a temporary file left over from the write would show up
        // here.
        QCOMPARE(QDir(QFileInfo(configPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("config.json")});
    }

    // A settings folder left readable by others (an earlier version, a
    // copy by hand) is narrowed; config.json too, on its rewrite.
    void existingSettingsFolderIsNarrowed()
    {
        QVERIFY(writeObject(configPath(), {{QStringLiteral("font_size"), 12}}));
        const QByteArray folder = QFile::encodeName(QFileInfo(configPath()).absolutePath());
        // chmod isn't subject to the umask, so the folder starts at exactly 0755 and the file at
        // 0644. Both must lose the bits for group and others during the load.
        QVERIFY(::chmod(folder.constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(configPath()).constData(), 0644) == 0);
        // A umask of 0 again, so that the file written during the load can't get its 0600 from the
        // mask.
        const mode_t previous = ::umask(0);
        const bool loaded = loadAppConfigFrom(configPath(), defaultPath());
        ::umask(previous);
        QVERIFY(loaded);
        QCOMPARE(modeOf(QFileInfo(configPath()).absolutePath()), 0700);
        QCOMPARE(modeOf(configPath()), 0600);
    }

    // Both files are valid and differ only in the number: 13 must remain, and 11 would mean the
    // default had replaced the user's settings.
    void existingFileWinsOverDefault()
    {
        QVERIFY(writeObject(defaultPath(), {{QStringLiteral("font_size"), 11}}));
        QVERIFY(writeObject(configPath(), {{QStringLiteral("font_size"), 13}}));
        QVERIFY(loadAppConfigFrom(configPath(), defaultPath()));
        QCOMPARE(readObject(configPath()).value(QStringLiteral("font_size")).toInt(), 13);
    }

    // Every refusal names the file and, where the fault has one, its line
    // and column; the file is left byte for byte.
    void startFailures_data()
    {
        QTest::addColumn<QByteArray>("configBytes"); // null: no file
        QTest::addColumn<QByteArray>("defaultBytes");
        QTest::addColumn<QString>("expected"); // %1: the installed default's path, %2: the settings file's
        QTest::addColumn<bool>("whole");       // the whole text, else its start
        // With neither file there, the message names the installed default, which is the last
        // place the settings could have come from.
        QTest::newRow("neither file") << QByteArray() << QByteArray()
                                      << QStringLiteral("Cannot open %1: No such file or directory") << true;
        // An array is valid JSON, so there is no parse position to report and the message has no
        // line or column.
        QTest::newRow("array file") << QByteArray("[1, 2]") << QByteArray()
                                    << QStringLiteral("Invalid settings JSON: %2: not a JSON object") << true;
        // The second line holds two spaces and the four characters of "a":, so column 7 is just
        // past the end of the text. The default is a valid {}, yet it must not be used in place of
        // a broken settings file.
        QTest::newRow("broken file") << QByteArray("{\n  \"a\":") << QByteArray("{}")
                                     << QStringLiteral(
                                            "Invalid settings JSON: %2, line 2, column 7: unterminated object")
                                     << true;
        // The 1 stands in column 6, where a colon was due, and the reported column 7 is the one
        // after it. This time the message names the default's path, since that is the file at
        // fault.
        QTest::newRow("broken default") << QByteArray() << QByteArray("{\"a\" 1}")
                                        << QStringLiteral(
                                               "Invalid settings JSON: %1, line 1, column 7: missing name separator")
                                        << true;
        // The parser would keep the second of two equal keys, and the next
        // write would drop the first.
        QTest::newRow("a key twice")
            << QByteArray("{\n  \"wellness_device\": {\"vorn\": {\"model\": \"A\"}},\n  \"font_size\": 11,\n  "
                          "\"wellness_device\": {\"vorn\": {\"model\": \"B\"}}\n}\n")
            << QByteArray("{}")
            << QStringLiteral("Invalid settings JSON: %2, line 4, column 3: the key \"wellness_device\" is there "
                              "twice (the first on line 2). It was neither read nor changed; keep one of the two, "
                              "then start VORNEXA again.")
            << true;
        QTest::newRow("a key twice inside an object")
            << QByteArray("{\"wellness_device\": {\"vorn\": {\"model\": \"A\",\n \"model\": \"B\"}}}")
            << QByteArray("{}")
            << QStringLiteral("Invalid settings JSON: %2, line 2, column 2: the key \"wellness_device.vorn.model\" "
                              "is there twice (the first on line 1). It was neither read nor changed; keep one of the "
                              "two, then start VORNEXA again.")
            << true;
        QTest::newRow("a key twice, once escaped")
            << QByteArray("{\"font_size\": 10, \"font\\u005fsize\": 12}") << QByteArray("{}")
            << QStringLiteral("Invalid settings JSON: %2, line 1, column 19: the key \"font_size\" is there twice "
                              "(the first on line 1). It was neither read nor changed; keep one of the two, then "
                              "start VORNEXA again.")
            << true;
    }
    void startFailures()
    {
        // Each row gives the bytes of both files and the message expected for them.
        QFETCH(QByteArray, configBytes);
        QFETCH(QByteArray, defaultBytes);
        QFETCH(QString, expected);
        QFETCH(bool, whole);
        // The test is isNull and not isEmpty: a null array means that no file is to be created,
        // while an empty one would create an empty file.
        if (!configBytes.isNull())
            QVERIFY(writeBytes(configPath(), configBytes));
        if (!defaultBytes.isNull())
            QVERIFY(writeBytes(defaultPath(), defaultBytes));
        // Uses replace and not arg(), because most rows hold just one of the two markers. arg()
        // fills the lowest number it finds, so a text with %2 alone would receive the default's
        // path.
        expected.replace(QLatin1String("%1"), defaultPath()).replace(QLatin1String("%2"), configPath());
        QString error;
        QVERIFY(!loadAppConfigFrom(configPath(), defaultPath(), &error));
        if (whole)
            QCOMPARE(error, expected);
        else
            QVERIFY2(error.startsWith(expected) && error.size() > expected.size(), qPrintable(error));
        // readBytes gives an empty array when there is no file, so this also covers the rows
        // without one: a refused default must not leave settings behind.
        QCOMPARE(readBytes(configPath()), configBytes.isNull() ? QByteArray() : configBytes);
    }

    // The same key in two objects is no fault: each object has its own.
    void theSameKeyInTwoObjectsIsRead()
    {
        // The key "name" occurs four times, once in each of four objects: a, the two elements of
        // b, and the root. Duplicates are therefore looked for per object and not across the text.
        const QByteArray text = "{\"a\": {\"name\": 1}, \"b\": [{\"name\": 2}, {\"name\": 3}], \"name\": 4}";
        QVERIFY(writeBytes(configPath(), text));
        QString error;
        // An empty object is also what a failed read returns, so the test needs a text with keys
        // to tell success from failure.
        QVERIFY2(!readJsonObjectFile(configPath(), &error).isEmpty(), qPrintable(error));
        QVERIFY(error.isEmpty());
    }

    // A plain file stands where the parent folder should be, so no folder can be made below it.
    // The default is valid, which leaves the folder as the one reason for the load to fail.
    void settingsFolderCannotBeCreated()
    {
        QVERIFY(writeBytes(m_dir->path() + QStringLiteral("/config"), "a file"));
        QVERIFY(writeObject(defaultPath(), {}));
        QString error;
        QVERIFY(!loadAppConfigFrom(configPath(), defaultPath(), &error));
        // The folder, and the file in its way with the system's reason.
        QCOMPARE(error, QStringLiteral("Cannot create the application settings directory %1/config/Halcyrentix: "
                                       "%1/config: Not a directory.")
                            .arg(m_dir->path()));
    }

    // An object without keys is valid settings. Since a failed read also yields an empty object,
    // success has to be taken from the return value and the error text.
    void emptyObjectIsAccepted()
    {
        QVERIFY(writeBytes(defaultPath(), "{}"));
        QString error;
        QVERIFY2(loadAppConfigFrom(configPath(), defaultPath(), &error), qPrintable(error));
        QCOMPARE(readObject(configPath()), QJsonObject());
    }

    // A read must return what was stored, and an update must change the one key its mutator
    // touches. The nested objects and the array are there to show that values the mutator ignores
    // survive the rewrite.
    void readAndUpdateTheUserFile()
    {
        const QJsonObject original{
            {QStringLiteral("branding"), QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("Lotus")}}},
            {QStringLiteral("ai_services"), QJsonObject{{QStringLiteral("openai_model"), QStringLiteral("m")}}},
            {QStringLiteral("default_printer"), QStringLiteral("Old")},
            {QStringLiteral("list"), QJsonArray{1, 2, 3}}};
        QVERIFY(writeObject(appConfigFilePath(), original));
        QString error;
        QCOMPARE(readAppConfig(&error), original);
        QVERIFY(error.isEmpty());
        // The count shows that the mutator runs exactly once per update, so a mutator with side
        // effects isn't repeated.
        int calls = 0;
        QVERIFY(updateAppConfig(
            [&calls](QJsonObject &config) {
                ++calls;
                config.insert(QStringLiteral("default_printer"), QStringLiteral("New"));
            },
            &error));
        QCOMPARE(calls, 1);
        // The expected object is the original plus the one change, compared as a whole, so a
        // dropped or altered neighbour fails the test as well.
        QJsonObject expected = original;
        expected.insert(QStringLiteral("default_printer"), QStringLiteral("New"));
        QCOMPARE(readObject(appConfigFilePath()), expected);
        QCOMPARE(modeOf(appConfigFilePath()), 0600);
    }

    // Two workstations of one user change the settings at once, 200 times
    // each: every change either of them was told succeeded is in the file
    // afterwards, none undone by the other's write.
    void twoProcessesChangingTheSettingsKeepEveryAcknowledgedValue()
    {
        const QJsonObject original{{QStringLiteral("default_printer"), QStringLiteral("Front desk")}};
        QVERIFY(writeObject(appConfigFilePath(), original));
        const QString writer = QStringLiteral(VORNEXA_TEST_BIN_DIR "/settings_writer");
        constexpr int kChanges = 200;
        QProcess first;
        QProcess second;
        // The children's error output goes straight to the test's own, where a failed change can
        // be read. Standard output stays in the pipe, to be parsed below.
        for (QProcess *child : {&first, &second})
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Both are started before either is waited for, so that their updates overlap. The
        // prefixes keep the keys apart (first_1 to first_200, second_1 to second_200), so a
        // missing key means a lost write and not an overwritten value.
        first.start(writer, {QStringLiteral("first"), QString::number(kChanges)});
        second.start(writer, {QStringLiteral("second"), QString::number(kChanges)});
        QStringList acknowledged;
        // While the first child is waited for, the second one's output stays in its pipe. At 200
        // lines of at most 24 bytes, under 5 KB, it doesn't fill the pipe and stall the writer.
        for (QProcess *child : {&first, &second}) {
            QVERIFY(child->waitForFinished(300000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->exitCode(), 0);
            // The output ends in a newline, so split gives an empty last part, which the prefix
            // test skips.
            for (const QByteArray &line : child->readAllStandardOutput().split('\n')) {
                if (line.startsWith("acknowledged "))
                    acknowledged << QString::fromUtf8(line.mid(int(qstrlen("acknowledged "))));
            }
        }
        // The writer carries on after a failed change and still exits with 0, so the exit code
        // doesn't show that the updates succeeded. The count of 400 lines does.
        QCOMPARE(acknowledged.size(), 2 * kChanges);
        const QJsonObject stored = readObject(appConfigFilePath());
        QStringList lost;
        // Missing keys are gathered before the check, so a failure names the whole set and shows
        // whether one process or both lost values.
        for (const QString &key : acknowledged) {
            if (!stored.contains(key))
                lost << key;
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(QStringLiteral(", "))));
        QCOMPARE(stored.value(QStringLiteral("default_printer")).toString(), QStringLiteral("Front desk"));
    }

    // The expected texts are just the start of each message, since the path and the details follow
    // them.
    void updateRefusesUnreadableFile_data()
    {
        QTest::addColumn<QByteArray>("stored"); // null: no file
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("Cannot open ");
        QTest::newRow("array") << QByteArray("[]") << QStringLiteral("Invalid settings JSON: ");
        QTest::newRow("not json") << QByteArray("{oops") << QStringLiteral("Invalid settings JSON: ");
    }
    // An update that can't read the current settings must fail before it calls the mutator.
    // Starting from an empty object instead would replace the user's whole file with the one
    // change.
    void updateRefusesUnreadableFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        if (!stored.isNull())
            QVERIFY(writeBytes(appConfigFilePath(), stored));
        bool called = false;
        QString error;
        QVERIFY(!updateAppConfig([&called](QJsonObject &) { called = true; }, &error));
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        QVERIFY(!called);
        // For the missing file this checks that the failed update didn't create one; for the other
        // rows it checks that the file is still there.
        QCOMPARE(QFileInfo::exists(appConfigFilePath()), !stored.isNull());
        if (!stored.isNull())
            QCOMPARE(readBytes(appConfigFilePath()), stored);
        // Reading reports the same kind of refusal as updating, and returns an empty object along
        // with it.
        QString readError;
        QVERIFY(readAppConfig(&readError).isEmpty());
        QVERIFY(readError.startsWith(expected));
    }

    // The path runs through "plain", which is a file and not a folder. Writing reports that as
    // "Not a directory", while reading the same path reports "No such file or directory"; both
    // texts are checked in full.
    void writeFailures()
    {
        const QString underFile = m_dir->path() + QStringLiteral("/plain/config.json");
        QVERIFY(writeBytes(m_dir->path() + QStringLiteral("/plain"), "file"));
        QString error;
        QVERIFY(!writeJsonObjectFile(underFile, {{QStringLiteral("a"), 1}}, &error));
        QCOMPARE(error, QStringLiteral("Cannot write %1: Not a directory").arg(underFile));
        error.clear();
        QVERIFY(readJsonObjectFile(underFile, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("Cannot open %1: No such file or directory").arg(underFile));
    }

    // Only a regular file is read as the settings: a named pipe (which would
    // block the read before any window shows), a socket, a folder or a
    // link at the file's name, or at the installed default's when there is
    // no file, is refused at once by name and left as it is; an update
    // calls no mutator and writes nothing.
    void aSettingsFileThatIsNotARegularFileIsRefusedByName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atDefault"); // at the installed default, with no settings file
        // Each kind becomes a row with the object placed at the settings file's own path. The last
        // row places a pipe at the default instead, with no settings file in front of it.
        for (const char *kind : {"named pipe", "socket", "symbolic link", "folder"})
            QTest::addRow("%s at config.json", kind) << QString::fromLatin1(kind) << false;
        QTest::newRow("named pipe at the installed default") << QStringLiteral("named pipe") << true;
    }
    void aSettingsFileThatIsNotARegularFileIsRefusedByName()
    {
        QFETCH(QString, kind);
        QFETCH(bool, atDefault);
        // A valid regular file that serves as the symbolic link's target. If the link were
        // followed, the load would find good settings there and succeed, or an update would change
        // these bytes.
        const QString target = m_dir->path() + QStringLiteral("/elsewhere/config.json");
        const QByteArray targetBytes = "{\"font_size\": 12}";
        QVERIFY(writeBytes(target, targetBytes));
        // Creates the parents first, then the object of this row's kind. A folder is made
        // directly; the other kinds come from makeSpecialFileAt.
        const auto makeAt = [&](const QString &path) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            return kind == QLatin1String("folder") ? QDir().mkpath(path)
                                                   : vornexa::test::makeSpecialFileAt(kind, path, target);
        };
        const QString path = atDefault ? defaultPath() : configPath();
        QVERIFY(makeAt(path));
        const QString what = kind == QLatin1String("folder") ? QStringLiteral("a folder") : "a " + kind;
        // Both values go into a single arg() call, which fills the markers in one pass, so a
        // percent sign in the path isn't taken for a marker.
        const auto refusal = [&](const QString &at) {
            return QStringLiteral("The settings file %1 is %2, not a regular file. It was neither read nor changed; "
                                  "move it away so that the settings can be stored there.")
                .arg(at, what);
        };

        QString startError, readError, updateError;
        bool called = false;
        {
            // Opening a named pipe for reading normally blocks until a writer appears, so a store
            // that opened it would hang the test. The braces end the watchdog's life before the
            // comparisons, so it covers the store's calls and little else.
            vornexa::test::Watchdog watchdog(vornexa::test::waitBoundMs(),
                                             "the settings store meeting a " + kind.toStdString());
            QVERIFY(!loadAppConfigFrom(configPath(), defaultPath(), &startError));
            // readAppConfig and updateAppConfig take no default path, so the row with the pipe at
            // the default concerns loadAppConfigFrom alone.
            if (!atDefault) {
                QVERIFY(makeAt(appConfigFilePath()));
                QVERIFY(readAppConfig(&readError).isEmpty());
                QVERIFY(!updateAppConfig([&called](QJsonObject &) { called = true; }, &updateError));
            }
        }
        QCOMPARE(startError, refusal(path));
        // isFile() follows links, so the symbolic link to the regular target counts as a file and
        // needs the second condition. In the row at the default, this shows that no settings file
        // was created.
        QVERIFY(!QFileInfo(configPath()).isFile() || QFileInfo(configPath()).isSymLink());
        if (!atDefault) {
            QCOMPARE(readError, refusal(appConfigFilePath()));
            QCOMPARE(updateError, refusal(appConfigFilePath()));
            QVERIFY(!called);
            // The object must still be of the kind that was put there: a link not replaced by a
            // regular file, a folder not removed.
            QCOMPARE(QFileInfo(appConfigFilePath()).isSymLink(), kind == QLatin1String("symbolic link"));
            QCOMPARE(QFileInfo(appConfigFilePath()).isDir(), kind == QLatin1String("folder"));
            // Cleared here because init uses QFile::remove, which doesn't delete a folder, and the
            // path is shared with later tests. The first call deals with the folder, the second
            // with the other kinds.
            QDir(appConfigFilePath()).removeRecursively();
            QFile::remove(appConfigFilePath());
        }
        QCOMPARE(readBytes(target), targetBytes);
    }

    // A settings file is a few kilobytes: one larger than settings can be
    // is refused at once, naming the file and its size, before any of it
    // is read (a sparse file costs no disk here), and left as it is.
    void aSettingsFileLargerThanSettingsCanBeIsRefusedBySize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("shown");
        // 4194305 bytes round to 4.0 MiB, the same figure the limit itself would show, which is
        // why the message gives the exact byte count too.
        QTest::newRow("one byte over") << qint64(4 * 1024 * 1024 + 1) << QStringLiteral("4.0 MiB");
        // 2147483648 is one more than a signed 32-bit integer can hold, so a size kept in an int
        // would go wrong here.
        QTest::newRow("2 GiB") << qint64(2) * 1024 * 1024 * 1024 << QStringLiteral("2.0 GiB");
        // 1400000000 divided by 1073741824 is about 1.304, shown as 1.3 GiB: the units are powers
        // of 1024.
        QTest::newRow("1.4 GB") << qint64(1400000000) << QStringLiteral("1.3 GiB");
    }
    void aSettingsFileLargerThanSettingsCanBeIsRefusedBySize()
    {
        QFETCH(qint64, size);
        QFETCH(QString, shown);
        // Growing the file with resize keeps the first two bytes and lets the rest read as zeros,
        // so {} at the start serves as a mark to check afterwards.
        QVERIFY(writeBytes(configPath(), "{}"));
        QVERIFY(QFile::resize(configPath(), size));
        QVERIFY(writeBytes(appConfigFilePath(), "{}"));
        QVERIFY(QFile::resize(appConfigFilePath(), size));
        // The size is turned into text first, so that all three values go into one arg() call and
        // none is searched for markers left by another.
        const auto refusal = [&](const QString &at) {
            return QStringLiteral("The settings file %1 is %2 (%3 bytes), larger than settings can be (at most "
                                  "4194304 bytes). It was neither read nor changed; move it away so that the "
                                  "settings can be stored there.")
                .arg(at, shown, QString::number(size));
        };
        QString startError, readError, updateError;
        bool called = false;
        {
            vornexa::test::Watchdog watchdog(30000, "the settings store meeting a huge file");
            QVERIFY(!loadAppConfigFrom(configPath(), defaultPath(), &startError));
            QVERIFY(readAppConfig(&readError).isEmpty());
            QVERIFY(!updateAppConfig([&called](QJsonObject &) { called = true; }, &updateError));
        }
        QCOMPARE(startError, refusal(configPath()));
        QCOMPARE(readError, refusal(appConfigFilePath()));
        QCOMPARE(updateError, refusal(appConfigFilePath()));
        QVERIFY(!called);
        QCOMPARE(QFileInfo(configPath()).size(), size);
        QCOMPARE(QFileInfo(appConfigFilePath()).size(), size);
        // Comparing the size and the first two bytes is enough to show that the file wasn't
        // rewritten, without reading up to 2 GiB back into memory.
        QFile start(configPath());
        QVERIFY(start.open(QIODevice::ReadOnly));
        QCOMPARE(start.read(2), QByteArray("{}"));
        QFile::remove(appConfigFilePath());
    }

    // A file of settings as large as settings can be is read.
    void aSettingsFileAtTheBoundIsRead()
    {
        // The object takes 17 bytes, and 4194287 spaces bring the file to 4194304. Spaces after
        // the value are valid JSON, so size is the one thing tested. The limit is inclusive: this
        // file is read, and one byte more is refused above.
        QByteArray text = "{\"font_size\": 12}";
        text += QByteArray(int(4 * 1024 * 1024) - text.size(), ' ');
        QVERIFY(writeBytes(configPath(), text));
        QString error;
        QCOMPARE(readJsonObjectFile(configPath(), &error).value(QStringLiteral("font_size")).toInt(), 12);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // "%1" in a quoted folder or key stays as it is, and the numbers go
    // where the message puts them.
    void percentSignsInQuotedNamesStayAsWritten_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected"); // %F: the file's path
        // If the message were built with one arg() call after another, the %1 in the folder's name
        // would be filled with the line number or another later value.
        QTest::newRow("a folder cfg%1x") << QStringLiteral("cfg%1x") << QByteArray("{\n  \"a\":")
                                         << QStringLiteral("Invalid settings JSON: %F, line 2, column 7: "
                                                           "unterminated object");
        QTest::newRow("a folder %2%3") << QStringLiteral("%2%3") << QByteArray("{\"a\": 1,\n\"a\": 2}")
                                       << QStringLiteral("Invalid settings JSON: %F, line 2, column 1: the key \"a\" "
                                                         "is there twice (the first on line 1). It was neither read "
                                                         "nor changed; keep one of the two, then start VORNEXA again.");
        QTest::newRow("a key %1") << QStringLiteral("plain") << QByteArray("{\"%1\": 1,\n\n\"%1\": 2}")
                                  << QStringLiteral("Invalid settings JSON: %F, line 3, column 1: the key \"%1\" is "
                                                    "there twice (the first on line 1). It was neither read nor "
                                                    "changed; keep one of the two, then start VORNEXA again.");
    }
    void percentSignsInQuotedNamesStayAsWritten()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const QString path = m_dir->path() + QLatin1Char('/') + folder + QStringLiteral("/config.json");
        QVERIFY(writeBytes(path, text));
        QString error;
        QVERIFY(readJsonObjectFile(path, &error).isEmpty());
        // The path is put in with replace and its own marker %F, since arg() would fill the %1
        // that the expected text must keep.
        QCOMPARE(error, QString(expected).replace(QLatin1String("%F"), path));
    }

    // The name is HALCYRENTIX_ plus the key in capitals, with an underscore for a character other
    // than an ASCII letter or digit. The accented letter gives one underscore, not one for each of
    // its two UTF-8 bytes.
    void secretEnvironmentNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("openai") << QStringLiteral("openai_api_key") << QStringLiteral("HALCYRENTIX_OPENAI_API_KEY");
        QTest::newRow("punctuation") << QStringLiteral("ftp-user.x") << QStringLiteral("HALCYRENTIX_FTP_USER_X");
        QTest::newRow("non ascii") << QStringLiteral("cl\u00e9") << QStringLiteral("HALCYRENTIX_CL_");
        QTest::newRow("digits and space") << QStringLiteral("key 2") << QStringLiteral("HALCYRENTIX_KEY_2");
    }
    void secretEnvironmentNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(secretEnvironmentName(key), expected);
    }

    // The environment is asked before the store, and an unset or empty variable falls through to
    // the stored value.
    void environmentWinsWhenReading()
    {
        if (!keyringSession())
            QSKIP("needs the test session's keyring (scripts/test.sh)");
        // The keyring outlives a single test, so an entry left by an earlier one is removed first.
        clearCredential(QStringLiteral("ftp_user"));
        QVERIFY(writeProtectedSecret(QStringLiteral("ftp_user"), QStringLiteral("from-store")));
        QCOMPARE(readProtectedSecret(QStringLiteral("ftp_user")), QStringLiteral("from-store"));
        // The bytes c3 a9 are the UTF-8 form of U+00E9, so this also shows that the variable is
        // decoded as UTF-8.
        qputenv("HALCYRENTIX_FTP_USER", "from-env \xc3\xa9");
        QCOMPARE(readProtectedSecret(QStringLiteral("ftp_user")), QStringLiteral("from-env \u00e9"));
        // An empty variable counts as not set. Taking it as the secret would hide the stored value
        // behind an empty text.
        qputenv("HALCYRENTIX_FTP_USER", "");
        QCOMPARE(readProtectedSecret(QStringLiteral("ftp_user")), QStringLiteral("from-store"));
        qunsetenv("HALCYRENTIX_FTP_USER");
    }

    // The file's api_key is stored as openai_api_key. storedAfter is what the keyring holds after
    // the load, while readAfter is what a reader gets, and the two differ when the environment is
    // set.
    void plainSecretsMoveToCredentialStore_data()
    {
        QTest::addColumn<QJsonObject>("file");
        QTest::addColumn<QString>("storedBefore");   // openai_api_key in the store, empty: none
        QTest::addColumn<QByteArray>("environment"); // HALCYRENTIX_OPENAI_API_KEY
        QTest::addColumn<QStringList>("keysAfter");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<QString>("readAfter");
        QTest::newRow("moved into an empty store")
            << QJsonObject{{QStringLiteral("api_key"), QStringLiteral("sk-file")}, {QStringLiteral("font_size"), 10}}
            << QString() << QByteArray() << QStringList{QStringLiteral("font_size")} << QStringLiteral("sk-file")
            << QStringLiteral("sk-file");
        // An operator replacing a leaked key writes the new one into the
        // file: it replaces the keyring's old one, and leaves the file.
        QTest::newRow("a new value in the file now replaces the stored one")
            << QJsonObject{{QStringLiteral("api_key"), QStringLiteral("sk-file")}} << QStringLiteral("sk-stored")
            << QByteArray() << QStringList{} << QStringLiteral("sk-file") << QStringLiteral("sk-file");
        // The store already holds this value, so the load has nothing new to keep, but the plain
        // copy must still leave the file.
        QTest::newRow("the stored value again is dropped from the file")
            << QJsonObject{{QStringLiteral("api_key"), QStringLiteral("sk-same")}} << QStringLiteral("sk-same")
            << QByteArray() << QStringList{} << QStringLiteral("sk-same") << QStringLiteral("sk-same");
        // The environment decides what is read but doesn't stop the move: the store gets sk-file,
        // a reader gets sk-env.
        QTest::newRow("environment set: stored too, environment read")
            << QJsonObject{{QStringLiteral("api_key"), QStringLiteral("sk-file")}} << QString() << QByteArray("sk-env")
            << QStringList{} << QStringLiteral("sk-file") << QStringLiteral("sk-env");
        // An empty text holds no secret, so the key stays in the file and no entry appears in the
        // store.
        QTest::newRow("empty value stays")
            << QJsonObject{{QStringLiteral("api_key"), QString()}} << QString() << QByteArray()
            << QStringList{QStringLiteral("api_key")} << QString() << QString();
        // Only a text value is moved. A number is left as it stands and isn't converted to a
        // string.
        QTest::newRow("non-string value stays")
            << QJsonObject{{QStringLiteral("api_key"), 12345}} << QString() << QByteArray()
            << QStringList{QStringLiteral("api_key")} << QString() << QString();
        // The move goes by the file's own key, api_key. The stored name used as a key in the file
        // is an ordinary setting and stays.
        QTest::newRow("openai_api_key key is not a secret")
            << QJsonObject{{QStringLiteral("openai_api_key"), QStringLiteral("sk-file")}} << QString() << QByteArray()
            << QStringList{QStringLiteral("openai_api_key")} << QString() << QString();
    }
    void plainSecretsMoveToCredentialStore()
    {
        if (!keyringSession())
            QSKIP("needs the test session's keyring (scripts/test.sh)");
        QFETCH(QJsonObject, file);
        QFETCH(QString, storedBefore);
        QFETCH(QByteArray, environment);
        QFETCH(QStringList, keysAfter);
        QFETCH(QString, storedAfter);
        QFETCH(QString, readAfter);
        // Starts from an empty store, so that a row with no storedBefore really has none.
        clearCredential(QStringLiteral("openai_api_key"));
        if (!storedBefore.isEmpty())
            QVERIFY(writeProtectedSecret(QStringLiteral("openai_api_key"), storedBefore));
        if (!environment.isEmpty())
            qputenv("HALCYRENTIX_OPENAI_API_KEY", environment);
        QVERIFY(writeObject(configPath(), file));
        QString error;
        QVERIFY2(loadAppConfigFrom(configPath(), defaultPath(), &error), qPrintable(error));
        const QJsonObject after = readObject(configPath());
        QCOMPARE(after.keys(), keysAfter);
        // Asks the keyring directly, without the environment, whereas readProtectedSecret on the
        // next line lets the environment win. Together they tell the stored value from the one in
        // use.
        QCOMPARE(CredentialStore::read(QStringLiteral("Halcyrentix/openai_api_key")), storedAfter);
        QCOMPARE(readProtectedSecret(QStringLiteral("openai_api_key")), readAfter);
        // With a keyring that takes the secrets nothing is left to report.
        QCOMPARE(plainSecretsLeftInConfig(), QStringList());
        QVERIFY(keyringUnavailableNotice().isEmpty());
        // Repeated in init, which covers the case where a check above fails and this line isn't
        // reached.
        qunsetenv("HALCYRENTIX_OPENAI_API_KEY");
    }

    // ftp_user keeps its name in the store, while ftp_pass is stored as ftp_password. The
    // non-ASCII letter checks that the text survives the trip through the keyring, and the empty
    // object that both plain values left the file.
    void ftpSecretsMoveUnderTheirOwnKeys()
    {
        if (!keyringSession())
            QSKIP("needs the test session's keyring (scripts/test.sh)");
        clearCredential(QStringLiteral("ftp_user"));
        clearCredential(QStringLiteral("ftp_password"));
        QVERIFY(writeObject(configPath(), {{QStringLiteral("ftp_user"), QStringLiteral("clinic")},
                                           {QStringLiteral("ftp_pass"), QStringLiteral("p\u00e4ss")}}));
        QVERIFY(loadAppConfigFrom(configPath(), defaultPath()));
        QCOMPARE(readObject(configPath()), QJsonObject());
        QCOMPARE(readProtectedSecret(QStringLiteral("ftp_user")), QStringLiteral("clinic"));
        QCOMPARE(readProtectedSecret(QStringLiteral("ftp_password")), QStringLiteral("p\u00e4ss"));
    }

    // Without a Secret Service the plain values stay where they are.
    void secretsStayWithoutSecretService()
    {
        // The child has this variable set. The check keeps the test from starting a further child
        // if it is ever run inside one.
        if (!qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty())
            QSKIP("not inside a child");
        QElapsedTimer timer;
        timer.start();
        // Runs this same program again with one test function named as its argument. The missing
        // bus is set up in a separate process, so this one's own bus address and any connection
        // made through it stay as they are.
        const auto result =
            vornexa::test::runProcess(QCoreApplication::applicationFilePath(), {QStringLiteral("childWithoutService")},
                                      {QStringLiteral("VORNEXA_CHILD_NO_SERVICE=1"),
                                       QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vornexa-bus")},
                                      30000);
        QVERIFY2(result.exitCode == 0, result.standardOutput.constData());
        // A skipped test also ends with exit code 0, so the PASS line is needed to show that the
        // child's checks ran.
        QVERIFY(result.standardOutput.contains("PASS   : TestAppConfigStore::childWithoutService"));
        // No wait on the missing bus: a hang would end in the child's 30 s
        // limit above; the figure is printed, not held to a bound.
        qInfo("child finished in %lld ms", timer.elapsed());
    }
    // The body of the previous test, run in a process whose bus address leads nowhere. In the
    // ordinary run the variable is unset and this function skips itself.
    void childWithoutService()
    {
        if (qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty())
            QSKIP("runs only as a child of secretsStayWithoutSecretService");
        const QJsonObject file{{QStringLiteral("api_key"), QStringLiteral("sk-file")},
                               {QStringLiteral("ftp_user"), QStringLiteral("u")},
                               {QStringLiteral("ftp_pass"), QStringLiteral("p")}};
        QVERIFY(writeObject(configPath(), file));
        QString error;
        // The load must succeed although the secrets can't be moved, since a desktop without a
        // keyring should still be able to start.
        QVERIFY2(loadAppConfigFrom(configPath(), defaultPath(), &error), qPrintable(error));
        // The whole file is compared: a value removed before the store had accepted it would be
        // lost for good.
        QCOMPARE(readObject(configPath()), file);
        // The keys that stayed are named for the operator, never the values.
        QCOMPARE(plainSecretsLeftInConfig(),
                 (QStringList{QStringLiteral("api_key"), QStringLiteral("ftp_user"), QStringLiteral("ftp_pass")}));
        QCOMPARE(
            keyringUnavailableNotice(),
            QStringLiteral("The desktop keyring is not available; api_key, ftp_user, ftp_pass remain in config.json."));
        // The value that stayed in the file is the one in use for this run.
        QCOMPARE(readProtectedSecret(QStringLiteral("openai_api_key")), QStringLiteral("sk-file"));
        // With no service to take the value, the write must report failure and not pretend that
        // the secret was stored.
        QVERIFY(!writeProtectedSecret(QStringLiteral("openai_api_key"), QStringLiteral("x")));
        // The environment still supplies the secret.
        qputenv("HALCYRENTIX_OPENAI_API_KEY", "sk-env");
        QCOMPARE(readProtectedSecret(QStringLiteral("openai_api_key")), QStringLiteral("sk-env"));
        // ... yet the plain value is kept until the store holds it.
        QVERIFY(loadAppConfigFrom(configPath(), defaultPath(), &error));
        // A value in the environment lasts only as long as the process has it, so it is no reason
        // to drop the plain copy from the file.
        QCOMPARE(readObject(configPath()), file);
        qunsetenv("HALCYRENTIX_OPENAI_API_KEY");
    }

    void aiServicesTypeRule_data()
    {
        QTest::addColumn<QJsonValue>("services");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("maxOutputTokens");
        QTest::addColumn<int>("maxSpeechCharacters");
        QTest::addColumn<bool>("cacheSpeech");
        QTest::addColumn<QString>("femaleVoice");
        QTest::newRow("missing") << QJsonValue() << QStringLiteral("gpt-5-mini") << 1400 << 5000 << true << QString();
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("x")) << QStringLiteral("gpt-5-mini") << 1400
                                       << 5000 << true << QString();
        // Zero for max_speech_characters is kept as given and isn't treated as unset, which would
        // bring back 5000.
        QTest::newRow("all right types") << QJsonValue(
            QJsonObject{{QStringLiteral("openai_model"), QStringLiteral("gpt-x")},
                        {QStringLiteral("max_output_tokens"), 2000},
                        {QStringLiteral("max_speech_characters"), 0},
                        {QStringLiteral("cache_speech"), false},
                        {QStringLiteral("elevenlabs_female_voice_id"), QStringLiteral("v1")}})
                                         << QStringLiteral("gpt-x") << 2000 << 0 << false << QStringLiteral("v1");
        // Values aren't converted: the text "2000" is no number, "false" is no boolean, and 12.5
        // is no whole number. Each option falls back on its own default.
        QTest::newRow("wrong types keep defaults")
            << QJsonValue(QJsonObject{{QStringLiteral("openai_model"), 5},
                                      {QStringLiteral("max_output_tokens"), QStringLiteral("2000")},
                                      {QStringLiteral("max_speech_characters"), 12.5},
                                      {QStringLiteral("cache_speech"), QStringLiteral("false")},
                                      {QStringLiteral("elevenlabs_female_voice_id"), QJsonValue::Null}})
            << QStringLiteral("gpt-5-mini") << 1400 << 5000 << true << QString();
        // 3000.0 is a whole number and is accepted, while 1e12 doesn't fit an int and gives the
        // default 5000. An empty model name is still a text, so it replaces the default.
        QTest::newRow("integral double and empty text")
            << QJsonValue(QJsonObject{{QStringLiteral("openai_model"), QString()},
                                      {QStringLiteral("max_output_tokens"), 3000.0},
                                      {QStringLiteral("max_speech_characters"), 1e12}})
            << QString() << 3000 << 5000 << true << QString();
    }
    // Writes one row's ai_services value beside an unrelated key and reads it back through the
    // typed structure.
    void aiServicesTypeRule()
    {
        QFETCH(QJsonValue, services);
        QFETCH(QString, model);
        QFETCH(int, maxOutputTokens);
        QFETCH(int, maxSpeechCharacters);
        QFETCH(bool, cacheSpeech);
        QFETCH(QString, femaleVoice);
        QJsonObject config{{QStringLiteral("font_size"), 10}};
        if (!services.isUndefined())
            config.insert(QStringLiteral("ai_services"), services);
        QVERIFY(writeObject(appConfigFilePath(), config));
        const AiServicesConfig ai = readAiServicesConfig();
        QCOMPARE(ai.openaiModel, model);
        QCOMPARE(ai.maxOutputTokens, maxOutputTokens);
        QCOMPARE(ai.maxSpeechCharacters, maxSpeechCharacters);
        QCOMPARE(ai.cacheSpeech, cacheSpeech);
        QCOMPARE(ai.elevenlabsFemaleVoiceId, femaleVoice);
        // No row sets these two options, so they must show their defaults whatever the others
        // hold.
        QCOMPARE(ai.elevenlabsModel, QStringLiteral("eleven_flash_v2_5"));
        QCOMPARE(ai.audioFormat, QStringLiteral("mp3_44100_128"));
        // Holds for every model name in the rows: gpt-5-mini, gpt-x and the empty one.
        QCOMPARE(reasoningEffortForModel(ai.openaiModel), QStringLiteral("low"));
    }

    // init has removed the settings file, so this reads with none present. The options must come
    // back with their defaults, as the call has no way to report an error.
    void aiServicesWithoutFile()
    {
        const AiServicesConfig ai = readAiServicesConfig();
        QCOMPARE(ai.openaiModel, QStringLiteral("gpt-5-mini"));
        QCOMPARE(ai.maxOutputTokens, 1400);
    }
};

// The moc file is included after this line because the Q_OBJECT class is defined in a source file;
// without it the class's meta-object code wouldn't be linked in.
VORNEXA_TEST_MAIN_CORE(TestAppConfigStore)
#include "tst_appconfigstore.moc"
