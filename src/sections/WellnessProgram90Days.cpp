#include "sections/WellnessProgram90Days.h"

#include "sections/SectionsConstants.h"

#include <QJsonArray>
#include <QStringList>

namespace P = SectionsConstants::Program;

QJsonObject buildWellnessProgram90Days(const QJsonObject &intake, const QJsonObject &lifestylePlan)
{
    QStringList actions;
    for (const QJsonValue &value : lifestylePlan.value(QStringLiteral("seven_day_starter")).toArray()) {
        const QString action = value.toObject().value(QStringLiteral("action")).toString().simplified();
        if (!action.isEmpty())
            actions.append(action);
    }
    if (actions.isEmpty())
        actions.append(QString::fromUtf8(P::kActionFallback));

    QJsonArray phases;
    int startDay = 1;
    int index = 0;
    for (const P::Phase &row : P::kPhases) {
        const QString action = actions.at(index % actions.size());
        QJsonObject phase;
        phase.insert(QStringLiteral("start_day"), startDay);
        phase.insert(QStringLiteral("end_day"), row.endDay);
        phase.insert(QStringLiteral("period_label"), QString::fromUtf8(P::kPeriodLabel).arg(startDay).arg(row.endDay));
        phase.insert(QStringLiteral("title"), QString::fromUtf8(row.title));
        phase.insert(QStringLiteral("objective"), action);
        phase.insert(QStringLiteral("lifestyle_action"), action);
        phase.insert(QStringLiteral("review_prompt"), QString::fromUtf8(P::kReviewPrompt));
        phases.append(phase);
        startDay = row.endDay + 1;
        ++index;
    }
    QJsonArray checkpoints;
    for (int day : P::kCheckpoints)
        checkpoints.append(day);

    QJsonObject section;
    section.insert(QStringLiteral("program_version"), QString::fromUtf8(P::kVersion));
    section.insert(QStringLiteral("duration_days"), P::kDurationDays);
    section.insert(QStringLiteral("checkpoints"), checkpoints);
    section.insert(QStringLiteral("status"), QString::fromUtf8(P::kStatus));
    if (intake.contains(QStringLiteral("wellness_goals")))
        section.insert(QStringLiteral("recorded_goal"), intake.value(QStringLiteral("wellness_goals")));
    section.insert(QStringLiteral("phases"), phases);
    section.insert(QStringLiteral("activation_rule"), QString::fromUtf8(P::kActivationRule));
    section.insert(QStringLiteral("estimate_scope"), QString::fromUtf8(P::kEstimateScope));
    section.insert(QStringLiteral("success_measure"), QString::fromUtf8(P::kSuccessMeasure));
    return section;
}
