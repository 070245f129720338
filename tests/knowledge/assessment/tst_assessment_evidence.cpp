// The compiled-in evidence pack and the 47 body-system context panels.
#include "AssessmentTestSupport.h"
#include "TestSupport.h"

#include "knowledge/EvidencePack.h"
#include "knowledge/IntakeAssessment.h"
#include "knowledge/PanelContext.h"

#include <QJsonArray>
#include <QSet>

#include <atomic>
#include <thread>
#include <vector>

// Checks how the built-in reference pack becomes the panel array of an intake assessment. Some
// tests read the pack directly and pin its texts, numbers and cross-references. Others send small
// JSON intakes through buildIntakeAssessment and inspect single panels picked out by number. Two
// tests call buildAssessmentPanels themselves, so that an empty or hand-written pack can stand in
// for the shipped one. The tests share no fixture state except the pack held by the process, which
// is why the threaded load is declared ahead of the rest.
class TestAssessmentEvidence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs slots in declaration order, so this one must stay at the top. Any test moved
    // above it would load the pack first, and the threads would then no longer meet on the first
    // use.
    void firstLoadFromManyThreads();
    void packLoads();
    void everyPanelPresentAndResolvable();
    void packIsCachedCopy();
    // Qt Test pairs a slot ending in _data with the test of the same base name: it fills the table
    // first, then calls the test once per row. Renaming one without the other breaks the link.
    void unreadablePackText_data();
    void unreadablePackText();
    void applicability_data();
    void applicability();
    void sexSpecificFields();
    void statisticsAgeGroup_data();
    void statisticsAgeGroup();
    void panelStatus_data();
    void panelStatus();
    void fieldValuesAndLabels_data();
    void fieldValuesAndLabels();
    void packEntriesAsWritten();
};

namespace {

// Finds a panel by its number field, not by array position, so panel 13 is found wherever it sits.
// An absent number gives an empty object, whose values read as 0, false or empty text, so callers
// see a failed comparison instead of an out-of-range access.
QJsonObject panelNumber(const QJsonArray &panels, int number)
{
    for (const QJsonValue &panel : panels) {
        if (panel.toObject().value("number").toInt() == number)
            return panel.toObject();
    }
    return {};
}

// Goes through the full assessment, so age and gender are read from the raw intake here. Tests
// that call buildAssessmentPanels pass both in already parsed.
QJsonArray panelsFor(const QJsonObject &intake)
{
    return buildIntakeAssessment(intake).value("panels").toArray();
}

// Keeps the order of the panel array, so a comparison with the result checks the order of the
// applicable panels as well as their numbers.
QList<int> applicableNumbers(const QJsonArray &panels)
{
    QList<int> numbers;
    for (const QJsonValue &panel : panels) {
        if (panel.toObject().value("applicable").toBool())
            numbers << panel.toObject().value("number").toInt();
    }
    return numbers;
}

// Both ends are included: range(40, 44) gives 40, 41, 42, 43, 44. If from is greater than to, the
// list is empty.
QList<int> range(int from, int to)
{
    QList<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers << n;
    return numbers;
}

} // namespace

void TestAssessmentEvidence::firstLoadFromManyThreads()
{
    // The first use of the pack in this process happens on many threads at once.
    std::atomic<bool> go{false};
    // The workers only count successes, because a failing QCOMPARE merely returns from the
    // function it stands in and Qt Test checks belong on the test's own thread. The total is
    // compared after the join.
    std::atomic<int> complete{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // Threads spin on the flag until all eight exist. Without this gate the earliest thread
        // could finish loading before the last one started, and no overlap would be tested.
        threads.emplace_back([&] {
            while (!go.load())
                std::this_thread::yield();
            if (loadReportReferencePack().value("panels").toArray().size() == 47)
                ++complete;
        });
    }
    go = true;
    // Joining has to come before the comparison: the lambdas hold references to local variables,
    // and destroying a std::thread that is still joinable ends the process.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(complete.load(), 8);
}

