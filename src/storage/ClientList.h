#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The client list: clients.json in the protected data store, one
// ClientRecord per client. A ClientRecord is the client object a report was
// made for (name, age, ... or a whole intake record) with four members that
// point at the latest report made for that client; its keys are below.
// The report history: report_logs.json, one entry per report, newest first.
namespace clientlist {
inline constexpr char kFileName[] = "clients.json";
inline constexpr char kReportCodeKey[] = "report_code";
inline constexpr char kReportUrlKey[] = "report_url";
inline constexpr char kReportDateKey[] = "report_date";
inline constexpr char kRecordTypeKey[] = "record_type";
inline constexpr char kRecordTypeDeviceImport[] = "vorn_wellness";
inline constexpr char kRecordTypeIntakeOnly[] = "intake_wellness";
inline constexpr char kNameKey[] = "name";

inline constexpr char kHistoryFileName[] = "report_logs.json";
inline constexpr char kLogNameKey[] = "name";
inline constexpr char kLogCodeKey[] = "code";
inline constexpr char kLogTimestampKey[] = "timestamp";
inline constexpr char kLogUrlKey[] = "url";

// ISO 8601 to the second, in plain digits whatever the locale: report_date
// in UTC with "Z", timestamp local without any zone.
inline constexpr char kSecondsFormat[] = "yyyy-MM-ddTHH:mm:ss";
} // namespace clientlist

// The stored client list, or an empty array when clients.json is missing,
// cannot be read (damaged, locked to another user) or does not hold an
// array; the last two are logged ("[Client data] <reason>").
QJsonArray loadClients();

// The process-wide copy of the client list (GUI thread only): filled once at
// start-up from loadClients(), replaced by every report that saves the list.
QJsonArray &clientList();

// Writes the list as clients.json (backup first). False with the store's
// error when the write failed; logged ("[Client data] <store error>").
bool saveClients(const QJsonArray &clients, QString *error = nullptr);

// Records a report for a client: the first record whose trimmed name equals
// the client's trimmed name (case ignored) is replaced in place, else the new
// record goes first. A blank name writes nothing (true). A stored list that
// cannot be read, or is not an array, is kept byte for byte and nothing is
// written: false with the reason, logged under "[Client data]". On success
// clientList() becomes the saved list.
bool saveClientReportRecord(const QJsonObject &client, const QString &reportCode, const QString &reportUrl,
                            const QString &recordType, QString *error = nullptr);

// saveClientReportRecord for a thread other than the window's: the same
// record and the same refusals, but clientList() is left alone; saved
// receives the list written (left as it is when nothing was written), for
// the window's thread to put into clientList().
bool storeClientReportRecord(const QJsonObject &client, const QString &reportCode, const QString &reportUrl,
                             const QString &recordType, QJsonArray *saved, QString *error = nullptr);

// Adds one entry to report_logs.json, keeps only object entries and sorts
// them by the time of their timestamps (read in any script's digits),
// newest first. A stored history that cannot be
// read, or is not an array, is kept byte for byte and nothing is written.
// False with the reason on any failure, logged under "[Report history]".
bool appendReportLog(const QString &name, const QString &code, const QString &url, QString *error = nullptr);
