// CPU use of the workstation during a live 60-second scan on the X display,
// fed by a loopback UDP device peer that sends the programmed ON packet
// every 200 ms (as the end-to-end live scan test does). The workstation's
// own CPU time is read from /proc/<pid>/stat (user plus system) once a
// second. The baseline is the same window idle before the scan, in the same
// run; the idle and scanning seconds are printed with min, median and max
// and the ratio of the medians.
//
//   bench_livescan_cpu [--idle SECONDS] [--packet-ms MS]
//
// Needs DISPLAY, xdotool and an unlocked keyring; bench/charts/livescan-cpu.sh
// provides them on a virtual display of a chosen size.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>
#include <QVector>

#include <algorithm>

#include <unistd.h>

namespace {

const QByteArray onPacket = QByteArray::fromHex("A55A01");
const QByteArray offPacket = QByteArray::fromHex("A55A00");
// The scan starts 7 s after F5 and runs 60 s; the measured stretch keeps a
// second clear of either end.
constexpr int kStartDelayMs = 7000;
constexpr int kScanSeconds = 60;
constexpr int kMarginMs = 1000;

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU seconds (user plus system) the process has used so far, or -1.
double cpuSeconds(const QString &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold blanks; fields count after it.
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return -1.0;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // After the name: state is field 3, utime field 14, stime field 15.
    if (fields.size() < 13)
        return -1.0;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

struct Spread
{
    double min = 0, median = 0, max = 0, mean = 0;
};

Spread spreadOf(QVector<double> values)
{
    Spread s;
    if (values.isEmpty())
        return s;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    s.min = values.first();
    s.max = values.last();
    s.median = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
    double sum = 0;
    for (double v : values)
        sum += v;
    s.mean = sum / n;
    return s;
}

// Percent of one core in each whole second of the stretch, and the average
// over all of it.
struct Stretch
{
    QVector<double> perSecond;
    double average = 0;
};

Stretch measure(const QString &pid, int seconds)
{
    Stretch stretch;
    QElapsedTimer wall;
    wall.start();
    const double first = cpuSeconds(pid);
    double previous = first;
    qint64 previousMs = 0;
    for (int i = 0; i < seconds; ++i) {
        wait(int(std::max<qint64>(0, (i + 1) * 1000 - wall.elapsed())));
        const double now = cpuSeconds(pid);
        const qint64 nowMs = wall.elapsed();
        if (now < 0 || previous < 0)
            break;
        stretch.perSecond.append(100.0 * (now - previous) / ((nowMs - previousMs) / 1000.0));
        previous = now;
        previousMs = nowMs;
    }
    if (first >= 0 && previous >= 0 && previousMs > 0)
        stretch.average = 100.0 * (previous - first) / (previousMs / 1000.0);
    return stretch;
}

QString line(const QString &label, const Stretch &stretch)
{
    const Spread s = spreadOf(stretch.perSecond);
    return QStringLiteral("%1 average %2 %   per second min / median / max %3 / %4 / %5 %  (%6 s)\n")
        .arg(label, -18)
        .arg(stretch.average, 5, 'f', 1)
        .arg(s.min, 5, 'f', 1)
        .arg(s.median, 5, 'f', 1)
        .arg(s.max, 5, 'f', 1)
        .arg(stretch.perSecond.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    vornexa::test::applyApplicationIdentity();
    QTextStream out(stdout);
    int idleSeconds = 10;
    int packetMs = 200;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--idle"))
            idleSeconds = std::max(3, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--packet-ms"))
            packetMs = std::max(1, args.at(++i).toInt());
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "needs an X display (see bench/charts/livescan-cpu.sh)\n";
        return 2;
    }

    // This process writes the workstation's client into the same protected
    // files the workstation reads: the same home, folders and data root.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(".cache").toLocal8Bit());
    qputenv("HALCYRENTIX_DATA_ROOT", home.filePath("data-root").toLocal8Bit());

    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) {
        out << "no free loopback UDP port\n";
        return 1;
    }
    const quint16 port = probe.localPort();
    probe.close();
    const QString endpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);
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
    if (!WorkstationProcess::seedConfig(home, QJsonDocument(config).toJson())) {
        out << "cannot write the configuration\n";
        return 1;
    }
    QString error;
    ClientIntakeAnswers answers;
    answers.setValue("name", QStringLiteral("Bench Client"));
    answers.setValue("age", QStringLiteral("38"));
    answers.setValue("height", QStringLiteral("170"));
    answers.setValue("weight", QStringLiteral("68"));
    answers.male = false;
    if (!prepareProtectedStorage(&error) || !saveClientIntakeRecord(buildClientIntakeRecord(answers), &error)) {
        out << "cannot store the client: " << error << "\n";
        return 1;
    }

    WorkstationProcess workstation(home, {"VORNEXA_RESUME_STORED_CLIENT=1"});
    if (!workstation.waitForStarted()) {
        out << "the workstation did not start\n";
        return 1;
    }
    const QString window = workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern());
    if (window.isEmpty()) {
        out << "the main window did not show\n";
        return 1;
    }

    QUdpSocket peer;
    int sent = 0;
    QTimer sender;
    sender.setInterval(packetMs);
    QObject::connect(&sender, &QTimer::timeout, &peer, [&] {
        if (peer.writeDatagram(onPacket, QHostAddress::LocalHost, port) == onPacket.size())
            ++sent;
    });
    sender.start();

    // Let the window settle and the device link come up, then the idle
    // baseline: the same window, linked, not scanning.
    wait(3000);
    const Stretch idle = measure(workstation.pid(), idleSeconds);

    // F5 through the window; pressed again during the start delay in case
    // the first press came early (a press during the delay is ignored).
    QElapsedTimer sinceF5;
    sinceF5.start();
    for (int press = 0; press < 2; ++press) {
        vornexa::test::runProcess("xdotool", {"windowfocus", "--sync", window}, {}, 5000);
        vornexa::test::runProcess("xdotool", {"key", "--window", window, "F5"}, {}, 5000);
        wait(700);
    }
    wait(int(std::max<qint64>(0, kStartDelayMs + kMarginMs - sinceF5.elapsed())));
    const int scanSeconds = kScanSeconds - 2 * kMarginMs / 1000;
    const Stretch scanning = measure(workstation.pid(), scanSeconds);
    sender.stop();
    const bool running = workstation.process.state() == QProcess::Running;

    out << QStringLiteral("workstation CPU use in % of one core, peer packet every %1 ms (%2 sent)\n")
               .arg(packetMs)
               .arg(sent);
    out << line(QStringLiteral("idle window:"), idle);
    out << line(QStringLiteral("live scan:"), scanning);
    const Spread idleSpread = spreadOf(idle.perSecond);
    const Spread scanSpread = spreadOf(scanning.perSecond);
    out << QStringLiteral("ratio of medians (scan / idle): %1\n")
               .arg(idleSpread.median > 0 ? scanSpread.median / idleSpread.median : 0.0, 0, 'f', 2);
    if (!running)
        out << "the workstation ended during the scan: the figures are not valid\n";
    out.flush();
    workstation.process.terminate();
    workstation.process.waitForFinished(10000);
    return running ? 0 : 1;
}
