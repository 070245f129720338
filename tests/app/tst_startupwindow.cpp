// The main window as start-up leaves it, seen from outside on the X display:
// it covers the whole screen even where no window manager runs (a kiosk X
// session honours no full-screen request by itself), and shows as promptly
// from an installation whose narration pack is damaged.

#include "InstallationFixture.h"
#include "TestSupport.h"
#include "WorkstationProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QSize displaySize()
{
    const auto result = vornexa::test::runProcess("xdotool", {"getdisplaygeometry"});
    const QList<QByteArray> parts = result.standardOutput.trimmed().split(' ');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

QRect windowGeometry(const QString &window)
{
    const auto result = vornexa::test::runProcess("xdotool", {"getwindowgeometry", "--shell", window});
    QHash<QByteArray, int> values;
    for (const QByteArray &line : result.standardOutput.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1).toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

} // namespace

class TestStartupWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mainWindowCoversTheScreen();
    void aDamagedVoicePackNeverHoldsTheWindow_data();
    void aDamagedVoicePackNeverHoldsTheWindow();
};

void TestStartupWindow::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (scripts/test.sh provides one).");
    if (vornexa::test::runProcess("xdotool", {"version"}).exitCode != 0)
        QSKIP("Needs xdotool.");
}

void TestStartupWindow::mainWindowCoversTheScreen()
{
    const QSize screen = displaySize();
    QVERIFY(screen.isValid());

    QTemporaryDir home;
    WorkstationProcess workstation(home);
    QVERIFY(workstation.waitForStarted());
    const QString window = workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern());
    QVERIFY2(!window.isEmpty(), "the main window did not show");

    // The title as the window sets it, with nothing appended by the toolkit.
    const auto name = vornexa::test::runProcess("xdotool", {"getwindowname", window});
    QCOMPARE(QString::fromUtf8(name.standardOutput).trimmed(),
             QString::fromUtf8("VORNEXA — VORNEXA Wellness Center — Wellness Consultation Workspace v10.0.0"));

    // Its own layout passes may follow the first map: wait for them.
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window), QRect(QPoint(0, 0), screen), vornexa::test::waitBoundMs());

    workstation.process.terminate();
    QVERIFY(workstation.process.waitForFinished(vornexa::test::waitBoundMs()));
}

void TestStartupWindow::aDamagedVoicePackNeverHoldsTheWindow_data()
{
    QTest::addColumn<QString>("file"); // in the installation
    QTest::addColumn<qint64>("size");  // of a sparse file; 0: a named pipe
    // Opening the pipe would wait for a writer for good; hashing the clip
    // would take a minute.
    QTest::newRow("named pipe as the manifest") << "assets/audio/guidance/manifest.json" << qint64(0);
    QTest::newRow("clip of 4 GiB") << "assets/audio/guidance/en/app_ready.wav" << qint64(4LL << 30);
}

void TestStartupWindow::aDamagedVoicePackNeverHoldsTheWindow()
{
    QFETCH(QString, file);
    QFETCH(qint64, size);

    InstallationFixture installation;
    QVERIFY(installation.isValid());
    QVERIFY(installation.replaceWithDamaged(file, size));

    // The installation's own copy of the program, so that it reads that
    // installation's pack.
    QTemporaryDir home;
    WorkstationProcess workstation(home, {}, {"/bin/sh", "-c", "exec \"$0\"", installation.program()});
    QVERIFY(workstation.waitForStarted());
    const QString window = workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern());
    QVERIFY2(!window.isEmpty(), "the main window did not show");
    QVERIFY(workstation.process.state() == QProcess::Running);

    workstation.process.terminate();
    QVERIFY(workstation.process.waitForFinished(vornexa::test::waitBoundMs()));
}

VORNEXA_TEST_MAIN_CORE(TestStartupWindow)
#include "tst_startupwindow.moc"
