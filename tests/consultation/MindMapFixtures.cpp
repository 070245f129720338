/*
 * Reads the mind map documents from the source tree and hands out a fresh copy on each call, so a
 * test may change its own.
 */
#include "MindMapFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

// A file that cannot be opened, or does not hold a JSON object, gives an empty object rather than
// an error.
QJsonObject mindMapFixture(const QString &fileName)
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject mindMapClient()
{
    return mindMapFixture(QStringLiteral("mindmap-client.json"));
}

QJsonObject mindMapConsultation()
{
    return mindMapFixture(QStringLiteral("mindmap-consultation.json"));
}

QJsonObject mindMapConsultationWithScenarios(int count)
{
    QJsonObject consultation = mindMapConsultation();
    if (count < 0) {
        consultation.remove(QStringLiteral("lifestyle_continuation_scenarios"));
        return consultation;
    }
    const QJsonArray all = consultation.value(QStringLiteral("lifestyle_continuation_scenarios"))
                               .toObject()
                               .value(QStringLiteral("scenarios"))
                               .toArray();
    QJsonArray kept;
    // A count above the list's length keeps the whole list; zero leaves the key in place with an
    // empty list.
    for (int i = 0; i < count && i < all.size(); ++i)
        kept.append(all.at(i));
    // Replaces the whole object, so only its scenarios remain.
    consultation.insert(QStringLiteral("lifestyle_continuation_scenarios"),
                        QJsonObject{{QStringLiteral("scenarios"), kept}});
    return consultation;
}
