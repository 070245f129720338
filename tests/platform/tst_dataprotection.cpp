#include "TestSupport.h"

#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <sys/stat.h>

namespace {

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

QByteArray readKey()
{
    QFile file(DataProtection::keyFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using vornexa::test::modeOf;

} // namespace

class TestDataProtection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QFile::remove(DataProtection::keyFilePath());
    }

    void keyLivesInPerUserDataFolder()
    {
        QCOMPARE(DataProtection::keyFilePath(),
                 vornexa::test::homePath() + QStringLiteral("/.local/share/Halcyrentix/Halcyrentix/keys/data-protection.key"));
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
        QVERIFY(blob.size() > plain.size());
        QVERIFY2(DataProtection::verify(blob, &error), qPrintable(error));
        if (plain.size() > 16)
            QVERIFY(!blob.contains(plain.left(16)));
        QByteArray back;
        QVERIFY2(DataProtection::unprotect(blob, &back, &error), qPrintable(error));
        QCOMPARE(back, plain);
    }

    void sameTextGivesDifferentBlobs()
    {
        QByteArray a, b;
        QVERIFY(DataProtection::protect("same", &a));
        QVERIFY(DataProtection::protect("same", &b));
        QVERIFY(a != b);
    }

    void keyIsCreatedOnceWithOwnerOnlyPermissions()
    {
        QVERIFY(!QFileInfo::exists(DataProtection::keyFilePath()));
        QByteArray blob;
        QVERIFY(DataProtection::protect("first", &blob));
        const QByteArray key = readKey();
        QCOMPARE(key.size(), 32);
        QCOMPARE(modeOf(DataProtection::keyFilePath()), 0600);
        QCOMPARE(modeOf(QFileInfo(DataProtection::keyFilePath()).absolutePath()), 0700);
        QVERIFY(DataProtection::protect("second", &blob));
        QCOMPARE(readKey(), key);
        // No temporary key files stay behind.
        QCOMPARE(QDir(QFileInfo(DataProtection::keyFilePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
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
        const int index = position < 0 ? blob.size() + position : position;
        blob[index] = char(blob.at(index) ^ 0x01);
        QByteArray plain("untouched");
        QString error;
        QVERIFY(!DataProtection::verify(blob, &error));
        QVERIFY(!error.isEmpty());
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
        QVERIFY(QFile::remove(DataProtection::keyFilePath()));
        QByteArray other;
        QVERIFY(DataProtection::protect("other", &other));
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
        QDir().mkpath(QFileInfo(DataProtection::keyFilePath()).absolutePath());
        QFile key(DataProtection::keyFilePath());
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write("short");
        key.close();
        QByteArray blob;
        QString error;
        QVERIFY(!DataProtection::protect("text", &blob, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readKey(), QByteArray("short"));
    }

    // Several processes protecting at once all end up with the one key.
    void racingProcessesShareOneKey()
    {
        if (!qgetenv("VORNEXA_CHILD_DATA_HOME").isEmpty())
            QSKIP("not inside a child");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        QList<QProcess *> children;
        for (int i = 0; i < 6; ++i) {
            auto *child = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VORNEXA_CHILD_DATA_HOME"), QString::fromLocal8Bit(dataHome));
            child->setProcessEnvironment(env);
            children << child;
        }
        for (QProcess *child : children)
            child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("childProtect")});
        QSet<QByteArray> blobs;
        for (QProcess *child : children) {
            QVERIFY(child->waitForFinished(30000));
            QCOMPARE(child->exitCode(), 0);
            const QByteArray out = child->readAllStandardOutput();
            const int start = out.indexOf("BLOB:");
            QVERIFY2(start >= 0, out.constData());
            blobs.insert(QByteArray::fromBase64(out.mid(start + 5, out.indexOf('\n', start) - start - 5)));
        }
        QCOMPARE(blobs.size(), children.size());
        for (const QByteArray &blob : qAsConst(blobs)) {
            QByteArray plain;
            QVERIFY(DataProtection::unprotect(blob, &plain));
            QCOMPARE(plain, QByteArray("raced"));
        }
        qDeleteAll(children);
    }

    void childProtect()
    {
        const QByteArray dataHome = qgetenv("VORNEXA_CHILD_DATA_HOME");
        if (dataHome.isEmpty())
            QSKIP("runs only as a child of racingProcessesShareOneKey");
        qputenv("XDG_DATA_HOME", dataHome);
        QByteArray blob;
        QVERIFY(DataProtection::protect("raced", &blob));
        printf("BLOB:%s\n", blob.toBase64().constData());
        fflush(stdout);
    }
};

VORNEXA_TEST_MAIN_CORE(TestDataProtection)
#include "tst_dataprotection.moc"
