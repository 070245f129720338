// Start-up time of the workstation: wall time from starting the process to
// the first paint of its full-screen main window, and on to the moment its
// scanner panel has loaded its pictures (its start-up probe lines), against
// a bare program that shows one empty full-screen widget and prints the
// first-paint line. Three data roots: an empty one; one with realistic
// stored data (a client list of 300 clients and a full history of 500 scan
// records of real size, built by the rule engine from rich intakes, saved
// eleven times so that its 10 backups are there too, as on any workstation
// after a year of use); and the same with a large foreign file beside the
// data. The two programs take turns, the first changing every round, on the
// current DISPLAY, with a private home that the first (unmeasured) run
// fills. Each side prints min, median and max and the ratio of medians;
// then the workstation's first paint with stored data against its first
// paint with an empty root, with the aim (1.3x), and its peak memory at the
// first paint with and without the foreign file.
//
// Usage: bench_startup [rounds]   (15 by default)

#include "BenchSides.h"
#include "EngineScanRecords.h"
#include "storage/ProtectedDataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QByteArray marker = "VORNEXA_STARTUP_PROBE first_paint_ms=";
const QByteArray picturesMarker = "VORNEXA_STARTUP_PROBE pictures_loaded_ms=";

struct Run
{
    bool ok = false;
    double wallMs = 0;         // to the first paint
    double picturesWallMs = 0; // to the panel's pictures (the workstation only)
    double peakKb = 0;         // the process's peak resident memory at the first paint
};

// The peak resident memory of a running process (VmHWM), in KiB.
double peakResidentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

bool hasLine(const QByteArray &output, const QByteArray &what)
{
    const int at = output.indexOf(what);
    return at >= 0 && output.indexOf('\n', at) > 0;
}

Run runOnce(const QString &program, const QProcessEnvironment &environment, bool waitForPictures)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer wall;
    wall.start();
    process.start(program, {});
    QByteArray output;
    Run run;
    while (process.waitForReadyRead(60000) || process.bytesAvailable() > 0) {
        output += process.readAllStandardOutput();
        if (run.wallMs == 0 && hasLine(output, marker)) {
            run.wallMs = wall.nsecsElapsed() / 1e6;
            run.peakKb = peakResidentKb(process.processId());
            if (!waitForPictures) {
                run.ok = true;
                break;
            }
        }
        if (waitForPictures && hasLine(output, picturesMarker)) {
            run.picturesWallMs = wall.nsecsElapsed() / 1e6;
            const int at = output.indexOf(picturesMarker) + picturesMarker.size();
            run.ok = run.wallMs > 0 && !output.mid(at, 2).startsWith('-');
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return run;
}

using vornexa::bench::Side;

void printSide(const char *name, const Side &side)
{
    vornexa::bench::printSide(name, side, "ms", 1.0, 44, 1);
}

constexpr int kHistoryBackups = 10; // as many as the store keeps
constexpr double kStartupAim = 1.3; // stored data against an empty root, first paint
constexpr qint64 kForeignFileBytes = qint64(1) << 30;

// Fills the data root with a client list and a full scan history of records
// of real size, built by the rule engine (which also leaves its knowledge
// base there, as on any workstation after its first consultation). The
// history is saved with backups until all of them are there.
bool storeRealisticData(const QString &dataRoot)
{
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(dataRoot));
    QString error;
    if (!prepareProtectedStorage(&error))
        return false;
    QJsonArray clients;
    for (int i = 0; i < 300; ++i)
        clients.append(
            QJsonObject{{QStringLiteral("name"), QStringLiteral("CLIENT %1").arg(i)},
                        {QStringLiteral("age"), QString::number(20 + i % 60)},
                        {QStringLiteral("gender"), i % 2 ? QStringLiteral("Female") : QStringLiteral("Male")},
                        {QStringLiteral("height"), QStringLiteral("165")},
                        {QStringLiteral("weight"), QStringLiteral("62")},
                        {QStringLiteral("report_code"), QStringLiteral("R-%1").arg(i)},
                        {QStringLiteral("report_date"), QStringLiteral("2026-05-04")}});
    if (!saveProtectedJson(QStringLiteral("clients.json"), QJsonDocument(clients), &error, false))
        return false;
    const QByteArray history = vornexa::test::engineScanHistoryText(500);
    for (int save = 0; save <= kHistoryBackups; ++save) {
        if (!saveProtectedText(QStringLiteral("vorn_scan_results.json"), QByteArray(history), &error, true))
            return false;
    }
    return QDir(dataRoot + QStringLiteral("/backups")).entryList(QDir::Files).size() == kHistoryBackups;
}

