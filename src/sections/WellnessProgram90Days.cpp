/*
 * Turns a lifestyle plan and an intake record into one JSON section. The actions are gathered
 * first, with a fallback so that the list is never empty; the fixed phase table is then walked in
 * order, each row's start coming from the end of the row before, and constants and fixed texts
 * complete the section. The inputs are only read and nothing is kept between calls.
 */
#include "sections/WellnessProgram90Days.h"

#include "sections/SectionsConstants.h"

#include <QJsonArray>
#include <QStringList>

namespace P = SectionsConstants::Program;

namespace {

struct Phase
{
    int endDay;
    const char *title;
};

// Rows must stay in ascending order of endDay, because a start day is the previous end plus one: 7
// then 15 gives days 8 to 15.
constexpr Phase kPhases[] = {{7, "Choose a starting habit"},
                             {15, "Build consistency"},
                             {30, "Review what is practical"},
                             {60, "Adapt the routine"},
                             {90, "Review and continue"}};

} // namespace

QJsonObject buildWellnessProgram90Days(const QJsonObject &intake, const QJsonObject &lifestylePlan)
{
    QStringList actions;
    // A missing or non-array value reads as an empty array, and an entry without a text action
    // gives an empty string, so unusable input is passed over without an error.
    for (const QJsonValue &value : lifestylePlan.value(QStringLiteral("seven_day_starter")).toArray()) {
        const QString action = value.toObject().value(QStringLiteral("action")).toString().simplified();
        if (!action.isEmpty())
            actions.append(action);
    }
    // The modulo below divides by the size of this list, so it needs at least one entry.
    if (actions.isEmpty())
        actions.append(QStringLiteral("Choose one realistic routine and track your own experience."));

    QJsonArray phases;
    int startDay = 1;
    int index = 0;
    for (const Phase &row : kPhases) {
        // Three actions fill the five phases as 0, 1, 2, 0, 1; from a longer list only the first
        // five are used.
        const QString action = actions.at(index % actions.size());
        QJsonObject phase;
        phase.insert(QStringLiteral("start_day"), startDay);
        phase.insert(QStringLiteral("end_day"), row.endDay);
        phase.insert(QStringLiteral("period_label"), QStringLiteral("Days %1\u2013%2").arg(startDay).arg(row.endDay));
        phase.insert(QStringLiteral("title"), QString::fromUtf8(row.title));
        phase.insert(QStringLiteral("objective"), action);
        phase.insert(QStringLiteral("lifestyle_action"), action);
        phase.insert(
            QStringLiteral("review_prompt"),
            QStringLiteral(
                "Discuss what was manageable, what changed in the client's own experience, and what to adapt next."));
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
    // The goal is copied as whatever JSON value the intake holds; without one the key is left out.
    if (intake.contains(QStringLiteral("wellness_goals")))
        section.insert(QStringLiteral("recorded_goal"), intake.value(QStringLiteral("wellness_goals")));
    section.insert(QStringLiteral("phases"), phases);
    section.insert(
        QStringLiteral("activation_rule"),
        QStringLiteral("Choose practical lifestyle actions together. Adapt the plan to the client's circumstances."));
    section.insert(QStringLiteral("estimate_scope"),
                   QStringLiteral("Review checkpoints are flexible; they do not predict health improvement."));
    section.insert(QStringLiteral("success_measure"),
                   QStringLiteral("Track routine consistency and the client's own observations."));
    return section;
}
