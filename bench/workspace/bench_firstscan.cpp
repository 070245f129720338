// The first live scan after start-up against the next one, in freshly
// started workstation processes on the X display, measured from outside.
//
// Each round starts the workstation anew on the same data root (a stored
// scan history of real size, 500 records unless told), feeds it from a
// loopback UDP device peer that sends the programmed ON packet every 200 ms,
// presses F5 through the window, waits for the result workspace, closes it
// and runs a second scan the same way. The second scan of the same process is
// the baseline: the same work on a window that has done it once. The two
// cannot swap places, so the rounds are the processes.
//
// The completion's moment is the one thing the workstation tells
// (VORNEXA_SCAN_PROBE=1 prints it on the monotonic clock). Everything else
// is seen from this process through the X server:
// - the window's answers: a _NET_WM_PING client message goes to the main
//   window every 5 ms and the workstation's event loop sends each back when
//   it next handles its events, so the longest time a ping waited is the
//   longest the window did not answer (painting and layout included);
// - the result: the moment the X server maps the window titled
//   "VORNEXA · Scan report", and the first ping answered after it (the
//   window shown and answering).
// The freeze of a completion is the longest ping wait from the completing
// tick until the result workspace has been quiet (no wait over 100 ms) for
// two seconds after it showed, so the cards it builds after showing count
// too.
//
// Prints min, median and max of both scans and of the ratio within each
// process; aims: the first scan's result within 1.20x of the second's in
// every process, and its longest freeze within 1.20x of the second's.
//
//   bench_firstscan [--rounds N] [--history N] [--launcher "command ..."]
//
// Needs DISPLAY, xdotool and an unlocked keyring;
// bench/workspace/firstscan.sh provides them on a virtual display.

#include "BenchSides.h"
#include "EngineScanRecords.h"
#include "TestSupport.h"
#include "WorkstationProcess.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include <poll.h>

using namespace vornexa::bench;

namespace {

const QByteArray kOnPacket = QByteArray::fromHex("A55A01");
const QByteArray kOffPacket = QByteArray::fromHex("A55A00");
constexpr int kPacketMs = 200;
constexpr int kPingMs = 5;
// A completion is over once the window has answered every ping within this
// for kQuietMs after the result showed (or kSettleLimitMs passed).
constexpr double kQuietWaitMs = 100;
constexpr double kQuietMs = 2000;
constexpr double kSettleLimitMs = 30000;
// The start delay and the minute, with room for a loaded machine.
constexpr int kCompletionWaitMs = 120000;
constexpr double kAim = 1.2;
const char kReportTitle[] = "^VORNEXA \u00b7 Scan report$";
const char kProbeMarker[] = "VORNEXA_SCAN_PROBE completed_monotonic_ms=";

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Lets this process's own event loop run (the device peer sends from it).
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Watches the workstation's windows through a connection of its own, on a
// thread of its own: pings the target window every kPingMs and notes when
// each answer comes back, and notes every window the X server maps.
class WindowWatcher
{
public:
    ~WindowWatcher()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    bool open()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (!m_connection || xcb_connection_has_error(m_connection))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_protocols = internAtom(m_connection, "WM_PROTOCOLS");
        m_ping = internAtom(m_connection, "_NET_WM_PING");
        m_delete = internAtom(m_connection, "WM_DELETE_WINDOW");
        // The toolkit sends its answers to the root window for whoever
        // listens to the root's structure; the map notices of top-level
        // windows go to those who listen to its substructure.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void setTarget(xcb_window_t window) { m_target.store(window); }

    // Asks the window to close, as a window manager's close button does.
    void closeWindow(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_delete;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    // The longest a ping sent within [fromMs, toMs] waited for its answer (one
    // still unanswered counts until now).
    double longestWaitMs(double fromMs, double toMs) const
    {
        QMutexLocker lock(&m_mutex);
        const double now = monotonicMs();
        double longest = 0;
        for (const Ping &ping : m_pings) {
            if (ping.sentMs >= fromMs && ping.sentMs <= toMs)
                longest = std::max(longest, (ping.answeredMs >= 0 ? ping.answeredMs : now) - ping.sentMs);
        }
        return longest;
    }

    // When the window was first mapped at or after afterMs; -1 when not seen.
    double mappedMs(xcb_window_t window, double afterMs) const
    {
        QMutexLocker lock(&m_mutex);
        for (const Mapped &mapped : m_mapped) {
            if (mapped.window == window && mapped.ms >= afterMs)
                return mapped.ms;
        }
        return -1;
    }

    // When the first answer came after afterMs; -1 when none yet.
    double firstAnswerAfter(double afterMs) const
    {
        QMutexLocker lock(&m_mutex);
        double first = -1;
        for (const Ping &ping : m_pings) {
            if (ping.answeredMs > afterMs && (first < 0 || ping.answeredMs < first))
                first = ping.answeredMs;
        }
        return first;
    }

private:
    struct Ping
    {
        double sentMs = 0;
        double answeredMs = -1;
    };
    struct Mapped
    {
        xcb_window_t window = 0;
        double ms = 0;
    };

    void run()
    {
        double nextPing = 0;
        while (!m_stop.load() && !xcb_connection_has_error(m_connection)) {
            const double now = monotonicMs();
            const xcb_window_t target = m_target.load();
            if (target && now >= nextPing) {
                sendPing(target, now);
                nextPing = now + kPingMs;
            }
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&descriptor, 1, int(std::ceil(std::max(1.0, nextPing - monotonicMs()))));
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                handle(event, monotonicMs());
                std::free(event);
            }
        }
    }

