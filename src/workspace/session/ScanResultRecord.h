#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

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
    QJsonObject consultation; // the rule engine's document, as returned
    QJsonObject assessment;   // the intake assessment

    QJsonObject toJson() const;

    // UTC, ISO 8601 without milliseconds, trailing "Z"; empty for a null time.
    static QString isoUtc(const QDateTime &time);

    // Loads the history (a missing, unreadable or non-array file counts as
    // empty), puts record first, keeps at most `limit` records and saves it
    // with a backup of the previous file. The store never overwrites a file
    // it could not read, so such a file is kept and the save fails.
    static bool prependToHistory(const QJsonObject &record, QString *error = nullptr);

    // The array with record first and anything beyond `limit` dropped from
    // the end.
    static QJsonArray prepended(QJsonArray history, const QJsonObject &record, int limit);

    // The same on the JSON text of a history: the compact text of record
    // first, then the first limit - 1 records of historyText as they are
    // written there. A history text that is empty, not a JSON array or not
    // valid JSON counts as an empty history. historyText is let go before the
    // result is returned, so only the old and the new text are held at once,
    // never a parsed document (several times the text's size).
    static QByteArray prependedText(QByteArray &&historyText, const QJsonObject &record, int limit);
};
