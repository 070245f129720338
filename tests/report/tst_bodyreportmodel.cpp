// The 47-topic body report model: readiness, the choice of assessment, how
// readings are distributed over the topics, and the topic catalogue.

#include "JsonFixture.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/BodyReportModel.h"

#include <QElapsedTimer>

using namespace reportfixtures;

namespace {

// These three texts are compared with the model's message character for character, so rewording
// one in the model breaks the matching readiness rows until it is changed here too.
const char kNotCompleted[] =
    "Complete a live 60-second USB scan with recorded packet activity before generating this report. Demo scans "
    "and intake-only previews do not unlock patient reports.";
const char kFingerprint[] =
    "The saved calculation does not match this patient intake. Review the original record before generating a "
    "patient report.";
const char kNoEvidence[] =
    "The offline report reference pack is unavailable. Repair the installation before generating reports.";

// Sorting lets a test compare the whole key set with a list written in alphabetical order, so both
// a missing key and an extra one fail.
QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs that slot once
// per row. Renaming one of a pair means renaming the other.
class BodyReportModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readinessFollowsTheRecordAndItsSavedAssessment_data();
    void readinessFollowsTheRecordAndItsSavedAssessment();
    void aReadyModelHasExactlyEightKeysAndAllPanels();
    void oddlyTypedMembersNeverCrashTheModel_data();
    void oddlyTypedMembersNeverCrashTheModel();
    void readingsAreAssignedByTheFirstRuleThatApplies_data();
    void readingsAreAssignedByTheFirstRuleThatApplies();
    void readingsAreDistributedInScanOrderAndATopicNoPanelCarriesIsInNeitherList();
    void aScanWithoutReadingsGivesEmptyCategories();
    void catalogueHasFortySevenTopicsWithOneSummary();
    void reportKeysAndTitlesAreCompact();
    void tenThousandReadingsBuildQuickly();
};

// Each row starts from completedScan(), which is ready as it stands (see "saved and matching"),
// and changes only what the row is about. A different outcome can therefore be put down to that
// change.
void BodyReportModelTest::readinessFollowsTheRecordAndItsSavedAssessment_data()
{
    // Column names and types must match the QFETCH calls in the test slot, as Qt looks them up by
    // name at run time.
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("text"); // message, or origin when ready

    QJsonObject demo = completedScan();
    demo.insert(QStringLiteral("demo"), true);
    QTest::newRow("demo scan") << demo << false << QString::fromUtf8(kNotCompleted);

    QJsonObject intakeOnly = completedScan();
    intakeOnly.insert(QStringLiteral("source_type"), QStringLiteral("intake_only"));
    QTest::newRow("intake-only result") << intakeOnly << false << QString::fromUtf8(kNotCompleted);

    // An older model version whose fingerprint no longer matches the intake
    // is reported, not recalculated.
    QJsonObject older = completedScan();
    // toObject() returns a copy, so an edit to the nested assessment reaches the record only once
    // it is inserted again. The same copy, edit and insert sequence recurs in the rows below.
    QJsonObject olderAssessment = older.value(QStringLiteral("intake_assessment_47")).toObject();
    olderAssessment.insert(QStringLiteral("model_version"), QStringLiteral("intake-47-v3"));
    olderAssessment.insert(QStringLiteral("input_fingerprint"), QStringLiteral("0123abcd"));
    older.insert(QStringLiteral("intake_assessment_47"), olderAssessment);
    QTest::newRow("older model, fingerprint mismatch") << older << false << QString::fromUtf8(kFingerprint);

    // The check runs on an unusable saved assessment too.
    QJsonObject changedIntake = completedScan();
    // Only the client changes while the saved assessment keeps the fingerprint of the former
    // intake, so the two no longer agree. The row needs a weight that differs from the fixture's.
    QJsonObject client = changedIntake.value(QStringLiteral("client")).toObject();
    client.insert(QStringLiteral("weight"), 90);
    changedIntake.insert(QStringLiteral("client"), client);
    QTest::newRow("intake changed after the save") << changedIntake << false << QString::fromUtf8(kFingerprint);

    // Without a saved assessment there is no fingerprint to disagree with, so the record is ready
    // and the origin text says that the result was recalculated.
    QTest::newRow("no saved assessment") << completedScan(
        QJsonArray(), false) << true << QStringLiteral("Recalculated from the saved intake using the current model");

    QTest::newRow("saved and matching") << completedScan() << true << QStringLiteral("Saved at scan completion");

    // Counterpart to the mismatch row: the version is equally old but the fingerprint is left
    // alone. An old version by itself leads to recalculation, and only the mismatch leads to
    // refusal.
    QJsonObject olderMatching = completedScan();
    QJsonObject olderMatchingAssessment = olderMatching.value(QStringLiteral("intake_assessment_47")).toObject();
    olderMatchingAssessment.insert(QStringLiteral("model_version"), QStringLiteral("intake-47-v3"));
    olderMatching.insert(QStringLiteral("intake_assessment_47"), olderMatchingAssessment);
    QTest::newRow("older model, matching fingerprint")
        << olderMatching << true << QStringLiteral("Recalculated from the saved intake using the current model");

    // The intake and fingerprint still match here. The evidence flag alone is enough to withhold
    // the report, with a message of its own.
    QJsonObject noEvidence = completedScan();
    QJsonObject noEvidenceAssessment = noEvidence.value(QStringLiteral("intake_assessment_47")).toObject();
    noEvidenceAssessment.insert(QStringLiteral("evidence_available"), false);
    noEvidence.insert(QStringLiteral("intake_assessment_47"), noEvidenceAssessment);
    QTest::newRow("reference pack unavailable") << noEvidence << false << QString::fromUtf8(kNoEvidence);
}

