// The whole packet path as the program runs it, without painting: bytes
// arriving on a loopback UDP socket and on a pseudo-terminal, through the
// device link (datagrams, or framing by delimiter), ON/OFF classification,
// the debounce and the scan session's packet bookkeeping during a live scan
// (count, gap, throttles) through the session controller, exactly as the
// main window forwards them.
//
// Baseline in the same run: a plain reader of the same transport that only
// counts what arrives (QUdpSocket::readDatagram into one buffer until none
// is left, QSerialPort::readAll with a memchr count of the delimiters). A sender thread feeds both the same way;
// the two sides take turns, the first side changing every round. Each side
// prints min, median and max of the receiving thread's processor time per
// packet and the ratio of medians; the aim is a whole path over UDP under
// 1.2 times the plain reader of the same socket (a device sends about 150
// packets a second).
//
//   bench_packetpath [rounds]   (default 9)

#include "BenchSides.h"
#include "device/VornConnection.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/ScanSessionController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPort>
#include <QUdpSocket>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kOn = QByteArray::fromHex("A10100FF");
const QByteArray kOff = QByteArray::fromHex("A10000FF");
const QByteArray kOther = QByteArray::fromHex("B2071122");
// The whole UDP path against the plain reader, ratio of medians.
constexpr double kUdpAim = 1.2;

using vornexa::bench::Side;

double threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e9 + ts.tv_nsec;
}

// The device's packets: mostly ON (a device that stays ON through a scan),
// now and then another packet.
QByteArray packetAt(int index)
{
    return index % 16 == 15 ? kOther : kOn;
}

// The receiving side of one transport: what it has counted so far.
struct Receiver
{
    std::atomic<long> received{0};
};

// A device's socket: it sends every datagram from one address and port, as
// a sensor does until it restarts (the link takes only the device's).
struct DeviceSocket
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ~DeviceSocket() { ::close(fd); }
};

// Sends count datagrams to port from the device's socket in bursts that fit
// the receiving socket's buffer, waiting for the receiver to catch up after
// each burst.
void sendDatagrams(const DeviceSocket &device, quint16 port, int count, Receiver *receiver)
{
    const int fd = device.fd;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const long start = receiver->received.load();
    const int burst = 64;
    for (int sent = 0; sent < count;) {
        const int n = std::min(burst, count - sent);
        for (int i = 0; i < n; ++i) {
            const QByteArray packet = packetAt(sent + i);
            ::sendto(fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        }
        sent += n;
        while (receiver->received.load() - start < sent - burst / 2)
            std::this_thread::yield();
    }
}

// Writes count delimited packets to the terminal's master side; a full
// terminal buffer makes the write wait for the reader.
void sendToTerminal(int master, int count)
{
    QByteArray stream;
    stream.reserve(count * 5);
    for (int i = 0; i < count; ++i)
        stream += packetAt(i) + '\n';
    const char *p = stream.constData();
    qint64 left = stream.size();
    while (left > 0) {
        const ssize_t n = ::write(master, p, size_t(std::min<qint64>(left, 4096)));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                std::this_thread::yield();
                continue;
            }
            return;
        }
        p += n;
        left -= n;
    }
}

// Runs the event loop until the receiver has counted target packets.
bool waitFor(const Receiver &receiver, long target)
{
    QElapsedTimer guard;
    guard.start();
    while (receiver.received.load() < target) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (guard.elapsed() > 120000)
            return false;
    }
    return true;
}

// The program's side: a device link feeding a session controller that runs
// a live scan, as the main window wires them.
struct ProgramPath
{
    ActiveClient client;
    VornConnection connection;
    ScanSessionController controller{&client, [this] { return connection.isConnected(); }};
    Receiver counter;

