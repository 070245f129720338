/*
 * Turns fixed texts and JSON arrays into forms that are quick to compare and look up; the
 * functions keep no state.
 */
#include "sections/SectionText.h"

#include "knowledge/TermText.h"
#include "sections/SectionsConstants.h"

QJsonArray sectionTextList(const char *utf8)
{
    return QJsonArray::fromStringList(splitPipeList(QString::fromUtf8(utf8)));
}

bool isFocusStatus(const QString &status)
{
    return status == QLatin1String(SectionsConstants::kStatusDiscussionPriority)
           || status == QLatin1String(SectionsConstants::kStatusWellnessSupport);
}

QMap<QString, QJsonObject> indexObjectsById(const QJsonArray &array)
{
    QMap<QString, QJsonObject> index;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        // A missing or non-text id also reads as the empty text, so such objects share one key.
        index.insert(object.value(QStringLiteral("id")).toString(), object);
    }
    return index;
}
