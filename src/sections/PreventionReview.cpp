#include "sections/PreventionReview.h"

#include "sections/SectionsConstants.h"

#include "knowledge/TermText.h"

#include <QJsonArray>

namespace P = SectionsConstants::Prevention;

namespace {

QString trackFor(const QString &driverId)
{
    for (const P::Track &track : P::kTracks)
        if (driverId == QLatin1String(track.driverId))
            return QString::fromUtf8(track.text);
    return QString();
}

} // namespace

QJsonObject buildPreventionReview(const QJsonObject &intake, const QJsonObject &document)
{
    QJsonArray clarify;
    bool ageRead = false;
    const double age = jsonValueToText(intake.value(QStringLiteral("age"))).trimmed().toDouble(&ageRead);
    const bool adult = ageRead && age >= P::kAdultAge;

    const QJsonValue recorded = intake.value(QStringLiteral("blood_pressure"));
    double systolic = 0;
    double diastolic = 0;
    const bool reading = parseBloodPressure(recorded.toString(), &systolic, &diastolic);
    if (!reading)
        clarify.append(QString::fromUtf8(P::kNoteBloodPressure));

    // Below the adult age (or without one) a reading is not interpreted, and
    // the age note says why; a very high reading is still named for prompt
    // review, whatever the age, beside that note.
    QJsonArray confirmations;
    const bool veryHigh = reading && (systolic >= P::kPromptSystolic || diastolic >= P::kPromptDiastolic);
    if (!adult)
        clarify.append(QString::fromUtf8(P::kNoteAge));
    if (veryHigh || (adult && reading && (systolic >= P::kConfirmSystolic || diastolic >= P::kConfirmDiastolic))) {
        QJsonObject item;
        item.insert(QStringLiteral("id"), QString::fromUtf8(P::kItemId));
        item.insert(QStringLiteral("field"), QStringLiteral("blood_pressure"));
        item.insert(QStringLiteral("title"), QString::fromUtf8(veryHigh ? P::kTitlePrompt : P::kTitleConfirm));
        item.insert(QStringLiteral("recorded"), recorded);
        item.insert(QStringLiteral("priority"), QString::fromUtf8(veryHigh ? P::kPriorityPrompt : P::kPriorityConfirm));
        item.insert(QStringLiteral("why"), QString::fromUtf8(P::kWhy));
        item.insert(QStringLiteral("action"), QString::fromUtf8(veryHigh ? P::kActionPrompt : P::kActionConfirm));
        item.insert(QStringLiteral("source_ids"), QJsonArray{QStringLiteral("WHO-HYPERTENSION-2025")});
        item.insert(QStringLiteral("diagnosis_status"), QStringLiteral("not_diagnosed"));
        confirmations.append(item);
    }

    QJsonArray opportunities;
    const QJsonArray scenarios = document.value(QStringLiteral("lifestyle_continuation_scenarios"))
                                     .toObject()
                                     .value(QStringLiteral("scenarios"))
                                     .toArray();
    for (const QJsonValue &value : scenarios) {
        const QJsonObject scenario = value.toObject();
        QJsonObject item;
        item.insert(QStringLiteral("id"), scenario.value(QStringLiteral("id")));
        item.insert(QStringLiteral("title"), scenario.value(QStringLiteral("title")));
        item.insert(QStringLiteral("recorded"), scenario.value(QStringLiteral("recorded_pattern")));
        item.insert(QStringLiteral("if_continued"), scenario.value(QStringLiteral("population_association")));
        item.insert(QStringLiteral("topics"), scenario.value(QStringLiteral("potential_topics")));
        item.insert(QStringLiteral("action"), scenario.value(QStringLiteral("protective_direction")));
        item.insert(QStringLiteral("track"), trackFor(scenario.value(QStringLiteral("driver_id")).toString()));
        item.insert(QStringLiteral("source_ids"), scenario.value(QStringLiteral("source_ids")));
        item.insert(QStringLiteral("prediction_status"), QStringLiteral("not_predicted"));
        opportunities.append(item);
    }

    for (const char *field : P::kRoutineFields)
        if (intake.value(QLatin1String(field)).toString().trimmed().isEmpty())
            clarify.append(QString::fromUtf8(P::kNoteRoutine).arg(QLatin1String(field)));
    const QString diet = normalizeTermText(intake.value(QStringLiteral("diet")).toString());
    if (diet == QLatin1String("high carb") || diet == QLatin1String("high fat"))
        clarify.append(QString::fromUtf8(P::kNoteDiet));

    QJsonObject section;
    section.insert(QStringLiteral("schema"), QString::fromUtf8(P::kSchema));
    section.insert(QStringLiteral("basis"), QString::fromUtf8(P::kBasis));
    section.insert(QStringLiteral("confirmations"), confirmations);
    section.insert(QStringLiteral("opportunities"), opportunities);
    section.insert(QStringLiteral("clarify"), clarify);
    section.insert(QStringLiteral("confirmation_count"), confirmations.size());
    section.insert(QStringLiteral("opportunity_count"), opportunities.size());
    section.insert(QStringLiteral("clarification_count"), clarify.size());
    section.insert(QStringLiteral("screening_note"), QString::fromUtf8(P::kScreeningNote));
    section.insert(QStringLiteral("review_note"), QString::fromUtf8(P::kReviewNote));
    section.insert(QStringLiteral("scope"), QString::fromUtf8(P::kScope));
    section.insert(QStringLiteral("urgent_note"), QString::fromUtf8(P::kUrgentNote));
    section.insert(QStringLiteral("prediction_status"), QStringLiteral("not_predicted"));
    section.insert(QStringLiteral("detection_status"), QStringLiteral("not_a_detection_test"));
    section.insert(QStringLiteral("source_ids"),
                   QJsonArray{QStringLiteral("WHO-NCD-2025"), QStringLiteral("WHO-HYPERTENSION-2025")});
    return section;
}