void TestAssessmentEvidence::packLoads()
{
    const QJsonObject pack = loadReportReferencePack();
    QCOMPARE(pack.value("schema").toString(), QStringLiteral("vorn47-evidence-v1"));
    QCOMPARE(pack.value("version").toString(), QStringLiteral("2026-09-22"));
    QCOMPARE(pack.value("reviewed_at").toString(), QStringLiteral("2026-09-22"));
    QCOMPARE(
        pack.value("purpose").toString(),
        QStringLiteral("Offline population context. Not patient probabilities or synthetic laboratory measurements."));
    QCOMPARE(pack.value("mapping_method").toString(),
             QStringLiteral("Editorial selection of intake fields and related topics for discussion; not a validated "
                            "predictive model."));

    // Rows are matched to the pack's statistics by position, so reordering the statistics in the
    // pack fails this test even when their contents are unchanged.
    struct Statistic
    {
        const char *id;
        int value;
        int year;
        int minAge;
        int maxAge;
    };
    const QList<Statistic> expected{{"obesity", 16, 2022, 18, 120},
                                    {"diabetes", 14, 2022, 18, 120},
                                    {"inactivity", 31, 2022, 18, 120},
                                    {"hypertension", 33, 2024, 30, 79}};
    const QJsonArray statistics = pack.value("statistics").toArray();
    // Comparing sizes first stops the test before the loop could read past the shorter list, and
    // catches a surplus statistic that the loop would not visit.
    QCOMPARE(statistics.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject statistic = statistics.at(i).toObject();
        QCOMPARE(statistic.value("id").toString(), QString::fromLatin1(expected[i].id));
        QCOMPARE(statistic.value("value").toInt(), expected[i].value);
        QCOMPARE(statistic.value("unit").toString(), QStringLiteral("%"));
        QCOMPARE(statistic.value("year").toInt(), expected[i].year);
        QCOMPARE(statistic.value("min_age").toInt(), expected[i].minAge);
        QCOMPARE(statistic.value("max_age").toInt(), expected[i].maxAge);
        QVERIFY(statistic.value("source").toString().startsWith("WHO: "));
        QVERIFY(statistic.value("url").toString().startsWith("https://www.who.int/"));
        QVERIFY(!statistic.value("label").toString().isEmpty());
        QVERIFY(!statistic.value("population").toString().isEmpty());
    }
}

void TestAssessmentEvidence::everyPanelPresentAndResolvable()
{
    const QJsonObject pack = loadReportReferencePack();
    // Collects the known statistic ids so that references from panels can be checked below. An id
    // without a matching statistic is dropped silently when panels are built, so a typo in the
    // pack would otherwise go unnoticed.
    QSet<QString> statisticIds;
    for (const QJsonValue &statistic : pack.value("statistics").toArray())
        statisticIds.insert(statistic.toObject().value("id").toString());
    // The metric names a panel may refer to. A name the assessment does not contain also adds
    // nothing to the panel, so this set has to grow together with any new metric used in the pack.
    const QSet<QString> metricKeys{"bmi", "waist", "diabetes", "activity"};

    const QJsonArray panels = pack.value("panels").toArray();
    QCOMPARE(panels.size(), 47);
    QSet<QString> names;
    for (int i = 0; i < panels.size(); ++i) {
        const QJsonObject panel = panels.at(i).toObject();
        // Carried into the failure messages, since a bare QVERIFY inside the loop would not tell
        // which of the 47 panels failed.
        const QString where = QStringLiteral("panel %1").arg(i + 1);
        // Numbers must run from 1 without gaps in array order. That is what lets the fixed rows
        // below use index 12 for panel 13.
        QVERIFY2(panel.value("number").toInt() == i + 1, qPrintable(where));
        names.insert(panel.value("name").toString());
        for (const char *key : {"name", "focus", "guidance"})
            QVERIFY2(!panel.value(key).toString().isEmpty(), qPrintable(where + " " + key));
        QVERIFY2(!panel.value("fields").toArray().isEmpty(), qPrintable(where));
        for (const QJsonValue &id : panel.value("statistics").toArray())
            QVERIFY2(statisticIds.contains(id.toString()), qPrintable(where + " statistic " + id.toString()));
        for (const QJsonValue &key : panel.value("metrics").toArray())
            QVERIFY2(metricKeys.contains(key.toString()), qPrintable(where + " metric " + key.toString()));
        // An empty or absent sex means the panel is not limited to one sex.
        const QString sex = panel.value("sex").toString();
        QVERIFY2(sex.isEmpty() || sex == "male" || sex == "female", qPrintable(where));
        QVERIFY2(panel.value("min_age").toInt() == 0, qPrintable(where));
        // Panels 40 to 44 end at age 19 and the others at 120. For example, index 39 is panel 40
        // and expects 19, while index 44 is panel 45 and expects 120.
        QVERIFY2(panel.value("max_age").toInt() == (i + 1 >= 40 && i + 1 <= 44 ? 19 : 120), qPrintable(where));
    }
    // A set drops repeats, so 47 entries prove that no two panels share a name.
    QCOMPARE(names.size(), 47);

    // Rows whose texts are fixed.
    QCOMPARE(panels.at(0).toObject().value("guidance").toString(),
             QStringLiteral("Review a properly measured blood pressure and recorded habits with your clinician."));
    // The extra parentheses keep the macro from splitting the braced list at its commas. This is
    // panel 13, whose seven pack fields are the base that sexSpecificFields builds on.
    QCOMPARE(panels.at(12).toObject().value("fields").toArray(),
             (QJsonArray{"age", "gender", "screen_family_diabetes", "screen_hypertension", "screen_active",
                         "screen_weight_points", "screen_known_diabetes"}));
    QCOMPARE(panels.at(44).toObject().value("statistics").toArray(),
             (QJsonArray{"obesity", "diabetes", "inactivity", "hypertension"}));
    QCOMPARE(panels.at(28).toObject().value("metrics").toArray(), (QJsonArray{"bmi", "waist"}));
}

