/*
 * Checks sealing and opening of data against real files: what one DataProtection call seals
 * another must open, and damaged, cut or foreign blobs must be refused. The state shared by the
 * test functions is the key file on disk. It is removed before each of them, so the first protect
 * call makes a new key and later calls work with that one. Some functions put something else at
 * the key's name, change its mode or delete its folders, then look at what the next call reports
 * and leaves behind. The race is run with real processes: the program starts itself again with
 * childProtect as its argument and collects the blobs from the children's output.
 */
#include "TestSupport.h"

#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// The array starts uninitialized because the loop writes each byte. The bound of 256 is exclusive,
// so values run from 0 to 255, and size 0 gives an empty array.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// A key that is absent or cannot be opened reads as an empty array, so callers must check the size
// or compare with a known key before relying on the result.
QByteArray readKey()
{
    QFile file(DataProtection::keyFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using vornexa::test::modeOf;
using vornexa::test::readBytes;

} // namespace

class TestDataProtection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before each test function and again before each data row, so rows do not
    // share a key. The result is not checked because there may be no key yet.
    void init() { QFile::remove(DataProtection::keyFilePath()); }

    void keyLivesInPerUserDataFolder()
    {
        // The path is spelled out in full, so a changed folder, organisation or application name,
        // which would leave existing keys unfound, fails here.
        QCOMPARE(DataProtection::keyFilePath(),
                 vornexa::test::homePath()
                     + QStringLiteral("/.local/share/Halcyrentix/Halcyrentix/keys/data-protection.key"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("json text") << QByteArray("{\"name\":\"Ana Cruz\",\"age\":42}");
        QTest::newRow("binary 1 MiB") << randomBytes(1 << 20);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        QByteArray blob;
        QString error;
        QVERIFY2(DataProtection::protect(plain, &blob, &error), qPrintable(error));
        // Holds for the empty text too: its blob still carries a header and a tag.
        QVERIFY(blob.size() > plain.size());
        QVERIFY2(DataProtection::verify(blob, &error), qPrintable(error));
        // The empty row must skip this, since an empty array counts as contained in any other. The
        // JSON row has 28 bytes and is searched for its first 16.
        if (plain.size() > 16)
            QVERIFY(!blob.contains(plain.left(16)));
        QByteArray back;
        QVERIFY2(DataProtection::unprotect(blob, &back, &error), qPrintable(error));
        QCOMPARE(back, plain);
    }

    // Pieces of one block, of several, and a last piece of any size.
    void aBlobSealedInPiecesOpensWholeAndTheOtherWayRound_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("piece");
        QTest::newRow("empty") << 0 << 64;
        QTest::newRow("shorter than a block") << 5 << 64;
        QTest::newRow("whole blocks") << 64 * 10 << 64;
        // 64017 bytes in pieces of 192 make 333 full pieces (63936 bytes) and a last one of 81,
        // which is one whole block and 17 bytes.
        QTest::newRow("blocks and a rest") << 64 * 1000 + 17 << 64 * 3;
        // Pieces of 98304 bytes: ten full ones cover 983040 of the 1048577 bytes, and the last
        // holds 65537, one byte past a block boundary.
        QTest::newRow("large pieces") << (1 << 20) + 1 << 64 * 1536;
    }
    void aBlobSealedInPiecesOpensWholeAndTheOtherWayRound()
    {
        QFETCH(int, size);
        QFETCH(int, piece);
        using Stream = DataProtection::Stream;
        const QByteArray plain = randomBytes(size);

        Stream sealer;
        QString error;
        QVERIFY2(sealer.startSealing(&error), qPrintable(error));
        // process works in place. Taking data() detaches this copy from plain, which therefore
        // keeps the original text for the comparison below.
        QByteArray sealed = plain;
        auto *bytes = reinterpret_cast<unsigned char *>(sealed.data());
        // With size 0 the loop does not run, so an empty text goes straight from startSealing to
        // finishSealing. Only the last piece may be something other than whole blocks.
        for (int at = 0; at < size; at += piece)
            sealer.process(bytes + at, std::size_t(std::min(piece, size - at)));
        unsigned char tag[Stream::kTagBytes];
        sealer.finishSealing(tag);
        // A blob is header, ciphertext, tag, in this order and with nothing between them.
        // unprotect must accept the parts joined by hand in this way.
        const QByteArray blob = QByteArray(reinterpret_cast<const char *>(sealer.header()), int(Stream::kHeaderBytes))
                                + sealed + QByteArray(reinterpret_cast<const char *>(tag), int(sizeof tag));
        QByteArray back;
        QVERIFY2(DataProtection::unprotect(blob, &back, &error), qPrintable(error));
        QCOMPARE(back, plain);

        QByteArray whole;
        QVERIFY(DataProtection::protect(plain, &whole));
        // Opens a whole blob piece by piece. The text is decrypted in place before the tag has
        // been looked at, so its content counts only when the lambda returns true. The candidate
        // must hold at least a header and a tag, or the sizes below turn negative.
        auto open = [&](const QByteArray &candidate, QByteArray *text) {
            Stream opener;
            if (!opener.startOpening(reinterpret_cast<const unsigned char *>(candidate.constData())))
                return false;
            *text = candidate.mid(int(Stream::kHeaderBytes), candidate.size() - int(Stream::kHeaderBytes + Stream::kTagBytes));
            auto *data = reinterpret_cast<unsigned char *>(text->data());
            for (int at = 0; at < text->size(); at += piece)
                opener.process(data + at, std::size_t(std::min(piece, text->size() - at)));
            return opener.finishOpening(
                reinterpret_cast<const unsigned char *>(candidate.constData() + candidate.size() - Stream::kTagBytes));
        };
        QVERIFY(open(whole, &back));
        QCOMPARE(back, plain);
        // One changed byte anywhere past the version fails at the end.
        for (const int at : {1, int(Stream::kHeaderBytes) + size / 2, whole.size() - 1}) {
            // Position 1 lies in the header after the version, the last one in the tag. With size
            // 0 the middle position is the tag's first byte, as there is no ciphertext to damage.
            QByteArray damaged = whole;
            damaged[at] = char(damaged[at] ^ 0x01);
            QVERIFY(!open(damaged, &back));
        }
    }

    // Both calls use the one key that the first creates, so the difference has to come from what
    // each blob gets of its own, such as its nonce.
    void sameTextGivesDifferentBlobs()
    {
        QByteArray a, b;
        QVERIFY(DataProtection::protect("same", &a));
        QVERIFY(DataProtection::protect("same", &b));
        QVERIFY(a != b);
    }

    void keyIsCreatedOnceWithOwnerOnlyPermissions()
    {
        // Without this check a key left from before would pass for one that protect has just
        // created.
        QVERIFY(!QFileInfo::exists(DataProtection::keyFilePath()));
        QByteArray blob;
        QVERIFY(DataProtection::protect("first", &blob));
        const QByteArray key = readKey();
        QCOMPARE(key.size(), 32);
        QCOMPARE(modeOf(DataProtection::keyFilePath()), 0600);
        QCOMPARE(modeOf(QFileInfo(DataProtection::keyFilePath()).absolutePath()), 0700);
        // A second call that made a new key would leave the first blob impossible to open.
        QVERIFY(DataProtection::protect("second", &blob));
        QCOMPARE(readKey(), key);
        // No temporary key files stay behind.
        QCOMPARE(
            QDir(QFileInfo(DataProtection::keyFilePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
            1);
    }

    void damagedBlobNeverOpens_data()
    {
        QTest::addColumn<int>("position"); // negative: from the end
        QTest::newRow("version byte") << 0;
        QTest::newRow("nonce") << 5;
        QTest::newRow("ciphertext") << 40;
        QTest::newRow("tag") << -3;
    }
    void damagedBlobNeverOpens()
    {
        QFETCH(int, position);
        QByteArray blob;
        QVERIFY(DataProtection::protect(QByteArray(100, 'x'), &blob));
        // The truncation rows below give a header of 25 bytes and a tag of 16, so 100 characters
        // make a blob of 141. Position 40 then falls in the ciphertext, and -3 becomes index 138,
        // inside the tag.
        const int index = position < 0 ? blob.size() + position : position;
        blob[index] = char(blob.at(index) ^ 0x01);
        // Filled beforehand to show that a refused blob leaves the caller's output as it was, not
        // merely empty.
        QByteArray plain("untouched");
        QString error;
        QVERIFY(!DataProtection::verify(blob, &error));
        QVERIFY(!error.isEmpty());
        // Cleared so that the message left by verify cannot satisfy the check on unprotect.
        error.clear();
        QVERIFY(!DataProtection::unprotect(blob, &plain, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(plain, QByteArray("untouched"));
    }

    void truncatedBlobNeverOpens_data()
    {
        QTest::addColumn<int>("keep");
        QTest::newRow("nothing") << 0;
        QTest::newRow("version only") << 1;
        QTest::newRow("header only") << 25;
        QTest::newRow("one byte short") << -1;
        // 64 characters make 105 bytes, of which 89 stay. That is still longer than a header and a
        // tag together, so the length alone does not give the cut away.
        QTest::newRow("without tag") << -16;
    }
    void truncatedBlobNeverOpens()
    {
        QFETCH(int, keep);
        QByteArray blob;
        QVERIFY(DataProtection::protect(QByteArray(64, 'y'), &blob));
        blob.truncate(keep < 0 ? blob.size() + keep : keep);
        QVERIFY(!DataProtection::verify(blob));
        QByteArray plain;
        QVERIFY(!DataProtection::unprotect(blob, &plain));
        QVERIFY(plain.isEmpty());
    }

    void blobOfAnotherKeyNeverOpens()
    {
        QByteArray blob;
        QVERIFY(DataProtection::protect("client file", &blob));
        const QByteArray firstKey = readKey();
        // With the file gone the next protect must create another key. That works only if protect
        // goes back to the file instead of keeping the first key in memory.
        QVERIFY(QFile::remove(DataProtection::keyFilePath()));
        QByteArray other;
        QVERIFY(DataProtection::protect("other", &other));
        // If both keys were equal, the refusals below would say nothing about a foreign key.
        QVERIFY(readKey() != firstKey);
        QVERIFY(!DataProtection::verify(blob));
        QVERIFY(DataProtection::verify(other));
        QByteArray plain;
        QVERIFY(!DataProtection::unprotect(blob, &plain));
        QVERIFY(plain.isEmpty());
    }

    void unprotectNeverCreatesKey()
    {
        QByteArray blob;
        QVERIFY(DataProtection::protect("text", &blob));
        // The blob is sound and only its key is gone. A new key could not open it, so opening has
        // to fail with a message and leave the key's name free.
        QVERIFY(QFile::remove(DataProtection::keyFilePath()));
        QByteArray plain;
        QString error;
        QVERIFY(!DataProtection::unprotect(blob, &plain, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!DataProtection::verify(blob));
        QVERIFY(!QFileInfo::exists(DataProtection::keyFilePath()));
    }

    void damagedKeyFileIsNeverReplaced()
    {
        // init removes only the file, and the folder may not exist yet when this function runs
        // alone.
        QDir().mkpath(QFileInfo(DataProtection::keyFilePath()).absolutePath());
        QFile key(DataProtection::keyFilePath());
        QVERIFY(key.open(QIODevice::WriteOnly));
        // Five bytes where a key has 32. Writing a new key over them would destroy what is left of
        // the one that earlier blobs were sealed with.
        key.write("short");
        key.close();
        QByteArray blob;
        QString error;
        QVERIFY(!DataProtection::protect("text", &blob, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readKey(), QByteArray("short"));
    }

    // Only a regular file of this user is taken as the key. Anything else
    // at its name is refused with a message and left exactly as it is.
    void keyFileThatIsNotOursIsRefused_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        const QString path = DataProtection::keyFilePath();
        QTest::newRow("symbolic link to a key")
            << QStringLiteral("symlink") << QStringLiteral("The data protection key is not a regular file: ") + path;
        QTest::newRow("folder") << QStringLiteral("folder")
                                << QStringLiteral("The data protection key is not a regular file: ") + path;
        QTest::newRow("named pipe") << QStringLiteral("fifo")
                                    << QStringLiteral("The data protection key is not a regular file: ") + path;
        QTest::newRow("another user's file")
            << QStringLiteral("foreign owner")
            << QStringLiteral("The data protection key belongs to another user: ") + path;
    }
    void keyFileThatIsNotOursIsRefused()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        const QString path = DataProtection::keyFilePath();
        QByteArray blob;
        QVERIFY(DataProtection::protect("made with the real key", &blob));
        const QByteArray realKey = readKey();
        // The real key waits under another name in the same folder, so it can be compared
        // afterwards and moved back.
        const QString elsewhere = QFileInfo(path).absolutePath() + QStringLiteral("/elsewhere.key");
        QVERIFY(QFile::rename(path, elsewhere));
        if (situation == QLatin1String("symlink")) {
            // The link leads to a valid key of this user, so the refusal must come from the link
            // itself and not from what it points to.
            QVERIFY(QFile::link(elsewhere, path));
        } else if (situation == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (situation == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else {
            QVERIFY(QFile::rename(elsewhere, path));
            // Giving a file to another user takes privileges, so the real key goes back to its
            // place and the owner check is replaced by one that accepts nobody.
            DataProtection::setKeyOwnerCheck([](unsigned int) { return false; });
        }
        const QFileInfo before(path);

        QString error;
        QByteArray other;
        QVERIFY(!DataProtection::protect("new text", &other, &error));
        QCOMPARE(error, message);
        error.clear();
        QByteArray plain;
        // The blob was sealed with the real key, which leaves the thing at the key's name as the
        // only reason to fail.
        QVERIFY(!DataProtection::unprotect(blob, &plain, &error));
        QCOMPARE(error, message);
        QVERIFY(!DataProtection::verify(blob));
        QCOMPARE(DataProtection::keyFileProblem(), message);
        // An empty function ends the refusal. The opening at the end of this function and the test
        // functions after it depend on that.
        DataProtection::setKeyOwnerCheck({});

        // Nothing was replaced: the same kind of thing at the key's name.
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        if (after.isFile()) // never open a pipe here: it would wait for a writer
            QCOMPARE(readKey(), realKey);
        if (situation != QLatin1String("foreign owner")) {
            // The real key was not written to either, not even through the symbolic link.
            QCOMPARE(readBytes(elsewhere), realKey);
            if (situation == QLatin1String("folder"))
                QVERIFY(QDir().rmdir(path));
            else
                QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(elsewhere, path));
        }
        // Back to the real key: everything opens again.
        QVERIFY(DataProtection::unprotect(blob, &plain));
        QCOMPARE(plain, QByteArray("made with the real key"));
        QVERIFY(DataProtection::keyFileProblem().isEmpty());
    }

    // Our own key with group or other access is still ours: it is used,
    // narrowed to 0600, and the narrowing is logged.
    void keyWithWiderAccessIsNarrowed()
    {
        QByteArray blob;
        QVERIFY(DataProtection::protect("text", &blob));
        const QString path = DataProtection::keyFilePath();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        // Stands before the call that logs. ignoreMessage also fails the test when the message
        // does not come, so this is the check that the narrowing is logged.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The data protection key was readable by others; "
                                                                     "narrowed to owner-only access: ")
                                                      + path));
        QByteArray plain;
        QVERIFY(DataProtection::unprotect(blob, &plain));
        QCOMPARE(plain, QByteArray("text"));
        QCOMPARE(modeOf(path), 0600);
        // Narrowed for good: the next use finds it owner-only.
        QVERIFY(DataProtection::protect("again", &blob));
        QCOMPARE(modeOf(path), 0600);
    }

    // Under umask 000 the key's folder and every folder above it that the
    // program creates are still owner-only.
    void keyFoldersArePrivateUnderUmask000()
    {
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString organisation = QFileInfo(appData).absolutePath();
        // Deletes everything the data home holds for the organisation, so that protect has to
        // create each folder itself and none keeps an earlier mode.
        QVERIFY(QDir(organisation).removeRecursively());
        // A umask of 0 takes no permission bits away, so a folder made with default permissions
        // would come out as 0777. Only an explicitly private mode gives 0700 here.
        const mode_t previous = ::umask(0);
        QByteArray blob;
        // The result is kept and checked after the umask is back. QVERIFY returns on failure and
        // would leave the whole process with umask 0.
        const bool made = DataProtection::protect("text", &blob);
        ::umask(previous);
        QVERIFY(made);
        QCOMPARE(modeOf(organisation), 0700);
        QCOMPARE(modeOf(appData), 0700);
        QCOMPARE(modeOf(appData + QStringLiteral("/keys")), 0700);
        QCOMPARE(modeOf(DataProtection::keyFilePath()), 0600);
    }

    // Several processes protecting at once all end up with the one key.
    void racingProcessesShareOneKey()
    {
        if (!qgetenv("VORNEXA_CHILD_DATA_HOME").isEmpty())
            QSKIP("not inside a child");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        QList<QProcess *> children;
        for (int i = 0; i < 6; ++i) {
            // The test object is the parent, so children are still deleted with it when a failed
            // check returns early.
            auto *child = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Passed under a name of its own: childProtect copies it to XDG_DATA_HOME, and its
            // presence also tells that function that it runs as a child.
            env.insert(QStringLiteral("VORNEXA_CHILD_DATA_HOME"), QString::fromLocal8Bit(dataHome));
            child->setProcessEnvironment(env);
            children << child;
        }
        // All are started before the first is waited for. Waiting in this loop would run them one
        // after another, and the first would have made the key before the rest began.
        for (QProcess *child : children)
            child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("childProtect")});
        QSet<QByteArray> blobs;
        for (QProcess *child : children) {
            QVERIFY(child->waitForFinished(30000));
            QCOMPARE(child->exitCode(), 0);
            const QByteArray out = child->readAllStandardOutput();
            // QtTest writes its own lines to the same output, so the blob is found by its marker.
            const int start = out.indexOf("BLOB:");
            QVERIFY2(start >= 0, out.constData());
            // Skips the five characters of the marker and stops before the line break: with the
            // marker at 100 and the break at 120, 15 characters from 105 on are decoded.
            blobs.insert(QByteArray::fromBase64(out.mid(start + 5, out.indexOf('\n', start) - start - 5)));
        }
        QCOMPARE(blobs.size(), children.size());
        for (const QByteArray &blob : qAsConst(blobs)) {
            QByteArray plain;
            // The parent opens each blob with the key now on disk. A child that had sealed with a
            // key of its own, later replaced by another's, would be caught here.
            QVERIFY(DataProtection::unprotect(blob, &plain));
            QCOMPARE(plain, QByteArray("raced"));
        }
        qDeleteAll(children);
    }

    // A test function like the others, so that it can be named on the command line. In an ordinary
    // run it skips itself.
    void childProtect()
    {
        const QByteArray dataHome = qgetenv("VORNEXA_CHILD_DATA_HOME");
        if (dataHome.isEmpty())
            QSKIP("runs only as a child of racingProcessesShareOneKey");
        // Must come before protect, which looks for the key below this folder.
        qputenv("XDG_DATA_HOME", dataHome);
        QByteArray blob;
        QVERIFY(DataProtection::protect("raced", &blob));
        // Base64 because the raw blob may hold zero bytes, which would end the %s, or line breaks,
        // which would end the line for the parent.
        printf("BLOB:%s\n", blob.toBase64().constData());
        fflush(stdout);
    }
};

VORNEXA_TEST_MAIN_CORE(TestDataProtection)
#include "tst_dataprotection.moc"
