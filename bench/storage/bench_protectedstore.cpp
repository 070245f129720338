// Saving and loading a full scan history (500 consultation records, about
// 30 MB of JSON) through the protected store, against a plain atomic JSON
// write and a plain parse of the same document in the same run.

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

const char *const kWords[] = {
    "sleep", "hydration", "activity", "stress", "digestion", "energy", "posture", "breathing", "routine",
    "balance", "circulation", "recovery", "nutrition", "focus", "weekly", "morning", "evening", "habit",
    "conversation", "review", "gentle", "steady", "walking", "vegetables", "water", "rest", "screen",
    "discussed", "client", "reported", "prefers", "support", "goal", "plan", "education", "wellness",
};

QString sentence(QRandomGenerator &rng, int words)
{
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QLatin1String(kWords[rng.bounded(int(sizeof kWords / sizeof *kWords))]);
    }
    text += QLatin1Char('.');
    text[0] = text[0].toUpper();
    return text;
}

QJsonObject scanRecord(QRandomGenerator &rng, int index)
{
    QJsonArray systems;
    for (int s = 0; s < 47; ++s) {
        QJsonArray evidence;
        for (int e = 0; e < 3; ++e)
            evidence.append(QJsonObject{{QStringLiteral("source"), QStringLiteral("intake")},
                                        {QStringLiteral("field"), QStringLiteral("lifestyle_%1").arg(e)},
                                        {QStringLiteral("text"), sentence(rng, 14)}});
        systems.append(QJsonObject{
            {QStringLiteral("topic_id"), QStringLiteral("topic-%1").arg(s)},
            {QStringLiteral("title"), sentence(rng, 3)},
            {QStringLiteral("status"), s % 3 ? QStringLiteral("observe") : QStringLiteral("discuss")},
            {QStringLiteral("attention_level"), rng.bounded(5)},
            {QStringLiteral("explanation_confidence"), rng.bounded(100) / 100.0},
            {QStringLiteral("explanation"), sentence(rng, 40)},
            {QStringLiteral("evidence"), evidence},
            {QStringLiteral("suggestions"), QJsonArray{sentence(rng, 12), sentence(rng, 12), sentence(rng, 12)}},
        });
    }
    QJsonArray readings;
    for (int r = 0; r < 20; ++r)
        readings.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Reading %1").arg(r)},
                                    {QStringLiteral("value"), rng.bounded(1000) / 10.0},
                                    {QStringLiteral("unit"), QStringLiteral("idx")},
                                    {QStringLiteral("reference"), QStringLiteral("10 - 90")}});
    QJsonArray plan;
    for (int p = 0; p < 12; ++p)
        plan.append(QJsonObject{{QStringLiteral("week"), p + 1}, {QStringLiteral("focus"), sentence(rng, 6)},
                                {QStringLiteral("actions"), QJsonArray{sentence(rng, 10), sentence(rng, 10)}}});
    return QJsonObject{
        {QStringLiteral("schema"), QStringLiteral("halcyrentix.vorn.scan-result.v1")},
        {QStringLiteral("session_id"), QStringLiteral("S-%1-%2").arg(index).arg(rng.generate(), 8, 16, QLatin1Char('0'))},
        {QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Client %1").arg(index)},
                                               {QStringLiteral("age"), 20 + index % 60},
                                               {QStringLiteral("sex"), index % 2 ? QStringLiteral("female") : QStringLiteral("male")},
                                               {QStringLiteral("concerns"), sentence(rng, 20)},
                                               {QStringLiteral("goals"), sentence(rng, 20)}}},
        {QStringLiteral("acquisition"), QJsonObject{{QStringLiteral("elapsed_seconds"), 60},
                                                    {QStringLiteral("packet_count"), rng.bounded(5000)},
                                                    {QStringLiteral("largest_gap_ms"), rng.bounded(5000)}}},
        {QStringLiteral("readings"), readings},
        {QStringLiteral("consultation"), QJsonObject{{QStringLiteral("schema"), QStringLiteral("halcyrentix-intake-wellness-v10")},
                                                     {QStringLiteral("body_systems"), systems},
                                                     {QStringLiteral("program"), plan},
                                                     {QStringLiteral("summary"), sentence(rng, 120)}}},
    };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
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
    // Enough rounds that the backup folder is full and every save also
    // deletes its oldest backup, as in long use.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QRandomGenerator rng(20261212);
    QJsonArray history;
    for (int i = 0; i < 500; ++i)
        history.append(scanRecord(rng, i));
    const QJsonDocument document(history);
    const QString plainPath = home.path() + QStringLiteral("/plain.json");
    const QString name = QStringLiteral("vorn_scan_results.json");

    QString error;
    if (!prepareProtectedStorage(&error) || !saveProtectedJson(name, document, &error, true)) {
        std::fprintf(stderr, "setup failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 plainSize = document.toJson(QJsonDocument::Compact).size();
    const qint64 storedSize = QFileInfo(dataFilePath(name)).size();

    std::vector<double> plainSave, protectedSave, plainLoad, protectedLoad;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;

        timer.start();
        {
            QSaveFile file(plainPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson(QJsonDocument::Compact)) < 0
                || !file.flush() || !file.commit())
                return 1;
        }
        plainSave.push_back(msSince(timer));

        timer.start();
        if (!saveProtectedJson(name, document, &error, true)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 1;
        }
        protectedSave.push_back(msSince(timer));

        timer.start();
        {
            QFile file(plainPath);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            const QJsonDocument parsed = QJsonDocument::fromJson(file.readAll());
            if (parsed.array().size() != 500)
                return 1;
        }
        plainLoad.push_back(msSince(timer));

        timer.start();
        {
            const QJsonDocument loaded = loadProtectedJson(name, &error);
            if (loaded.array().size() != 500) {
                std::fprintf(stderr, "load failed: %s\n", qPrintable(error));
                return 1;
            }
        }
        protectedLoad.push_back(msSince(timer));
    }

    const double ps = median(plainSave), qs = median(protectedSave);
    const double pl = median(plainLoad), ql = median(protectedLoad);
    std::printf("scan history: 500 records, %.1f MB JSON, %.1f MB stored envelope, median of %d rounds, %d backups kept\n",
                plainSize / 1e6, storedSize / 1e6, rounds,
                int(QDir(dataRootPath() + QStringLiteral("/backups")).entryList(QDir::Files).size()));
    std::printf("save  plain QSaveFile(toJson)      %8.1f ms\n", ps);
    std::printf("save  saveProtectedJson (backup)   %8.1f ms   ratio %.2fx (aim <= 1.50x)\n", qs, qs / ps);
    std::printf("load  plain read + fromJson        %8.1f ms\n", pl);
    std::printf("load  loadProtectedJson            %8.1f ms   ratio %.2fx (aim <= 1.30x)\n", ql, ql / pl);
    return 0;
}
