/*
 * Keeps two JSON arrays in the protected store: the client list, with the latest report of a
 * client, and the report history. Both report writers follow one path: load the stored array, stop
 * if it cannot be read, change the copy, then write the whole array back. storeClientReportRecord
 * does this for the client list without touching shared memory, and saveClientReportRecord adds
 * the update of clientList() on top. Failures are logged here and also put into the caller's error
 * string when one is given.
 */
#include "storage/ClientList.h"

#include "platform/StoredTimeText.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The stored array of a history file: empty for a missing file, false with
// the reason when the file cannot be read or holds something else than an
// array, so that the caller never replaces it.
bool loadStoredArray(const char *name, QJsonArray *array, QString *reason)
{
    QString error;
    const QJsonDocument document = loadProtectedJson(QString::fromUtf8(name), &error);
    // The error text, not the document, tells a failed read from a missing file: both can leave
    // the document null, but only the failure may stop the caller from writing.
    if (!error.isEmpty()) {
        *reason = error;
        return false;
    }
    // A null document passes this test and gives an empty array below, which is how the first
    // report starts a new list.
    if (!document.isNull() && !document.isArray()) {
        *reason = QString::fromUtf8("it does not hold a list.");
        return false;
    }
    *array = document.array();
    return true;
}

// Returns false in all cases, so a caller can set the optional error and leave in one statement.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QJsonArray loadClients()
{
    // The list only names reports: start-up goes on without it, and its
    // writer keeps an unreadable file as it is.
    QJsonArray clients;
    QString reason;
    // The array is assigned only on success, so after a failure the empty one declared above is
    // returned.
    if (!loadStoredArray(clientlist::kFileName, &clients, &reason))
        qCWarning(lcClientData, "%s", qUtf8Printable(reason));
    return clients;
}

QJsonArray &clientList()
{
    static QJsonArray list;
    return list;
}

bool saveClients(const QJsonArray &clients, QString *error)
{
    QString storeError;
    if (saveProtectedJson(QString::fromUtf8(clientlist::kFileName), QJsonDocument(clients), &storeError, true))
        return true;
    const QString text = QString::fromUtf8("Client list could not be updated: %1").arg(storeError);
    qCWarning(lcClientData, "%s", qUtf8Printable(text));
    return fail(error, text);
}

bool saveClientReportRecord(const QJsonObject &client, const QString &reportCode, const QString &reportUrl,
                            const QString &recordType, QString *error)
{
    QJsonArray saved;
    if (!storeClientReportRecord(client, reportCode, reportUrl, recordType, &saved, error))
        return false;
    // An empty array means nothing was written, as with a blank name, since a written list holds
    // at least the new record. Without this test such a call would wipe the list in memory.
    if (!saved.isEmpty())
        clientList() = saved;
    return true;
}

bool storeClientReportRecord(const QJsonObject &client, const QString &reportCode, const QString &reportUrl,
                             const QString &recordType, QJsonArray *saved, QString *error)
{
    const QString name = client.value(QString::fromUtf8(clientlist::kNameKey)).toString().trimmed();
    if (name.isEmpty())
        return true;
    QJsonArray clients;
    QString reason;
    if (!loadStoredArray(clientlist::kFileName, &clients, &reason)) {
        const QString text = QString::fromUtf8("Client list could not be updated: it could not be read, so it "
                                               "was kept unchanged and this report was not added to it: %1")
                                 .arg(reason);
        qCWarning(lcClientData, "%s", qUtf8Printable(text));
        return fail(error, text);
    }

    // Starts from the whole client object; insert replaces members of the same name, so report
    // details carried over from an earlier report do not survive.
    QJsonObject record = client;
    record.insert(QString::fromUtf8(clientlist::kReportCodeKey), reportCode);
    record.insert(QString::fromUtf8(clientlist::kReportUrlKey), reportUrl);
    // The format has no zone, so the "Z" is added by hand and is true only because the time is
    // taken in UTC, as in "2024-03-05T14:07:09Z".
    record.insert(QString::fromUtf8(clientlist::kReportDateKey),
                  storedTimeText(QDateTime::currentDateTimeUtc(), QString::fromUtf8(clientlist::kSecondsFormat))
                      + QLatin1Char('Z'));
    record.insert(QString::fromUtf8(clientlist::kRecordTypeKey), recordType);

    bool replaced = false;
    for (int i = 0; i < clients.size(); ++i) {
        const QString existing =
            clients.at(i).toObject().value(QString::fromUtf8(clientlist::kNameKey)).toString().trimmed();
        // A stored "Ann Lee" matches a new " ANN LEE ". The old record is replaced as a whole, not
        // merged, so members found only in it are gone. The search ends at the first match and
        // later records with the same name stay.
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            clients.replace(i, record);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        clients.prepend(record);

    // The caller's list is set only after the write succeeded, so the copy in memory does not run
    // ahead of the file.
    if (!saveClients(clients, error))
        return false;
    *saved = clients;
    return true;
}

bool appendReportLog(const QString &name, const QString &code, const QString &url, QString *error)
{
    QJsonArray history;
    QString reason;
    if (!loadStoredArray(clientlist::kHistoryFileName, &history, &reason)) {
        const QString text = QString::fromUtf8("Report history could not be updated: it could not be read, so "
                                               "it was kept unchanged and this report was not added to it: %1")
                                 .arg(reason);
        qCWarning(lcReportHistory, "%s", qUtf8Printable(text));
        return fail(error, text);
    }

    QVector<QJsonObject> entries;
    entries.reserve(history.size() + 1);
    for (const QJsonValue &value : history) {
        if (value.isObject())
            entries.append(value.toObject());
    }
    // Added at the end without regard to order; the sort below puts it in its place.
    entries.append(
        QJsonObject{{QString::fromUtf8(clientlist::kLogNameKey), name},
                    {QString::fromUtf8(clientlist::kLogCodeKey), code},
                    {QString::fromUtf8(clientlist::kLogTimestampKey),
                     storedTimeText(QDateTime::currentDateTime(), QString::fromUtf8(clientlist::kSecondsFormat))},
                    {QString::fromUtf8(clientlist::kLogUrlKey), url}});

    // Newest first by the time each timestamp names, read in any script's
    // digits (an older version wrote the locale's), so one written in
    // Arabic-Indic digits sorts by its time, not by its characters; an entry
    // without a time that reads sorts last.
    const QString timestampKey = QString::fromUtf8(clientlist::kLogTimestampKey);
    // Each timestamp is parsed once and kept beside its entry, so the sort compares plain numbers
    // instead of parsing text again at every comparison.
    std::vector<std::pair<qint64, QJsonObject>> timed;
    timed.reserve(std::size_t(entries.size()));
    for (const QJsonObject &entry : entries) {
        const QDateTime time = storedTimeFromText(entry.value(timestampKey).toString());
        // The smallest possible value puts an entry without a readable time after those with one,
        // and it is kept rather than dropped.
        timed.emplace_back(time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), entry);
    }
    // Entries with equal times keep their order from before the sort. Timestamps hold whole
    // seconds, so two reports made within the same second do tie.
    std::stable_sort(timed.begin(), timed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });

    QJsonArray sorted;
    for (const auto &entry : timed)
        sorted.append(entry.second);

    QString storeError;
    if (saveProtectedJson(QString::fromUtf8(clientlist::kHistoryFileName), QJsonDocument(sorted), &storeError, true))
        return true;
    const QString text = QString::fromUtf8("Report history could not be updated: %1").arg(storeError);
    qCWarning(lcReportHistory, "%s", qUtf8Printable(text));
    return fail(error, text);
}
