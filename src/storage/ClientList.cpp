#include "storage/ClientList.h"

#include "storage/ProtectedDataStore.h"

#include <QJsonDocument>

QJsonArray loadClients()
{
    // Missing and damaged files read alike; the list only names reports.
    const QJsonDocument document = loadProtectedJson(QString::fromLatin1(clientlist::kFileName));
    return document.isArray() ? document.array() : QJsonArray();
}

QJsonArray &clientList()
{
    static QJsonArray list;
    return list;
}
