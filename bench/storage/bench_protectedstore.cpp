// Saving and loading a scan history through the protected store, against a
// plain atomic JSON write and a plain parse of the same document in the same
// run, at 50, 500 (the history's limit, about 30 MB of JSON) and 5,000
// consultation records. The two sides take turns, the first side changing
// every round; each prints min, median and max and the ratio of medians.
//
//   bench_protectedstore [rounds]   (default 15; the 50 case runs three times
//                                    as many, the 5,000 case a third)

#include "ScanHistoryFixture.h"
#include "storage/ProtectedDataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using vornexa::test::scanRecord;

struct Timings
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

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void printPair(const char *what, const char *plainName, const Timings &plain, const char *oursName, const Timings &ours,
               double aim)
{
    std::printf("  %s  %-28s min %8.1f  median %8.1f  max %8.1f ms\n", what, plainName, plain.min(), plain.median(),
                plain.max());
    std::printf("  %s  %-28s min %8.1f  median %8.1f  max %8.1f ms\n", what, oursName, ours.min(), ours.median(),
                ours.max());
    const double ratio = ours.median() / plain.median();
    std::printf("  %s  ratio of medians %.2fx (aim <= %.2fx)%s\n", what, ratio, aim, ratio <= aim ? "" : "  ABOVE AIM");
}

bool plainSave(const QString &path, const QJsonDocument &document)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(document.toJson(QJsonDocument::Compact)) >= 0 && file.flush()
           && file.commit();
}

bool plainLoad(const QString &path, int records)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return QJsonDocument::fromJson(file.readAll()).array().size() == records;
}

bool runCase(const QString &home, int records, int rounds)
{
    // A fresh data root per case: the backups folder fills up within the
    // case, as in long use, so most saves also delete their oldest backup.
    const QString root = home + QStringLiteral("/data-%1").arg(records);
    qputenv("HALCYRENTIX_DATA_ROOT", root.toUtf8());
    QRandomGenerator rng(20261212);
    QJsonArray history;
    for (int i = 0; i < records; ++i)
        history.append(scanRecord(rng, i));
    const QJsonDocument document(history);
    history = QJsonArray();
    const QString plainPath = home + QStringLiteral("/plain-%1.json").arg(records);
    const QString name = QStringLiteral("vorn_scan_results.json");

    QString error;
    if (!prepareProtectedStorage(&error) || !saveProtectedJson(name, document, &error, true)) {
        std::fprintf(stderr, "setup failed: %s\n", qPrintable(error));
        return false;
    }
    const qint64 plainSize = document.toJson(QJsonDocument::Compact).size();
    const qint64 storedSize = QFileInfo(dataFilePath(name)).size();

    Timings plainSaves, protectedSaves, plainLoads, protectedLoads;
    for (int round = 0; round < rounds; ++round) {
        const bool plainFirst = round % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            QElapsedTimer timer;
            if ((side == 0) == plainFirst) {
                timer.start();
                if (!plainSave(plainPath, document))
                    return false;
                plainSaves.ms.push_back(msSince(timer));
            } else {
                timer.start();
                if (!saveProtectedJson(name, document, &error, true)) {
                    std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
                    return false;
                }
                protectedSaves.ms.push_back(msSince(timer));
            }
        }
        for (int side = 0; side < 2; ++side) {
            QElapsedTimer timer;
            if ((side == 0) == plainFirst) {
                timer.start();
                if (!plainLoad(plainPath, records))
                    return false;
                plainLoads.ms.push_back(msSince(timer));
            } else {
                timer.start();
                if (loadProtectedJson(name, &error).array().size() != records) {
                    std::fprintf(stderr, "load failed: %s\n", qPrintable(error));
                    return false;
                }
                protectedLoads.ms.push_back(msSince(timer));
            }
        }
    }

    std::printf("%d records: %.1f MB JSON, %.1f MB stored envelope, %d rounds, %d backups kept\n", records,
                plainSize / 1e6, storedSize / 1e6, rounds,
                int(QDir(root + QStringLiteral("/backups")).entryList(QDir::Files).size()));
    printPair("save", "plain QSaveFile(toJson)", plainSaves, "saveProtectedJson (backup)", protectedSaves, 1.5);
    printPair("load", "plain read + fromJson", plainLoads, "loadProtectedJson", protectedLoads, 1.3);
    std::fflush(stdout);
    QDir(root).removeRecursively();
    QFile::remove(plainPath);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    // Enough rounds that the backup folder is full and every save also
    // deletes its oldest backup, as in long use.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    // Small documents take milliseconds: more rounds steady their medians.
    // The largest takes seconds a round and a few hundred MB of memory.
    for (const int records : {50, 500, 5000}) {
        const int caseRounds = records < 500 ? rounds * 3 : records > 500 ? std::max(3, rounds / 3) : rounds;
        if (!runCase(home.path(), records, caseRounds))
            return 1;
    }
    return 0;
}
