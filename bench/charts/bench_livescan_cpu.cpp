// CPU use of a live 60-second scan on the X display, against a bare widget
// of the scanner panel's on-screen size that repaints a cached picture with
// a gradient at 30 frames a second through the same backing store. Both
// sides count the X server's CPU with their own.
//
// The scan is fed by a loopback UDP device peer that sends the programmed ON
// packet every 200 ms (as the end-to-end live scan test does). The bare side
// runs as a child process of this program (--bare-widget) before the
// workstation starts and again after it has ended, so the two sides take
// turns on the same display. CPU time (user plus system) is read from
// /proc/<pid>/stat once a second; each side prints min, median and max of
// its per-second figures, and the ratio of the medians is printed last.
//
//   bench_livescan_cpu --xserver-pid PID --panel WxH [--bare-seconds S] [--packet-ms MS]
//
// Needs DISPLAY, xdotool and an unlocked keyring; bench/charts/livescan-cpu.sh
// provides them on a virtual display of a chosen size and passes the X
// server's process id and the panel's size on that screen.

#include "BarePanelPicture.h"
#include "TestSupport.h"
#include "WorkstationProcess.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <functional>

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

// The bare side: a window of the panel's size that paints a picture with a
// gradient, made once, over its whole area 30 times a second.
class BareWidget : public BarePanelPicture
{
public:
    explicit BareWidget(const QSize &size)
    {
        setWindowTitle(QStringLiteral("bare 30 fps widget"));
        resize(size);
        move(0, 0);
        m_timer.setInterval(33);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

int runBareWidget(const QSize &size)
{
    BareWidget widget(size);
    widget.show();
    return QApplication::exec();
}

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

// CPU seconds of all the processes together, or -1 when one is gone.
double cpuSeconds(const QStringList &pids)
{
    double total = 0;
    for (const QString &pid : pids) {
        const double seconds = cpuSeconds(pid);
        if (seconds < 0)
            return -1.0;
        total += seconds;
    }
    return total;
}

Stretch measure(const QStringList &pids, int seconds, Stretch stretch = {})
{
    QElapsedTimer wall;
    wall.start();
    const double first = cpuSeconds(pids);
    double previous = first;
    qint64 previousMs = 0;
    for (int i = 0; i < seconds; ++i) {
        wait(int(std::max<qint64>(0, (i + 1) * 1000 - wall.elapsed())));
        const double now = cpuSeconds(pids);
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

// The bare widget in a child process for a stretch of seconds (after a
// second to settle), with the X server's CPU counted in.
bool measureBare(const QString &xserverPid, const QSize &panel, int seconds, Stretch &stretch, QTextStream &out)
{
    QProcess bare;
    bare.setProgram(QCoreApplication::applicationFilePath());
    bare.setArguments(
        {QStringLiteral("--bare-widget"), QStringLiteral("%1x%2").arg(panel.width()).arg(panel.height())});
    bare.setProcessChannelMode(QProcess::ForwardedChannels);
    bare.start();
    if (!bare.waitForStarted(5000)) {
        out << "the bare widget did not start\n";
        return false;
    }
    wait(1500);
    const QString pid = QString::number(bare.processId());
    const double before = stretch.average * stretch.perSecond.size();
    const int count = stretch.perSecond.size();
    stretch = measure({pid, xserverPid}, seconds, stretch);
    // The average over both stretches, weighted by their seconds.
    const int added = stretch.perSecond.size() - count;
    const double addedAverage = stretch.average;
    stretch.average = stretch.perSecond.isEmpty() ? 0 : (before + addedAverage * added) / stretch.perSecond.size();
    const bool running = bare.state() == QProcess::Running;
    bare.terminate();
    bare.waitForFinished(5000);
    if (!running || added < seconds) {
        out << "the bare widget ended early: its figures are not valid\n";
        return false;
    }
    return true;
}

QString line(const QString &label, const Stretch &stretch)
{
    const Spread s = spreadOf(stretch.perSecond);
    return QStringLiteral("%1 average %2 %   per second min / median / max %3 / %4 / %5 %  (%6 s)\n")
        .arg(label, -34)
        .arg(stretch.average, 5, 'f', 1)
        .arg(s.min, 5, 'f', 1)
        .arg(s.median, 5, 'f', 1)
        .arg(s.max, 5, 'f', 1)
        .arg(stretch.perSecond.size());
}

} // namespace

int main(int argc, char **argv)
{
    // The bare side runs as a child of this program.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--bare-widget") {
            const QList<QByteArray> size = QByteArray(argv[i + 1]).split('x');
            QApplication app(argc, argv);
            if (size.size() != 2 || size.at(0).toInt() < 1 || size.at(1).toInt() < 1)
                return 2;
            return runBareWidget(QSize(size.at(0).toInt(), size.at(1).toInt()));
        }
    }
    QCoreApplication app(argc, argv);
    vornexa::test::applyApplicationIdentity();
    QTextStream out(stdout);
    int bareSeconds = 15;
    int packetMs = 200;
    QString xserverPid;
    QSize panel;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--bare-seconds")) {
            bareSeconds = std::max(3, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--packet-ms")) {
            packetMs = std::max(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--xserver-pid")) {
            xserverPid = args.at(++i);
        } else if (args.at(i) == QLatin1String("--panel")) {
            const QStringList size = args.at(++i).split(QLatin1Char('x'));
            if (size.size() == 2)
                panel = QSize(size.at(0).toInt(), size.at(1).toInt());
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "needs an X display (see bench/charts/livescan-cpu.sh)\n";
        return 2;
    }
    if (xserverPid.isEmpty() || cpuSeconds(xserverPid) < 0 || panel.isEmpty()) {
        out << "needs --xserver-pid of the display's X server and --panel WxH (see bench/charts/livescan-cpu.sh)\n";
        return 2;
    }

    // The bare side first, on a display nothing else draws on.
    Stretch bare;
    if (!measureBare(xserverPid, panel, bareSeconds, bare, out))
        return 1;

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
    if (!WorkstationProcess::seedLoopbackDevice(home, port, onPacket, offPacket)) {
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

    Stretch scanning;
    int sent = 0;
    bool running = false;
    {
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
        QTimer sender;
        sender.setInterval(packetMs);
        QObject::connect(&sender, &QTimer::timeout, &peer, [&] {
            if (peer.writeDatagram(onPacket, QHostAddress::LocalHost, port) == onPacket.size())
                ++sent;
        });
        sender.start();
        // Let the window settle and the device link come up.
        wait(3000);

        // F5 through the window; pressed again during the start delay in
        // case the first press came early (a press during the delay is
        // ignored).
        QElapsedTimer sinceF5;
        sinceF5.start();
        for (int press = 0; press < 2; ++press) {
            vornexa::test::runProcess("xdotool", {"windowfocus", "--sync", window}, {}, 5000);
            vornexa::test::runProcess("xdotool", {"key", "--window", window, "F5"}, {}, 5000);
            wait(700);
        }
        wait(int(std::max<qint64>(0, kStartDelayMs + kMarginMs - sinceF5.elapsed())));
        const int scanSeconds = kScanSeconds - 2 * kMarginMs / 1000;
        scanning = measure({workstation.pid(), xserverPid}, scanSeconds);
        sender.stop();
        running = workstation.process.state() == QProcess::Running;
        workstation.process.terminate();
        workstation.process.waitForFinished(10000);
    }

    // The bare side again, so that the two take turns.
    wait(1000);
    const bool bareAgain = measureBare(xserverPid, panel, bareSeconds, bare, out);

    out << QStringLiteral("CPU use in % of one core, X server included on both sides; panel %1x%2; "
                          "peer packet every %3 ms (%4 sent)\n")
               .arg(panel.width())
               .arg(panel.height())
               .arg(packetMs)
               .arg(sent);
    out << line(QStringLiteral("bare 30 fps widget + X server:"), bare);
    out << line(QStringLiteral("live scan + X server:"), scanning);
    const Spread bareSpread = spreadOf(bare.perSecond);
    const Spread scanSpread = spreadOf(scanning.perSecond);
    const double ratio = bareSpread.median > 0 ? scanSpread.median / bareSpread.median : 0.0;
    out << QStringLiteral("ratio of medians (live scan / bare widget): %1\n").arg(ratio, 0, 'f', 2);
    // A live scan should cost at most twice a bare widget repainted as
    // often; one and a half times where the design allows.
    out << QStringLiteral("aim: at most 2.00 (1.50 where the design allows): %1\n")
               .arg(ratio > 0.0 && ratio <= 1.5   ? QStringLiteral("met, also the stricter aim")
                    : ratio > 0.0 && ratio <= 2.0 ? QStringLiteral("met")
                                                  : QStringLiteral("not met"));
    if (!running)
        out << "the workstation ended during the scan: the figures are not valid\n";
    out.flush();
    return running && bareAgain ? 0 : 1;
}