void BodyReportModelTest::readinessFollowsTheRecordAndItsSavedAssessment()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, ready);
    QFETCH(QString, text);

    const QJsonObject model = buildBodyReportModel(record);
    QCOMPARE(model.value(QStringLiteral("ready")).toBool(), ready);
    // The text column has two meanings: the assessment origin for a ready model and the refusal
    // message otherwise.
    if (ready) {
        QCOMPARE(model.value(QStringLiteral("assessment_origin")).toString(), text);
    } else {
        // A refused model may carry nothing besides these two keys, so no part of a report gets
        // out with a refusal. The extra parentheses keep the commas of the braced list from being
        // read as separate macro arguments.
        QCOMPARE(sortedKeys(model), (QStringList{QStringLiteral("message"), QStringLiteral("ready")}));
        QCOMPARE(model.value(QStringLiteral("message")).toString(), text);
    }
}

void BodyReportModelTest::aReadyModelHasExactlyEightKeysAndAllPanels()
{
    const QJsonObject record = completedScan();
    const QJsonObject model = buildBodyReportModel(record);
    // The full key list is compared, so adding a key to the model means extending this list as
    // well.
    QCOMPARE(sortedKeys(model), (QStringList{QStringLiteral("assessment_origin"), QStringLiteral("categories"),
                                             QStringLiteral("intake_assessment"), QStringLiteral("mapped_readings"),
                                             QStringLiteral("populated_categories"), QStringLiteral("ready"),
                                             QStringLiteral("schema"), QStringLiteral("unassigned")}));
    QCOMPARE(model.value(QStringLiteral("schema")).toString(), QStringLiteral("vorn-body-report-47-v2"));
    // The saved assessment is used unchanged.
    QCOMPARE(model.value(QStringLiteral("intake_assessment")).toObject(),
             record.value(QStringLiteral("intake_assessment_47")).toObject());
    const QJsonArray categories = model.value(QStringLiteral("categories")).toArray();
    QCOMPARE(categories.size(), 47);
    // Panels must stand in topic order without gaps: index 0 holds number 1 and index 46 holds
    // number 47. Other tests rely on this when they find a topic by its position.
    for (int index = 0; index < 47; ++index)
        QCOMPARE(categories.at(index).toObject().value(QStringLiteral("number")).toInt(), index + 1);
}

