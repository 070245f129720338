// Saving a completed scan into a full scan history of 500 records of real
// size (each built by the rule engine from a rich intake, about 180 KB of
// JSON), in steady state: 10 backups present, so every save also deletes
// the oldest one, as on a workstation in use.
//
// Later saves: the history save the completion makes (decrypt and
// authenticate, splice the new record in front, encrypt, back up, commit)
// against a plain read, write and fsync of the same stored bytes that keeps
// its previous file as a backup too (a second name, the oldest of 10
// deleted). Both stream the file through small buffers. The sides take
// turns, the first changing every round; each prints min, median and max
// and the ratio of medians (aim: under 1.5 times).
//
// The first save of a process: each run in a process of its own that has
// never seen the file, after the places of the records were learned as a
// scan's start and acquisition learn them, against the later saves of the
// same process (aim: within 1.2 times); the first save without that step
// is printed beside it.
//
//   bench_scanhistorysave [rounds]   (default 9)

#include "BenchSides.h"
#include "EngineScanRecords.h"
#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanResultRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace vornexa::bench;

namespace {

constexpr int kBackupsKept = 10;
constexpr int kLaterSavesPerProcess = 3;

// Reads the stored file and writes its bytes to another file of the same
// folder, flushed, synced and renamed into place (QSaveFile's commit), in
// pieces through one small buffer: the history save streams too, so a
// whole-file buffer (and its page faults) would flatter it. Like the store,
// it keeps the file it replaces as a backup (a second name) and deletes the
// oldest beyond 10.
bool plainReadWriteSync(const QString &from, const QString &to, const QString &backups, int *serial)
{
    if (QFileInfo::exists(to)) {
        const QString backup = backups + QStringLiteral("/plain.%1.json").arg(++*serial, 8, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(to).constData(), QFile::encodeName(backup).constData()) != 0)
            return false;
        const QStringList kept = QDir(backups).entryList({QStringLiteral("plain.*.json")}, QDir::Files, QDir::Name);
        for (int i = 0; i + kBackupsKept < kept.size(); ++i)
            QFile::remove(backups + QLatin1Char('/') + kept.at(i));
    }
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

// The child: one process that has never seen the file. Learns the places
// (unless told not to), then times its first save and a few later ones,
// printing "<learn ms> <first ms> <later ms>...".
int firstSaves(bool learn)
{
    QElapsedTimer timer;
    timer.start();
    if (learn)
        ScanResultRecord::learnHistory();
    std::printf("%.1f", timer.nsecsElapsed() / 1e6);
    for (int i = 0; i <= kLaterSavesPerProcess; ++i) {
        const QJsonObject record =
            vornexa::test::engineScanRecord(2000 + i, QStringLiteral("CHILD-%1-%2").arg(getpid()).arg(i));
        QString error;
        timer.restart();
        if (!ScanResultRecord::prependToHistory(record, &error)) {
            std::fprintf(stderr, "a save failed: %s\n", qPrintable(error));
            return 1;
        }
        std::printf(" %.1f", timer.nsecsElapsed() / 1e6);
    }
    std::printf("\n");
    return 0;
}

// Runs firstSaves in a child process with this one's home and data root.
bool runChild(bool learn, std::vector<double> *figures)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {learn ? QStringLiteral("--first-save") : QStringLiteral("--first-save-unprepared")});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "the child failed: %s\n", child.readAllStandardError().constData());
        return false;
    }
    figures->clear();
    for (const QByteArray &field : child.readAllStandardOutput().trimmed().split(' '))
        figures->push_back(field.toDouble());
    return int(figures->size()) == kLaterSavesPerProcess + 2;
}

} // namespace

