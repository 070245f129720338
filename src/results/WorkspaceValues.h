#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The values every section of the result workspace shares, derived once
// from the scan result record. No widgets: a table test derives them.
struct WorkspaceValues
{
    QString language;   // "en", "tl" or "cb"
    QJsonObject record; // the scan result record as the viewer holds it
    QJsonObject client;
    QStringList clientStrings; // the client's own words, never translated
    QJsonObject device;
    QJsonObject report; // lifestyle-only pass, then translated
    QJsonArray bodySystems;
    QJsonObject brief;
    int coverage = 0;
    int priorityCount = 0;
    int supportCount = 0;
    int monitorCount = 0;
    int baselineCount = 0;
    QString focusName;
    QString sensorName;
    QString sessionId;
    QDateTime scanTime;

    // Derives the values in order: language (the stored report_language
    // normalised), client, client strings, device, report, counts, brief,
    // coverage, sensor name. A record without a consultation object gives
    // empty sections.
    static WorkspaceValues derive(const QJsonObject &record, const QString &storedLanguage,
                                  const QString &sessionId = QString(), const QDateTime &scanTime = QDateTime());

    // A report section as an object (empty when missing or not an object).
    QJsonObject section(const char *key) const;
    QJsonArray sectionArray(const char *key) const;
};