void BodyReportModelTest::oddlyTypedMembersNeverCrashTheModel_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("ready");

    // Unlike the other rows, a client that is not an object leaves the model not ready. The test
    // checks the flag here, not which message comes with it.
    QTest::newRow("client is text") << "client" << QJsonValue(QStringLiteral("Ramon")) << false;
    QTest::newRow("readings is an object") << "readings" << QJsonValue(QJsonObject{{"a", 1}}) << true;
    // Neither entry is an object, yet both must be kept: an array of two gives two unassigned
    // readings.
    QTest::newRow("readings hold text") << "readings" << QJsonValue(QJsonArray{QStringLiteral("x"), 5}) << true;
    // A non-object saved assessment reads as absent: recalculated.
    QTest::newRow("assessment is a number") << "intake_assessment_47" << QJsonValue(7) << true;
}

void BodyReportModelTest::oddlyTypedMembersNeverCrashTheModel()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(bool, ready);

    QJsonObject record = completedScan();
    // insert() replaces the fixture's member of that name, so the rest of the record stays valid.
    record.insert(member, value);
    const QJsonObject model = buildBodyReportModel(record);
    QCOMPARE(model.value(QStringLiteral("ready")).toBool(), ready);
    // Entries of the wrong type may not vanish silently, so the unassigned count must equal the
    // input count. The row whose readings are an object is left out because it has no array
    // entries to count.
    if (ready && member == QLatin1String("readings") && value.isArray())
        QCOMPARE(model.value(QStringLiteral("unassigned")).toArray().size(), value.toArray().size());
}

// The rows fix the order of precedence: number keys first, then topic text, then the reading's
// name. An expected topic of 0 means that no topic was found.
void BodyReportModelTest::readingsAreAssignedByTheFirstRuleThatApplies_data()
{
    QTest::addColumn<QByteArray>("reading");
    QTest::addColumn<int>("topic");

    // Liver alone would give 3, as a later row shows, so a result of 12 proves that the number key
    // was used and that digits held as text are accepted.
    QTest::newRow("report number as text beats the system")
        << QByteArray(R"({"report_number":"12","system":"Liver"})") << 12;
    // The key is filled but is no number, and the search ends there with 0 instead of going on to
    // Liver. Only a blank key, as in the next row, lets the search continue.
    QTest::newRow("letters in the first number key decide alone")
        << QByteArray(R"({"report_number":"abc","system":"Liver"})") << 0;
    QTest::newRow("blank number key passes on") << QByteArray(R"({"report_number":"  ","system_number":9})") << 9;
    QTest::newRow("numeric system id") << QByteArray(R"({"system_id":47})") << 47;
    // 48 lies just past the last topic. It gives 0 and does not fall back to the system name.
    QTest::newRow("number out of range") << QByteArray(R"({"system_number":48,"system":"Liver"})") << 0;
    // A leading number decides when a separator or the end of the text follows it. The separators
    // covered are a colon, full stop, hyphen, middle dot and blank.
    QTest::newRow("7 and a colon") << QByteArray(R"({"system":"7: Lungs"})") << 7;
    QTest::newRow("7 and a full stop") << QByteArray(R"({"system":"7.Lungs"})") << 7;
    QTest::newRow("7 and a hyphen") << QByteArray(R"({"system":"7 - Lungs"})") << 7;
    // The two escaped bytes are the UTF-8 form of the middle dot. A raw string would not interpret
    // the escapes, hence the ordinary literal with escaped quotes.
    QTest::newRow("7 and a middle dot") << QByteArray("{\"system\":\"7 \xc2\xb7 Lungs\"}") << 7;
    QTest::newRow("7 and a blank") << QByteArray(R"({"system":"7 Lungs"})") << 7;
    QTest::newRow("7 alone") << QByteArray(R"({"system":"7"})") << 7;
    QTest::newRow("48 and a name") << QByteArray(R"({"system":"48 Something"})") << 0;
    // With no separator after the digit the text is looked up as a name, and none matches, so the
    // result is 0 and not 7.
    QTest::newRow("7 against letters goes to the names") << QByteArray(R"({"system":"7Lungs"})") << 0;
    // Letter case and the hyphen do not count: this finds "Large-intestine function", which the
    // catalogue test pins at number 27.
    QTest::newRow("catalogue name with a blank for the hyphen")
        << QByteArray(R"({"body_system":"LARGE INTESTINE function"})") << 27;
    // The x delimiter is needed because the text itself contains a closing parenthesis followed by
    // a quote, which would end a plain raw string too early.
    QTest::newRow("alias table") << QByteArray(R"x({"category":"Coenzyme (kids)"})x") << 44;
    QTest::newRow("first non-empty topic key") << QByteArray(R"({"system":" ","body_system":"Liver"})") << 3;
    QTest::newRow("unknown topic text") << QByteArray(R"({"system":"Aura"})") << 0;
    // With no number and no topic text, the reading's own name is the last resort, and this one
    // leads to topic 1.
    QTest::newRow("cardiovascular reading name") << QByteArray(R"({"name":"Blood Viscosity"})") << 1;
    QTest::newRow("other reading name") << QByteArray(R"({"name":"Mystery value"})") << 0;
    QTest::newRow("nothing at all") << QByteArray("{}") << 0;
}

