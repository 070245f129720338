// Start-up failures of the workstation as real processes on an X display:
// each shows its box, exits with 1 once the box is accepted, and leaves no
// lock file behind.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestStartupFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failureBox_data();
    void failureBox();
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

VORNEXA_TEST_MAIN_CORE(TestStartupFailures)
#include "tst_startupfailures.moc"
