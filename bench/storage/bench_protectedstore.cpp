// Saving and loading a scan history through the protected store, against a
// plain atomic JSON write and a plain parse of the same document in the same
// run, at 50 and 500 records (the history's limit) of real size: each record
// built by the rule engine from a rich intake, about 180 KB of JSON, so the
// full history is about 90 MB. In steady state: the store's 10 backups are
// there before the first timed save, so every save also deletes the oldest.
// The two sides take turns, the first side changing every round; each
// prints min, median and max and the ratio of medians against its aim.
//
//   bench_protectedstore [rounds]   (default 15; the 50 case runs three times
//                                    as many)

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
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBackupsKept = 10;

using vornexa::bench::Side;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void printPair(const char *what, const char *plainName, const Side &plain, const char *oursName, const Side &ours,
               double aim)
{
    std::printf(" %s\n", what);
    vornexa::bench::printSide(plainName, plain, "ms", 1.0, 28, 1);
    vornexa::bench::printSide(oursName, ours, "ms", 1.0, 28, 1);
    const double ratio = vornexa::bench::ratioOfMedians(ours, plain);
    std::printf("  ratio of medians %.2fx (aim <= %.2fx): %s\n", ratio, aim, vornexa::bench::aimVerdict(ratio <= aim));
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
    // A fresh data root per case, its backups folder filled before the
    // timed rounds, as in long use: every save also deletes its oldest
    // backup.
    const QString root = home + QStringLiteral("/data-%1").arg(records);
    qputenv("HALCYRENTIX_DATA_ROOT", root.toUtf8());
    const QJsonDocument document = QJsonDocument::fromJson(vornexa::test::engineScanHistoryText(records));
    const QString plainPath = home + QStringLiteral("/plain-%1.json").arg(records);
    const QString name = QStringLiteral("vorn_scan_results.json");

    QString error;
    if (!prepareProtectedStorage(&error) || document.array().size() != records) {
        std::fprintf(stderr, "setup failed: %s\n", qPrintable(error));
        return false;
    }
    for (int i = 0; i <= kBackupsKept; ++i) {
        if (!saveProtectedJson(name, document, &error, true)) {
            std::fprintf(stderr, "setup failed: %s\n", qPrintable(error));
            return false;
        }
    }
    const qint64 plainSize = document.toJson(QJsonDocument::Compact).size();
    const qint64 storedSize = QFileInfo(dataFilePath(name)).size();

    Side plainSaves, protectedSaves, plainLoads, protectedLoads;
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        vornexa::bench::takeTurns(
            round,
            [&] {
                QElapsedTimer timer;
                timer.start();
                failed = failed || !plainSave(plainPath, document);
                plainSaves.add(msSince(timer));
            },
            [&] {
                QElapsedTimer timer;
                timer.start();
                if (!saveProtectedJson(name, document, &error, true)) {
                    std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
                    failed = true;
                }
                protectedSaves.add(msSince(timer));
            });
        vornexa::bench::takeTurns(
            round,
            [&] {
                QElapsedTimer timer;
                timer.start();
                failed = failed || !plainLoad(plainPath, records);
                plainLoads.add(msSince(timer));
            },
            [&] {
                QElapsedTimer timer;
                timer.start();
                if (loadProtectedJson(name, &error).array().size() != records) {
                    std::fprintf(stderr, "load failed: %s\n", qPrintable(error));
                    failed = true;
                }
                protectedLoads.add(msSince(timer));
            });
    }
    if (failed)
        return false;

    std::printf("%d records of %.0f KB: %.1f MB JSON, %.1f MB stored envelope, %d rounds, %d backups kept\n", records,
                plainSize / 1024.0 / records, plainSize / 1e6, storedSize / 1e6, rounds,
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
    const vornexa::bench::IsolatedHome home;
    QCoreApplication app(argc, argv);
    vornexa::bench::useProgramIdentity();
    // Enough rounds that the backup folder is full and every save also
    // deletes its oldest backup, as in long use.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    // Small documents take milliseconds: more rounds steady their medians.
    // The full history takes seconds a round and a few hundred MB of memory.
    for (const int records : {50, 500}) {
        const int caseRounds = records < 500 ? rounds * 3 : rounds;
        if (!runCase(home.path(), records, caseRounds))
            return 1;
    }
    return 0;
}
