#pragma once

#include <QSqlDatabase>
#include <QString>

// <data root>/knowledge/philippines-wellness.sqlite. The caller creates the
// folder.
QString knowledgeBasePath();

// Applies the connection settings (WAL journal, foreign keys), creates the
// nine tables and the index when missing, and upserts the whole seed in one
// transaction. Stops at the first failing step with its error text; a failing
// seed row rolls the transaction back, so the file keeps its earlier content.
// The database must be open.
bool ensureKnowledgeBaseSchema(QSqlDatabase database, QString *error = nullptr);