int main(int argc, char **argv)
{
    const bool child = argc == 2 && QByteArray(argv[1]).startsWith("--first-save");
    // The children keep the parent's home, data root and key.
    std::unique_ptr<IsolatedHome> home;
    if (!child)
        home = std::make_unique<IsolatedHome>();
    QCoreApplication app(argc, argv);
    useProgramIdentity();
    if (child)
        return firstSaves(QByteArray(argv[1]) == "--first-save");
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
    const QString plainCopy = home->dataRoot() + QStringLiteral("/plain-copy.json");
    const QString plainBackups = home->dataRoot() + QStringLiteral("/plain-backups");
    QDir().mkpath(plainBackups);
    int plainSerial = 0;
    const QJsonObject first = vornexa::test::engineScanRecord(1000, QStringLiteral("FIRST"));
    const double recordKb = QJsonDocument(first).toJson(QJsonDocument::Compact).size() / 1024.0;

    // Steady state: both sides start with their 10 backups.
    for (int i = 0; i < kBackupsKept + 1; ++i) {
        if (!ScanResultRecord::prependToHistory(vornexa::test::engineScanRecord(i, QStringLiteral("WARM-%1").arg(i)),
                                                &error)
            || !plainReadWriteSync(stored, plainCopy, plainBackups, &plainSerial)) {
            std::fprintf(stderr, "a warm-up save failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    const auto backupsOf = [&](const QString &folder, const QString &pattern) {
        return int(QDir(folder).entryList({pattern}, QDir::Files).size());
    };

    Side ours, plain;
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        const QJsonObject record = vornexa::test::engineScanRecord(round, QStringLiteral("ROUND-%1").arg(round));
        takeTimedTurns(
            round, plain,
            [&] {
                if (!plainReadWriteSync(stored, plainCopy, plainBackups, &plainSerial)) {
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
    const int ourBackups =
        backupsOf(home->dataRoot() + QStringLiteral("/backups"), QStringLiteral("vorn_scan_results.*"));
    const int plainKept = backupsOf(plainBackups, QStringLiteral("plain.*.json"));

    // The first saves, each in a process of its own.
    const int processes = std::max(3, rounds / 2);
    Side learnMs, firstLearned, laterInProcess, firstUnprepared;
    std::vector<double> figures;
    for (int i = 0; i < processes; ++i) {
        if (!runChild(true, &figures))
            return 1;
        learnMs.add(figures[0]);
        firstLearned.add(figures[1]);
        for (std::size_t later = 2; later < figures.size(); ++later)
            laterInProcess.add(figures[later]);
        if (!runChild(false, &figures))
            return 1;
        firstUnprepared.add(figures[1]);
    }

    std::printf("scan history save: %d records of %.0f KB (%.1f MiB of JSON, %.1f MiB stored), %d rounds, "
                "%d backups kept by ours and %d by the plain side\n",
                ScanConstants::kHistoryLimit, recordKb, textMb, QFileInfo(stored).size() / 1048576.0, rounds,
                ourBackups, plainKept);
    printSide("plain read + write + fsync, old file kept as a backup", plain, "ms", 1.0, 64, 1);
    printSide("history save (decrypt, splice, encrypt, backup, commit)", ours, "ms", 1.0, 64, 1);
    printRatio(ours, plain, 1.5);
    std::printf(" first save of a process (%d processes, each with %d later saves)\n", processes,
                kLaterSavesPerProcess);
    printSide("learning the places (in the background, during the scan)", learnMs, "ms", 1.0, 64, 1);
    printSide("first save after the places were learned", firstLearned, "ms", 1.0, 64, 1);
    printSide("later saves of the same processes", laterInProcess, "ms", 1.0, 64, 1);
    printSide("first save without learning (every record read)", firstUnprepared, "ms", 1.0, 64, 1);
    const double firstRatio = ratioOfMedians(firstLearned, laterInProcess);
    std::printf("  first save against a later one: %.2fx (aim <= 1.20x): %s\n", firstRatio,
                aimVerdict(firstRatio <= 1.2));
    std::printf("  later saves against the plain side: %.2fx (aim <= 1.50x): %s\n", ratioOfMedians(ours, plain),
                aimVerdict(ratioOfMedians(ours, plain) <= 1.5));
    return 0;
}
