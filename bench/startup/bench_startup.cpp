// Start-up time of the workstation: wall time from starting the process to
// the first paint of its full-screen main window, and on to the moment its
// scanner panel has loaded its pictures (its start-up probe lines), against
// a bare program that shows one empty full-screen widget and prints the
// first-paint line. Three data roots: an empty one; one with realistic
// stored data (a client list of 300 clients and a full history of 500 scan
// records of real size, built by the rule engine from rich intakes, saved
// eleven times so that its 10 backups are there too, as on any workstation
// after a year of use); and the same data with a large foreign file beside
// it. Each round runs the bare program and the workstation on each root
// once, in turns (the order starts one side later each round), on the
// current DISPLAY, with a private home that the first (unmeasured) runs
// fill. Every ratio is taken within a round, between runs made close
// together, so that a load that comes and goes between rounds moves both of
// its sides alike; a verdict is the median of the rounds' ratios. Each side
// prints min, median and max; each case its first paint and pictures
// against the bare first paint of the same round; then the workstation's
// first paint with stored data against its first paint with an empty root
// of the same round, with the aim (1.3x), and its peak memory at the first
// paint with and without the foreign file.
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
constexpr double kMemoryNoiseMiB = 4.0;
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

// One data root the workstation starts on: its samples, one a round.
struct Case
{
    const char *title;
    QProcessEnvironment environment;
    Side firstPaint;
    Side pictures; // the panel's pictures loaded
    Side peakKb;   // at the first paint
};

// Runs the workstation on the case's root once and adds its samples; false
// when it did not print its probe lines.
bool runWorkstation(Case &one)
{
    const Run run = runOnce(QStringLiteral(VORNEXA_BIN_DIR "/vornexa"), one.environment, true);
    one.firstPaint.add(run.wallMs);
    one.pictures.add(run.picturesWallMs);
    one.peakKb.add(run.peakKb);
    return run.ok;
}

void printCase(const Case &one, const Side &bare)
{
    std::printf("%s:\n", one.title);
    printSide("workstation, first paint", one.firstPaint);
    printSide("workstation, panel pictures loaded", one.pictures);
    vornexa::bench::printRoundRatios("first paint against the bare first paint",
                                     vornexa::bench::roundRatios(one.firstPaint, bare));
    vornexa::bench::printRoundRatios("pictures loaded against the bare first paint",
                                     vornexa::bench::roundRatios(one.pictures, bare));
    vornexa::bench::printSide("workstation, peak memory at first paint", one.peakKb, "MiB", 1024.0, 44, 1);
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

    // The stored and the foreign case hold the same data, each in a root of
    // its own, since they run in the same rounds.
    const QString storedRoot = home.filePath("stored-root");
    const QString foreignRoot = home.filePath("foreign-root");
    if (!storeRealisticData(storedRoot) || !storeRealisticData(foreignRoot)) {
        std::fprintf(stderr, "Could not store the client list and history with its backups.\n");
        return 1;
    }
    // A large file that is not the store's (sparse: it takes no disk).
    QFile large(foreignRoot + QStringLiteral("/foreign-export.bin"));
    if (!large.open(QIODevice::WriteOnly) || !large.resize(kForeignFileBytes)) {
        std::fprintf(stderr, "Could not make the foreign file.\n");
        return 1;
    }
    large.close();

    const auto withRoot = [&environment](const QString &root) {
        QProcessEnvironment rooted = environment;
        rooted.insert("HALCYRENTIX_DATA_ROOT", root);
        return rooted;
    };
    Case empty{"empty data root", withRoot(home.filePath("empty-root")), {}, {}, {}};
    Case stored{
        "300 clients and a 500-record scan history with its 10 backups stored", withRoot(storedRoot), {}, {}, {}};
    Case foreign{"the same with a 1 GiB foreign file in the data root", withRoot(foreignRoot), {}, {}, {}};
    const QString bareProgram = QStringLiteral(VORNEXA_BENCH_DIR "/bench_startup_bare");

    // Warm-up: the first workstation run on each root creates its
    // configuration and data folders; both programs get their libraries into
    // the page cache.
    for (Case *one : {&empty, &stored, &foreign}) {
        Case warmUp{one->title, one->environment, {}, {}, {}};
        if (!runWorkstation(warmUp)) {
            std::fprintf(stderr, "%s: the workstation did not print its probe lines.\n", one->title);
            return 1;
        }
    }
    if (!runOnce(bareProgram, empty.environment, false).ok) {
        std::fprintf(stderr, "The bare program did not print its probe line.\n");
        return 1;
    }

    Side bare;
    for (int round = 0; round < rounds; ++round) {
        bool ok = true;
        const auto workstationOn = [&ok](Case &one) {
            return [&ok, &one] {
                if (!runWorkstation(one)) {
                    std::fprintf(stderr, "%s: the workstation did not print its probe lines.\n", one.title);
                    ok = false;
                }
            };
        };
        vornexa::bench::takeRotatedTurns(round, {[&] {
                                                     const Run run = runOnce(bareProgram, empty.environment, false);
                                                     bare.add(run.wallMs);
                                                     if (!run.ok) {
                                                         std::fprintf(stderr, "The bare program did not print its "
                                                                              "probe line.\n");
                                                         ok = false;
                                                     }
                                                 },
                                                 workstationOn(empty), workstationOn(stored), workstationOn(foreign)});
        if (!ok) {
            std::fprintf(stderr, "Round %d failed.\n", round + 1);
            return 1;
        }
    }

    std::printf("Start-up, %d rounds; each runs the bare program and the workstation on each data root once, in "
                "turns (DISPLAY=%s)\n",
                rounds, qgetenv("DISPLAY").constData());
    printSide("bare full-screen widget, first paint", bare);
    for (const Case *one : {&empty, &stored, &foreign})
        printCase(*one, bare);

    std::printf("Stored data against an empty data root, workstation first paint:\n");
    vornexa::bench::printSide("empty data root", empty.firstPaint, "ms", 1.0, 44, 1);
    vornexa::bench::printSide("history with its 10 backups", stored.firstPaint, "ms", 1.0, 44, 1);
    vornexa::bench::printRoundRatios("stored against empty",
                                     vornexa::bench::roundRatios(stored.firstPaint, empty.firstPaint), kStartupAim);

    // The foreign file's cost in memory, round by round.
    Side extraMiB;
    for (std::size_t i = 0; i < foreign.peakKb.values.size(); ++i)
        extraMiB.add((foreign.peakKb.values[i] - stored.peakKb.values[i]) / 1024.0);
    std::printf("Peak memory at first paint with the 1 GiB foreign file: median %.1f MiB against %.1f MiB without; "
                "within each round %+.1f MiB at the median (min %+.1f, max %+.1f); aim no more than without (within "
                "%.0f MiB of noise): %s\n",
                foreign.peakKb.median() / 1024.0, stored.peakKb.median() / 1024.0, extraMiB.median(), extraMiB.min(),
                extraMiB.max(), kMemoryNoiseMiB, vornexa::bench::aimVerdict(extraMiB.median() <= kMemoryNoiseMiB));
    return 0;
}
