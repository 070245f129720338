// Single-instance start of the workstation as real processes on an X
// display: a second start is refused with the "already running" box and
// touches no file; a lock left by a crashed instance is taken over.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>

namespace {

struct FileState
{
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState &other) const { return bytes == other.bytes && modified == other.modified; }
};

QMap<QString, FileState> snapshot(const QStringList &folders)
{
    QMap<QString, FileState> files;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(path, FileState{file.readAll(), QFileInfo(path).lastModified()});
        }
    }
    return files;
}

QByteArray lockOwner(const QString &lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine().trimmed();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void secondStartIsRefusedWithoutTouchingFiles();
    void lockOfACrashedInstanceIsTakenOver();
};

void TestSingleInstance::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (scripts/test.sh provides one).");
    if (vornexa::test::runProcess("xdotool", {"version"}).exitCode != 0)
        QSKIP("Needs xdotool.");
}

void TestSingleInstance::secondStartIsRefusedWithoutTouchingFiles()
{
    QTemporaryDir home;
    const QString dataRoot = home.filePath("data-root");
    const QString lockPath = dataRoot + "/Halcyrentix.lock";

    WorkstationProcess first(home);
    QVERIFY(first.waitForStarted());
    QVERIFY2(!first.waitForWindow(WorkstationProcess::mainWindowTitlePattern()).isEmpty(),
             "the first instance shows no window");
    QCOMPARE(lockOwner(lockPath), first.pid().toLatin1());
    // The data root holds client data: no access for group or others.
    QCOMPARE(QFileInfo(dataRoot).permissions() & 0x0777,
             QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QVERIFY(QFileInfo::exists(home.filePath(".config/Halcyrentix/Halcyrentix/config.json")));

    // The first instance is held still while the second one runs: whatever
    // it would still write of its own start-up (settings, caches, a cue a
    // moment after its window shows, later on a busy machine) cannot be
    // taken for the second one's doing. A stopped process keeps its lock.
    QVERIFY(::kill(pid_t(first.process.processId()), SIGSTOP) == 0);
    const QStringList watched = {dataRoot, home.filePath(".config"), home.filePath(".local/share")};
    const QMap<QString, FileState> before = snapshot(watched);
    QVERIFY(before.contains(lockPath));
    // Let a second pass of the clock show up in modification times.
    QTest::qWait(1100);

    WorkstationProcess second(home);
    QVERIFY(second.waitForStarted());
    const QString box = second.waitForWindow("VORNEXA Is Already Running");
    QVERIFY2(!box.isEmpty(), "the second instance shows no box");
    QVERIFY(second.acceptBoxAndWait(box));
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 2);

    const QMap<QString, FileState> after = snapshot(watched);
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));

    QVERIFY(::kill(pid_t(first.process.processId()), SIGCONT) == 0);
    QCOMPARE(first.process.state(), QProcess::Running);
    first.process.terminate(); // SIGTERM
    QVERIFY(first.process.waitForFinished(vornexa::test::waitBoundMs()));
}

void TestSingleInstance::lockOfACrashedInstanceIsTakenOver()
{
    QTemporaryDir home;
    const QString lockPath = home.filePath("data-root/Halcyrentix.lock");

    {
        WorkstationProcess crashed(home);
        QVERIFY(crashed.waitForStarted());
        QVERIFY(!crashed.waitForWindow(WorkstationProcess::mainWindowTitlePattern()).isEmpty());
        crashed.process.kill(); // SIGKILL: the lock file stays behind
        QVERIFY(crashed.process.waitForFinished(vornexa::test::waitBoundMs()));
        QCOMPARE(lockOwner(lockPath), crashed.pid().toLatin1());
    }

    WorkstationProcess next(home);
    QVERIFY(next.waitForStarted());
    QVERIFY2(!next.waitForWindow(WorkstationProcess::mainWindowTitlePattern()).isEmpty(),
             "the stale lock was not taken over");
    QCOMPARE(lockOwner(lockPath), next.pid().toLatin1());
    next.process.terminate();
    QVERIFY(next.process.waitForFinished(vornexa::test::waitBoundMs()));
}

VORNEXA_TEST_MAIN_CORE(TestSingleInstance)
#include "tst_singleinstance.moc"