    bool open(const QString &endpoint)
    {
        client.name = QStringLiteral("ANA REYES");
        // Frozen session time: the gap safeguard and the countdown stand
        // still while the benchmark runs.
        controller.session()->setClock(
            {[] { return qint64(1000); }, [] { return QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC); }});
        QObject::connect(&connection, &VornConnection::connectionChanged, &controller,
                         &ScanSessionController::onConnectionChanged);
        QObject::connect(&connection, &VornConnection::packetReceived, &controller,
                         &ScanSessionController::onPacketReceived);
        QObject::connect(&connection, &VornConnection::packetReceived, [this] { ++counter.received; });
        // As the window opens the link: the device is a sender of the
        // configured signatures, held for as long as a scan runs.
        const WorkstationSettings &settings = workstationSettings();
        connection.setDevicePacketForm(settings.configuredOnPacketHex, settings.configuredOffPacketHex);
        connection.setDeviceHold([this] {
            const ScanSession *session = controller.session();
            return session->scanPending() || session->scanActive();
        });
        return connection.openFromSettings(endpoint);
    }

    // The first ON packet makes the state ON; then a live scan starts.
    bool startScan()
    {
        if (!controller.isReadyToScan())
            return false;
        controller.requestScan();
        controller.session()->startAcquisition();
        return controller.session()->scanActive();
    }
};

// One side's round: processor time of this thread per packet, in ns.
template<typename Send> double timeRound(Receiver &receiver, int count, Send send)
{
    const long target = receiver.received.load() + count;
    const double cpuBefore = threadCpuNs();
    std::thread sender(send);
    const bool done = waitFor(receiver, target);
    sender.join();
    const double cpu = threadCpuNs() - cpuBefore;
    return done ? cpu / count : -1;
}

// Times are processor nanoseconds per packet, printed as microseconds.
void printCase(const char *what, const Side &plain, const Side &ours, double aim)
{
    std::printf("%s\n", what);
    vornexa::bench::printSide("plain reader (count only)", plain, "us/packet", 1000, 34);
    vornexa::bench::printSide("program path (link + session)", ours, "us/packet", 1000, 34);
    vornexa::bench::printRatio(ours, plain, aim);
    std::printf("  per core at the median: plain reader %.0f packets/s, program path %.0f packets/s\n",
                1e9 / plain.median(), 1e9 / ours.median());
}

bool benchUdp(int rounds, int count)
{
    ProgramPath ours;
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    const quint16 oursPort = probe.localPort();
    probe.close();
    if (!ours.open(QStringLiteral("udp://127.0.0.1:%1").arg(oursPort)))
        return false;
    const DeviceSocket oursDevice;
    const DeviceSocket plainDevice;
    sendDatagrams(oursDevice, oursPort, 1, &ours.counter);
    if (!waitFor(ours.counter, 1) || !ours.startScan()) {
        std::fprintf(stderr, "UDP: the scan did not start\n");
        return false;
    }

    QUdpSocket plainSocket;
    Receiver plain;
    if (!plainSocket.bind(QHostAddress::LocalHost, 0))
        return false;
    const quint16 plainPort = plainSocket.localPort();
    QObject::connect(&plainSocket, &QUdpSocket::readyRead, [&] {
        // One buffer, read until the socket has none, as the link reads.
        static char buffer[65536];
        for (;;) {
            const qint64 size = plainSocket.readDatagram(buffer, sizeof buffer);
            if (size < 0)
                break;
            if (size > 0)
                ++plain.received;
        }
    });

    Side plainTimes, oursTimes;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTurns(
            round,
            [&] {
                plainTimes.add(timeRound(plain, count, [&] { sendDatagrams(plainDevice, plainPort, count, &plain); }));
            },
            [&] {
                oursTimes.add(
                    timeRound(ours.counter, count, [&] { sendDatagrams(oursDevice, oursPort, count, &ours.counter); }));
            });
    }
    if (!ours.controller.session()->scanActive()) {
        std::fprintf(stderr, "UDP: the scan stopped: %s\n", qPrintable(ours.controller.session()->lastStopReason()));
        return false;
    }
    char title[160];
    std::snprintf(title, sizeof title,
                  "UDP datagrams on 127.0.0.1, %d packets a round, %d rounds, %d counted by the session", count, rounds,
                  ours.controller.session()->packetCount());
    printCase(title, plainTimes, oursTimes, kUdpAim);
    return true;
}

