#include "storage/ClientList.h"

#include "storage/ProtectedDataStore.h"
#include "storage/StorageLogging.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

QString fileName(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

QJsonArray loadClients()
{
    // Missing and damaged files read alike; the list only names reports.
    const QJsonDocument document = loadProtectedJson(fileName(clientlist::kFileName));
    return document.isArray() ? document.array() : QJsonArray();
}

QJsonArray &clientList()
{
    static QJsonArray list;
    return list;
}

bool saveClients(const QJsonArray &clients, QString *error)
{
    QString saveError;
    // The store refuses to replace a file it cannot read, so a damaged list
    // stays on disk for recovery.
    if (saveProtectedJson(fileName(clientlist::kFileName), QJsonDocument(clients), &saveError, true))
        return true;
    qCWarning(lcClientData, "%s", qUtf8Printable(saveError));
    if (error)
        *error = saveError;
    return false;
}

bool saveClientReportRecord(const QJsonObject &client, const QString &reportCode, const QString &reportUrl,
                            const QString &recordType, QString *error)
{
    QJsonArray clients = loadClients();
    const QString name = client.value(key(clientlist::kNameKey)).toString().trimmed();
    if (name.isEmpty())
        return true;

    QJsonObject record = client;
    record.insert(key(clientlist::kReportCodeKey), reportCode);
    record.insert(key(clientlist::kReportUrlKey), reportUrl);
    record.insert(key(clientlist::kReportDateKey),
                  QDateTime::currentDateTimeUtc().toString(key(clientlist::kSecondsFormat)) + QLatin1Char('Z'));
    record.insert(key(clientlist::kRecordTypeKey), recordType);

    bool replaced = false;
    for (int i = 0; i < clients.size(); ++i) {
        const QString existing = clients.at(i).toObject().value(key(clientlist::kNameKey)).toString().trimmed();
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            clients.replace(i, record);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        clients.prepend(record);

    const bool saved = saveClients(clients, error);
    clientList() = clients;
    return saved;
}

bool appendReportLog(const QString &name, const QString &code, const QString &url, QString *error)
{
    const QJsonDocument stored = loadProtectedJson(fileName(clientlist::kHistoryFileName));
    const QJsonArray history = stored.isArray() ? stored.array() : QJsonArray();

    QVector<QJsonObject> entries;
    entries.reserve(history.size() + 1);
    for (const QJsonValue &value : history) {
        if (value.isObject())
            entries.append(value.toObject());
    }
    entries.append(QJsonObject{
        {key(clientlist::kLogNameKey), name},
        {key(clientlist::kLogCodeKey), code},
        {key(clientlist::kLogTimestampKey), QDateTime::currentDateTime().toString(key(clientlist::kSecondsFormat))},
        {key(clientlist::kLogUrlKey), url}});

    // The timestamps are fixed-width ISO texts, so their text order is their
    // time order; an entry without one sorts last.
    const QString timestampKey = key(clientlist::kLogTimestampKey);
    std::stable_sort(entries.begin(), entries.end(), [&timestampKey](const QJsonObject &a, const QJsonObject &b) {
        return a.value(timestampKey).toString() > b.value(timestampKey).toString();
    });

    QJsonArray sorted;
    for (const QJsonObject &entry : entries)
        sorted.append(entry);

    QString saveError;
    if (saveProtectedJson(fileName(clientlist::kHistoryFileName), QJsonDocument(sorted), &saveError, true))
        return true;
    qCWarning(lcReportHistory, "%s", qUtf8Printable(saveError));
    if (error)
        *error = saveError;
    return false;
}
