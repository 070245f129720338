/*
 * Builds the JSON by value from constants and the caller's arguments, so a test can edit its copy
 * without changing what another test gets. A client and an array of rows made by reading() go into
 * completedScan(), which joins them with fixed session, device and acquisition data. The
 * assessment is worked out during that call, so changes to the client belong before it, in the
 * object passed as client.
 */
#pragma once

// Scan result records for the body report tests: one completed live scan of
// a full adult intake, with its assessment saved at completion, and small
// helpers to change it.

#include "knowledge/IntakeAssessment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace reportfixtures {

// The value types are mixed: age, height and blood_sugar are JSON numbers, blood_pressure is a
// string that carries its unit, and diet is an array. The screening answers differ in case ("Yes",
// "yes", "No", "no"), so a case-sensitive comparison tells them apart. The concerns text holds an
// ampersand and angle brackets, which HTML output must escape to show as written.
inline QJsonObject adultClient()
{
    return QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Ramon Dela Cruz")},
        {QStringLiteral("age"), 52},
        {QStringLiteral("gender"), QStringLiteral("Male")},
        {QStringLiteral("height"), 170},
        {QStringLiteral("weight"), 82},
        {QStringLiteral("waist_cm"), 96},
        {QStringLiteral("blood_pressure"), QStringLiteral("146/92 mmHg")},
        {QStringLiteral("blood_sugar"), 110},
        {QStringLiteral("activity"), QStringLiteral("Light")},
        {QStringLiteral("activity_minutes_week"), 90},
        {QStringLiteral("screen_family_diabetes"), QStringLiteral("Yes")},
        {QStringLiteral("screen_hypertension"), QStringLiteral("yes")},
        {QStringLiteral("screen_active"), QStringLiteral("No")},
        {QStringLiteral("screen_known_diabetes"), QStringLiteral("no")},
        {QStringLiteral("sleep"), QStringLiteral("Average")},
        {QStringLiteral("stress"), QStringLiteral("High")},
        {QStringLiteral("smoking"), QStringLiteral("Occasionally")},
        {QStringLiteral("diet"), QJsonArray{QStringLiteral("rice"), QStringLiteral("fried fish")}},
        {QStringLiteral("medications"), QStringLiteral("amlodipine")},
        {QStringLiteral("conditions"), QStringLiteral("hypertension")},
        {QStringLiteral("concerns"), QStringLiteral("Tired after lunch & <stiff> knees")},
        {QStringLiteral("wellness_goals"), QStringLiteral("Lose 5 kg and sleep better")},
    };
}

// A record that passes the completed-scan test. withAssessment stores the
// assessment of the client as saved at completion.
inline QJsonObject completedScan(const QJsonArray &readings = QJsonArray(), bool withAssessment = true,
                                 const QJsonObject &client = adultClient())
{
    QJsonObject record{
        {QStringLiteral("schema"), QStringLiteral("halcyrentix.vorn.scan-result.v1")},
        {QStringLiteral("session_id"), QStringLiteral("S-2026-0042")},
        {QStringLiteral("created_at"), QStringLiteral("2026-03-01T08:15:30Z")},
        {QStringLiteral("source_type"), QStringLiteral("usb_live")},
        {QStringLiteral("parameter_schema_status"), QStringLiteral("awaiting_device_mapping")},
        {QStringLiteral("client"), client},
        {QStringLiteral("device"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("VORN Sensor")},
                     {QStringLiteral("hardware_id"), QStringLiteral("USB\\VID_1234&PID_5678")},
                     {QStringLiteral("programmed_state"), QStringLiteral("on")}}},
        {QStringLiteral("acquisition"), QJsonObject{{QStringLiteral("status"), QStringLiteral("complete")},
                                                    {QStringLiteral("duration_seconds"), 60},
                                                    {QStringLiteral("packet_count"), 58},
                                                    {QStringLiteral("elapsed_ms"), 60012},
                                                    {QStringLiteral("max_packet_gap_ms"), 1040}}},
        {QStringLiteral("readings"), readings},
        {QStringLiteral("wellness_consultation"), QJsonObject()},
    };
    // Without the assessment the key is absent, not null or an empty object. With it, the
    // assessment comes from the same client that was stored above; replacing the client in the
    // returned record later leaves the assessment of the old one in place.
    if (withAssessment)
        record.insert(QStringLiteral("intake_assessment_47"), buildIntakeAssessment(client));
    return record;
}

inline QJsonObject reading(const QString &name, const QString &value, const QString &unit, const QString &reference,
                           const QJsonObject &extra = QJsonObject())
{
    QJsonObject object{{QStringLiteral("name"), name},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("unit"), unit},
                       {QStringLiteral("reference"), reference}};
    // Runs after the four fixed fields, and insert() replaces a key that exists, so extra wins: a
    // numeric "value" of 72 in extra replaces the string passed as value. Other keys are added
    // beside them.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace reportfixtures
