/*
 * Turns a reference pack and one client's intake into an array of panels, each starting as a copy
 * of the pack's panel with client data added. The builder first decides whether a panel applies
 * and settles its field list, then sorts those fields into recorded and missing, and last adds
 * metrics and population figures when the panel applies. The label and value helpers supply what
 * is shown for a field, and an empty value is what sends a field to the missing list. Pack and
 * intake are only read; the results live in the returned array.
 */
#include "knowledge/PanelContext.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/EvidencePack.h"
#include "platform/ShownClientText.h"

#include <QHash>
#include <QStringList>

namespace {

// These must equal the "number" values the pack gives the two panels, since the sex-specific field
// changes below find their panel by this number alone.
constexpr int kPanelBloodSugar = 13;
constexpr int kPanelObesity = 29;

// A value that is not an array gives an empty list. An entry that is not a string becomes an empty
// string instead of being dropped, so the list keeps the array's length.
QStringList stringList(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array)
        list.append(entry.toString());
    return list;
}

} // namespace

QString recordedFieldLabel(const QString &key)
{
    // Built on the first call and shared by later ones.
    static const QHash<QString, QString> labels{
        {QStringLiteral("age"), QStringLiteral("Age (years)")},
        {QStringLiteral("height"), QStringLiteral("Height (cm)")},
        {QStringLiteral("weight"), QStringLiteral("Weight (kg)")},
        {QStringLiteral("waist_cm"), QStringLiteral("Waist (cm)")},
        {QStringLiteral("activity_minutes_week"), QStringLiteral("Moderate activity (min/week)")},
        {QStringLiteral("blood_pressure"), QStringLiteral("Recorded blood pressure (mmHg)")},
        {QStringLiteral("blood_sugar"), QStringLiteral("Recorded blood sugar (mg/dL)")},
        {QStringLiteral("oxygen_saturation"), QStringLiteral("Recorded SpO2 (%)")},
        {QStringLiteral("screen_family_diabetes"), QStringLiteral("Parent or sibling with diabetes")},
        {QStringLiteral("screen_hypertension"), QStringLiteral("Diagnosed hypertension")},
        {QStringLiteral("screen_active"), QStringLiteral("Physically active (screening answer)")},
        {QStringLiteral("screen_weight_points"), QStringLiteral("Selected CDC weight-chart points")},
        {QStringLiteral("screen_known_diabetes"), QStringLiteral("Diagnosed diabetes")},
    };
    // A key without an entry serves as its own label. The underscore replacement matters only for
    // that fallback, because the labels in the table contain none.
    QString label = labels.value(key, key);
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    return label;
}

QString panelFieldValue(const QJsonObject &intake, const QString &key)
{
    const QJsonValue value = intake.value(key);
    if (!value.isArray())
        return assessmentValueText(value);
    // Each entry set apart on its own, so that one entry's direction never
    // runs on into the next.
    QStringList texts;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array)
        texts.append(isolatedClientLine(assessmentValueText(element)));
    // An empty array joins to an empty text, so the panel builder counts that field as missing.
    return texts.join(QStringLiteral(", "));
}

QJsonArray buildAssessmentPanels(const QJsonObject &intake, double age, const QString &gender,
                                 const QJsonObject &assessment)
{
    // The five-argument overload does the work, so a caller can supply its own pack and get the
    // same treatment.
    return buildAssessmentPanels(loadReportReferencePack(), intake, age, gender, assessment);
}

