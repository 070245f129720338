#pragma once

#include <QJsonArray>
#include <QSqlDatabase>
#include <QString>

// The document's wellness_connections: the knowledge base's connections
// whose body systems are active together ("discussion_priority" or
// "wellness_support") in at least the connection's minimum_active. Of each
// body system only id, status and name are read. A failing query gives an
// empty array and its error text in error.
QJsonArray buildWellnessConnections(QSqlDatabase database, const QJsonArray &bodySystems, QString *error = nullptr);
