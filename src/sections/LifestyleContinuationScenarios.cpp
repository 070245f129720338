#include "sections/LifestyleContinuationScenarios.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QJsonArray>

namespace {

using namespace SectionsConstants;

void tryScenario(const QMap<QString, QJsonObject> &driversById, QJsonArray &scenarios,
                 const ScenarioDefinition &definition)
{
    makeContinuationScenario(
        driversById, scenarios, QString::fromUtf8(definition.id), QString::fromUtf8(definition.driverId),
        QString::fromUtf8(definition.title), splitPipeList(QString::fromUtf8(definition.topics)),
        QString::fromUtf8(definition.populationAssociation), QString::fromUtf8(definition.protectiveDirection),
        splitPipeList(QString::fromUtf8(definition.sources)));
}

} // namespace

QJsonObject buildLifestyleContinuationScenarios(const QJsonObject &routineDriverProfile)
{
    const QMap<QString, QJsonObject> driversById =
        indexObjectsById(routineDriverProfile.value(QStringLiteral("drivers")).toArray());

    QJsonArray scenarios;
    tryScenario(driversById, scenarios, kScenarioTobacco);
    tryScenario(driversById, scenarios, kScenarioInactivity);
    const QString food =
        normalizeTermText(driversById.value(QStringLiteral("food")).value(QStringLiteral("recorded_value")).toString());
    if (food == QLatin1String(kScenarioFoodPattern))
        tryScenario(driversById, scenarios, kScenarioFood);
    if (driversById.value(QStringLiteral("alcohol")).value(QStringLiteral("attention_level")).toInt()
        >= kScenarioAlcoholLevel)
        tryScenario(driversById, scenarios, kScenarioAlcohol);

    QJsonObject section;
    section.insert(QStringLiteral("scenarios"), scenarios);
    section.insert(QStringLiteral("scenario_count"), scenarios.size());
    section.insert(QStringLiteral("status"),
                   QString::fromUtf8(scenarios.isEmpty() ? kScenarioStatusNone : kScenarioStatusAvailable));
    section.insert(QStringLiteral("probability_status"), QString::fromUtf8(kProbabilityNotCalculated));
    section.insert(QStringLiteral("time_horizon_status"), QString::fromUtf8(kTimeHorizonNotEstimated));
    section.insert(QStringLiteral("scope"), QString::fromUtf8(kScenarioScope));
    return section;
}
