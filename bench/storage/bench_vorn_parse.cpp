// The device report reader on a 2 MB CSV export, against a bare split of the
// same text into lines and comma cells (no quotes, no trimming, no readings
// built). The two sides take turns. Run by hand: bench/bench_vorn_parse [rounds].

#include "BenchSides.h"
#include "storage/VornSessionStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using vornexa::bench::Side;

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
    Side ours, plain;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTimedTurns(
            round, plain, [&] { sink = sink + bareSplit(bytes); }, ours,
            [&] { sink = sink + VornSessionStore::parseVornExport(bytes, QStringLiteral("csv")).size(); });
    }
    std::printf("CSV export of %d bytes, %d readings, %d rounds\n", int(bytes.size()),
                int(VornSessionStore::parseVornExport(bytes, QStringLiteral("csv")).size()), rounds);
    vornexa::bench::printSide("parseVornExport (csv)", ours, "ms", 1.0, 22);
    vornexa::bench::printSide("bare lines-and-cells", plain, "ms", 1.0, 22);
    vornexa::bench::printRatio(ours, plain, 3.0);
    return 0;
}
