// Lifestyle continuation scenarios: the gate (recorded, level 3 or more),
// the food and alcohol extra conditions, order and copied driver values.

#include "TestSupport.h"

#include "sections/LifestyleContinuationScenarios.h"
#include "sections/RoutineDriverProfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds one entry of the drivers array. The level is a QJsonValue so that a row can pass text in
// place of a number. The default value "x" serves the rows whose outcome rests on the id, the
// level and the recorded flag alone.
QJsonObject driver(const QString &id, bool recorded, const QJsonValue &level,
                   const QString &value = QStringLiteral("x"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("label"), id + QStringLiteral(" label")},
                       {QStringLiteral("recorded"), recorded},
                       {QStringLiteral("attention_level"), level},
                       {QStringLiteral("recorded_value"), value}};
}

// An empty array still leaves the drivers key in place, which makes this input different from a
// bare QJsonObject.
QJsonObject profile(const QJsonArray &drivers)
{
    return QJsonObject{{QStringLiteral("drivers"), drivers}};
}

// Reads the ids in the order the section lists them, so one comparison checks both choice and
// order. A section without a scenarios array gives an empty list. A scenario without an id adds an
// empty string, which still makes the list differ from the expected one.
QStringList scenarioIds(const QJsonObject &section)
{
    QStringList ids;
    for (const QJsonValue &value : section.value(QStringLiteral("scenarios")).toArray())
        ids << value.toObject().value(QStringLiteral("id")).toString();
    return ids;
}

} // namespace

// The table covers the gate case by case; the other slots check what a single row cannot show,
// such as order, copied types and the feed from buildRoutineDriverProfile(). Qt Test pairs a slot
// with its table by the _data suffix, so the two names must change together.
class ContinuationScenariosTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theGateDecidesEachScenario_data();
    void theGateDecidesEachScenario();
    void allFourComeInDefinitionOrder();
    void driverValuesAreCopiedAsTheyAre();
    void aProfileFromTheIntakeFeedsTheScenarios();
};

void ContinuationScenariosTest::theGateDecidesEachScenario_data()
{
    QTest::addColumn<QJsonObject>("input");
    QTest::addColumn<QStringList>("expected");

    // A missing array and an empty one are separate inputs with the same result.
    QTest::newRow("no drivers array") << QJsonObject() << QStringList();
    QTest::newRow("empty drivers array") << profile(QJsonArray()) << QStringList();
    // Three rows around the limit: 3 passes, 2 does not, and level 4 without the recorded flag
    // does not either.
    QTest::newRow("tobacco recorded at 3") << profile({driver("tobacco", true, 3)}) << QStringList{"continued-tobacco"};
    QTest::newRow("tobacco recorded at 2") << profile({driver("tobacco", true, 2)}) << QStringList();
    QTest::newRow("tobacco not recorded at 4") << profile({driver("tobacco", false, 4)}) << QStringList();
    QTest::newRow("activity recorded at 4")
        << profile({driver("activity", true, 4)}) << QStringList{"continued-inactivity"};
    // For food the level is not enough: "balanced" fails even at 4.
    QTest::newRow("food balanced at 4") << profile({driver("food", true, 4, "balanced")}) << QStringList();
    // Letter case and the hyphen do not matter, and the next row adds outer and doubled spaces.
    // Both spellings count as "fast food".
    QTest::newRow("food Fast-Food at 3") << profile({driver("food", true, 3, "Fast-Food")})
                                         << QStringList{"continued-food-pattern"};
    QTest::newRow("food FAST  food at 3")
        << profile({driver("food", true, 3, " FAST  food ")}) << QStringList{"continued-food-pattern"};
    QTest::newRow("food fast food at 2") << profile({driver("food", true, 2, "fast food")}) << QStringList();
    // The whole text has to match. "fastfood" lacks the separator, and "fast foods" in the next
    // row would pass if the check only looked for a contained phrase.
    QTest::newRow("food fastfood at 3") << profile({driver("food", true, 3, "fastfood")}) << QStringList();
    QTest::newRow("food fast foods at 3") << profile({driver("food", true, 3, "fast foods")}) << QStringList();
    // Alcohol has a higher limit than tobacco: 3 is refused and 4 passes, and the recorded flag is
    // still required.
    QTest::newRow("alcohol at 3") << profile({driver("alcohol", true, 3)}) << QStringList();
    QTest::newRow("alcohol at 4") << profile({driver("alcohol", true, 4)}) << QStringList{"continued-alcohol"};
    QTest::newRow("alcohol at 4 not recorded") << profile({driver("alcohol", false, 4)}) << QStringList();
    // The text "4" is not converted to a number, so it does not reach the limit.
    QTest::newRow("level as text does not pass")
        << profile({driver("tobacco", true, QStringLiteral("4"))}) << QStringList();
    // The gate sees level 1, so the level 4 before it has no effect. Keeping the first entry, or
    // passing on either one, would list continued-tobacco.
    QTest::newRow("the later of two equal ids wins")
        << profile({driver("tobacco", true, 4), driver("tobacco", true, 1)}) << QStringList();
    // A string equal to a driver id and a bare number come before the valid entry. They must be
    // skipped without ending the search.
    QTest::newRow("non-object elements are ignored")
        << profile({QStringLiteral("tobacco"), 3, driver("tobacco", true, 3)}) << QStringList{"continued-tobacco"};
}

