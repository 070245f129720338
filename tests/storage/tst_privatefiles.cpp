// Owner-only folders and files, each rule under umask 000 (the widest a
// user's session can set): what the program creates is private from the
// start, what it finds is narrowed, and what it does not own is left alone.

#include "FatMount.h"
#include "TestSupport.h"

#include "platform/DataProtection.h"
#include "storage/AppConfigStore.h"
#include "storage/PrivateFiles.h"
#include "storage/ProtectedDataStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using vornexa::test::modeOf;
using vornexa::test::readBytes;
using vornexa::test::writeBytes;

class TestPrivateFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    mode_t m_previousUmask = 022;

private Q_SLOTS:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_previousUmask = ::umask(0);
    }
    void cleanup()
    {
        ::umask(m_previousUmask);
        delete m_dir;
    }

    void newFoldersAreOwnerOnly()
    {
        const QString path = m_dir->path() + QStringLiteral("/a/b/c");
        QVERIFY(makePrivateFolder(path));
        for (const QString &folder : {QStringLiteral("/a"), QStringLiteral("/a/b"), QStringLiteral("/a/b/c")})
            QCOMPARE(modeOf(m_dir->path() + folder), 0700);
    }

    void existingFolderIsNarrowedButNotItsParents()
    {
        const QString parent = m_dir->path() + QStringLiteral("/shared");
        const QString path = parent + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(modeOf(path), 0777); // what umask 000 gives anyone else
        QVERIFY(makePrivateFolder(path));
        QCOMPARE(modeOf(path), 0700);
        QCOMPARE(modeOf(parent), 0777);
    }

    void aFileWhereTheFolderBelongsIsRefused()
    {
        const QString path = m_dir->path() + QStringLiteral("/data");
        QVERIFY(writeBytes(path, "file"));
        QVERIFY(!makePrivateFolder(path));
        QVERIFY(!makePrivateFolder(path + QStringLiteral("/below")));
        QCOMPARE(readBytes(path), QByteArray("file"));
    }

    // Another user's folder and file are theirs: as root (these tests'
    // user) neither is narrowed, replaced or re-owned, and what refuses
    // says why.
    void anotherUsersFolderAndFileAreLeftAsTheyAre()
    {
        const QString folder = m_dir->path() + QStringLiteral("/theirs");
        const QString file = folder + QStringLiteral("/settings.json");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(file, "{\"theirs\": true}"));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        for (const QString &path : {folder, file})
            QVERIFY(::chown(QFile::encodeName(path).constData(), 4242, 4242) == 0);

        int reason = 0;
        QVERIFY(!makePrivateFolder(folder, &reason));
        QCOMPARE(reason, EPERM);
        QCOMPARE(whyNoPrivateFolder(folder), QStringLiteral("it belongs to user id 4242"));
        QString error;
        QCOMPARE(commitPrivateFile(file, "{}", &error), PrivateCommitResult::OpenFailed);
        QCOMPARE(error, QStringLiteral("Operation not permitted"));
        QCOMPARE(readBytes(file), QByteArray("{\"theirs\": true}"));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
        QCOMPARE(int(st.st_uid), 4242);
        QCOMPARE(modeOf(file), 0644);
        QCOMPARE(modeOf(folder), 0755);
    }

    void committedFilesAreOwnerOnly()
    {
        const QString path = m_dir->path() + QStringLiteral("/settings.json");
        QString error;
        QCOMPARE(commitPrivateFile(path, "{}", &error), PrivateCommitResult::Committed);
        QCOMPARE(modeOf(path), 0600);
        // Replacing a file that had a wider mode leaves an owner-only file.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QCOMPARE(commitPrivateFile(path, "{\"a\":1}", &error), PrivateCommitResult::Committed);
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("settings.json")});
    }

    // While a save writes, its folder holds the previous file and nothing
    // else: a save killed then leaves nothing a person could take for a
    // copy of their own, and nothing the start-up sweep must judge.
    void whileASaveWritesItsFolderHoldsOnlyThePreviousFile()
    {
        const QString path = m_dir->path() + QStringLiteral("/clients.json");
        QVERIFY(writeBytes(path, "[\"before\"]"));
        QStringList seenWhileWriting, seenBeforeCommit;
        QByteArray storedBeforeCommit;
        QString error;
        const PrivateCommitResult result = commitPrivateFileWith(
            path,
            [&](const PrivateFileAppend &append) {
                const bool written = append("[\"after", 7);
                seenWhileWriting =
                    QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                return written && append("\"]", 2);
            },
            [&] {
                seenBeforeCommit =
                    QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                storedBeforeCommit = readBytes(path);
                return true;
            },
            &error);
        QCOMPARE(result, PrivateCommitResult::Committed);
        QCOMPARE(seenWhileWriting, QStringList{QStringLiteral("clients.json")});
        QCOMPARE(seenBeforeCommit, QStringList{QStringLiteral("clients.json")});
        QCOMPARE(storedBeforeCommit, QByteArray("[\"before\"]"));
        QCOMPARE(readBytes(path), QByteArray("[\"after\"]"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("clients.json")});
    }

    // A save through a symbolic link replaces the file it leads to, as
    // saves always have; the link stays.
    void aSaveThroughALinkReplacesItsTarget()
    {
        const QString target = m_dir->path() + QStringLiteral("/real.json");
        const QString link = m_dir->path() + QStringLiteral("/config.json");
        QVERIFY(writeBytes(target, "{}"));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(commitPrivateFile(link, "{\"a\":1}"), PrivateCommitResult::Committed);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("{\"a\":1}"));
        QCOMPARE(modeOf(target), 0600);
    }

    void privateFileIsCreatedEmptyInAPrivateFolder()
    {
        const QString path = m_dir->path() + QStringLiteral("/root/knowledge/base.sqlite");
        QVERIFY(makePrivateFile(path));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(modeOf(m_dir->path() + QStringLiteral("/root/knowledge")), 0700);
        QCOMPARE(modeOf(m_dir->path() + QStringLiteral("/root")), 0700);
    }

    void existingFileIsNarrowedWithItsContent()
    {
        const QString path = m_dir->path() + QStringLiteral("/base.sqlite");
        QVERIFY(writeBytes(path, "SQLite format 3"));
        QCOMPARE(modeOf(path), 0666);
        QVERIFY(makePrivateFile(path));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(readBytes(path), QByteArray("SQLite format 3"));
    }

    void aLinkWhereThePrivateFileBelongsIsRefused()
    {
        const QString target = m_dir->path() + QStringLiteral("/elsewhere");
        const QString path = m_dir->path() + QStringLiteral("/base.sqlite");
        QVERIFY(writeBytes(target, "other"));
        QVERIFY(QFile::link(target, path));
        QVERIFY(!makePrivateFile(path));
        QCOMPARE(modeOf(target), 0666);
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // Tried as a save makes its file: a folder on a FAT disk (no modes)
    // cannot keep a file private to one user, and says so; an ordinary
    // folder can. The try leaves nothing behind.
    void aFolderOnFatCannotKeepAFilePrivate()
    {
        QCOMPARE(whyFilesCannotBePrivate(m_dir->path()), QString());
        vornexa::test::FatMount fat;
        if (!fat.mounted())
            QSKIP(qPrintable(QStringLiteral("No FAT file system can be mounted here: ") + fat.whyNot()));
        QCOMPARE(whyFilesCannotBePrivate(fat.path()),
                 QStringLiteral("this file system cannot keep files private to one user (Function not implemented)"));
        QCOMPARE(QDir(fat.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A file the program keeps secret, found with a second name elsewhere
    // (a hard link to a person's file), is never shared through it: the
    // program's name gets a file of its own (or the file is refused), the
    // person's file keeps its bytes and its mode, and the operator is told
    // where the other name is.
    void aSecretFileIsNeverSharedThroughASecondName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // what the person's file holds
        QTest::newRow("empty knowledge base") << "knowledge base" << QByteArray();
        QTest::newRow("knowledge base with content") << "knowledge base" << QByteArray("SQLite format 3\0...", 19);
        QTest::newRow("data protection key") << "key" << QByteArray();
        QTest::newRow("config.json with a plain API key") << "settings" << QByteArray();
        QTest::newRow("clients.json") << "data file" << QByteArray();
    }
    void aSecretFileIsNeverSharedThroughASecondName()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        const QString dataRoot = m_dir->path() + QStringLiteral("/data");
        qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(dataRoot));
        const QString persons = m_dir->path() + QStringLiteral("/Documents/linked-copy");
        QString path;
        if (file == QLatin1String("knowledge base")) {
            path = dataRoot + QStringLiteral("/knowledge/base.sqlite");
            QVERIFY(writeBytes(persons, content));
        } else if (file == QLatin1String("key")) {
            QByteArray sealed;
            QVERIFY(DataProtection::protect("{}", &sealed));
            path = DataProtection::keyFilePath();
            // The person's second name of the key, made below.
        } else if (file == QLatin1String("settings")) {
            path = appConfigFilePath();
            QVERIFY(writeBytes(persons, "{\"api_key\": \"sk-linked-secret\", \"font_size\": 10}"));
        } else {
            path = dataRoot + QStringLiteral("/clients.json");
            QVERIFY(writeBytes(persons, "[{\"name\": \"A PERSON'S LIST\"}]"));
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QDir().mkpath(QFileInfo(persons).absolutePath()));
        if (file == QLatin1String("key"))
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(persons).constData()), 0);
        else
            QCOMPARE(::link(QFile::encodeName(persons).constData(), QFile::encodeName(path).constData()), 0);
        QCOMPARE(::chmod(QFile::encodeName(persons).constData(), 0644), 0);
        const QByteArray personsBytes = readBytes(persons);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(persons).constData(), &st), 0);
        const QString inode = QString::number(quint64(st.st_ino));

        QString notice;
        if (file == QLatin1String("knowledge base")) {
            QVERIFY(makePrivateFile(path, &notice));
            // Filled by the database afterwards: the person's file is not.
            QFile base(path);
            QVERIFY(base.open(QIODevice::Append));
            QVERIFY(base.write("tables") == 6);
            base.close();
            QCOMPARE(readBytes(path), personsBytes + "tables");
        } else if (file == QLatin1String("key")) {
            notice = DataProtection::keepKeyToItself();
            QCOMPARE(readBytes(path), personsBytes); // the same key
            QByteArray sealed;
            QByteArray opened;
            QVERIFY(DataProtection::protect("{\"a\":1}", &sealed));
            QVERIFY(DataProtection::unprotect(sealed, &opened));
        } else if (file == QLatin1String("settings")) {
            QString error;
            QVERIFY2(loadAppConfigFrom(path, m_dir->path() + QStringLiteral("/none.json"), &error), qPrintable(error));
            if (!plainSecretsLeftInConfig().isEmpty())
                QSKIP("Needs the session's keyring (scripts/test-session.sh provides one).");
            notice = linkedSettingsNotice();
            QVERIFY(!QJsonDocument::fromJson(readBytes(path)).object().contains(QStringLiteral("api_key")));
            QVERIFY2(notice.contains(QStringLiteral("api_key")) && !notice.contains(QStringLiteral("sk-linked")),
                     qPrintable(notice));
            vornexa::test::runProcess(
                QStringLiteral("secret-tool"),
                {QStringLiteral("clear"), QStringLiteral("target"), QStringLiteral("Halcyrentix/openai_api_key")}, {},
                10000);
        } else {
            QString error;
            QVERIFY(!saveProtectedJson(
                QStringLiteral("clients.json"),
                QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("X")}}}), &error));
            QVERIFY2(error.contains(path) && error.contains(QStringLiteral("hard link")), qPrintable(error));
            notice = error;
        }

        // The person's file: its bytes and its mode as they were.
        QCOMPARE(readBytes(persons), personsBytes);
        QCOMPARE(modeOf(persons), 0644);
        if (file == QLatin1String("data file")) {
            QCOMPARE(readBytes(path), personsBytes);
        } else {
            // The program's name: a file of its own, owner-only.
            struct stat own;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &own), 0);
            QVERIFY(own.st_ino != st.st_ino);
            QCOMPARE(int(own.st_nlink), 1);
            QCOMPARE(modeOf(path), 0600);
            QVERIFY2(notice.contains(path) && notice.contains(inode), qPrintable(notice));
        }
        qunsetenv("HALCYRENTIX_DATA_ROOT");
        QFile::remove(appConfigFilePath());
    }
};

VORNEXA_TEST_MAIN_CORE(TestPrivateFiles)
#include "tst_privatefiles.moc"
