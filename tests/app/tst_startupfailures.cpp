// Start-up failures of the workstation as real processes on an X display:
// each shows its box, exits with 1 once the box is accepted, and leaves no
// lock file behind. Protected client data without its key also fails the
// self-check, with the box's text, and neither run makes a key.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include "storage/ProtectedEnvelope.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

class TestStartupFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failureBox_data();
    void failureBox();
    void protectedDataWithoutItsKeyStopsWithoutMakingOne_data();
    void protectedDataWithoutItsKeyStopsWithoutMakingOne();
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

    QTest::newRow("data root cannot be created")
        << QStringList{"HALCYRENTIX_DATA_ROOT=@HOME@/plain-file/data"} << "plain-file"
        << "Storage Error";
    QTest::newRow("configuration folder cannot be created")
        << QStringList{"XDG_CONFIG_HOME=@HOME@/plain-file"} << "plain-file"
        << "Settings Error";
    QTest::newRow("protected storage cannot be prepared") << QStringList() << "data-root/backups"
                                                          << "Protected Data Error";
}

void TestStartupFailures::failureBox()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, blockingFile);
    QFETCH(QString, title);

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
    QCOMPARE(workstation.process.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(home.filePath("data-root/Halcyrentix.lock")));
}

void TestStartupFailures::protectedDataWithoutItsKeyStopsWithoutMakingOne_data()
{
    QTest::addColumn<QByteArray>("key"); // the child's key file; empty: none
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("spaced");    // the envelope written with blanks, as the store still reads it
    QTest::addColumn<QString>("stored"); // where the envelope is, under the home
    const QString clients = QStringLiteral("data-root/clients.json");
    const QString backup = QStringLiteral("data-root/backups/clients.20261201-101010-000.json");
    QTest::newRow("keys folder moved away") << QByteArray() << "The key file is missing." << false << clients;
    QTest::newRow("key cut short") << QByteArray("0123456789") << "The data protection key is damaged." << false
                                   << clients;
    QTest::newRow("no key, spaced envelope") << QByteArray() << "The key file is missing." << true << clients;
    QTest::newRow("no key, spaced envelope only in backups")
        << QByteArray() << "The key file is missing." << true << backup;
}

void TestStartupFailures::protectedDataWithoutItsKeyStopsWithoutMakingOne()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, reason);
    QFETCH(bool, spaced);
    QFETCH(QString, stored);

    QTemporaryDir home;
    // Client data protected with this test's own key, which the child has
    // not got: a profile restored without its keys folder.
    QString error;
    QByteArray envelope = protectJsonDocument(QJsonDocument(QJsonArray{QJsonObject{{"name", "MARIA SANTOS"}}}), &error);
    QVERIFY2(!envelope.isEmpty(), qPrintable(error));
    if (spaced)
        envelope = QJsonDocument::fromJson(envelope).toJson(QJsonDocument::Indented).replace("\":", "\" :");
    const QString clients = home.filePath(stored);
    QVERIFY(QDir().mkpath(QFileInfo(clients).absolutePath()));
    QVERIFY(vornexa::test::writeBytes(clients, envelope));
    const QString keyPath = home.filePath(".local/share/Halcyrentix/Halcyrentix/keys/data-protection.key");
    if (!key.isEmpty()) {
        QVERIFY(vornexa::test::writeBytes(keyPath, key));
        QVERIFY(::chmod(QFile::encodeName(keyPath).constData(), 0600) == 0);
    }

    const QString expected = QStringLiteral("VORNEXA could not initialize protected client storage.\n\n"
                                            "The data protection key %1 cannot open the protected client data in "
                                            "%2: %3 No new key was made; restore the key file that belongs to this "
                                            "data.")
                                 .arg(keyPath, clients, reason);
    const auto check = vornexa::test::runProcess(
        QStringLiteral(VORNEXA_BIN_DIR "/vornexa"), {"--self-check"},
        {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.filePath(".config"),
         "XDG_DATA_HOME=" + home.filePath(".local/share"), "XDG_CACHE_HOME=" + home.filePath(".cache"),
         "HALCYRENTIX_DATA_ROOT=" + home.filePath("data-root"), "QT_QPA_PLATFORM"});
    QVERIFY(check.finished);
    QCOMPARE(check.exitCode, 1);
    QJsonObject keyCheck;
    for (const QJsonValue &item : QJsonDocument::fromJson(check.standardOutput).object().value("checks").toArray()) {
        if (item.toObject().value("name").toString() == "data_protection_key")
            keyCheck = item.toObject();
    }
    QCOMPARE(keyCheck.value("passed").toBool(true), false);
    QCOMPARE(keyCheck.value("detail").toString(), expected);

    WorkstationProcess workstation(home);
    QVERIFY(workstation.waitForStarted());
    const QString box = workstation.waitForWindow("^Protected Data Error");
    QVERIFY2(!box.isEmpty(), "no Protected Data Error box");
    QVERIFY(workstation.acceptBoxAndWait(box));
    QCOMPARE(workstation.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(workstation.process.exitCode(), 1);

    QCOMPARE(vornexa::test::readBytes(keyPath), key);
    QCOMPARE(QFileInfo::exists(keyPath), !key.isEmpty());
    QCOMPARE(vornexa::test::readBytes(clients), envelope);
    // Nothing was written with a new key: no file beside the stored one.
    QStringList written = QDir(home.filePath("data-root")).entryList({"*.json"}, QDir::Files)
                          + QDir(home.filePath("data-root/backups")).entryList(QDir::Files);
    QCOMPARE(written, QStringList{QFileInfo(clients).fileName()});
}

VORNEXA_TEST_MAIN_CORE(TestStartupFailures)
#include "tst_startupfailures.moc"
