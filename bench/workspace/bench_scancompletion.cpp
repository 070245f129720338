// Completing a live scan with a full history of 500 records of real size
// (built by the rule engine from rich intakes, about 180 KB each): the
// time the completing tick holds the window's thread (the record is built
// there, the history is written on the session controller's thread), against
// the same completion writing the history on the window's thread. Also the
// time until the record is stored, and the most memory the process had in
// use during the completion above what it had in use before (the
// allocator's figures, sampled every millisecond), beside the history
// file's size.
// The first completion with the full history is measured apart, from the
// idle size the process had before any large history was loaded (what a
// freshly started window has), and the idle size after every round shows
// whether memory is left behind by each save. The first completion's
// record is stored within 1.2 times a later one's (aim): the places of the
// history's records are learned while its scan starts and runs, as in the
// window, so its save splices too.
// The two sides take turns, the first changing every round; each prints min,
// median and max and the ratio of medians. Aim: under 50 ms on the thread.
//
//   bench_scancompletion [rounds]   (default 7)

#include "BenchSides.h"
#include "EngineScanRecords.h"
#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanHistoryWriter.h"
#include "workspace/session/ScanResultRecord.h"
#include "workspace/session/ScanSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace vornexa::bench;

namespace {

const QByteArray kOn = QByteArray::fromHex("AA01");

// The process's resident size in KiB, from /proc/self/statm (its second
// field, in pages); -1 when it cannot be read.
qint64 residentKiB()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long size = 0;
    long resident = -1;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? qint64(resident) * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The memory the process's allocator has handed out and not had back
// (blocks in use on its heaps and its own mappings), in KiB. The resident
// size does not show a completion: the allocator keeps the pages of what
// earlier completions freed and hands them out again, so the resident size
// stays flat while the completion builds and saves its record.
qint64 inUseKiB()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
#else
    return residentKiB();
#endif
}