void BodyReportModelTest::readingsAreAssignedByTheFirstRuleThatApplies()
{
    QFETCH(QByteArray, reading);
    QFETCH(int, topic);
    QCOMPARE(bodySystemNumberForReading(vornexa::test::jsonObject(reading)), topic);
}

void BodyReportModelTest::readingsAreDistributedInScanOrderAndATopicNoPanelCarriesIsInNeitherList()
{
    // A reaches topic 3 by name and D by its leading number, B names topic 47 and C names nothing.
    // A and D are kept apart so that their order in the result can be checked.
    const QJsonArray readings{
        reading(QStringLiteral("A"), QStringLiteral("1"), QString(), QString(), {{"system", "Liver"}}),
        reading(QStringLiteral("B"), QStringLiteral("2"), QString(), QString(), {{"report_number", 47}}),
        reading(QStringLiteral("C"), QStringLiteral("3"), QString(), QString()),
        reading(QStringLiteral("D"), QStringLiteral("4"), QString(), QString(), {{"system", "3: liver"}}),
    };
    QJsonObject record = completedScan(readings);
    // No panel carries topic 47 any more.
    QJsonObject assessment = record.value(QStringLiteral("intake_assessment_47")).toObject();
    QJsonArray panels = assessment.value(QStringLiteral("panels")).toArray();
    QJsonObject last = panels.at(46).toObject();
    // Renumbering the last panel to 99 leaves topic 47 valid for a reading but without a panel to
    // hold it.
    last.insert(QStringLiteral("number"), 99);
    panels.replace(46, last);
    assessment.insert(QStringLiteral("panels"), panels);
    record.insert(QStringLiteral("intake_assessment_47"), assessment);

    const QJsonObject model = buildBodyReportModel(record);
    QVERIFY(model.value(QStringLiteral("ready")).toBool());
    // reportCategoryAt() takes a position, not a topic number, so 2 means topic 3.
    const QJsonArray liver = reportCategoryAt(model, 2).value(QStringLiteral("readings")).toArray();
    QCOMPARE(liver.size(), 2);
    QCOMPARE(liver.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("A"));
    QCOMPARE(liver.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("D"));
    const QJsonArray unassigned = model.value(QStringLiteral("unassigned")).toArray();
    // Only C is listed. B has a valid topic, so it does not count as unassigned even though no
    // category shows it.
    QCOMPARE(unassigned.size(), 1);
    QCOMPARE(unassigned.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("C"));
    // Of four readings only A and D count as mapped, and as both sit in topic 3 just one category
    // is populated.
    QCOMPARE(model.value(QStringLiteral("mapped_readings")).toInt(), 2);
    QCOMPARE(model.value(QStringLiteral("populated_categories")).toInt(), 1);
    QVERIFY(reportCategoryAt(model, 46).value(QStringLiteral("readings")).toArray().isEmpty());
    // Positions past either end give an empty object, so a caller can test for that instead of
    // checking the range first.
    QVERIFY(reportCategoryAt(model, 47).isEmpty());
    QVERIFY(reportCategoryAt(model, -1).isEmpty());
}

