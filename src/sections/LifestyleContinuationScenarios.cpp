/*
 * Offers fixed prevention texts for lifestyle habits found in the routine driver profile. The
 * drivers are indexed by id once, and each scenario is then tried against that index and added to
 * one shared array, whose final size gives both the count and the status. Tobacco and inactivity
 * are tried without a further test here, while food and alcohol must first meet a condition of
 * their own.
 */
#include "sections/LifestyleContinuationScenarios.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QJsonArray>

namespace {

// One row of fixed text. driverId is looked up among the drivers of the profile, while id names
// the scenario in the output, so the two are kept apart.
struct ScenarioDefinition
{
    const char *id;
    const char *driverId;
    const char *title;
    const char *topics;  // "|" separated
    const char *sources; // "|" separated
    const char *populationAssociation;
    const char *protectiveDirection;
};

constexpr ScenarioDefinition kScenarioTobacco = {
    "continued-tobacco",
    "tobacco",
    "Continued tobacco exposure",
    "Heart and blood-vessel disease|Respiratory disease|Cancers",
    "WHO-TOBACCO-2026",
    "WHO identifies tobacco exposure as a cause of cardiovascular and respiratory disease, cancers, and other "
    "harms.",
    "Discuss reducing exposure, a tobacco-free next step, and available quit support."};
// The u8 prefix on the last text stores the escaped apostrophe as UTF-8 bytes, which is what the
// later QString::fromUtf8 call expects.
constexpr ScenarioDefinition kScenarioInactivity = {
    "continued-inactivity",
    "activity",
    "Continued sedentary pattern",
    "Cardiovascular disease|Type 2 diabetes|Reduced physical and mental well-being",
    "WHO-ACTIVITY-2024|WHO-NCD-2025",
    "WHO identifies physical inactivity and sedentary behaviour as population risk factors for noncommunicable "
    "disease and poorer health outcomes.",
    u8"Choose a gradual, comfortable movement step that fits the client\u2019s ability and daily setting."};
// The sources text splits at the bar into two entries, WHO-NCD-2025 and FNRI-CLINICAL-2021, so a
// bar cannot be used inside a topic or a source.
constexpr ScenarioDefinition kScenarioFood = {
    "continued-food-pattern",
    "food",
    "Continued low-quality food pattern",
    "Raised blood pressure|Raised blood glucose|Abnormal blood lipids|Overweight or obesity",
    "WHO-NCD-2025|FNRI-CLINICAL-2021",
    "WHO links unhealthy diets at population level with metabolic risk factors that contribute to "
    "noncommunicable disease.",
    "Agree on one affordable improvement in food variety, preparation, or minimally processed choices."};
constexpr ScenarioDefinition kScenarioAlcohol = {
    "continued-alcohol",
    "alcohol",
    "Continued frequent alcohol use",
    "Noncommunicable disease|Injury|Dependence and other alcohol-related harms",
    "WHO-ALCOHOL-2024",
    "WHO reports that alcohol carries health risk and that most alcohol-related harm comes from heavy episodic or "
    "heavy continuous consumption.",
    "Clarify amount and frequency, discuss alcohol-free days, and connect the plan to sleep, meals, and safety."};
// This is compared with normalised text by equality, so it has to be written in the form that
// normalizeTermText returns; a longer answer that merely contains these words does not match.
constexpr char kScenarioFoodPattern[] = "fast food";

using namespace SectionsConstants;

// The array is passed by reference to be extended in place. No condition is tested at this level,
// so a scenario with an extra rule needs its test before the call.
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
    // QMap::value returns an empty object for an id that is not there, so the lookups below need
    // no check for a missing driver.
    const QMap<QString, QJsonObject> driversById =
        indexObjectsById(routineDriverProfile.value(QStringLiteral("drivers")).toArray());

    QJsonArray scenarios;
    // The order of these calls is the order of the scenarios in the document.
    tryScenario(driversById, scenarios, kScenarioTobacco);
    tryScenario(driversById, scenarios, kScenarioInactivity);
    const QString food =
        normalizeTermText(driversById.value(QStringLiteral("food")).value(QStringLiteral("recorded_value")).toString());
    if (food == QLatin1String(kScenarioFoodPattern))
        tryScenario(driversById, scenarios, kScenarioFood);
    // A missing driver or level reads as 0 and stays below the limit. Alcohol at level 3 is left
    // out here, although that level is enough for the other habits.
    if (driversById.value(QStringLiteral("alcohol")).value(QStringLiteral("attention_level")).toInt()
        >= kScenarioAlcoholLevel)
        tryScenario(driversById, scenarios, kScenarioAlcohol);

    QJsonObject section;
    // The array has to be complete before this point, since the count and the status are taken
    // from it.
    section.insert(QStringLiteral("scenarios"), scenarios);
    section.insert(QStringLiteral("scenario_count"), scenarios.size());
    section.insert(QStringLiteral("status"),
                   QString::fromUtf8(scenarios.isEmpty() ? kScenarioStatusNone : kScenarioStatusAvailable));
    section.insert(QStringLiteral("probability_status"), QString::fromUtf8(kProbabilityNotCalculated));
    section.insert(QStringLiteral("time_horizon_status"), QString::fromUtf8(kTimeHorizonNotEstimated));
    section.insert(
        QStringLiteral("scope"),
        QStringLiteral(
            "Shows prevention topics linked to recorded lifestyle exposures. It cannot predict whether, when, or how "
            "severely a client may experience a health problem."));
    return section;
}
