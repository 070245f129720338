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

#include "BenchSides.h"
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

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vornexa::bench;

namespace {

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
    const IsolatedHome home;
    QCoreApplication app(argc, argv);
    useProgramIdentity();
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
    const QString plainCopy = home.dataRoot() + QStringLiteral("/plain-copy.json");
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
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        const QJsonObject record = vornexa::test::engineScanRecord(round, QStringLiteral("ROUND-%1").arg(round));
        takeTimedTurns(
            round, plain,
            [&] {
                if (!plainReadWriteSync(stored, plainCopy)) {
                    std::fprintf(stderr, "the plain copy failed\n");
                    failed = true;
                }
            },
            ours,
            [&] {
                if (!ScanResultRecord::prependToHistory(record, &error)) {
                    std::fprintf(stderr, "round %d: the save failed: %s\n", round + 1, qPrintable(error));
                    failed = true;
                }
            });
    }
    if (failed)
        return 1;

    const QJsonArray check = loadProtectedJson(name, &error).array();
    if (check.size() != ScanConstants::kHistoryLimit
        || check.first().toObject().value(QStringLiteral("session_id")).toString()
               != QStringLiteral("ROUND-%1").arg(rounds - 1)) {
        std::fprintf(stderr, "the stored history is not what was saved\n");
        return 1;
    }

    std::printf("scan history save: %d records of %.0f KB (%.1f MiB of JSON, %.1f MiB stored), %d rounds\n",
                ScanConstants::kHistoryLimit, recordKb, textMb, QFileInfo(stored).size() / 1048576.0, rounds);
    printSide("plain read + write + fsync of the stored bytes (256 KB pieces)", plain, "ms", 1.0, 64, 1);
    printSide("history save (decrypt, splice, encrypt, backup, commit)", ours, "ms", 1.0, 64, 1);
    printRatio(ours, plain, 1.5);
    std::printf("  first save of the process (every record read): %.1f ms\n", firstMs);
    return 0;
}
