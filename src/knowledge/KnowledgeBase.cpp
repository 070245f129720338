/*
 * Keeps one named connection registered with Qt from open() until close(), with m_added recording
 * whether there is a registration to undo.
 */
#include "knowledge/KnowledgeBase.h"

#include "knowledge/KnowledgeConstants.h"

#include <QSqlError>
#include <QUuid>

KnowledgeBase::KnowledgeBase()
    : m_connectionName(QLatin1String(KnowledgeConstants::kConnectionPrefix)
                       + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

KnowledgeBase::~KnowledgeBase()
{
    close();
}

bool KnowledgeBase::open(const QString &filePath, QString *error)
{
    close();
    m_database = QSqlDatabase::addDatabase(QLatin1String(KnowledgeConstants::kSqlDriver), m_connectionName);
    // Set before the file is opened, so that close() also removes the connection left by a failed
    // open.
    m_added = true;
    m_database.setDatabaseName(filePath);
    if (!m_database.open()) {
        if (error)
            *error = m_database.lastError().text();
        return false;
    }
    return true;
}

bool KnowledgeBase::isOpen() const
{
    return m_added && m_database.isOpen();
}

QSqlDatabase KnowledgeBase::database() const
{
    return m_database;
}

QString KnowledgeBase::connectionName() const
{
    return m_connectionName;
}

void KnowledgeBase::close()
{
    if (!m_added)
        return;
    m_database.close();
    // removeDatabase() expects no handle on the connection to remain, so the member's own is
    // dropped first.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_added = false;
}
