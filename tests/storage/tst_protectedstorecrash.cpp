// A writer process saving 5-10 MB documents through the protected store is
// killed with SIGKILL at random moments, 30 times, and on a machine too busy
// for those to land during more than ten saves, more times until they have
// (at most 90). The moments are spread over the writer's first few saves, as
// long as they take on this machine at the time. After every kill the data
// file opens to a document the writer wrote, every backup opens to an intact
// document, and no temporary file is left. The seed is printed; set
// VORNEXA_CRASH_SEED to repeat a run.

#include "CrashDocuments.h"
#include "TestSupport.h"

#include "platform/DataProtection.h"
#include "storage/ProtectedDataStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>

namespace {

// Up to 90 writer runs, each as long as the writer's first saves take on
// this machine now: when its cores are all busy that is minutes past the
// test library's own five-minute limit for a test function. This one gets
// the test's time-out (1200 s) less a margin.
[[maybe_unused]] const bool kLongFunctionTimeout = qputenv("QTEST_FUNCTION_TIMEOUT", "1100000");

constexpr int kKills = 30;
constexpr int kMostKills = 90;
constexpr int kBackupsWanted = 11;
// Kill moments run from half the time to the first save to the end of the
// fourth, and last at least this long.
constexpr int kShortestRunMs = 100;
constexpr int kSavesSpanned = 3;
const QByteArray kEnvelopeStart = "{\"_format\":\"dpapi-v1\",\"payload\":\"";

using vornexa::test::readBytes;

// Opens a stored envelope without the store (a backup is not a data file).
QJsonDocument openEnvelope(const QByteArray &stored, QString *why)
{
    if (!stored.startsWith(kEnvelopeStart) || !stored.endsWith("\"}")) {
        *why = QStringLiteral("not an envelope");
        return {};
    }
    const QByteArray payload = stored.mid(kEnvelopeStart.size(), stored.size() - kEnvelopeStart.size() - 2);
    QByteArray plain;
    if (!DataProtection::unprotect(QByteArray::fromBase64(payload), &plain, why))
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(plain, &parseError);
    if (document.isNull())
        *why = parseError.errorString();
    return document;
}

// Reads one line the writer wrote, waiting up to timeoutMs for it.
bool readWriterLine(QProcess &child, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!child.canReadLine()) {
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0 || !child.waitForReadyRead(int(left)))
            return child.canReadLine() && !child.readLine().isEmpty();
    }
    return !child.readLine().isEmpty();
}

} // namespace

class TestProtectedStoreCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSavesLoseNothing()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/data");
        qputenv("HALCYRENTIX_DATA_ROOT", root.toUtf8());
        const QByteArray seedText = qgetenv("VORNEXA_CRASH_SEED");
        const quint64 seed = seedText.isEmpty() ? QRandomGenerator::system()->generate64() : seedText.toULongLong();
        qInfo("crash test seed: %llu (set VORNEXA_CRASH_SEED=%llu to repeat)", seed, seed);
        QRandomGenerator moments(quint32(seed ^ (seed >> 32)));

        const QString name = QLatin1String(crashtest::kDataFileName);
        QVERIFY(prepareProtectedStorageFrom({}));
        QVERIFY(saveProtectedJson(name, crashtest::document(seed, 0, 0)));

        const QString writer = QStringLiteral(VORNEXA_TEST_BIN_DIR "/protectedstore_writer");
        const QRegularExpression backupName(
            QStringLiteral("^vorn_scan_results\\.\\d{8}-\\d{6}-\\d{3}(-\\d+)?\\.json$"));
        // How long the writer takes here and now: to its first save, and
        // from one save to the next.
        qint64 firstSaveMs = 0;
        qint64 saveMs = 0;
        {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer since;
            since.start();
            child.start(writer, {QString::number(seed), QStringLiteral("0")});
            QVERIFY2(child.waitForStarted(vornexa::test::waitBoundMs()), qPrintable(child.errorString()));
            QVERIFY2(readWriterLine(child, vornexa::test::waitBoundMs()), "the writer saved nothing");
            firstSaveMs = since.elapsed();
            QVERIFY2(readWriterLine(child, vornexa::test::waitBoundMs()), "the writer saved only once");
            saveMs = since.elapsed() - firstSaveMs;
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(vornexa::test::waitBoundMs()));
        }
        const int earliestMs = int(std::max<qint64>(kShortestRunMs, firstSaveMs / 2));
        const int latestMs = int(std::max<qint64>(earliestMs + 1, firstSaveMs + kSavesSpanned * saveMs));
        qInfo("first save after %lld ms, then one every %lld ms: kills from %d to %d ms", firstSaveMs, saveMs,
              earliestMs, latestMs);

        QSet<QString> checkedBackups;
        int cyclesWithNewData = 0;
        QElapsedTimer clock;
        clock.start();
        int kills = 0;
        for (int cycle = 1; cycle <= kMostKills && (cycle <= kKills || checkedBackups.size() < kBackupsWanted);
             ++cycle) {
            ++kills;
            QProcess child;
            child.setStandardOutputFile(QProcess::nullDevice());
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(writer, {QString::number(seed), QString::number(cycle)});
            QVERIFY2(child.waitForStarted(vornexa::test::waitBoundMs()), qPrintable(child.errorString()));
            const int runMs = earliestMs + int(moments.bounded(latestMs - earliestMs));
            QVERIFY2(!child.waitForFinished(runMs), "the writer stopped by itself");
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(vornexa::test::waitBoundMs()));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            // The data file is one whole document the writer wrote.
            QString error;
            const QJsonDocument stored = loadProtectedJson(name, &error);
            QVERIFY2(!stored.isNull(), qPrintable(QStringLiteral("cycle %1: %2").arg(cycle).arg(error)));
            const int storedCycle = stored.object().value(QStringLiteral("cycle")).toInt(-1);
            const int storedSequence = stored.object().value(QStringLiteral("sequence")).toInt(-1);
            QVERIFY2(storedCycle >= 0 && storedCycle <= cycle, qPrintable(QString::number(storedCycle)));
            QVERIFY(stored == crashtest::document(seed, storedCycle, storedSequence));
            if (storedCycle == cycle)
                ++cyclesWithNewData;

            // Nothing but the data file and the backups folder in the root,
            // nothing but backups in that folder.
            QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     (QStringList{QStringLiteral("backups"), name}));
            const QStringList backups =
                QDir(root + QStringLiteral("/backups"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QVERIFY(backups.size() <= 10);
            for (const QString &backup : backups) {
                QVERIFY2(backupName.match(backup).hasMatch(), qPrintable(backup));
                if (checkedBackups.contains(backup))
                    continue; // a backup never changes once written
                QString why;
                const QJsonDocument document =
                    openEnvelope(readBytes(root + QStringLiteral("/backups/") + backup), &why);
                QVERIFY2(!document.isNull(), qPrintable(backup + QStringLiteral(": ") + why));
                int backupCycle = -1, backupSequence = -1;
                QVERIFY2(crashtest::selfConsistent(document, &backupCycle, &backupSequence), qPrintable(backup));
                QVERIFY(backupCycle >= 0 && backupCycle <= cycle);
                checkedBackups.insert(backup);
            }
        }
        qInfo("%d kills in %lld ms; %d left a document of their own writer, %d backups checked", kills,
              clock.elapsed(), cyclesWithNewData, int(checkedBackups.size()));
        // The kills did land during saves, not only before the first one.
        QVERIFY(checkedBackups.size() >= kBackupsWanted);
    }
};

VORNEXA_TEST_MAIN_CORE(TestProtectedStoreCrash)
#include "tst_protectedstorecrash.moc"
