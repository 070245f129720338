// The shared values of the result workspace as one table: status counts,
// the focus, the brief, the sensor name and the report language.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "results/WorkspaceValues.h"

#include <QCoreApplication>

using vornexa::test::jsonObject;

// Feeds small JSON records to WorkspaceValues::derive and compares the values it returns, with no
// window involved. The table-driven test runs once per row: its _data partner fills the columns,
// and the test fetches them by name and makes one derive call. A separate test covers records
// whose consultation is missing or has the wrong JSON type. The tests share no state, so each row
// can be read on its own.
class WorkspaceValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesAreDerivedFromTheRecord_data();
    void valuesAreDerivedFromTheRecord();
    void aRecordWithoutAConsultationGivesEmptySections();
};

void WorkspaceValuesTest::valuesAreDerivedFromTheRecord_data()
{
    // The << values of each row must follow this column order and match these types, and QFETCH
    // below repeats both names and types.
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<int>>("counts"); // priority, support, monitor, baseline
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("coverage");
    QTest::addColumn<QString>("sensor");

    // Six entries give the counts 1, 1, 1, 3: Heart is priority, Digestion support, Sleep monitor.
    // Skin's unlisted status, the bare string and the numeric status of Bones all land in
    // baseline, so a malformed entry is counted, not dropped. Digestion precedes Heart in the
    // array and so becomes the focus, although Heart has the priority status.
    const QJsonObject systems = jsonObject(R"({
        "client": {"name": "Ana"},
        "device": {"name": "  Desk Sensor  "},
        "wellness_consultation": {
            "consultation_brief": {"coverage_percent": 42, "schema": "consultation-brief-v2"},
            "body_systems": [
                {"name": "Sleep", "status": "context_available"},
                {"name": "Digestion", "status": "wellness_support"},
                {"name": "Heart", "status": "discussion_priority"},
                {"name": "Skin", "status": "something_new"},
                "not an object",
                {"name": "Bones", "status": 7}
            ]}})");
    QTest::newRow("unknown statuses count as baseline; first support or priority in array order is the focus")
        << systems << "en"
        << "en" << QList<int>{1, 1, 1, 3} << "Digestion" << 42 << "Desk Sensor";

    // The record is the same as above; only the stored word differs, so this row isolates the
    // mapping from "tagalog" to "tl".
    QJsonObject tagalog = systems;
    QTest::newRow("tagalog opens in tl") << tagalog << "tagalog"
                                         << "tl" << QList<int>{1, 1, 1, 3} << "Digestion" << 42 << "Desk Sensor";
    QTest::newRow("an unknown language opens in English")
        << systems << "xx"
        << "en" << QList<int>{1, 1, 1, 3} << "Digestion" << 42 << "Desk Sensor";

    // The brief here has no schema, yet its coverage of 10 is expected back unchanged: a brief
    // with content is kept, not rebuilt.
    const QJsonObject noFocus = jsonObject(R"({
        "device": {"name": "   "},
        "wellness_consultation": {"consultation_brief": {"coverage_percent": 10},
            "body_systems": [{"name": "Sleep", "status": "context_available"}]}})");
    QTest::newRow("no priority or support leaves the focus empty; a blank sensor name falls back")
        << noFocus << "en"
        << "en" << QList<int>{0, 0, 1, 0} << "" << 10 << "Configured VORN sensor";

    // A brief that is null, empty or missing is built afresh: the client
    // below answers some fields, so the built brief covers more than 0%.
    const QByteArray clientAndSystems = R"("client": {"name": "Ana", "concerns": "tired", "wellness_goals": "sleep",
        "diet": "rice", "sleep": "6 hours", "stress": "high", "activity": "walks", "age": "40"},
        "device": {"name": "S"})";
    for (const char *brief : {"null", "{}", "absent"}) {
        // The "absent" form closes its consultation object itself; the other two leave it open
        // after the brief's key, and the added brace closes it. The record's outer brace comes in
        // the next statement.
        const QByteArray consultation =
            QByteArray(brief) == "absent"
                ? QByteArray(R"("wellness_consultation": {"body_systems": []})")
                : QByteArray(R"("wellness_consultation": {"body_systems": [], "consultation_brief": )") + brief + "}";
        const QJsonObject record = jsonObject("{" + clientAndSystems + "," + consultation + "}");
        // The coverage of -1 is no expected value: it sends the test to its branch for a rebuilt
        // brief, where the exact percentage is left open.
        QTest::newRow(qPrintable(QStringLiteral("brief %1 is built from the client").arg(QLatin1String(brief))))
            << record << "en"
            << "en" << QList<int>{0, 0, 0, 0} << "" << -1 << "S";
    }
}

void WorkspaceValuesTest::valuesAreDerivedFromTheRecord()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, storedLanguage);
    QFETCH(QString, language);
    QFETCH(QList<int>, counts);
    QFETCH(QString, focus);
    QFETCH(int, coverage);
    QFETCH(QString, sensor);

    const WorkspaceValues values = WorkspaceValues::derive(record, storedLanguage, QStringLiteral("s"));
    QCOMPARE(values.language, language);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{values.priorityCount, values.supportCount, values.monitorCount, values.baselineCount}),
             counts);
    QCOMPARE(values.focusName, focus);
    QCOMPARE(values.sensorName, sensor);
    if (coverage >= 0) {
        QCOMPARE(values.coverage, coverage);
    } else {
        // Built from the client: a real brief with fields and coverage.
        QCOMPARE(values.brief.value(QStringLiteral("schema")).toString(), QStringLiteral("consultation-brief-v2"));
        QVERIFY(values.brief.value(QStringLiteral("total_fields")).toInt() > 0);
        QVERIFY(values.coverage > 0);
    }
    // The second condition lets the record without a client pass, since a missing key reads as an
    // empty object.
    QVERIFY(values.clientStrings.contains(record.value("client").toObject().value("name").toString())
            || record.value("client").toObject().isEmpty());
}

void WorkspaceValuesTest::aRecordWithoutAConsultationGivesEmptySections()
{
    // The consultation is absent, then an array, then a string; each must read as an empty object.
    // A failed check returns from the function, so later records are not tried.
    for (const QJsonObject &record :
         {jsonObject(R"({"client": {"name": "Ana"}})"), jsonObject(R"({"wellness_consultation": [1, 2]})"),
          jsonObject(R"({"wellness_consultation": "text"})")}) {
        const WorkspaceValues values = WorkspaceValues::derive(record, QStringLiteral("en"));
        QVERIFY(values.bodySystems.isEmpty());
        QCOMPARE(values.priorityCount + values.supportCount + values.monitorCount + values.baselineCount, 0);
        // Asking for a section that does not exist must give an empty result, so callers can read
        // it without checking first.
        QVERIFY(values.section("bmi_profile").isEmpty());
        QVERIFY(values.focusName.isEmpty());
    }
}

VORNEXA_TEST_MAIN_CORE(WorkspaceValuesTest)
#include "tst_workspacevalues.moc"
