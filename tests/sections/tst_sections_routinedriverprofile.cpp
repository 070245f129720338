// Routine driver profile: levels from normalised answers, the tobacco
// negative-answer words, alcohol's own low answers, counts and the three
// labels to discuss first.

#include "TestSupport.h"

#include "sections/RoutineDriverProfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Looks a driver up by id in the profile's array. An unknown id gives an empty object, which then
// reads as level 0 with an empty status, so the status comparison still notices a missing driver
// when level 0 is expected.
QJsonObject driverOf(const QJsonObject &profile, const QString &id)
{
    // toArray() returns the array by value, so the loop keeps it alive after the temporary
    // QJsonValue is gone.
    for (const QJsonValue &value : profile.value(QStringLiteral("drivers")).toArray())
        if (value.toObject().value(QStringLiteral("id")).toString() == id)
            return value.toObject();
    return QJsonObject();
}

} // namespace

// Checks buildRoutineDriverProfile from three sides: a table of single answers with the level and
// status they lead to, an empty intake, and a mixed intake for the counts and the shortened
// discuss_first list. The profile is built anew from a plain JSON intake in each test run, so the
// functions share no state and may run in any order.
class RoutineDriverProfileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersChooseTheLevel_data();
    void answersChooseTheLevel();
    void anEmptyIntakeRecordsNothing();
    void discussFirstListsThreeButCountsAll();
};

void RoutineDriverProfileTest::answersChooseTheLevel_data()
{
    QTest::addColumn<QString>("field");
    // The answer is a QJsonValue rather than a QString so that a row can also pass a number.
    QTest::addColumn<QJsonValue>("answer");
    // The driver id is a column of its own because it can differ from the intake field: diet feeds
    // food, and smoking feeds tobacco.
    QTest::addColumn<QString>("driver");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("status");

    // Level and status move together in these rows: 0 not_recorded, 1 supportive_routine, 2
    // observe, 3 support_opportunity, 4 discuss_first. A change to one of the pair has to be made
    // to the other as well.
    QTest::newRow("sleep Poor") << "sleep" << QJsonValue("Poor") << "sleep" << 4 << "discuss_first";
    QTest::newRow("sleep Good") << "sleep" << QJsonValue("Good") << "sleep" << 1 << "supportive_routine";
    QTest::newRow("sleep Excellent") << "sleep" << QJsonValue("Excellent") << "sleep" << 1 << "supportive_routine";
    QTest::newRow("stress Moderate") << "stress" << QJsonValue("Moderate") << "stress" << 3 << "support_opportunity";
    QTest::newRow("diet High-Fat") << "diet" << QJsonValue("High-Fat") << "food" << 3 << "support_opportunity";
    QTest::newRow("diet Vegetarian") << "diet" << QJsonValue("Vegetarian") << "food" << 1 << "supportive_routine";
    // Keto lands on level 2, between Vegetarian at 1 and High-Fat at 3, so the field has a middle
    // level besides its low and high answers.
    QTest::newRow("diet Keto") << "diet" << QJsonValue("Keto") << "food" << 2 << "observe";
    QTest::newRow("meals 3 regular meals")
        << "meals" << QJsonValue("3 Regular Meals") << "meals" << 1 << "supportive_routine";
    QTest::newRow("hydration 7-8 glasses with an en dash")
        << "hydration" << QJsonValue(QString::fromUtf8(u8"7\u20138 glasses")) << "hydration" << 1
        << "supportive_routine";
    QTest::newRow("hydration 4-6 glasses")
        << "hydration" << QJsonValue(QString::fromUtf8(u8"4\u20136 glasses")) << "hydration" << 2 << "observe";
    QTest::newRow("hydration Varies") << "hydration" << QJsonValue("Varies") << "hydration" << 2 << "observe";
    QTest::newRow("smoking Frequently") << "smoking" << QJsonValue("Frequently") << "tobacco" << 4 << "discuss_first";
    QTest::newRow("smoking Never") << "smoking" << QJsonValue("Never") << "tobacco" << 1 << "supportive_routine";
    QTest::newRow("smoking Non-smoker") << "smoking" << QJsonValue("Non-smoker") << "tobacco" << 1
                                        << "supportive_routine";
    QTest::newRow("smoking Occasionally")
        << "smoking" << QJsonValue("Occasionally") << "tobacco" << 3 << "support_opportunity";
    // The same word gives level 1 under smoking, so an answer can't be rated without its field.
    // Occasionally differs too: 3 for tobacco, 2 for alcohol.
    QTest::newRow("alcohol Never is not a low answer")
        << "alcohol" << QJsonValue("Never") << "alcohol" << 4 << "discuss_first";
    QTest::newRow("alcohol Rarely") << "alcohol" << QJsonValue("Rarely") << "alcohol" << 1 << "supportive_routine";
    QTest::newRow("alcohol Occasionally") << "alcohol" << QJsonValue("Occasionally") << "alcohol" << 2 << "observe";
    // The 3 is not taken as a ready-made level: an answer that isn't text gives level 0.
    QTest::newRow("a number counts as not recorded") << "sleep" << QJsonValue(3) << "sleep" << 0 << "not_recorded";
    QTest::newRow("blanks count as not recorded") << "stress" << QJsonValue("   ") << "stress" << 0 << "not_recorded";
}