QJsonArray buildAssessmentPanels(const QJsonObject &pack, const QJsonObject &intake, double age, const QString &gender,
                                 const QJsonObject &assessmentRecord)
{
    const QJsonArray statistics = pack.value(QStringLiteral("statistics")).toArray();
    const QJsonArray packPanels = pack.value(QStringLiteral("panels")).toArray();

    QJsonArray panels;
    for (const QJsonValue &packPanel : packPanels) {
        // A copy, so the pack stays unchanged and pack keys that are not overwritten below reach
        // the result as they are.
        QJsonObject panel = packPanel.toObject();
        const int number = panel.value(QStringLiteral("number")).toInt();
        const QString sex = panel.value(QStringLiteral("sex")).toString();
        // Both bounds are inclusive and compared with a fractional age: for 18 to 64, an age of 64
        // applies and 64.5 does not. A missing bound reads as 0, so a panel without max_age could
        // apply only at age 0. An age of -1 fails the check even when a panel has no lower bound.
        const int minAge = panel.value(QStringLiteral("min_age")).toInt();
        const int maxAge = panel.value(QStringLiteral("max_age")).toInt();

        // 1. Applicability to the client's age and sex.
        const bool applicable = (sex.isEmpty() || sex == gender) && age >= 0.0 && age >= minAge && age <= maxAge;

        // 2. Fields that only one sex records.
        QStringList fields = stringList(panel.value(QStringLiteral("fields")));
        if (number == kPanelBloodSugar && gender == QLatin1String("female")) {
            fields << QString(assessment::kPregnancyStatus) << QString(assessment::kScreenGestational);
        } else if (number == kPanelObesity && gender == QLatin1String("male")) {
            fields.removeAll(QString(assessment::kPregnancyStatus));
        }
        // Written back so that the panel's field list, its field_count and the two lists below all
        // describe the same fields.
        panel.insert(QStringLiteral("fields"), QJsonArray::fromStringList(fields));

        // 3.
        panel.insert(QStringLiteral("applicable"), applicable);
        panel.insert(QStringLiteral("applicability_note"),
                     applicable
                         ? QStringLiteral("Context selection only; not a clinical assessment of this body system.")
                         : QStringLiteral("Not assessed for the recorded age/sex, or demographic information is "
                                          "missing."));

        // 4. Recorded and missing fields, for every panel.
        QJsonArray context;
        QJsonArray missing;
        // Each field lands in exactly one list, so recorded_count plus the length of missing
        // equals field_count. With five fields and two values, that is 2 recorded and 3 missing.
        for (const QString &field : fields) {
            const QString value = panelFieldValue(intake, field);
            if (value.isEmpty())
                missing.append(recordedFieldLabel(field));
            else
                context.append(QJsonObject{{QStringLiteral("label"), recordedFieldLabel(field)},
                                           {QStringLiteral("value"), value}});
        }

        // 5. and 6. Calculations and population figures, for applicable panels.
        QJsonArray patientMetrics;
        QJsonArray populationContext;
        int numericCount = 0;
        if (applicable) {
            for (const QString &metricKey : stringList(panel.value(QStringLiteral("metrics")))) {
                // Only the four metric records of the assessment are shown.
                const QJsonValue metric = assessmentRecord.value(metricKey);
                // A metric the panel names but the assessment lacks is left out without a trace in
                // the panel.
                if (!metric.isObject())
                    continue;
                patientMetrics.append(metric);
                // The presence of the key decides, not its value; a metric without it is still
                // listed but does not raise the count.
                if (metric.toObject().contains(assessment::kNumericValue))
                    ++numericCount;
            }
            // The panel's own id order decides the output order. An id unknown to the pack adds
            // nothing.
            for (const QString &statisticId : stringList(panel.value(QStringLiteral("statistics")))) {
                for (const QJsonValue &statisticValue : statistics) {
                    QJsonObject statistic = statisticValue.toObject();
                    if (statistic.value(QStringLiteral("id")).toString() != statisticId)
                        continue;
                    // A figure for another age group is kept and only flagged: one for 18 to 44 is
                    // listed for a client of 50 with false. The flag goes into a copy, not into
                    // the pack.
                    statistic.insert(QStringLiteral("age_group_includes_patient"),
                                     age >= statistic.value(QStringLiteral("min_age")).toInt()
                                         && age <= statistic.value(QStringLiteral("max_age")).toInt());
                    populationContext.append(statistic);
                }
            }
        }

        // 7.
        panel.insert(QStringLiteral("context"), context);
        panel.insert(QStringLiteral("missing"), missing);
        panel.insert(QStringLiteral("recorded_count"), context.size());
        panel.insert(QStringLiteral("field_count"), fields.size());
        panel.insert(QStringLiteral("patient_metrics"), patientMetrics);
        panel.insert(QStringLiteral("population_context"), populationContext);
        panel.insert(QStringLiteral("numeric_count"), numericCount);
        // Applicability is tested first. An applicable panel whose metrics all lack a number ends
        // as "Context only".
        panel.insert(QStringLiteral("status"), !applicable        ? QStringLiteral("Outside scope")
                                               : numericCount > 0 ? QStringLiteral("Numbers available")
                                                                  : QStringLiteral("Context only"));
        panels.append(panel);
    }
    return panels;
}
