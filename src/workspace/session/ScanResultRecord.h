#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The record of one completed live scan (schema
// "halcyrentix.vorn.scan-result.v1") and the protected scan history
// "vorn_scan_results.json" that keeps the newest 500 of them, newest first.
//
// The record holds no device measurement: "readings" is always empty. Qt's
// JSON object keeps its keys sorted, so stored records carry Qt's key order.
class ScanResultRecord
{
public:
    QString sessionId;
    QDateTime startedAt;   // acquisition start, after the start delay
    QDateTime completedAt; // completion; also the record's creation time
    QJsonObject client;    // the stored intake as read at the request
    QString deviceName;
    QString deviceModel;
    QString hardwareId;
    int packetCount = 0;
    qint64 elapsedMs = 0;
    qint64 maxPacketGapMs = 0;
    // Datagrams of other senders the device link ignored during the scan;
    // with none, the record has no keys for them.
    qint64 otherSenderDatagrams = 0;
    QStringList otherSenders; // "host:port", the first few
    QString deviceAddress;    // the sender whose packets counted
    QJsonObject consultation; // the rule engine's document, as returned
    QJsonObject assessment;   // the intake assessment

    QJsonObject toJson() const;

    // UTC, ISO 8601 without milliseconds, trailing "Z"; empty for a null time.
    static QString isoUtc(const QDateTime &time);

    // Loads the history, puts record first, keeps at most 500 records and
    // saves it with a backup of the previous file (ScanHistoryFile). A file
    // that cannot be read or is not a JSON array is kept as it is and the
    // save fails with the reason.
    static bool prependToHistory(const QJsonObject &record, QString *error = nullptr);
    // What the next prependToHistory needs of the stored history, learned
    // ahead of it (ScanHistoryFile::learn). Slow on a full history: call it
    // off the window's thread.
    static void learnHistory();

    // The array with record first and anything beyond `limit` dropped from
    // the end.
    static QJsonArray prepended(QJsonArray history, const QJsonObject &record, int limit);
};
