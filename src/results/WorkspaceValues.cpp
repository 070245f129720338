#include "results/WorkspaceValues.h"

#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "platform/ShownClientText.h"
#include "results/ResultsConstants.h"
#include "storage/ClientIntakeRecord.h"

namespace K = vornexa::results;

WorkspaceValues WorkspaceValues::derive(const QJsonObject &record, const QString &storedLanguage,
                                        const QString &sessionId, const QDateTime &scanTime)
{
    WorkspaceValues values;
    values.language = normalizeReportLanguage(storedLanguage);
    values.record = record;
    values.sessionId = sessionId;
    values.scanTime = scanTime;
    // What the cards show: the client's answers and the document's quotes of
    // them as every output shows them; the record itself stays as stored.
    values.client =
        shownClientStrings(readClientAnswers(record.value(QLatin1String(K::kKeyClient)).toObject())).toObject();
    // The forms the cards show answers in are kept whole inside composed
    // lines ("Concern: <answer>", an answer's lines joined with blanks).
    values.clientStrings = collectClientTextForms(values.client);
    values.device = record.value(QLatin1String(K::kKeyDevice)).toObject();

    const QJsonObject stored = shownClientStrings(record.value(QLatin1String(K::kKeyConsultation))).toObject();
    values.report = translateJsonValue(buildLifestyleProgram(stored), values.language, values.clientStrings).toObject();
    values.bodySystems = values.report.value(QLatin1String(K::kKeyBodySystems)).toArray();

    for (const QJsonValue &entry : qAsConst(values.bodySystems)) {
        const QJsonObject system = entry.toObject();
        const QString status = system.value(QLatin1String(K::kKeyStatus)).toString();
        if (status == QLatin1String(K::kStatusPriority))
            ++values.priorityCount;
        else if (status == QLatin1String(K::kStatusSupport))
            ++values.supportCount;
        else if (status == QLatin1String(K::kStatusMonitor))
            ++values.monitorCount;
        else
            ++values.baselineCount;
        if (values.focusName.isEmpty()
            && (status == QLatin1String(K::kStatusPriority) || status == QLatin1String(K::kStatusSupport)))
            values.focusName = system.value(QLatin1String(K::kKeyName)).toString();
    }

    // A stored brief that is null or an empty object would show 0 of 0
    // fields and 0% coverage: only a non-empty object is used as stored.
    const QJsonValue storedBrief = values.report.value(QLatin1String(K::kKeyBrief));
    if (storedBrief.isObject() && !storedBrief.toObject().isEmpty())
        values.brief = storedBrief.toObject();
    else
        values.brief = buildConsultationBrief(values.client, values.report);
    values.coverage = values.brief.value(QLatin1String(K::kKeyCoveragePercent)).toInt();

    const QString sensor = values.device.value(QLatin1String(K::kKeyName)).toString().trimmed();
    values.sensorName = sensor.isEmpty() ? QString::fromUtf8(K::kDefaultSensorName) : sensor;
    return values;
}

QJsonObject WorkspaceValues::section(const char *key) const
{
    return report.value(QLatin1String(key)).toObject();
}

QJsonArray WorkspaceValues::sectionArray(const char *key) const
{
    return report.value(QLatin1String(key)).toArray();
}