void TestAssessmentEvidence::packIsCachedCopy()
{
    // Changing the returned object must leave later loads untouched. Qt's implicit sharing gives
    // this as long as the loader returns by value: the insert detaches this copy from the cached
    // one.
    QJsonObject first = loadReportReferencePack();
    first.insert("version", "changed");
    QCOMPARE(loadReportReferencePack().value("version").toString(), QStringLiteral("2026-09-22"));
}

void TestAssessmentEvidence::unreadablePackText_data()
{
    // Three ways to have no usable pack: no text at all, valid JSON whose top level is not an
    // object, and text cut off in the middle.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("array") << QByteArray("[1,2]");
    QTest::newRow("broken") << QByteArray("{\"schema\":");
}

void TestAssessmentEvidence::unreadablePackText()
{
    QFETCH(QByteArray, text);
    // An unreadable pack turns into an empty object, and building from that gives no panels even
    // though the age and sex passed in are valid.
    const QJsonObject pack = parseReportReferencePack(text);
    QVERIFY(pack.isEmpty());
    QCOMPARE(buildAssessmentPanels(pack, QJsonObject{{"age", 30}}, 30, "male", QJsonObject()).size(), 0);
}

void TestAssessmentEvidence::applicability_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<QList<int>>("applicable");

    // The 36 panels open to both sexes at adult age: 32 + 1 + 3. Men add 33 to 35, women add 37 to
    // 39, and ages up to 19 add 40 to 44, which together makes 47. The list is joined from pieces,
    // so a sum such as this plus range(33, 35) is not in ascending order.
    const QList<int> adultAny = range(1, 32) + QList<int>{36} + range(45, 47);
    // Without a usable age no panel applies, not even those open to both sexes. The next row shows
    // that a word in place of a number counts the same way.
    QTest::newRow("no age") << QByteArray(R"({"gender":"male"})") << QList<int>();
    QTest::newRow("age a word") << QByteArray(R"({"age":"old","gender":"male"})") << QList<int>();
    QTest::newRow("man 40") << QByteArray(R"({"age":40,"gender":"Male"})") << (adultAny + range(33, 35));
    QTest::newRow("woman 40") << QByteArray(R"({"age":40,"gender":"female"})") << (adultAny + range(37, 39));
    // A gender other than male or female leaves out the panels of both sexes but keeps the shared
    // ones.
    QTest::newRow("other gender 40") << QByteArray(R"({"age":40,"gender":"nonbinary"})") << adultAny;
    // The upper limit is inclusive, so 19 still belongs to panels 40 to 44. The next row shows
    // that the age is compared with its fraction: 19.5 is greater than 19 and is not cut down to
    // it.
    QTest::newRow("19 gets children's panels") << QByteArray(R"({"age":19})") << (adultAny + range(40, 44));
    QTest::newRow("19.5 is past them") << QByteArray(R"({"age":19.5})") << adultAny;
    // The age is given as text here and must still be read as the number 20.
    QTest::newRow("20 does not") << QByteArray(R"({"age":"20"})") << adultAny;
    // Zero must not be mistaken for a missing age, which would leave the list empty as in the
    // first row.
    QTest::newRow("0 is an age") << QByteArray(R"({"age":0})") << (adultAny + range(40, 44));
    QTest::newRow("121 is past every panel") << QByteArray(R"({"age":121})") << QList<int>();
}