struct CaseResult
{
    Side firstPaint; // the workstation's
    Side peakKb;     // the workstation's, at its first paint
};

bool runCase(const char *title, const QProcessEnvironment &environment, int rounds, CaseResult *result)
{
    const QString workstation = QStringLiteral(VORNEXA_BIN_DIR "/vornexa");
    const QString bare = QStringLiteral(VORNEXA_BENCH_DIR "/bench_startup_bare");

    // Warm-up: the first workstation run creates its configuration and data
    // folders; both programs get their libraries into the page cache.
    if (!runOnce(workstation, environment, true).ok || !runOnce(bare, environment, false).ok) {
        std::fprintf(stderr, "A program did not print its probe lines.\n");
        return false;
    }

    Side ours, oursPictures, baseline;
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        vornexa::bench::takeTurns(
            round,
            [&] {
                const Run b = runOnce(bare, environment, false);
                failed = failed || !b.ok;
                baseline.add(b.wallMs);
            },
            [&] {
                const Run a = runOnce(workstation, environment, true);
                if (!a.ok) {
                    std::fprintf(stderr, "Round %d: the workstation did not print its probe lines.\n", round + 1);
                    failed = true;
                }
                ours.add(a.wallMs);
                oursPictures.add(a.picturesWallMs);
                result->peakKb.add(a.peakKb);
            });
    }
    if (failed)
        return false;

    std::printf("%s: start-up, %d runs each (DISPLAY=%s)\n", title, rounds, qgetenv("DISPLAY").constData());
    printSide("bare full-screen widget, first paint", baseline);
    printSide("workstation, first paint", ours);
    printSide("workstation, panel pictures loaded", oursPictures);
    std::printf("  ratio of medians: first paint %.2fx, pictures loaded %.2fx (against the bare first paint)\n",
                vornexa::bench::ratioOfMedians(ours, baseline), vornexa::bench::ratioOfMedians(oursPictures, baseline));
    vornexa::bench::printSide("workstation, peak memory at first paint", result->peakKb, "MiB", 1024.0, 44, 1);
    std::fflush(stdout);
    result->firstPaint = ours;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    vornexa::bench::useProgramIdentity();
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display (DISPLAY).\n");
        return 1;
    }

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    environment.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    environment.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    environment.insert("VORNEXA_STARTUP_PROBE", "1");

    // This process protects the stored data with the same per-user key as
    // the workstation: the same home.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, environment.value(QLatin1String(name)).toUtf8());

    CaseResult empty, stored, foreign;
    environment.insert("HALCYRENTIX_DATA_ROOT", home.filePath("empty-root"));
    if (!runCase("empty data root", environment, rounds, &empty))
        return 1;

    const QString storedRoot = home.filePath("stored-root");
    if (!storeRealisticData(storedRoot)) {
        std::fprintf(stderr, "Could not store the client list and history with its backups.\n");
        return 1;
    }
    environment.insert("HALCYRENTIX_DATA_ROOT", storedRoot);
    if (!runCase("300 clients and a 500-record scan history with its 10 backups stored", environment, rounds,
                 &stored))
        return 1;

    // A large file that is not the store's (sparse: it takes no disk).
    QFile large(storedRoot + QStringLiteral("/foreign-export.bin"));
    if (!large.open(QIODevice::WriteOnly) || !large.resize(kForeignFileBytes)) {
        std::fprintf(stderr, "Could not make the foreign file.\n");
        return 1;
    }
    large.close();
    if (!runCase("the same with a 1 GiB foreign file in the data root", environment, rounds, &foreign))
        return 1;

    const double ratio = vornexa::bench::ratioOfMedians(stored.firstPaint, empty.firstPaint);
    std::printf("Stored data against an empty data root, workstation first paint:\n");
    vornexa::bench::printSide("empty data root", empty.firstPaint, "ms", 1.0, 44, 1);
    vornexa::bench::printSide("history with its 10 backups", stored.firstPaint, "ms", 1.0, 44, 1);
    std::printf("  ratio of medians %.2fx, aim <= %.2fx: %s\n", ratio, kStartupAim,
                ratio <= kStartupAim ? "met" : "NOT met");
    const double extraMiB = (foreign.peakKb.median() - stored.peakKb.median()) / 1024.0;
    std::printf("Peak memory at first paint with the 1 GiB foreign file: median %.1f MiB against %.1f MiB without "
                "(%+.1f MiB); aim no more than without (within 4 MiB of noise): %s\n",
                foreign.peakKb.median() / 1024.0, stored.peakKb.median() / 1024.0, extraMiB,
                extraMiB <= 4.0 ? "met" : "NOT met");
    return 0;
}