void RoutineDriverProfileTest::answersChooseTheLevel()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, answer);
    QFETCH(QString, driver);
    QFETCH(int, level);
    QFETCH(QString, status);
    // The intake holds a single field, so the driver's level can come from that answer alone.
    const QJsonObject record = driverOf(buildRoutineDriverProfile(QJsonObject{{field, answer}}), driver);
    QCOMPARE(record.value(QStringLiteral("attention_level")).toInt(), level);
    QCOMPARE(record.value(QStringLiteral("status")).toString(), status);
    // The recorded flag must agree with the level: false at 0 and true from 1 to 4.
    QCOMPARE(record.value(QStringLiteral("recorded")).toBool(), level > 0);
}

void RoutineDriverProfileTest::anEmptyIntakeRecordsNothing()
{
    const QJsonObject profile = buildRoutineDriverProfile(QJsonObject());
    const QJsonArray drivers = profile.value(QStringLiteral("drivers")).toArray();
    QStringList ids;
    // The ids are gathered in array order, so the list comparison below checks the order and the
    // number of drivers as well as their names. An unanswered driver stays in the array at level 0
    // instead of being left out.
    for (const QJsonValue &value : drivers) {
        ids << value.toObject().value(QStringLiteral("id")).toString();
        QCOMPARE(value.toObject().value(QStringLiteral("attention_level")).toInt(), 0);
        QCOMPARE(value.toObject().value(QStringLiteral("status")).toString(), QStringLiteral("not_recorded"));
    }
    QCOMPARE(ids, (QStringList{"sleep", "stress", "activity", "food", "meals", "hydration", "tobacco", "alcohol"}));
    QCOMPARE(profile.value(QStringLiteral("recorded_count")).toInt(), 0);
    QCOMPARE(profile.value(QStringLiteral("focus_count")).toInt(), 0);
    QCOMPARE(profile.value(QStringLiteral("supportive_count")).toInt(), 0);
    QVERIFY(profile.value(QStringLiteral("discuss_first")).toArray().isEmpty());
    QCOMPARE(profile.value(QStringLiteral("scale")).toString(), QStringLiteral("routine_attention_0_to_4"));
}

void RoutineDriverProfileTest::discussFirstListsThreeButCountsAll()
{
    // QJsonObject keeps its keys sorted, so the order written here is lost. The order of
    // discuss_first has to come from the builder.
    const QJsonObject intake{{QStringLiteral("sleep"), QStringLiteral("Poor")},
                             {QStringLiteral("stress"), QStringLiteral("High")},
                             {QStringLiteral("activity"), QStringLiteral("Sedentary")},
                             {QStringLiteral("meals"), QStringLiteral("Irregular")},
                             {QStringLiteral("diet"), QStringLiteral("Balanced")},
                             {QStringLiteral("hydration"), QStringLiteral("Varies")}};
    const QJsonObject profile = buildRoutineDriverProfile(intake);
    // Poor, High, Sedentary and Irregular make four focus drivers, but the list stops at three. In
    // driver order sleep, stress and activity come before meals, so meals is the one dropped from
    // the list while still being counted.
    QCOMPARE(profile.value(QStringLiteral("focus_count")).toInt(), 4);
    QCOMPARE(profile.value(QStringLiteral("discuss_first")).toArray(),
             (QJsonArray{QStringLiteral("Sleep quality"), QStringLiteral("Stress balance"),
                         QStringLiteral("Daily movement")}));
    // Six of the eight drivers have an answer, tobacco and alcohol have none. The six split into
    // four focus drivers, one supportive and one at level 2, which belongs to neither count.
    QCOMPARE(profile.value(QStringLiteral("recorded_count")).toInt(), 6);
    QCOMPARE(profile.value(QStringLiteral("supportive_count")).toInt(), 1); // balanced food; hydration is level 2
    QCOMPARE(driverOf(profile, QStringLiteral("meals")).value(QStringLiteral("explanation")).toString(),
             QStringLiteral("Irregular meal timing suggests choosing one practical routine anchor."));
}

VORNEXA_TEST_MAIN_CORE(RoutineDriverProfileTest)
#include "tst_sections_routinedriverprofile.moc"