// The most memory in use while it runs, read every millisecond on a thread
// of its own, so a peak made and given back on another thread between two
// points of the completion shows too. The idle figure is the first reading,
// taken once the sampler runs (idleKiB()).
class InUsePeak
{
public:
    InUsePeak()
        : m_thread([this] {
            m_peak.store(inUseKiB());
            m_idle.store(m_peak.load());
            while (!m_stop.load()) {
                const qint64 now = inUseKiB();
                if (now > m_peak.load())
                    m_peak.store(now);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    { }
    ~InUsePeak() { stop(); }

    // The memory in use at the first reading, once the sampler runs.
    qint64 idleKiB() const
    {
        while (m_idle.load() < 0)
            std::this_thread::yield();
        return m_idle.load();
    }

    // Stops sampling (one last reading included) and returns the peak.
    qint64 stop()
    {
        if (m_thread.joinable()) {
            m_stop.store(true);
            m_thread.join();
            const qint64 now = inUseKiB();
            if (now > m_peak.load())
                m_peak.store(now);
        }
        return m_peak.load();
    }

private:
    std::atomic<qint64> m_peak{-1};
    std::atomic<qint64> m_idle{-1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Completion
{
    double threadMs = 0; // the completing tick
    double storedMs = 0; // from the tick until the record is stored
    qint64 idleKiB = 0;          // resident before the completion
    qint64 peakAboveIdleKiB = 0; // most memory in use above what was in use before
    bool ok = false;
    QString failure; // why ok is false
};

// How many times the writer has learned the history's places.
std::atomic<int> g_prepared{0};

// One live scan on a fake clock with a packet every second; times the tick
// that completes it and waits until its record is stored. The fake clock
// runs the minute at once: before the last tick it waits for what the
// writer learns during a real scan's 67 seconds.
Completion completeOnce(ScanHistoryWriter *writer)
{
    qint64 monotonic = 100000;
    ScanSession session;
    session.setClock({[&monotonic] { return monotonic; },
                      [&monotonic] { return QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC).addMSecs(monotonic); }});
    session.setActiveClientName(QStringLiteral("ANA REYES"));
    session.setSignatures(QStringLiteral("AA01"), QStringLiteral("AA00"));
    session.setDeviceIdentity(QStringLiteral("VORN Sensor"), QStringLiteral("VX-1"),
                              QStringLiteral("udp://127.0.0.1:5000"));
    session.setLinkProbe([] { return true; });
    session.setHistoryWriter(writer);
    bool stored = false;
    bool storedOk = false;
    QString saveError;
    QObject::connect(&session, &ScanSession::historySaveFailed, [&](const QString &error) { saveError = error; });
    QObject::connect(&session, &ScanSession::historySaveFinished, [&](bool ok) {
        stored = true;
        storedOk = ok;
    });

    session.onDeviceDisconnectedDuringScan(true, QStringLiteral("connected"));
    session.onDevicePacketState(kOn);
    const int preparedBefore = g_prepared.load();
    session.requestScan();
    while (writer && g_prepared.load() == preparedBefore)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    monotonic += ScanConstants::kStartDelayMs;
    session.startAcquisition();
    for (int second = 1; second < 60; ++second) {
        monotonic += 1000;
        session.onDevicePacketState(kOn);
        session.onScanTick();
    }
    monotonic += 1000;

    Completion result;
    QCoreApplication::processEvents();
    const qint64 idle = residentKiB();
    InUsePeak peak;
    const qint64 idleInUse = peak.idleKiB();
    QElapsedTimer timer;
    timer.start();
    session.onScanTick();
    result.threadMs = timer.nsecsElapsed() / 1e6;
    if (!session.scanCompleted()) {
        result.failure = QStringLiteral("the scan did not complete: %1")
                             .arg(session.lastStopReason().isEmpty() ? QStringLiteral("no stop reason")
                                                                     : session.lastStopReason());
        return result;
    }
    while (!stored)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    result.storedMs = timer.nsecsElapsed() / 1e6;
    result.idleKiB = idle;
    result.peakAboveIdleKiB = peak.stop() - idleInUse;
    result.ok = storedOk;
    if (!storedOk)
        result.failure = QStringLiteral("the record was not stored: %1")
                             .arg(saveError.isEmpty() ? QStringLiteral("no reason given") : saveError);
    return result;
}

// Writes the full history from a child process (this program, run with
// --write-history), so that the measuring process never parses it first.
bool writeFullHistory(const QString &name, QString *error)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-history"), name});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        *error = QString::fromLocal8Bit(child.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const bool writeHistory = argc == 3 && QByteArray(argv[1]) == "--write-history";
    // The child keeps the parent's home, data root and key.
    std::optional<IsolatedHome> home;
    if (!writeHistory)
        home.emplace();
    QCoreApplication app(argc, argv);
    useProgramIdentity();
    if (writeHistory) {
        // The child: the parent's data root and key, from its environment.
        QString error;
        if (!saveProtectedText(QString::fromLocal8Bit(argv[2]),
                               vornexa::test::engineScanHistoryText(ScanConstants::kHistoryLimit), &error, false)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    const QString history = QString::fromLatin1(ScanConstants::kHistoryFile);
    const QJsonObject intake{{"name", "Ana Reyes"}, {"age", "38"},     {"height", "158"}, {"weight", "60"},
                             {"gender", "Female"},  {"sleep", "Poor"}, {"stress", "High"}};
    QString error;
    if (!prepareProtectedStorage(&error)
        || !saveProtectedJson(QString::fromLatin1(ScanConstants::kIntakeFile), QJsonDocument(intake), &error, false)
        || !saveProtectedText(history, vornexa::test::engineScanHistoryText(8), &error, false)) {
        std::fprintf(stderr, "could not prepare the data root: %s\n", qPrintable(error));
        return 1;
    }

    ScanHistoryWriter writer;
    writer.setPrepareFunction([] {
        ScanResultRecord::learnHistory();
        ++g_prepared;
    });
    // Warm-up on a short history: the first completion creates and seeds
    // the knowledge base.
    for (ScanHistoryWriter *side : {&writer, static_cast<ScanHistoryWriter *>(nullptr)}) {
        const Completion warmUp = completeOnce(side);
        if (!warmUp.ok) {
            std::fprintf(stderr, "a warm-up completion failed: %s\n", qPrintable(warmUp.failure));
            return 1;
        }
    }
    // The full history is written by a child process, so that this one has
    // never held it before its first completion with it.
    if (!writeFullHistory(history, &error)) {
        std::fprintf(stderr, "could not write the full history: %s\n", qPrintable(error));
        return 1;
    }
    const Completion first = completeOnce(&writer);
    if (!first.ok) {
        std::fprintf(stderr, "the first completion with the full history failed: %s\n", qPrintable(first.failure));
        return 1;
    }
    std::vector<qint64> idleAfter;

    Side inThread, inThreadPeak, oursThread, oursStored, oursPeak;
    bool failed = false;
    const auto complete = [&](int round, bool plain) {
        const Completion c = completeOnce(plain ? nullptr : &writer);
        if (!c.ok) {
            std::fprintf(stderr, "round %d: %s\n", round + 1, qPrintable(c.failure));
            failed = true;
            return;
        }
        idleAfter.push_back(c.idleKiB);
        if (plain) {
            inThread.add(c.threadMs);
            inThreadPeak.add(c.peakAboveIdleKiB);
        } else {
            oursThread.add(c.threadMs);
            oursStored.add(c.storedMs);
            oursPeak.add(c.peakAboveIdleKiB);
        }
    };
    for (int round = 0; round < rounds && !failed; ++round)
        takeTurns(
            round, [&] { complete(round, true); }, [&] { complete(round, false); });
    if (failed)
        return 1;

    const double fileMb = QFileInfo(dataFilePath(history)).size() / 1048576.0;
    std::printf("scan completion with a full history of %d records (%.1f MiB stored), %d rounds\n",
                ScanConstants::kHistoryLimit, fileMb, rounds);
    printSide("history written on the window's thread", inThread, "ms on the thread", 1.0, 46, 1);
    printSide("history on the controller's thread", oursThread, "ms on the thread", 1.0, 46, 1);
    std::printf("  ratio of medians %.3fx; on the thread %.1f ms (aim < 50 ms): %s\n",
                oursThread.median() / inThread.median(), oursThread.median(), aimVerdict(oursThread.median() < 50));
    printSide("record stored after (controller's thread)", oursStored, "ms", 1.0, 46, 1);
    // In KiB: the history is saved in place, so the peak is far below the
    // file's size and a MiB figure would round it away.
    printSide("in use above idle, window's thread", inThreadPeak, "KiB at the peak", 1.0, 46, 0);
    printSide("in use above idle, controller's thread", oursPeak, "KiB at the peak", 1.0, 46, 0);
    std::printf("  in use above idle at the median %.0f KiB (aim: under three times the file, %.1f MiB): %s\n",
                oursPeak.median(), 3 * fileMb, aimVerdict(oursPeak.median() / 1024.0 < 3 * fileMb));
    std::printf("  first completion with the full history: resident %.1f MiB, in use above idle at the peak %lld KiB "
                "(aim: under "
                "%.1f MiB): %s\n",
                first.idleKiB / 1024.0, first.peakAboveIdleKiB, 3 * fileMb,
                aimVerdict(first.peakAboveIdleKiB / 1024.0 < 3 * fileMb));
    const double firstRatio = first.storedMs / oursStored.median();
    std::printf("  first completion with the full history: record stored after %.1f ms, %.2fx the later median "
                "(aim <= 1.20x): %s\n",
                first.storedMs, firstRatio, aimVerdict(firstRatio <= 1.2));
    std::printf("  idle before each later completion:");
    for (const qint64 idle : idleAfter)
        std::printf(" %.1f", idle / 1024.0);
    std::printf(" MiB (growth %.1f MiB over the first)\n", (idleAfter.back() - first.idleKiB) / 1024.0);
    return 0;
}