    void sendPing(xcb_window_t target, double now)
    {
        std::uint32_t sequence = 0;
        {
            QMutexLocker lock(&m_mutex);
            sequence = std::uint32_t(m_pings.size());
            m_pings.push_back({now, -1});
        }
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = target;
        event.type = m_protocols;
        event.data.data32[0] = m_ping;
        event.data.data32[1] = XCB_CURRENT_TIME;
        event.data.data32[2] = target;
        event.data.data32[3] = sequence;
        xcb_send_event(m_connection, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    void handle(const xcb_generic_event_t *event, double now)
    {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (message->window != m_root || message->type != m_protocols || message->data.data32[0] != m_ping)
                return;
            QMutexLocker lock(&m_mutex);
            const std::uint32_t sequence = message->data.data32[3];
            if (sequence < m_pings.size() && m_pings[sequence].answeredMs < 0)
                m_pings[sequence].answeredMs = now;
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            QMutexLocker lock(&m_mutex);
            m_mapped.push_back({map->window, now});
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = 0;
    xcb_atom_t m_ping = 0;
    xcb_atom_t m_delete = 0;
    std::atomic<xcb_window_t> m_target{0};
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    std::vector<Ping> m_pings;
    std::vector<Mapped> m_mapped;
    std::thread m_thread;
};

struct ScanFigures
{
    bool ok = false;
    QString failure;
    double resultMs = 0; // completion until the result workspace is mapped
    double shownMs = 0;  // completion until it first answered after that
    double freezeMs = 0; // the longest the window did not answer meanwhile
};

// The workstation's window with the given title, or 0.
xcb_window_t findWindow(const QString &pid, const QString &title)
{
    const auto result = vornexa::test::runProcess(
        "xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", title}, {}, 5000);
    return xcb_window_t(
        QString::fromLatin1(result.standardOutput).split('\n', Qt::SkipEmptyParts).value(0).toULong());
}

// Reads the workstation's standard output for completion markers.
class ProbeReader
{
public:
    explicit ProbeReader(QProcess &process)
        : m_process(process)
    { }

    // The completions printed so far.
    const std::vector<double> &completions()
    {
        m_buffer += m_process.readAllStandardOutput();
        int newline = 0;
        while ((newline = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(newline).trimmed();
            m_buffer.remove(0, newline + 1);
            if (line.startsWith(kProbeMarker))
                m_completions.push_back(line.mid(int(strlen(kProbeMarker))).toDouble());
        }
        return m_completions;
    }

private:
    QProcess &m_process;
    QByteArray m_buffer;
    std::vector<double> m_completions;
};

// One scan: F5 through the main window, the completion, the result
// workspace shown and settled, then closed again.
ScanFigures runScan(WorkstationProcess &workstation, xcb_window_t mainWindow, WindowWatcher &watcher,
                    ProbeReader &probe)
{
    ScanFigures figures;
    const QString window = QString::number(mainWindow);
    const std::size_t before = probe.completions().size();
    // Pressed again while the start delay runs in case the first press came
    // before the window took the focus (a press during the delay is ignored).
    for (int press = 0; press < 3; ++press) {
        vornexa::test::runProcess("xdotool", {"windowfocus", "--sync", window}, {}, 5000);
        vornexa::test::runProcess("xdotool", {"key", "--window", window, "F5"}, {}, 5000);
        wait(1000);
    }
    QElapsedTimer waited;
    waited.start();
    while (probe.completions().size() == before && waited.elapsed() < kCompletionWaitMs
           && workstation.process.state() == QProcess::Running)
        wait(50);
    if (probe.completions().size() == before) {
        figures.failure = QStringLiteral("the scan did not complete within %1 s of F5 (the workstation %2)")
                              .arg(kCompletionWaitMs / 1000)
                              .arg(workstation.process.state() == QProcess::Running ? QStringLiteral("ran on")
                                                                                     : QStringLiteral("ended"));
        return figures;
    }
    const double completed = probe.completions().back();

    xcb_window_t report = 0;
    waited.restart();
    while (!report && waited.elapsed() < 60000 && workstation.process.state() == QProcess::Running) {
        report = findWindow(workstation.pid(), QString::fromUtf8(kReportTitle));
        if (!report)
            wait(20);
    }
    const double mapped = report ? watcher.mappedMs(report, completed) : -1;
    if (mapped < 0) {
        figures.failure = report ? QStringLiteral("the result workspace showed, but its mapping was not seen (a "
                                                  "window manager on the display?)")
                                 : QStringLiteral("the result workspace did not show within 60 s of the completion");
        return figures;
    }
    // Settled: every ping answered within kQuietWaitMs for kQuietMs.
    double quietSince = monotonicMs();
    while (monotonicMs() - mapped < kSettleLimitMs) {
        wait(100);
        const double now = monotonicMs();
        if (watcher.longestWaitMs(now - 150, now) > kQuietWaitMs)
            quietSince = now;
        else if (now - quietSince >= kQuietMs)
            break;
    }
    const double answered = watcher.firstAnswerAfter(mapped);
    figures.resultMs = mapped - completed;
    figures.shownMs = (answered >= 0 ? answered : mapped) - completed;
    // From two pings before the stamp: the completing tick began a moment
    // before it printed.
    figures.freezeMs = watcher.longestWaitMs(completed - 2 * kPingMs, monotonicMs());

    watcher.closeWindow(report);
    waited.restart();
    while (findWindow(workstation.pid(), QString::fromUtf8(kReportTitle)) && waited.elapsed() < 20000)
        wait(50);
    if (findWindow(workstation.pid(), QString::fromUtf8(kReportTitle))) {
        figures.failure = QStringLiteral("the result workspace did not close");
        return figures;
    }
    wait(1000);
    figures.ok = true;
    return figures;
}

struct Round
{
    ScanFigures first;
    ScanFigures second;
    QString failure;
};

Round runRound(const QTemporaryDir &home, quint16 port, const QStringList &launcher)
{
    Round round;
    WorkstationProcess workstation(home, {"VORNEXA_RESUME_STORED_CLIENT=1", "VORNEXA_SCAN_PROBE=1"}, launcher);
    if (!workstation.waitForStarted()) {
        round.failure = QStringLiteral("the workstation did not start");
        return round;
    }
    const QString mainWindow = workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern());
    if (mainWindow.isEmpty()) {
        round.failure = QStringLiteral("the main window did not show");
        return round;
    }
    WindowWatcher watcher;
    if (!watcher.open()) {
        round.failure = QStringLiteral("cannot connect to the X display");
        return round;
    }
    watcher.setTarget(xcb_window_t(mainWindow.toULong()));

    QUdpSocket peer;
    int sent = 0;
    QTimer sender;
    sender.setInterval(kPacketMs);
    QObject::connect(&sender, &QTimer::timeout, &peer, [&] {
        if (peer.writeDatagram(kOnPacket, QHostAddress::LocalHost, port) == kOnPacket.size())
            ++sent;
    });
    sender.start();
    QElapsedTimer waited;
    waited.start();
    while (!vornexa::test::loopbackSocketInTable(QStringLiteral("/proc/net/udp"), port) && waited.elapsed() < 90000)
        wait(50);
    if (!vornexa::test::loopbackSocketInTable(QStringLiteral("/proc/net/udp"), port)) {
        round.failure = QStringLiteral("the workstation did not open the device socket within 90 s of its window");
        return round;
    }
    // Two equal ON packets make the programmed state stable.
    wait(3 * kPacketMs + 100);

    ProbeReader probe(workstation.process);
    round.first = runScan(workstation, xcb_window_t(mainWindow.toULong()), watcher, probe);
    if (!round.first.ok) {
        round.failure = QStringLiteral("first scan: ") + round.first.failure;
        return round;
    }
    round.second = runScan(workstation, xcb_window_t(mainWindow.toULong()), watcher, probe);
    if (!round.second.ok)
        round.failure = QStringLiteral("second scan: ") + round.second.failure;
    sender.stop();
    workstation.process.terminate();
    workstation.process.waitForFinished(10000);
    return round;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    vornexa::test::applyApplicationIdentity();
    int rounds = 3;
    int historyRecords = ScanConstants::kHistoryLimit;
    QStringList launcher;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds"))
            rounds = std::max(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--history"))
            historyRecords = std::clamp(args.at(++i).toInt(), 0, ScanConstants::kHistoryLimit);
        else if (args.at(i) == QLatin1String("--launcher"))
            launcher = args.at(++i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X display (see bench/workspace/firstscan.sh)\n");
        return 2;
    }
    if (vornexa::test::runProcess("xdotool", {"version"}).exitCode != 0) {
        std::fprintf(stderr, "needs xdotool\n");
        return 2;
    }

    // This process writes the client and the history into the same protected
    // files the workstation reads: the same home, folders and data root.
    QTemporaryDir home;
    WorkstationProcess::shareHomeWith(home);
    QUdpSocket portProbe;
    if (!portProbe.bind(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "no free loopback UDP port\n");
        return 1;
    }
    const quint16 port = portProbe.localPort();
    portProbe.close();
    QString error;
    ClientIntakeAnswers answers;
    answers.setValue("name", QStringLiteral("Maria Santos"));
    answers.setValue("age", QStringLiteral("42"));
    answers.setValue("height", QStringLiteral("160"));
    answers.setValue("weight", QStringLiteral("62"));
    answers.setValue("sleep", QStringLiteral("Poor"));
    answers.setValue("stress", QStringLiteral("High"));
    answers.male = false;
    answers.concerns = QStringLiteral("Tired in the afternoons, trouble sleeping");
    answers.goal = QStringLiteral("More energy at work");
    if (!WorkstationProcess::seedLoopbackDevice(home, port, kOnPacket, kOffPacket) || !prepareProtectedStorage(&error)
        || !saveClientIntakeRecord(buildClientIntakeRecord(answers), &error)
        || (historyRecords > 0
            && !saveProtectedText(QString::fromLatin1(ScanConstants::kHistoryFile),
                                  vornexa::test::engineScanHistoryText(historyRecords), &error, false))) {
        std::fprintf(stderr, "could not prepare the data root: %s\n", qPrintable(error));
        return 1;
    }

    Side firstResult, secondResult, firstShown, secondShown, firstFreeze, secondFreeze;
    int resultAimsMet = 0;
    for (int round = 0; round < rounds; ++round) {
        const Round r = runRound(home, port, launcher);
        if (!r.failure.isEmpty()) {
            std::fprintf(stderr, "round %d: %s\n", round + 1, qPrintable(r.failure));
            return 1;
        }
        std::printf("  process %d: result after %.0f / %.0f ms (first / second, %.2fx), shown and answering after "
                    "%.0f / %.0f ms, longest freeze %.0f / %.0f ms (%.2fx)\n",
                    round + 1, r.first.resultMs, r.second.resultMs, r.first.resultMs / r.second.resultMs,
                    r.first.shownMs, r.second.shownMs, r.first.freezeMs, r.second.freezeMs,
                    r.first.freezeMs / r.second.freezeMs);
        std::fflush(stdout);
        firstResult.add(r.first.resultMs);
        secondResult.add(r.second.resultMs);
        firstShown.add(r.first.shownMs);
        secondShown.add(r.second.shownMs);
        firstFreeze.add(r.first.freezeMs);
        secondFreeze.add(r.second.freezeMs);
        if (r.first.shownMs <= kAim * r.second.shownMs)
            ++resultAimsMet;
    }

    std::printf("first scan after start-up against the second, %d fresh processes, history of %d records\n",
                rounds, historyRecords);
    printSide("result workspace mapped, first scan", firstResult, "ms after completion", 1.0, 44, 0);
    printSide("result workspace mapped, second scan", secondResult, "ms after completion", 1.0, 44, 0);
    printRoundRatios("first / second", roundRatios(firstResult, secondResult));
    printSide("shown and answering, first scan", firstShown, "ms after completion", 1.0, 44, 0);
    printSide("shown and answering, second scan", secondShown, "ms after completion", 1.0, 44, 0);
    const Side shownRatios = roundRatios(firstShown, secondShown);
    printRoundRatios("first / second", shownRatios, kAim);
    std::printf("  first result within %.2fx of the second in %d of %d processes (aim: every one): %s\n", kAim,
                resultAimsMet, rounds, aimVerdict(resultAimsMet == rounds));
    printSide("longest freeze, first completion", firstFreeze, "ms", 1.0, 44, 0);
    printSide("longest freeze, second completion", secondFreeze, "ms", 1.0, 44, 0);
    printRoundRatios("first / second", roundRatios(firstFreeze, secondFreeze), kAim);
    return 0;
}
