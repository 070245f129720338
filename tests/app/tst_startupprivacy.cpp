// The real workstation started under umask 000, without a desktop keyring,
// up to its first paint: every folder it creates is owner-only, so are the
// files it writes and the knowledge base file, and the secrets the keyring
// could not take are named once in the "[Settings]" stream, never shown.

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using vornexa::test::modeOf;
using vornexa::test::writeBytes;

class TestStartupPrivacy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("Needs an X display (scripts/test.sh provides one).");
    }

    void foldersAndFilesAreOwnerOnlyUnderUmask000()
    {
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral(".config/Halcyrentix/Halcyrentix/config.json"));
        const QString legacy = home.filePath(QStringLiteral("old-install"));
        // A configuration with plain secrets, seeded as an installer would.
        QVERIFY(writeBytes(config, R"({"api_key": "sk-plain-secret", "ftp_user": "clinic-ftp", "font_size": 10})"));
        QVERIFY(::chmod(QFile::encodeName(config).constData(), 0644) == 0);
        for (const char *folder : {".config", ".config/Halcyrentix", ".config/Halcyrentix/Halcyrentix"})
            QVERIFY(::chmod(QFile::encodeName(home.filePath(QLatin1String(folder))).constData(), 0755) == 0);
        // A legacy client list, so start-up encrypts it and makes the key.
        QVERIFY(writeBytes(legacy + QStringLiteral("/clients.json"), R"([{"name":"LEGACY"}])"));
        const QString dataRoot = home.filePath(QStringLiteral("clinic/store/data-root"));

        const mode_t previous = ::umask(0);
        const auto result =
            vornexa::test::runProcess(QStringLiteral(VORNEXA_BIN_DIR "/vornexa"), {},
                                      {QStringLiteral("HOME=") + home.path(),
                                       QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral(".config")),
                                       QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral(".local/share")),
                                       QStringLiteral("XDG_CACHE_HOME=") + home.filePath(QStringLiteral(".cache")),
                                       QStringLiteral("HALCYRENTIX_DATA_ROOT=") + dataRoot,
                                       QStringLiteral("HALCYRENTIX_LEGACY_DATA_ROOT=") + legacy,
                                       QStringLiteral("HALCYRENTIX_OPENAI_API_KEY"), QStringLiteral("QT_QPA_PLATFORM"),
                                       QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vornexa-bus"),
                                       QStringLiteral("VORNEXA_STARTUP_PROBE=1")},
                                      60000);
        ::umask(previous);
        QVERIFY2(result.finished && result.exitCode == 0, result.standardError.constData());
        QVERIFY(result.standardOutput.contains("VORNEXA_STARTUP_PROBE first_paint_ms="));

        // Folders the program made, and the ones it found.
        for (const char *folder : {"clinic", "clinic/store", "clinic/store/data-root", "clinic/store/data-root/backups",
                                   "clinic/store/data-root/knowledge", ".local", ".local/share",
                                   ".local/share/Halcyrentix", ".local/share/Halcyrentix/Halcyrentix",
                                   ".local/share/Halcyrentix/Halcyrentix/keys", ".config/Halcyrentix/Halcyrentix"})
            QVERIFY2(modeOf(home.filePath(QLatin1String(folder))) == 0700, folder);
        QCOMPARE(modeOf(home.filePath(QStringLiteral(".config"))), 0755); // above the program's own folder
        // Files.
        QCOMPARE(modeOf(dataRoot + QStringLiteral("/clients.json")), 0600);
        QCOMPARE(modeOf(dataRoot + QStringLiteral("/knowledge/philippines-wellness.sqlite")), 0600);
        QCOMPARE(modeOf(home.filePath(QStringLiteral(".local/share/Halcyrentix/Halcyrentix/keys/data-protection.key"))),
                 0600);
        QCOMPARE(modeOf(config), 0600);
        // Whatever else it made (settings, locks, caches, the database's side
        // files): no folder but owner-only, no file but 0600.
        QDirIterator walk(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            const QString relative = QDir(home.path()).relativeFilePath(path);
            // The test's own files and the folders above the program's.
            if (relative.startsWith(QStringLiteral("old-install")) || relative == QStringLiteral(".config")
                || relative == QStringLiteral(".config/Halcyrentix"))
                continue;
            const int expected = walk.fileInfo().isDir() ? 0700 : 0600;
            QVERIFY2(modeOf(path) == expected,
                     qPrintable(relative + QStringLiteral(" ") + QString::number(modeOf(path), 8)));
        }

        // The keyring could not take the secrets: said once, by key name.
        const QString errors = QString::fromUtf8(result.standardError);
        QCOMPARE(errors.count(QStringLiteral(
                     "[Settings] The desktop keyring is not available; api_key, ftp_user remain in config.json.")),
                 1);
        QVERIFY2(!errors.contains(QStringLiteral("OpenAI API key is not configured")), qPrintable(errors));
        QVERIFY(!errors.contains(QStringLiteral("sk-plain-secret")));
        QVERIFY(!errors.contains(QStringLiteral("clinic-ftp")));
    }
};

VORNEXA_TEST_MAIN_CORE(TestStartupPrivacy)
#include "tst_startupprivacy.moc"
