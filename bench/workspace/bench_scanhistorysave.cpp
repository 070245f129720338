// Saving a completed scan into a full scan history of 500 records of real
// size (each built by the rule engine from a rich intake, about 180 KB of
// JSON): the history save the completion makes (load, decrypt and
// authenticate, splice the new record in front, encrypt, back up, commit),
// against a plain read, write and fsync of the same stored bytes in the same
// run: both stream the file through small buffers. The first save of the
// process, which reads every record, is timed apart. The sides take turns, the first changing every round; each prints
// min, median and max and the ratio of medians. Aim: under 1.5 times.
//
//   bench_scanhistorysave [rounds]   (default 9)

#include "EngineScanRecords.h"
#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanResultRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Side
{
    std::vector<double> ms;
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

void printSide(const char *name, const Side &side)
{
    std::printf("  %-64s min %8.1f  median %8.1f  max %8.1f ms\n", name, side.min(), side.median(), side.max());
}

// Reads the stored file and writes its bytes to another file of the same
// folder, flushed, synced and renamed into place (QSaveFile's commit), in
// pieces through one small buffer: the history save streams too, so a
// whole-file buffer (and its page faults) would flatter it.
bool plainReadWriteSync(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    static std::vector<char> buffer(256 * 1024);
    for (;;) {
        const qint64 got = source.read(buffer.data(), qint64(buffer.size()));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (target.write(buffer.data(), got) != got)
            return false;
    }
    return target.flush() && target.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    qputenv("HALCYRENTIX_DATA_ROOT", (home.path() + QStringLiteral("/data")).toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    const QString name = QString::fromLatin1(ScanConstants::kHistoryFile);
    QString error;
    if (!prepareProtectedStorage(&error)) {
        std::fprintf(stderr, "could not prepare the data root: %s\n", qPrintable(error));
        return 1;
    }
    QByteArray history = vornexa::test::engineScanHistoryText(ScanConstants::kHistoryLimit);
    const double textMb = history.size() / 1048576.0;
    if (!saveProtectedText(name, std::move(history), &error, false)) {
        std::fprintf(stderr, "could not store the history: %s\n", qPrintable(error));
        return 1;
    }
    const QString stored = dataFilePath(name);
    const QString plainCopy = home.path() + QStringLiteral("/data/plain-copy.json");
    const QJsonObject first = vornexa::test::engineScanRecord(1000, QStringLiteral("FIRST"));
    const double recordKb = QJsonDocument(first).toJson(QJsonDocument::Compact).size() / 1024.0;

    // The first save of the process reads every record.
    QElapsedTimer timer;
    timer.start();
    if (!ScanResultRecord::prependToHistory(first, &error)) {
        std::fprintf(stderr, "the first save failed: %s\n", qPrintable(error));
        return 1;
    }
    const double firstMs = timer.nsecsElapsed() / 1e6;

    Side ours, plain;
    for (int round = 0; round < rounds; ++round) {
        const QJsonObject record = vornexa::test::engineScanRecord(round, QStringLiteral("ROUND-%1").arg(round));
        for (int side = 0; side < 2; ++side) {
            const bool plainSide = (side == 0) == (round % 2 == 0);
            timer.start();
            if (plainSide) {
                if (!plainReadWriteSync(stored, plainCopy)) {
                    std::fprintf(stderr, "the plain copy failed\n");
                    return 1;
                }
                plain.ms.push_back(timer.nsecsElapsed() / 1e6);
            } else {
                if (!ScanResultRecord::prependToHistory(record, &error)) {
                    std::fprintf(stderr, "round %d: the save failed: %s\n", round + 1, qPrintable(error));
                    return 1;
                }
                ours.ms.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
    }

    const QJsonArray check = loadProtectedJson(name, &error).array();
    if (check.size() != ScanConstants::kHistoryLimit
        || check.first().toObject().value(QStringLiteral("session_id")).toString()
               != QStringLiteral("ROUND-%1").arg(rounds - 1)) {
        std::fprintf(stderr, "the stored history is not what was saved\n");
        return 1;
    }

    std::printf("scan history save: %d records of %.0f KB (%.1f MiB of JSON, %.1f MiB stored), %d rounds\n",
                ScanConstants::kHistoryLimit, recordKb, textMb, QFileInfo(stored).size() / 1048576.0, rounds);
    printSide("plain read + write + fsync of the stored bytes (256 KB pieces)", plain);
    printSide("history save (decrypt, splice, encrypt, backup, commit)", ours);
    const double ratio = ours.median() / plain.median();
    std::printf("  ratio of medians %.2fx (aim < 1.5x)%s\n", ratio, ratio < 1.5 ? "" : "  ABOVE AIM");
    std::printf("  first save of the process (every record read): %.1f ms\n", firstMs);
    return 0;
}