void ContinuationScenariosTest::theGateDecidesEachScenario()
{
    QFETCH(QJsonObject, input);
    QFETCH(QStringList, expected);
    const QJsonObject section = buildLifestyleContinuationScenarios(input);
    QCOMPARE(scenarioIds(section), expected);
    // The count must agree with the list, and the status below follows from whether the list is
    // empty.
    QCOMPARE(section.value(QStringLiteral("scenario_count")).toInt(), expected.size());
    QCOMPARE(section.value(QStringLiteral("status")).toString(),
             expected.isEmpty() ? QStringLiteral("no_reviewed_continuation_scenario_triggered")
                                : QStringLiteral("reviewed_population_associations_available"));
    // These two texts do not depend on the gate: rows with and without scenarios expect the same
    // values.
    QCOMPARE(section.value(QStringLiteral("probability_status")).toString(), QStringLiteral("not_calculated"));
    QCOMPARE(section.value(QStringLiteral("time_horizon_status")).toString(), QStringLiteral("not_estimated"));
}

void ContinuationScenariosTest::allFourComeInDefinitionOrder()
{
    // The drivers go in as the exact reverse of the expected output, so a builder that followed
    // the input order would fail.
    const QJsonObject section =
        buildLifestyleContinuationScenarios(profile({driver("alcohol", true, 4), driver("food", true, 3, "fast food"),
                                                     driver("activity", true, 4), driver("tobacco", true, 4)}));
    QCOMPARE(scenarioIds(section),
             (QStringList{"continued-tobacco", "continued-inactivity", "continued-food-pattern", "continued-alcohol"}));
    // Index 1 is the inactivity scenario because the comparison above has settled the order; a
    // failed QCOMPARE leaves the function before this line.
    const QJsonObject inactivity = section.value(QStringLiteral("scenarios")).toArray().at(1).toObject();
    QCOMPARE(inactivity.value(QStringLiteral("protective_direction")).toString(),
             QString::fromUtf8(u8"Choose a gradual, comfortable movement step that fits the client\u2019s ability "
                               u8"and daily setting."));
    QCOMPARE(inactivity.value(QStringLiteral("source_ids")).toArray(),
             (QJsonArray{QStringLiteral("WHO-ACTIVITY-2024"), QStringLiteral("WHO-NCD-2025")}));
    QCOMPARE(inactivity.value(QStringLiteral("prediction_status")).toString(), QStringLiteral("not_predicted"));
}

void ContinuationScenariosTest::driverValuesAreCopiedAsTheyAre()
{
    // A numeric recorded value stays a number; a missing label stays absent.
    QJsonObject tobacco{{QStringLiteral("id"), QStringLiteral("tobacco")},
                        {QStringLiteral("recorded"), true},
                        {QStringLiteral("attention_level"), 4},
                        {QStringLiteral("recorded_value"), 12}};
    const QJsonObject scenario = buildLifestyleContinuationScenarios(profile({tobacco}))
                                     .value(QStringLiteral("scenarios"))
                                     .toArray()
                                     .at(0)
                                     .toObject();
    // Comparing QJsonValue objects keeps the type in the check: the text "12" would not equal the
    // number 12.
    QCOMPARE(scenario.value(QStringLiteral("recorded_pattern")), QJsonValue(12));
    QCOMPARE(scenario.value(QStringLiteral("conversation_attention_level")), QJsonValue(4));
    // An absent label and an empty one both read as an empty string, so only contains() can tell
    // them apart.
    QVERIFY(!scenario.contains(QStringLiteral("driver_label")));
    QCOMPARE(scenario.value(QStringLiteral("driver_id")).toString(), QStringLiteral("tobacco"));
}

void ContinuationScenariosTest::aProfileFromTheIntakeFeedsTheScenarios()
{
    const QJsonObject intake{{QStringLiteral("smoking"), QStringLiteral("Yes")},
                             {QStringLiteral("activity"), QStringLiteral("Light")},
                             {QStringLiteral("diet"), QStringLiteral("Fast Food")},
                             {QStringLiteral("alcohol"), QStringLiteral("Never")}};
    const QJsonObject section = buildLifestyleContinuationScenarios(buildRoutineDriverProfile(intake));
    // Activity "Light" gives no scenario, so food moves up to index 1, where the test with all
    // four drivers finds inactivity.
    QCOMPARE(scenarioIds(section), (QStringList{"continued-tobacco", "continued-food-pattern", "continued-alcohol"}));
    const QJsonObject food = section.value(QStringLiteral("scenarios")).toArray().at(1).toObject();
    QCOMPARE(food.value(QStringLiteral("driver_label")).toString(), QStringLiteral("Food pattern"));
    QCOMPARE(food.value(QStringLiteral("recorded_pattern")).toString(), QStringLiteral("Fast Food"));
    QCOMPARE(food.value(QStringLiteral("conversation_attention_level")).toInt(), 3);
}

VORNEXA_TEST_MAIN_CORE(ContinuationScenariosTest)
#include "tst_sections_continuationscenarios.moc"
