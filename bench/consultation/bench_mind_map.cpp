// Building the health mind map canvas for three scenarios in Tagalog against
// a bare scene holding as many rich-text items with the same card texts. The
// two sides take turns. Run by hand: bench/bench_mind_map [rounds].

#include "BenchSides.h"
#include "consultation/HealthMindMapScene.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace {

// A file that cannot be opened and one that does not hold a JSON object give the same empty
// result.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

using vornexa::bench::Side;

} // namespace

int main(int argc, char **argv)
{
    // Must run before QApplication is constructed, since Qt picks its platform plugin there. A
    // non-empty value from the caller is kept; unset or empty becomes offscreen.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // At least three rounds: atoi turns text into 0, which is raised to 3.
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 60;
    const QJsonObject client =
        readObject(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/mindmap-client.json"));
    const QJsonObject consultation =
        readObject(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/mindmap-consultation.json"));

    // The baseline shows the same card texts the real build produced.
    QGraphicsScene probe;
    // This untimed build supplies the card texts and also takes the cost of first use.
    buildHealthMindMapScene(&probe, client, consultation, QStringLiteral("tl"));
    QStringList cardHtml;
    for (QGraphicsItem *item : probe.items(Qt::AscendingOrder)) {
        // The type check is what makes the static_cast valid, since the scene may hold other kinds
        // of item.
        if (item->type() == QGraphicsTextItem::Type)
            cardHtml.append(static_cast<QGraphicsTextItem *>(item)->toHtml());
    }

    QGraphicsScene ours;
    QGraphicsScene bare;
    Side oursMs, bareMs;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTimedTurns(
            round, bareMs,
            [&] {
                // Deletes the items of the previous round, so from the second round on the
                // baseline's time includes that clean-up.
                bare.clear();
                for (const QString &html : cardHtml) {
                    auto *text = new QGraphicsTextItem;
                    text->setTextWidth(270);
                    text->setHtml(html);
                    // The result is dropped; the call makes the item work out its size for the
                    // wrapped text.
                    text->boundingRect();
                    // The scene takes ownership, so the next clear or the scene's destructor frees
                    // the item.
                    bare.addItem(text);
                }
                bare.itemsBoundingRect();
            },
            oursMs,
            [&] {
                buildHealthMindMapScene(&ours, client, consultation, QStringLiteral("tl"));
                // Both sides ask for the bounds of the whole scene, so neither skips that cost.
                ours.itemsBoundingRect();
            });
    }
    std::printf("%d text items per scene, %d rounds\n", int(cardHtml.size()), rounds);
    vornexa::bench::printSide("mind map scene (tl)", oursMs, "ms", 1.0, 22, 3);
    vornexa::bench::printSide("bare rich-text scene", bareMs, "ms", 1.0, 22, 3);
    vornexa::bench::printRatio(oursMs, bareMs, 2.0);
    return 0;
}
