// Start-up time of the workstation: wall time from starting the process to
// the first paint of its full-screen main window (its start-up probe line),
// against a bare program that shows one empty full-screen widget and prints
// the same line. The two run alternately, on the current DISPLAY, with a
// private home and data root that the first (unmeasured) run fills.
//
// Usage: bench_startup [rounds]   (15 by default)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QByteArray marker = "VORNEXA_STARTUP_PROBE first_paint_ms=";

struct Run
{
    bool ok = false;
    double wallMs = 0;
};

Run runOnce(const QString &program, const QProcessEnvironment &environment)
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
        if (output.contains(marker) && output.indexOf('\n', output.indexOf(marker)) > 0) {
            run.wallMs = wall.nsecsElapsed() / 1e6;
            run.ok = true;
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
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
    environment.insert("HALCYRENTIX_DATA_ROOT", home.filePath("data-root"));
    environment.insert("VORNEXA_STARTUP_PROBE", "1");

    const QString workstation = QStringLiteral(VORNEXA_BIN_DIR "/vornexa");
    const QString bare = QStringLiteral(VORNEXA_BENCH_DIR "/bench_startup_bare");

    // Warm-up: the first workstation run creates its configuration and data
    // folders; both programs get their libraries into the page cache.
    if (!runOnce(workstation, environment).ok || !runOnce(bare, environment).ok) {
        std::fprintf(stderr, "A program did not print its first-paint line.\n");
        return 1;
    }

    std::vector<double> ours, baseline;
    for (int round = 0; round < rounds; ++round) {
        const Run a = runOnce(workstation, environment);
        const Run b = runOnce(bare, environment);
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "Round %d: a program did not print its first-paint line.\n", round + 1);
            return 1;
        }
        ours.push_back(a.wallMs);
        baseline.push_back(b.wallMs);
    }

    const double oursMedian = median(ours);
    const double baselineMedian = median(baseline);
    std::printf("start-up to first paint, median of %d runs each (DISPLAY=%s)\n", rounds,
                qgetenv("DISPLAY").constData());
    std::printf("  workstation main window : %8.1f ms (min %.1f, max %.1f)\n", oursMedian,
                *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()));
    std::printf("  bare full-screen widget : %8.1f ms (min %.1f, max %.1f)\n", baselineMedian,
                *std::min_element(baseline.begin(), baseline.end()),
                *std::max_element(baseline.begin(), baseline.end()));
    std::printf("  ratio                   : %8.2fx\n", oursMedian / baselineMedian);
    return 0;
}
