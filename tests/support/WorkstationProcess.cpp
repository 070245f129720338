/*
 * Runs the built program as a child process inside a throw-away home and drives it from outside
 * with xdotool. The constructor starts it at once, so a test has to seed the configuration before
 * making the object. waitForStarted must succeed next, because it stores the process id that
 * waitForWindow searches by. The window id found there goes to acceptBoxAndWait, which presses
 * Return until the child ends, and the destructor kills a child that is still running.
 */
#include "WorkstationProcess.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QThread>

WorkstationProcess::WorkstationProcess(const QTemporaryDir &home, const QStringList &environment,
                                       const QStringList &launcher)
{
    // The bare QT_QPA_PLATFORM entry drops the platform the test process may run under, so the
    // child starts on its default one.
    const QStringList entries = QStringList{QStringLiteral("QT_QPA_PLATFORM"),
                                            QStringLiteral("HALCYRENTIX_DATA_ROOT=") + home.filePath("data-root")}
                                + environment;
    process.setProcessEnvironment(vornexa::test::childEnvironment(entries, home.path()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = QStringLiteral(VORNEXA_BIN_DIR "/vornexa");
    // With a launcher such as {env, -i} the command becomes env with the arguments -i and the
    // program's path.
    if (launcher.isEmpty())
        process.start(program, {});
    else
        process.start(launcher.first(), launcher.mid(1) << program);
}

WorkstationProcess::~WorkstationProcess()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // kill() only requests the end; the wait lets the child go before its QProcess is
        // destroyed.
        process.waitForFinished(5000);
    }
}

bool WorkstationProcess::waitForStarted()
{
    if (!process.waitForStarted(vornexa::test::waitBoundMs()))
        return false;
    // processId() is 0 once the child has ended, so the number is kept here for later searches.
    startedPid = QString::number(process.processId());
    return true;
}

QString WorkstationProcess::waitForWindow(const QString &titlePattern) const
{
    // xdotool matches any one condition unless told --all. A search can fail
    // outright when another test's window vanishes while it walks the tree
    // (the display is shared), so it is repeated until the deadline. A loaded
    // machine (a parallel test run on two cores) can take well over 20 s to
    // show the first window.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < vornexa::test::waitBoundMs()) {
        const auto result = vornexa::test::runProcess(
            "xdotool", {"search", "--all", "--onlyvisible", "--pid", startedPid, "--name", titlePattern}, {}, 5000);
        // Several matches come one per line and the first is taken; no output gives an empty text
        // and another round.
        const QString window = QString::fromLatin1(result.standardOutput).split('\n', Qt::SkipEmptyParts).value(0);
        if (!window.isEmpty())
            return window;
        QThread::msleep(100);
    }
    return {};
}

bool WorkstationProcess::acceptBoxAndWait(const QString &window)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (process.state() == QProcess::NotRunning)
            return true;
        vornexa::test::runProcess("xdotool", {"windowfocus", "--sync", window}, {}, 5000);
        vornexa::test::runProcess("xdotool", {"key", "Return"}, {}, 5000);
        // Twenty rounds of up to 500 ms here give the child about ten seconds, besides the time
        // xdotool takes.
        if (process.waitForFinished(500))
            return true;
    }
    return process.state() == QProcess::NotRunning;
}

bool WorkstationProcess::seedConfig(const QTemporaryDir &home, const QByteArray &json)
{
    const QString folder = home.filePath(".config/Halcyrentix/Halcyrentix");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + "/config.json");
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(json) == json.size();
}

bool WorkstationProcess::seedLoopbackDevice(const QTemporaryDir &home, quint16 port, const QByteArray &onPacket,
                                            const QByteArray &offPacket)
{
    const QString endpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);
    // toHex(' ') puts a blank between the bytes, so the bytes AA 01 are stored as the text "AA
    // 01".
    const QJsonObject config{
        {"wellness_device",
         QJsonObject{{"mode", "vorn"},
                     {"vorn", QJsonObject{{"connection_mode", "usb_live"},
                                          {"device_name", "VORN loopback peer"},
                                          {"model", "UDP test peer"},
                                          {"usb_device_id", endpoint},
                                          {"on_packet_hex", QString::fromLatin1(onPacket.toHex(' ').toUpper())},
                                          {"off_packet_hex", QString::fromLatin1(offPacket.toHex(' ').toUpper())},
                                          {"import_folder", ""}}}}}};
    return seedConfig(home, QJsonDocument(config).toJson());
}

void WorkstationProcess::shareHomeWith(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(".cache").toLocal8Bit());
    qputenv("HALCYRENTIX_DATA_ROOT", home.filePath("data-root").toLocal8Bit());
}
