#pragma once

#include <QJsonArray>

// The client list: clients.json in the protected data store, one
// ClientRecord per client. A ClientRecord is the client object a report was
// made for (name, age, ... or a whole intake record) with four members that
// point at the latest report made for that client; its keys are below.
namespace clientlist {
inline constexpr char kFileName[] = "clients.json";
inline constexpr char kReportCodeKey[] = "report_code";
inline constexpr char kReportUrlKey[] = "report_url";
inline constexpr char kReportDateKey[] = "report_date";
inline constexpr char kRecordTypeKey[] = "record_type";
inline constexpr char kRecordTypeDeviceImport[] = "vorn_wellness";
inline constexpr char kRecordTypeIntakeOnly[] = "intake_wellness";
} // namespace clientlist

// The stored client list, or an empty array when clients.json is missing,
// cannot be read (damaged, locked to another user) or does not hold an
// array. Reports nothing.
QJsonArray loadClients();

// The process-wide copy of the client list (GUI thread only): filled once at
// start-up from loadClients(), replaced by every report that saves the list.
QJsonArray &clientList();