void TestAssessmentEvidence::applicability()
{
    QFETCH(QByteArray, intake);
    QFETCH(QList<int>, applicable);
    QList<int> expected = applicable;
    // Needed because the table rows join ranges out of order, while the result follows the panel
    // array.
    std::sort(expected.begin(), expected.end());
    const QJsonArray panels = panelsFor(intakeFromJson(intake));
    // Panels that do not apply stay in the result, marked as outside scope, so the count is 47 for
    // each row.
    QCOMPARE(panels.size(), 47);
    QCOMPARE(applicableNumbers(panels), expected);
    for (const QJsonValue &value : panels) {
        const QJsonObject panel = value.toObject();
        if (panel.value("applicable").toBool())
            continue;
        QCOMPARE(panel.value("status").toString(), QStringLiteral("Outside scope"));
        QCOMPARE(panel.value("applicability_note").toString(),
                 QStringLiteral("Not assessed for the recorded age/sex, or demographic information is missing."));
        // Outside its scope a panel must show neither patient numbers nor population figures,
        // whatever the pack lists for it.
        QVERIFY(panel.value("patient_metrics").toArray().isEmpty());
        QVERIFY(panel.value("population_context").toArray().isEmpty());
    }
}

void TestAssessmentEvidence::sexSpecificFields()
{
    const QJsonArray woman = panelsFor(intakeFromJson(R"({"age":40,"gender":"Female"})"));
    const QJsonObject bloodSugar = panelNumber(woman, 13);
    // Seven fields from the pack plus two that are added for a woman. The additions come at the
    // end, at indexes 7 and 8.
    QCOMPARE(bloodSugar.value("field_count").toInt(), 9);
    const QJsonArray fields = bloodSugar.value("fields").toArray();
    QCOMPARE(fields.at(7).toString(), QStringLiteral("pregnancy_status"));
    QCOMPARE(fields.at(8).toString(), QStringLiteral("screen_gestational"));
    const QJsonArray missing = bloodSugar.value("missing").toArray();
    // Only age and gender are recorded, so seven of the nine fields are missing and the two added
    // ones are the last of them, at 5 and 6. Fields without a label of their own are shown by key
    // with underscores turned into spaces.
    QCOMPARE(missing.at(missing.size() - 2).toString(), QStringLiteral("pregnancy status"));
    QCOMPARE(missing.last().toString(), QStringLiteral("screen gestational"));
    QCOMPARE(panelNumber(woman, 29).value("field_count").toInt(), 5);

    const QJsonArray man = panelsFor(intakeFromJson(R"({"age":40,"gender":"male"})"));
    QCOMPARE(panelNumber(man, 13).value("field_count").toInt(), 7);
    const QJsonObject obesity = panelNumber(man, 29);
    QCOMPARE(obesity.value("field_count").toInt(), 4);
    // A man must not be asked about pregnancy in either form: the key in fields or the readable
    // label in missing.
    QVERIFY(!obesity.value("fields").toArray().contains("pregnancy_status"));
    QVERIFY(!obesity.value("missing").toArray().contains("pregnancy status"));
}

void TestAssessmentEvidence::statisticsAgeGroup_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("hypertensionIncludes");
    QTest::addColumn<bool>("obesityIncludes");
    // The ages sit on and around the edges of the two ranges, 30 to 79 for hypertension and 18 to
    // 120 for obesity. At 30 and 79 hypertension includes the patient, at 80 it no longer does,
    // and at 17 neither range does.
    QTest::newRow("25") << 25 << false << true;
    QTest::newRow("30") << 30 << true << true;
    QTest::newRow("45") << 45 << true << true;
    QTest::newRow("79") << 79 << true << true;
    QTest::newRow("80") << 80 << false << true;
    QTest::newRow("17") << 17 << false << false;
}

void TestAssessmentEvidence::statisticsAgeGroup()
{
    QFETCH(int, age);
    QFETCH(bool, hypertensionIncludes);
    QFETCH(bool, obesityIncludes);
    const QJsonArray panels = panelsFor(QJsonObject{{"age", age}});
    const QJsonArray cardio = panelNumber(panels, 1).value("population_context").toArray();
    // A statistic stays listed when the patient's age is outside its range; only the flag changes.
    // At age 25 there is still one entry here, with the flag false.
    QCOMPARE(cardio.size(), 1);
    QCOMPARE(cardio.first().toObject().value("id").toString(), QStringLiteral("hypertension"));
    QCOMPARE(cardio.first().toObject().value("age_group_includes_patient").toBool(), hypertensionIncludes);
    QCOMPARE(cardio.first().toObject().value("year").toInt(), 2024);

    // Panel 45 lists all four statistics, and first and last check that they keep the order in
    // which the panel names them.
    const QJsonArray overview = panelNumber(panels, 45).value("population_context").toArray();
    QCOMPARE(overview.size(), 4);
    QCOMPARE(overview.first().toObject().value("id").toString(), QStringLiteral("obesity"));
    QCOMPARE(overview.first().toObject().value("age_group_includes_patient").toBool(), obesityIncludes);
    QCOMPARE(overview.last().toObject().value("id").toString(), QStringLiteral("hypertension"));
}

