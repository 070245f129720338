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
    makeContinuationScenario(driversById, scenarios, sectionText(definition.id), sectionText(definition.driverId),
                             sectionText(definition.title), splitPipeList(sectionText(definition.topics)),
                             sectionText(definition.populationAssociation), sectionText(definition.protectiveDirection),
                             splitPipeList(sectionText(definition.sources)));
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
                   sectionText(scenarios.isEmpty() ? kScenarioStatusNone : kScenarioStatusAvailable));
    section.insert(QStringLiteral("probability_status"), sectionText(kProbabilityNotCalculated));
    section.insert(QStringLiteral("time_horizon_status"), sectionText(kTimeHorizonNotEstimated));
    section.insert(QStringLiteral("scope"), sectionText(kScenarioScope));
    return section;
}