struct Terminal
{
    int master = -1;
    QString slave;
    Terminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Terminal()
    {
        if (master >= 0)
            ::close(master);
    }
};

bool benchTerminal(int rounds, int count)
{
    Terminal oursTerminal;
    Terminal plainTerminal;
    if (oursTerminal.slave.isEmpty() || plainTerminal.slave.isEmpty())
        return false;
    // A delimited packet keeps its delimiter, and so do the signatures.
    WorkstationSettings &settings = workstationSettings();
    settings.configuredOnPacketHex = QStringLiteral("A1 01 00 FF 0A");
    settings.configuredOffPacketHex = QStringLiteral("A1 00 00 FF 0A");
    ProgramPath ours;
    const QString endpoint = QStringLiteral("serial://device?port=%1&baud=115200&delimiter=0A")
                                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(oursTerminal.slave)));
    if (!ours.open(endpoint)) {
        std::fprintf(stderr, "terminal: the link did not open\n");
        return false;
    }
    sendToTerminal(oursTerminal.master, 1);
    if (!waitFor(ours.counter, 1) || !ours.startScan()) {
        std::fprintf(stderr, "terminal: the scan did not start (state %s, connected %d)\n",
                     qPrintable(ours.controller.session()->programmedState()),
                     int(ours.controller.session()->deviceConnected()));
        return false;
    }

    QSerialPort plainPort;
    plainPort.setPortName(plainTerminal.slave);
    plainPort.setBaudRate(115200);
    if (!plainPort.open(QIODevice::ReadOnly))
        return false;
    Receiver plain;
    QObject::connect(&plainPort, &QSerialPort::readyRead, [&] {
        const QByteArray bytes = plainPort.readAll();
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        while (const void *hit = std::memchr(p, '\n', size_t(end - p))) {
            ++plain.received;
            p = static_cast<const char *>(hit) + 1;
        }
    });

    Side plainTimes, oursTimes;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTurns(
            round,
            [&] { plainTimes.add(timeRound(plain, count, [&] { sendToTerminal(plainTerminal.master, count); })); },
            [&] {
                oursTimes.add(timeRound(ours.counter, count, [&] { sendToTerminal(oursTerminal.master, count); }));
            });
    }
    if (!ours.controller.session()->scanActive()) {
        std::fprintf(stderr, "terminal: the scan stopped: %s\n",
                     qPrintable(ours.controller.session()->lastStopReason()));
        return false;
    }
    char title[160];
    std::snprintf(title, sizeof title,
                  "pseudo-terminal, 0x0A-delimited, %d packets a round, %d rounds, %d counted by the session", count,
                  rounds, ours.controller.session()->packetCount());
    printCase(title, plainTimes, oursTimes, 0);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const vornexa::bench::IsolatedHome home;
    QCoreApplication app(argc, argv);
    vornexa::bench::useProgramIdentity();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    // The intake a live scan request checks, and the device's signatures.
    const QJsonObject intake{{"name", "Ana Reyes"}, {"age", "38"}, {"height", "158"}, {"weight", "60"}};
    if (!prepareProtectedStorage()
        || !saveProtectedJson(QString::fromLatin1(ScanConstants::kIntakeFile), QJsonDocument(intake), nullptr, false)) {
        std::fprintf(stderr, "could not prepare the data root\n");
        return 1;
    }
    WorkstationSettings &settings = workstationSettings();
    settings.configuredOnPacketHex = QStringLiteral("A1 01 00 FF");
    settings.configuredOffPacketHex = QStringLiteral("A1 00 00 FF");
    settings.configuredDeviceName = QStringLiteral("VORN Sensor");

    if (!benchUdp(rounds, 20000) || !benchTerminal(rounds, 100000))
        return 1;
    return 0;
}
