#pragma once

#include <QSqlDatabase>
#include <QString>

// One use of the SQLite knowledge base: a connection under a name of its own
// ("wellness-kb-" and a fresh UUID), opened on a file and removed from the
// driver's list again by close() or the destructor. Queries and copies of
// database() must be gone before close() runs.
class KnowledgeBase
{
public:
    KnowledgeBase();
    ~KnowledgeBase();
    KnowledgeBase(const KnowledgeBase &) = delete;
    KnowledgeBase &operator=(const KnowledgeBase &) = delete;

    // Adds the connection and opens the file (SQLite creates a missing one).
    // On failure the driver's error text is written to error.
    bool open(const QString &filePath, QString *error = nullptr);
    bool isOpen() const;
    QSqlDatabase database() const;
    QString connectionName() const;

    // Closes the database and removes the named connection. Safe to repeat.
    void close();

private:
    QString m_connectionName;
    QSqlDatabase m_database;
    bool m_added = false;
};
