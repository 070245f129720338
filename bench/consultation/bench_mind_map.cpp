// Building the health mind map canvas for three scenarios in Tagalog against
// a bare scene holding as many rich-text items with the same card texts. The
// two sides take turns. Run by hand: bench/bench_mind_map [rounds].

#include "consultation/HealthMindMapScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

struct Stats
{
    double min = 0, median = 0, max = 0;
};

Stats statsOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples.front(), samples[samples.size() / 2], samples.back()};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 60;
    const QJsonObject client =
        readObject(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/mindmap-client.json"));
    const QJsonObject consultation =
        readObject(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/mindmap-consultation.json"));

    // The baseline shows the same card texts the real build produced.
    QGraphicsScene probe;
    buildHealthMindMapScene(&probe, client, consultation, QStringLiteral("tl"));
    QStringList cardHtml;
    for (QGraphicsItem *item : probe.items(Qt::AscendingOrder)) {
        if (item->type() == QGraphicsTextItem::Type)
            cardHtml.append(static_cast<QGraphicsTextItem *>(item)->toHtml());
    }

    QGraphicsScene ours;
    QGraphicsScene bare;
    std::vector<double> oursMs, bareMs;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        buildHealthMindMapScene(&ours, client, consultation, QStringLiteral("tl"));
        ours.itemsBoundingRect();
        oursMs.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        bare.clear();
        for (const QString &html : cardHtml) {
            auto *text = new QGraphicsTextItem;
            text->setTextWidth(270);
            text->setHtml(html);
            text->boundingRect();
            bare.addItem(text);
        }
        bare.itemsBoundingRect();
        bareMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const Stats a = statsOf(oursMs);
    const Stats b = statsOf(bareMs);
    std::printf("%d text items per scene, %d rounds\n", int(cardHtml.size()), rounds);
    std::printf("mind map scene (tl)      min %8.3f  median %8.3f  max %8.3f ms\n", a.min, a.median, a.max);
    std::printf("bare rich-text scene     min %8.3f  median %8.3f  max %8.3f ms\n", b.min, b.median, b.max);
    std::printf("ratio of medians %.2f (aim: at most 2)\n", a.median / b.median);
    return 0;
}
