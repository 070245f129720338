#pragma once

// Scan history records as the workstation writes them: each one built by
// the rule engine and the intake assessment from a rich intake (every intake
// field answered, several conditions, long free texts), wrapped in the
// stored record. A record is about 180 KB of JSON, so a full history of 500
// is about 90 MB. The engine needs a data root (it creates the knowledge base
// there on first use). Building takes tens of milliseconds a record, so a
// history repeats a small set of distinct records under new session ids.
// Link vornexa_session and vornexa_intakeengine.

#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "workspace/session/ScanResultRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace vornexa::test {

// A fully answered intake; variant changes the answers so that records
// differ.
inline QJsonObject richIntake(int variant)
{
    static const char *const sleep[] = {"Poor", "Average", "Good"};
    static const char *const stress[] = {"High", "Moderate", "Low"};
    static const char *const diet[] = {"High-Carb", "Fast Food", "Balanced", "High-Fat"};
    static const char *const activity[] = {"Sedentary", "Light", "Active"};
    const int v = variant < 0 ? -variant : variant;
    return QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Maria Clara Santos %1").arg(v)},
        {QStringLiteral("age"), QString::number(28 + (v * 7) % 45)},
        {QStringLiteral("gender"), v % 2 ? QStringLiteral("Male") : QStringLiteral("Female")},
        {QStringLiteral("height"), QString::number(152 + v % 30)},
        {QStringLiteral("weight"), QString::number(58 + (v * 5) % 45)},
        {QStringLiteral("waist_cm"), QString::number(80 + v % 25)},
        {QStringLiteral("activity_minutes_week"), QString::number(30 + (v * 20) % 150)},
        {QStringLiteral("blood_pressure"), QStringLiteral("%1/%2").arg(128 + v % 30).arg(84 + v % 15)},
        {QStringLiteral("blood_sugar"), QString::number(105 + v % 40)},
        {QStringLiteral("oxygen_saturation"), QStringLiteral("96")},
        {QStringLiteral("pulse"), QString::number(78 + v % 20)},
        {QStringLiteral("temperature"), QStringLiteral("36.8")},
        {QStringLiteral("diet"), QLatin1String(diet[v % 4])},
        {QStringLiteral("sleep"), QLatin1String(sleep[v % 3])},
        {QStringLiteral("stress"), QLatin1String(stress[v % 3])},
        {QStringLiteral("activity"), QLatin1String(activity[v % 3])},
        {QStringLiteral("smoking"), v % 3 ? QStringLiteral("Occasionally") : QStringLiteral("Yes")},
        {QStringLiteral("alcohol"), QStringLiteral("Occasionally")},
        {QStringLiteral("hydration"), QStringLiteral("Under 4 glasses")},
        {QStringLiteral("meals"), QStringLiteral("Irregular")},
        {QStringLiteral("sleep_hours"), QString::number(4 + v % 4)},
        {QStringLiteral("caffeine"), QStringLiteral("3+ daily")},
        {QStringLiteral("work_pattern"), v % 2 ? QStringLiteral("Night shift") : QStringLiteral("Day shift")},
        {QStringLiteral("medications"), QStringLiteral("Maintenance tablets for blood pressure, taken in the morning")},
        {QStringLiteral("supplements"), QStringLiteral("Vitamin C, fish oil and a multivitamin on most days")},
        {QStringLiteral("allergies"), QStringLiteral("Shrimp; dust")},
        {QStringLiteral("pregnancy_status"), QStringLiteral("Not applicable")},
        {QStringLiteral("consultation_notes"),
         QStringLiteral("Works long shifts at a call centre, eats late at night and skips breakfast. Walks little "
                        "on work days. Family history of diabetes and high blood pressure.")},
        {QStringLiteral("concern_duration"), QStringLiteral("More than 6 months")},
        {QStringLiteral("readiness"), QStringLiteral("Ready to start this month")},
        {QStringLiteral("preferred_focus"), QStringLiteral("Sleep and energy")},
        {QStringLiteral("food_preferences"), QStringLiteral("Rice with every meal, fried fish, sweet bread")},
        {QStringLiteral("movement_context"), QStringLiteral("Stairs at home, a park ten minutes away")},
        {QStringLiteral("daily_barriers"), QStringLiteral("Night shifts, long commute, little time to cook")},
        {QStringLiteral("followup_preference"), QStringLiteral("Weekly message check-in")},
        {QStringLiteral("complaints"),
         QStringLiteral("Tired most afternoons, headaches after work, bloating after meals, knee pain on stairs")},
        {QStringLiteral("concerns"),
         QStringLiteral("Tired most afternoons and some bloating after meals. Sleeps badly after night shifts. "
                        "Worried about blood sugar because my mother has diabetes.")},
        {QStringLiteral("wellness_goals"),
         QStringLiteral("Sleep better, more energy at work, lose some weight and manage stress")},
        {QStringLiteral("conditions"),
         QJsonArray{QStringLiteral("Hypertension"), QStringLiteral("Asthma"), QStringLiteral("High cholesterol")}},
    };
}

// The stored record of a completed live scan for richIntake(variant), with
// the given session id.
inline QJsonObject engineScanRecord(int variant, const QString &sessionId)
{
    const QJsonObject intake = richIntake(variant);
    ScanResultRecord record;
    record.sessionId = sessionId;
    record.completedAt = QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC).addSecs(variant * 600);
    record.startedAt = record.completedAt.addSecs(-60);
    record.client = intake;
    record.deviceName = QStringLiteral("VORN Sensor");
    record.deviceModel = QStringLiteral("VX-1");
    record.hardwareId = QStringLiteral("USB\\VID_5608&PID_0808");
    record.packetCount = 9000 + variant;
    record.elapsedMs = 60000 + variant % 900;
    record.maxPacketGapMs = 40 + variant % 200;
    record.consultation = buildIntakeWellnessReport(intake, QJsonArray(), QString()).document;
    record.assessment = buildIntakeAssessment(intake);
    return record.toJson();
}

// The compact JSON text of a history of count records, newest first, with
// session ids "R-<index>"; distinct records are built by the engine and
// repeated under new ids.
inline QByteArray engineScanHistoryText(int count, int distinct = 12)
{
    std::vector<QByteArray> bodies; // each record's text after its session id
    QByteArray text("[");
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("R-%1").arg(i);
        if (int(bodies.size()) < distinct) {
            const QByteArray json = QJsonDocument(engineScanRecord(i, id)).toJson(QJsonDocument::Compact);
            bodies.push_back(json);
            text += json;
        } else {
            const QByteArray &body = bodies[std::size_t(i % distinct)];
            const QByteArray oldId = "\"R-" + QByteArray::number(i % distinct) + '"';
            QByteArray json = body;
            json.replace(oldId, "\"" + id.toUtf8() + '"');
            text += json;
        }
        if (i + 1 < count)
            text += ',';
    }
    text += ']';
    return text;
}

} // namespace vornexa::test