void TestAssessmentEvidence::panelStatus_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<int>("number");
    // Qt Test stores a plain string literal in a table row as a QString, so this column must be
    // declared and fetched as QString.
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("metrics");
    QTest::addColumn<int>("numeric");

    // Height 180 and weight 81 give a BMI of 81 / 1.8² = 25, so one of two metrics has a number.
    // The waist is still listed without one, which is why metrics and numeric are separate
    // columns.
    QTest::newRow("obesity with BMI, no waist")
        << QByteArray(R"({"age":40,"gender":"male","height":180,"weight":81})") << 29 << "Numbers available" << 2 << 1;
    QTest::newRow("obesity with BMI and waist")
        << QByteArray(R"({"age":40,"gender":"male","height":180,"weight":81,"waist_cm":90})") << 29
        << "Numbers available" << 2 << 2;
    QTest::newRow("obesity with neither")
        << QByteArray(R"({"age":40,"gender":"male"})") << 29 << "Context only" << 2 << 0;
    QTest::newRow("panel without metrics")
        << QByteArray(R"({"age":40,"gender":"male","height":180,"weight":81})") << 2 << "Context only" << 0 << 0;
    // One number is enough to change the status: only the activity minutes are recorded, so
    // numeric is 1 out of 4 metrics.
    QTest::newRow("overview with activity")
        << QByteArray(R"({"age":40,"activity_minutes_week":90})") << 45 << "Numbers available" << 4 << 1;
    // Height and weight are both recorded, yet the BMI record carries no number at age 12, so the
    // status stays at context only.
    QTest::newRow("child") << QByteArray(R"({"age":12,"gender":"male","height":150,"weight":40})") << 29
                           << "Context only" << 2 << 0;
}

void TestAssessmentEvidence::panelStatus()
{
    QFETCH(QByteArray, intake);
    QFETCH(int, number);
    QFETCH(QString, status);
    QFETCH(int, metrics);
    QFETCH(int, numeric);
    const QJsonObject assessment = buildIntakeAssessment(intakeFromJson(intake));
    const QJsonObject panel = panelNumber(assessment.value("panels").toArray(), number);
    QCOMPARE(panel.value("status").toString(), status);
    QCOMPARE(panel.value("patient_metrics").toArray().size(), metrics);
    QCOMPARE(panel.value("numeric_count").toInt(), numeric);
    QCOMPARE(panel.value("applicability_note").toString(),
             QStringLiteral("Context selection only; not a clinical assessment of this body system."));
    // The panel carries the assessment's own metric records.
    if (number == 29)
        QCOMPARE(panel.value("patient_metrics").toArray().first().toObject(), assessment.value("bmi").toObject());
}

void TestAssessmentEvidence::fieldValuesAndLabels_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<int>("number");
    QTest::addColumn<QJsonArray>("context");
    QTest::addColumn<QStringList>("missing");

    // No age is given, so this panel is outside scope, but its recorded values are still listed.
    // The text " no " comes out trimmed.
    QTest::newRow("labels and numbers")
        << QByteArray(R"({"blood_pressure":"120/80","smoking":"No","activity":true,"screen_hypertension":" no "})") << 1
        << QJsonArray{QJsonObject{{"label", "Recorded blood pressure (mmHg)"}, {"value", "120/80"}},
                      QJsonObject{{"label", "smoking"}, {"value", "No"}},
                      // An imported true reads "Yes", as every output prints it.
                      QJsonObject{{"label", "activity"}, {"value", "Yes"}},
                      QJsonObject{{"label", "Diagnosed hypertension"}, {"value", "no"}}}
        << QStringList();
    // An empty array and a null both count as missing, while a filled array is joined with a comma
    // and a space.
    QTest::newRow("array joined, empty array missing")
        << QByteArray(R"({"diet":["rice","fish"],"supplements":[],"food_preferences":null})") << 47
        << QJsonArray{QJsonObject{{"label", "diet"}, {"value", "rice, fish"}}}
        << QStringList{"food preferences", "supplements"};
    // A whole number prints without decimals and 172.5 keeps its one. An object or a text of
    // blanks counts as missing, so neither reaches the context list.
    QTest::newRow("numbers in shortest form, object missing")
        << QByteArray(R"({"age":19,"height":172.5,"weight":{"kg":60},"concerns":"  "})") << 12
        << QJsonArray{QJsonObject{{"label", "Age (years)"}, {"value", "19"}},
                      QJsonObject{{"label", "Height (cm)"}, {"value", "172.5"}}}
        << QStringList{"Weight (kg)", "concerns"};
    QTest::newRow("inapplicable panels still list fields")
        << QByteArray(R"({"oxygen_saturation":98})") << 7
        << QJsonArray{QJsonObject{{"label", "Recorded SpO2 (%)"}, {"value", "98"}}}
        << QStringList{"smoking", "concerns"};
}

