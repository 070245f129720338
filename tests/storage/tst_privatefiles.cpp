// Owner-only folders and files, each rule under umask 000 (the widest a
// user's session can set): what the program creates is private from the
// start, what it finds is narrowed, and what it does not own is left alone.

#include "TestSupport.h"

#include "storage/PrivateFiles.h"

#include <QDir>
#include <QFile>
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
};

VORNEXA_TEST_MAIN_CORE(TestPrivateFiles)
#include "tst_privatefiles.moc"
