// The main window's reaction to each device packet during a live scan (the
// slot the device link's packetReceived reaches: tracker, session inputs,
// activity chart, scanner pulse, throttled sound and log line), on an
// offscreen full-size window whose painting runs between bursts of packets
// as the event loop would run it, at most once per frame.
//
// Baseline in the same run: a bare widget's slot that counts the packet,
// compares it with the ON signature and asks for a repaint. The two sides
// take turns, the first side changing every round; each prints min, median
// and max of the time per packet (painting not included) and the ratio of
// medians, and the window side how many paints its charts made per 1,000
// packets. Aim: under 10 us per packet for the window's slot.
//
//   bench_windowpackets [rounds]   (default 9)

#include "BenchSides.h"
#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"
#include "device/VornConnection.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const QByteArray kOn = QByteArray::fromHex("AA01");
const QByteArray kOther = QByteArray::fromHex("BB07");

using vornexa::bench::Side;

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The baseline: what any per-packet slot on a widget costs at least.
class BareReceiver : public QWidget
{
public:
    long packets = 0;
    long on = 0;
    void packet(const QByteArray &bytes)
    {
        ++packets;
        if (bytes.size() == kOn.size() && std::memcmp(bytes.constData(), kOn.constData(), size_t(kOn.size())) == 0)
            ++on;
        update();
    }
};

// Lets the event loop paint for one frame's time.
void runOneFrame()
{
    QElapsedTimer frame;
    frame.start();
    while (frame.elapsed() < 16)
        QApplication::processEvents(QEventLoop::AllEvents, 4);
}

// Feeds count packets in bursts of `burst` (the packets one 16 ms frame
// brings at the rate asked of the whole path), painting between bursts.
// Returns the slot time per packet in ns.
template<typename Slot> double feed(int count, int burst, Slot slot)
{
    qint64 ns = 0;
    for (int sent = 0; sent < count;) {
        const int n = std::min(burst, count - sent);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < n; ++i)
            slot((sent + i) % 16 == 15 ? kOther : kOn);
        ns += timer.nsecsElapsed();
        sent += n;
        runOneFrame();
    }
    return double(ns) / count;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const vornexa::bench::IsolatedHome home;
    QApplication app(argc, argv);
    vornexa::bench::useProgramIdentity();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const int count = 20000;
    const int burst = 4000; // 16 ms of packets at 250,000 a second

    const QJsonObject intake{{"name", "Ana Reyes"}, {"age", "38"}, {"height", "158"}, {"weight", "60"}};
    if (!prepareProtectedStorage()
        || !saveProtectedJson(QString::fromLatin1(ScanConstants::kIntakeFile), QJsonDocument(intake), nullptr, false)) {
        std::fprintf(stderr, "could not prepare the data root\n");
        return 1;
    }
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    const quint16 port = probe.localPort();
    probe.close();
    WorkstationSettings &settings = workstationSettings();
    settings.configuredOnPacketHex = QStringLiteral("AA01");
    settings.configuredOffPacketHex = QStringLiteral("AA00");
    settings.configuredDeviceEndpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);
    QSettings().setValue(QStringLiteral("narration/automatic_guidance"), false);

    CameraViewer window;
    window.resize(1920, 1080);
    window.show();
    runOneFrame();
    ScanSession *session = window.scanSession();
    // Frozen session time: the countdown and the gap safeguard stand still.
    session->setClock({[] { return qint64(1000); }, [] { return QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC); }});
    window.activeClient()->name = QStringLiteral("ANA REYES");
    // One datagram from a real peer brings the link up, as a device would.
    window.deviceConnection()->close();
    if (!window.deviceConnection()->openFromSettings(settings.configuredDeviceEndpoint)) {
        std::fprintf(stderr, "the device link did not open\n");
        return 1;
    }
    QUdpSocket peer;
    peer.writeDatagram(kOn, QHostAddress::LocalHost, port);
    QElapsedTimer wait;
    wait.start();
    while (!window.isDeviceConnected() && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    window.onDevicePacketState(kOn);
    if (!window.isReadyToScan()) {
        std::fprintf(stderr, "the window is not ready to scan\n");
        return 1;
    }
    window.findChild<QPushButton *>(QStringLiteral("vornStartScanButton"))->click();
    session->startAcquisition();
    if (!session->scanActive()) {
        std::fprintf(stderr, "the scan did not start\n");
        return 1;
    }
    runOneFrame();

    PaintCounter paints;
    window.findChild<VornActivityChart *>()->installEventFilter(&paints);
    window.findChild<VornFrequencyBars *>()->installEventFilter(&paints);

    BareReceiver bare;
    bare.resize(400, 300);
    bare.show();

    Side windowTimes, bareTimes;
    long windowPackets = 0;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTurns(
            round, [&] { bareTimes.add(feed(count, burst, [&](const QByteArray &p) { bare.packet(p); })); },
            [&] {
                windowTimes.add(feed(count, burst, [&](const QByteArray &p) { window.onDevicePacketState(p); }));
                windowPackets += count;
            });
    }
    if (!session->scanActive()) {
        std::fprintf(stderr, "the scan stopped: %s\n", qPrintable(session->lastStopReason()));
        return 1;
    }

    std::printf("window's per-packet slot during a live scan, 1920x1080 offscreen, %d packets a round in bursts of "
                "%d, %d rounds (%d counted by the session)\n",
                count, burst, rounds, session->packetCount());
    vornexa::bench::printSide("bare widget slot (count, compare, update)", bareTimes, "us/packet", 1000, 40, 3);
    vornexa::bench::printSide("window slot (CameraViewer)", windowTimes, "us/packet", 1000, 40, 3);
    std::printf("  ratio of medians %.2fx; window slot %.3f us (aim < 10 us): %s; chart paints %.2f per 1000 packets\n",
                vornexa::bench::ratioOfMedians(windowTimes, bareTimes), windowTimes.median() / 1000,
                vornexa::bench::aimVerdict(windowTimes.median() < 10000), paints.paints * 1000.0 / windowPackets);
    return 0;
}