void TestAssessmentEvidence::fieldValuesAndLabels()
{
    QFETCH(QByteArray, intake);
    QFETCH(int, number);
    QFETCH(QJsonArray, context);
    QFETCH(QStringList, missing);
    const QJsonObject panel = panelNumber(panelsFor(intakeFromJson(intake)), number);
    // Both lists are compared as arrays, so their order matters as well as their content.
    QCOMPARE(panel.value("context").toArray(), context);
    QCOMPARE(panel.value("missing").toArray(), QJsonArray::fromStringList(missing));
    QCOMPARE(panel.value("recorded_count").toInt(), context.size());
    // A field lands in exactly one of the two lists, so their sizes add up to the field count. For
    // the SpO2 row that is 1 + 2 = 3.
    QCOMPARE(panel.value("field_count").toInt(), context.size() + missing.size());
}

void TestAssessmentEvidence::packEntriesAsWritten()
{
    // A pack other than the shipped one: a statistic listed twice is shown
    // twice, a metric name the assessment lacks adds nothing, and missing
    // panel keys read as empty or 0.
    const QJsonObject pack = intakeFromJson(R"({
        "statistics": [{"id": "s", "min_age": 10, "max_age": 20}, {"id": "s", "min_age": 30, "max_age": 40}],
        "panels": [{"number": 1, "fields": ["x"], "statistics": ["s", "unknown"], "metrics": ["bmi", "pulse"],
                    "max_age": 120},
                   {"number": 2}]
    })");
    const QJsonObject assessment{{"bmi", QJsonObject{{"name", "Adult BMI"}, {"numeric_value", 22.5}}}};
    // The age of 35 is passed in directly. It lies outside the first range of 10 to 20 and inside
    // the second of 30 to 40, which tells the two entries with the same id apart.
    const QJsonArray panels = buildAssessmentPanels(pack, QJsonObject{{"x", 1}}, 35, "male", assessment);
    QCOMPARE(panels.size(), 2);

    const QJsonObject first = panels.at(0).toObject();
    QCOMPARE(first.value("status").toString(), QStringLiteral("Numbers available"));
    // The panel asks for bmi and pulse, but the assessment holds only bmi, so a single record is
    // expected, equal to the one passed in.
    QCOMPARE(first.value("patient_metrics").toArray(), QJsonArray{assessment.value("bmi")});
    const QJsonArray population = first.value("population_context").toArray();
    // Two entries for the one id "s", and none for "unknown", which matches no statistic.
    QCOMPARE(population.size(), 2);
    QCOMPARE(population.at(0).toObject().value("age_group_includes_patient").toBool(), false);
    QCOMPARE(population.at(1).toObject().value("age_group_includes_patient").toBool(), true);
    QCOMPARE(first.value("context").toArray(), (QJsonArray{QJsonObject{{"label", "x"}, {"value", "1"}}}));

    // No age range at all: 0 to 0, so a client of 35 is outside it.
    const QJsonObject second = panels.at(1).toObject();
    QCOMPARE(second.value("applicable").toBool(), false);
    QCOMPARE(second.value("field_count").toInt(), 0);
    QCOMPARE(second.value("fields").toArray(), QJsonArray());
    QCOMPARE(second.value("status").toString(), QStringLiteral("Outside scope"));
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file,
// not a header; without it the meta-object code would be missing at link time.
VORNEXA_TEST_MAIN_CORE(TestAssessmentEvidence)
#include "tst_assessment_evidence.moc"
