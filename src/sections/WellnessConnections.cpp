/*
 * Selects the stored connections that enough of the client's focus body systems take part in. The
 * ids of those systems are collected first, then each row's system list is narrowed to them and
 * compared with the row's own minimum. Rows that pass become JSON objects in query order.
 */
#include "sections/WellnessConnections.h"

#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

QJsonArray buildWellnessConnections(QSqlDatabase database, const QJsonArray &bodySystems, QString *error)
{
    using namespace SectionsConstants;
    const QMap<QString, QJsonObject> systemsById = indexObjectsById(bodySystems);
    QSet<QString> active;
    for (const QJsonValue &value : bodySystems) {
        const QJsonObject system = value.toObject();
        if (isFocusStatus(system.value(QStringLiteral("status")).toString()))
            active.insert(system.value(QStringLiteral("id")).toString());
    }

    QJsonArray connections;
    QSqlQuery query(database);
    // Set before exec so that it applies to this result; the rows are read once, front to back.
    query.setForwardOnly(true);
    if (!query.exec(QLatin1String(kWellnessConnectionsQuery))) {
        if (error) {
            const QString text = query.lastError().text().trimmed();
            *error = text.isEmpty() ? QString::fromUtf8(kQueryFailedFallback) : text;
        }
        // An empty array can also mean that no connection qualified, so only the error text tells
        // a failure apart.
        return QJsonArray();
    }
    while (query.next()) {
        QJsonArray ids;
        QJsonArray names;
        for (const QString &id : splitPipeList(query.value(2).toString())) {
            if (!active.contains(id))
                continue;
            ids.append(id);
            names.append(systemsById.value(id).value(QStringLiteral("name")).toString());
        }
        // With three listed systems, one active and a minimum of 2, the row is dropped (1 < 2). A
        // minimum of 0 or NULL lets a row through with no active system.
        if (ids.size() < query.value(3).toInt())
            continue;
        QJsonObject connection;
        connection.insert(QStringLiteral("id"), query.value(0).toString());
        connection.insert(QStringLiteral("title"), query.value(1).toString());
        connection.insert(QStringLiteral("active_system_ids"), ids);
        connection.insert(QStringLiteral("active_system_names"), names);
        connection.insert(QStringLiteral("explanation"), query.value(4).toString());
        connection.insert(QStringLiteral("conversation_flow"),
                          QJsonArray::fromStringList(splitPipeList(query.value(5).toString())));
        connection.insert(QStringLiteral("source"), QString::fromUtf8(kWellnessConnectionSource));
        connections.append(connection);
    }
    return connections;
}