void BodyReportModelTest::aScanWithoutReadingsGivesEmptyCategories()
{
    const QJsonObject model = buildBodyReportModel(completedScan());
    QCOMPARE(model.value(QStringLiteral("mapped_readings")).toInt(), 0);
    QCOMPARE(model.value(QStringLiteral("populated_categories")).toInt(), 0);
    QVERIFY(model.value(QStringLiteral("unassigned")).toArray().isEmpty());
    for (const QJsonValue &category : model.value(QStringLiteral("categories")).toArray()) {
        // toArray() on a missing key also returns an empty array, so the emptiness check alone
        // would pass without the key. This line makes sure that the array is really there.
        QVERIFY(category.toObject().value(QStringLiteral("readings")).isArray());
        QVERIFY(category.toObject().value(QStringLiteral("readings")).toArray().isEmpty());
    }
}

void BodyReportModelTest::catalogueHasFortySevenTopicsWithOneSummary()
{
    const QJsonArray catalog = bodySystemCatalog();
    QCOMPARE(catalog.size(), 47);
    int summaries = 0;
    for (int index = 0; index < catalog.size(); ++index) {
        const QJsonObject topic = catalog.at(index).toObject();
        QCOMPARE(topic.value(QStringLiteral("number")).toInt(), index + 1);
        if (topic.value(QStringLiteral("kind")).toString() == QLatin1String("summary")) {
            ++summaries;
            QCOMPARE(topic.value(QStringLiteral("number")).toInt(), 45);
        } else {
            QCOMPARE(topic.value(QStringLiteral("kind")).toString(), QStringLiteral("source_panel"));
        }
    }
    // The loop only checks where a summary stands and would pass with none at all, so the count is
    // needed to prove that number 45 is one.
    QCOMPARE(summaries, 1);
    QCOMPARE(catalog.at(26).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Large-intestine function"));
}

void BodyReportModelTest::reportKeysAndTitlesAreCompact()
{
    // The key is lower case with blanks, the ampersand and the hyphen removed, so spellings that
    // differ only in these compare as equal.
    QCOMPARE(normalizedReportKey(QStringLiteral(" Heart & Brain-Pulse ")), QStringLiteral("heartbrainpulse"));
    // Titles pad the number to two digits and put two blanks before the name. Numbers just outside
    // the range, 0 and 48 below, give the general title with no number.
    QCOMPARE(formatCategoryTitle(7), QStringLiteral("07  Lung function"));
    QCOMPARE(formatCategoryTitle(45), QStringLiteral("45  Comprehensive report"));
    QCOMPARE(formatCategoryTitle(0), QStringLiteral("Your wellness overview"));
    QCOMPARE(categoryNameByNumber(48), QStringLiteral("Your wellness overview"));
}

void BodyReportModelTest::tenThousandReadingsBuildQuickly()
{
    QJsonArray readings;
    // The remainder runs from 0 to 49, so each value occurs 200 times: 9,400 readings fall on
    // topics 1 to 47 and 600 on 0, 48 and 49.
    for (int index = 0; index < 10000; ++index)
        readings.append(reading(QStringLiteral("R%1").arg(index), QString::number(index), QString(), QString(),
                                {{"system_number", index % 50}}));
    // The timer starts after the readings are built, but the time shown still includes
    // completedScan() as well as the model.
    QElapsedTimer timer;
    timer.start();
    const QJsonObject model = buildBodyReportModel(completedScan(readings));
    QVERIFY(model.value(QStringLiteral("ready")).toBool());
    // Topics 1..47 are carried; 0, 48 and 49 are not topics.
    QCOMPARE(model.value(QStringLiteral("mapped_readings")).toInt()
                 + model.value(QStringLiteral("unassigned")).toArray().size(),
             10000);
    QCOMPARE(model.value(QStringLiteral("populated_categories")).toInt(), 47);
    // How long it takes is the benchmark's; a walk that grew with the square
    // of the readings would run past the test's time-out.
    qInfo("10,000 readings in %lld ms", timer.elapsed());
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included below, after the class is complete.
VORNEXA_TEST_MAIN_CORE(BodyReportModelTest)
#include "tst_bodyreportmodel.moc"
