// The device report reader on a 2 MB CSV export, against a bare split of the
// same text into lines and comma cells (no quotes, no trimming, no readings
// built). The two sides take turns. Run by hand: bench/bench_vorn_parse [rounds].

#include "storage/VornSessionStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Stats
{
    double min = 0, median = 0, max = 0;
};

Stats statsOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples.front(), samples[samples.size() / 2], samples.back()};
}

QByteArray csvExport(int targetBytes)
{
    QByteArray bytes("Parameter,Value,Unit,Reference\r\n");
    int row = 0;
    while (bytes.size() < targetBytes - 64) {
        bytes += "\"Reading " + QByteArray::number(row % 500) + ", sitting\"," + QByteArray::number(60 + row % 40)
                 + ".5,bpm,60-100\r\n";
        ++row;
    }
    return bytes;
}

int bareSplit(const QByteArray &bytes)
{
    int cells = 0;
    const QString text = QString::fromUtf8(bytes);
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts))
        cells += line.split(QLatin1Char(',')).size();
    return cells;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;
    const QByteArray bytes = csvExport(2 * 1024 * 1024);

    volatile int sink = VornSessionStore::parseVornExport(bytes, QStringLiteral("csv")).size() + bareSplit(bytes);
    std::vector<double> ours, plain;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        sink = sink + VornSessionStore::parseVornExport(bytes, QStringLiteral("csv")).size();
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        sink = sink + bareSplit(bytes);
        plain.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const Stats a = statsOf(ours);
    const Stats b = statsOf(plain);
    std::printf("CSV export of %d bytes, %d readings, %d rounds\n", int(bytes.size()),
                int(VornSessionStore::parseVornExport(bytes, QStringLiteral("csv")).size()), rounds);
    std::printf("parseVornExport (csv)   min %8.2f  median %8.2f  max %8.2f ms\n", a.min, a.median, a.max);
    std::printf("bare lines-and-cells    min %8.2f  median %8.2f  max %8.2f ms\n", b.min, b.median, b.max);
    std::printf("ratio of medians %.2f (aim: at most 3)\n", a.median / b.median);
    return 0;
}
