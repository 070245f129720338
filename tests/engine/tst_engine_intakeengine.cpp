// The rule-engine entry on real knowledge-base files: the document checked
// against references, topic selection and ordering, BMI, sources, evidence
// and every failure path.
//
// The reference documents live in golden/, one per intake in intakes/. Set
// VORNEXA_REGENERATE_GOLDEN=1 to rewrite them from the current engine, then
// read the changes before committing them.

#include "TestSupport.h"

#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/WellnessDocumentKeys.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

namespace {

// Points into the source tree, so a regeneration run rewrites the golden files there, while the
// .actual.json copies of a failed comparison go to VORNEXA_TEST_BIN_DIR.
const QString kEngineDir = QStringLiteral(VORNEXA_SOURCE_DIR "/tests/engine");

// A file that is missing, unreadable or not a JSON object gives an empty object instead of an
// error. matchesReference() therefore checks for emptiness before it uses an intake or a
// reference.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The smallest intake the tests build on: five answers and nothing else, so a difference in the
// result comes from the field a test adds. The defaults give 65 / 1.70² = 22.49, shown as a BMI of
// 22.5, and exactly one topic, BMI-MAINTAIN. Changing a default changes the counts and messages
// expected further down.
QJsonObject adult(double height = 170, double weight = 65, double age = 40)
{
    return QJsonObject{{QStringLiteral("name"), QStringLiteral("Test Client")},
                       {QStringLiteral("age"), age},
                       {QStringLiteral("gender"), QStringLiteral("Male")},
                       {QStringLiteral("height"), height},
                       {QStringLiteral("weight"), weight}};
}

// Keeps the order of the document, which the ordering tests compare directly. A document without
// priorities gives an empty list, so a test that expects no topics should also check that the
// build was ok.
QStringList codes(const QJsonObject &document)
{
    QStringList result;
    for (const QJsonValue &topic : document.value(QStringLiteral("priorities")).toArray())
        result << topic.toObject().value(QStringLiteral("code")).toString();
    return result;
}

// Keeps the stored order as well; noMatchesStillCitesFixedSources() compares it with a sorted
// copy.
QStringList sourceIds(const QJsonObject &document)
{
    QStringList result;
    for (const QJsonValue &source : document.value(QStringLiteral("sources")).toArray())
        result << source.toObject().value(QStringLiteral("id")).toString();
    return result;
}

// What the references keep of a result: everything but the time stamp and the
// machine-specific file path.
QJsonObject comparable(const IntakeEngineResult &result)
{
    QJsonObject document = result.document;
    document.remove(QStringLiteral("generated_at"));
    return QJsonObject{{QStringLiteral("ok"), result.ok},
                       {QStringLiteral("message"), result.message},
                       {QStringLiteral("document"), document}};
}

// Returns -1 when the file cannot be opened or the query fails, so a failure cannot pass for an
// empty table. The table name goes into the SQL as text because SQL cannot bind an identifier as a
// parameter; callers pass fixed names.
int rowCount(const QString &file, const QString &table)
{
    KnowledgeBase kb;
    if (!kb.open(file))
        return -1;
    QSqlQuery query(kb.database());
    const int count =
        query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && query.next() ? query.value(0).toInt() : -1;
    // The count is already read, so the result can be closed and the query object replaced by an
    // empty one. This drops the query's hold on the connection before kb goes out of scope; Qt
    // warns when a connection is removed while a query still uses it, and cleanup() expects no
    // connection to remain.
    query.finish();
    query = QSqlQuery();
    return count;
}

// Runs one statement through a KnowledgeBase of its own and closes it again before returning, so
// the build that follows opens the changed file afresh. brokenRulesTable() also relies on open()
// creating the file when there is none.
bool execOn(const QString &file, const QString &sql)
{
    KnowledgeBase kb;
    if (!kb.open(file))
        return false;
    QSqlQuery query(kb.database());
    const bool ok = query.exec(sql);
    // Releases the statement before kb is destroyed, as in rowCount(); the outcome was saved in ok
    // first.
    query = QSqlQuery();
    return ok;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and, for functions with data,
// around each row. A row therefore starts with a data root that does not exist yet, and builds
// share a knowledge base only within one row. Tests that need a prepared database first run a
// build to have it created and seeded, then change it with execOn().
class IntakeEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it and runs the
    // latter once per row, so the two names must be changed together.
    void matchesReference_data();
    void matchesReference();
    void documentHeader();
    void refusesIntakeWithoutName_data();
    void refusesIntakeWithoutName();
    void anImportedNumberOrBooleanAnswerIsReadAsItsText_data();
    void anImportedNumberOrBooleanAnswerIsReadAsItsText();
    void knowledgeFolderCannotBeCreated();
    void notSqliteFile();
    void brokenRulesTable();
    void reseedingKeepsOneCopyOfEachRow();
    void bmiFromTheOneFormula_data();
    void bmiFromTheOneFormula();
    void higherLevelWinsWithinTopic();
    void backgroundTopicOrder();
    void noMatchesStillCitesFixedSources();
    void evidenceStaysWithItsRule();
    void readingsAreIgnored();
    void bodySystemRecordsReachTheLanguageInterpretation();
    void anIntakeWithoutConcernsGivesNoConcernContext();
    void brokenSectionTablesFailTheBuild_data();
    void brokenSectionTablesFailTheBuild();
    void aMegabyteOfConcernsKeepsEveryExcerptShort();
    void storedMatrixAndProgramCarryTheLifestylePassTexts();
    void closingSectionsReadTheFinishedDocument();
    void clientWordsHoldingPlaceholdersArriveVerbatim();

private:
    // A pointer, because a QTemporaryDir makes its folder when constructed and removes it when
    // destroyed, and a new folder is wanted for each row. init() creates it and cleanup() deletes
    // it.
    QTemporaryDir *m_dir = nullptr;
    // Names a folder inside m_dir that init() does not create. Its absence after a refused intake
    // is how refusesIntakeWithoutName() shows that nothing was written.
    QString dataRoot() const { return m_dir->filePath(QStringLiteral("root")); }
    // The path the engine is expected to choose when it is given none. It is spelled out here on
    // its own, so matchesReference() can notice when the engine's default location moves.
    QString defaultFile() const { return dataRoot() + QStringLiteral("/knowledge/philippines-wellness.sqlite"); }
};

void IntakeEngineTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Has to be set before the first build of the row, because the engine is expected to place its
    // default knowledge base under this root. encodeName() turns the path into the byte form the
    // file system uses.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(dataRoot()));
}

void IntakeEngineTest::cleanup()
{
    qunsetenv("HALCYRENTIX_DATA_ROOT");
    // The folder is deleted before the connection check below, since a failing QVERIFY2 returns at
    // once and would otherwise leave the folder behind.
    delete m_dir;
    m_dir = nullptr;
    // Builds and helpers must have removed their database connections by now. Checking after each
    // row ties a leftover connection to the test that left it, and the message lists the names.
    QVERIFY2(QSqlDatabase::connectionNames().isEmpty(),
             qPrintable(QSqlDatabase::connectionNames().join(QLatin1Char(','))));
}

// Rows come from the files in intakes/, sorted by name, so a new intake becomes a new row without
// a code change; it then needs a golden file of the same name.
void IntakeEngineTest::matchesReference_data()
{
    QTest::addColumn<QString>("name");
    const QStringList intakes =
        QDir(kEngineDir + QStringLiteral("/intakes")).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // entryList() returns an empty list for a folder that does not exist, so without this lower
    // limit a wrong path would go unnoticed.
    QVERIFY(intakes.size() >= 6);
    for (const QString &file : intakes)
        QTest::newRow(qPrintable(file)) << QFileInfo(file).completeBaseName();
}

// Builds the report for one intake and either compares it with its golden file or, in regeneration
// mode, rewrites that file. Both paths use comparable(), so what is written is exactly what a
// later run compares.
void IntakeEngineTest::matchesReference()
{
    QFETCH(QString, name);
    const QJsonObject intake = readObject(kEngineDir + QStringLiteral("/intakes/") + name + QStringLiteral(".json"));
    QVERIFY(!intake.isEmpty());
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY2(result.ok, qPrintable(result.message));
    // The path is checked here because comparable() leaves it out: it lies in a temporary folder
    // that differs between runs.
    QCOMPARE(result.databasePath, defaultFile());
    const QJsonObject actual = comparable(result);

    const QString referencePath = kEngineDir + QStringLiteral("/golden/") + name + QStringLiteral(".json");
    // Only the value 1 turns regeneration on; unset or non-numeric text reads as 0. The branch
    // comes after the check of result.ok, so a failed build cannot replace a reference.
    if (qEnvironmentVariableIntValue("VORNEXA_REGENERATE_GOLDEN") == 1) {
        QFile out(referencePath);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(actual).toJson(QJsonDocument::Indented));
        // QSKIP leaves the function, so a rewritten row shows up as skipped and cannot be mistaken
        // for a comparison that passed.
        QSKIP("Reference rewritten; read it before committing.");
    }
    const QJsonObject expected = readObject(referencePath);
    // Tells a missing or unreadable reference apart from a differing one; otherwise each key of
    // the document would be reported as changed.
    QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("missing reference %1").arg(referencePath)));
    // Compares parsed objects, so key order and white space in the golden file do not matter,
    // while the order of array elements does. The flag and the message take part as well as the
    // document.
    if (actual != expected) {
        const QString actualPath = QStringLiteral(VORNEXA_TEST_BIN_DIR "/") + name + QStringLiteral(".actual.json");
        QFile out(actualPath);
        // The copy is a help for comparing the two files by hand. When it cannot be written the
        // row still fails below, with the list of keys.
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QJsonDocument(actual).toJson(QJsonDocument::Indented));
        const QJsonObject actualDoc = actual.value(QStringLiteral("document")).toObject();
        const QJsonObject expectedDoc = expected.value(QStringLiteral("document")).toObject();
        QStringList differing;
        // Walks the keys of both sides, so a key present on one side alone is found too: value()
        // gives an undefined value for the absent one, which differs even from null. A key that
        // both sides have comes up twice, hence the contains() test. When only ok or the message
        // differs, the list stays empty.
        for (const QString &key : actualDoc.keys() + expectedDoc.keys())
            if (actualDoc.value(key) != expectedDoc.value(key) && !differing.contains(key))
                differing << key;
        QFAIL(qPrintable(QStringLiteral("document differs from %1 in: %2 (actual written to %3)")
                             .arg(referencePath, differing.join(QStringLiteral(", ")), actualPath)));
    }
}

// Pins the fixed parts of the document for the plain adult() intake: schema names, rule counts,
// time stamp, completeness, file permissions and message.
void IntakeEngineTest::documentHeader()
{
    const IntakeEngineResult result = buildIntakeWellnessReport(adult());
    QVERIFY(result.ok);
    const QJsonObject &doc = result.document;
    QCOMPARE(doc.value(QStringLiteral("schema")).toString(), QStringLiteral("halcyrentix-intake-wellness-v10"));
    // These numbers follow the seeded knowledge base, so adding or removing a rule there means
    // changing them here. The 41 body-system rules are counted again in
    // reseedingKeepsOneCopyOfEachRow().
    QCOMPARE(doc.value(QStringLiteral("knowledge_base_schema_version")).toInt(), 9);
    QCOMPARE(doc.value(QStringLiteral("body_system_rule_count")).toInt(), 41);
    QCOMPARE(doc.value(QStringLiteral("body_system_guidance_count")).toInt(), 16);
    QCOMPARE(doc.value(QStringLiteral("intake_field_rule_count")).toInt(), 36);
    QCOMPARE(doc.value(QStringLiteral("wellness_connection_rule_count")).toInt(), 6);
    const QDateTime generated =
        QDateTime::fromString(doc.value(QStringLiteral("generated_at")).toString(), Qt::ISODate);
    // The trailing Z requires the stamp to be written in UTC, which is also what the next line
    // compares it with. Up to a minute of difference is allowed for a slow build.
    QVERIFY(doc.value(QStringLiteral("generated_at")).toString().endsWith(QLatin1Char('Z')));
    QVERIFY(qAbs(generated.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QCOMPARE(doc.value(QStringLiteral("input_completeness")).toInt(), 14);
    // The document is complete: every one of the 36 keys, nothing else.
    QVERIFY(isCompleteWellnessDocument(doc));
    QCOMPARE(doc.keys().size(), wellnessDocumentKeys().size());
    QCOMPARE(doc.value(QStringLiteral("consultation_brief")).toObject().value(QStringLiteral("schema")).toString(),
             QStringLiteral("consultation-brief-v2"));
    QCOMPARE(doc.value(QStringLiteral("prevention_review")).toObject().value(QStringLiteral("schema")).toString(),
             QStringLiteral("intake-prevention-review-v1"));
    // The knowledge base is private to its owner after a successful build.
    QCOMPARE(QFile::permissions(defaultFile()) & 0x0777 & ~(QFile::ReadUser | QFile::WriteUser),
             QFileDevice::Permissions());
    // QFileDevice keeps one hex digit per class: 0x0700 for the user, 0x0070 for the group, 0x0007
    // for others. The mask 0x0777 above covers these three and, once the user's read and write
    // bits are taken off, nothing may remain, not even an execute bit. The owner digit 0x7000 is
    // outside the mask.
    QCOMPARE(QFile::permissions(defaultFile()) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
             QFileDevice::Permissions());
    // The single topic is BMI-MAINTAIN, from the BMI of 22.5 that adult() gives; the same height
    // and weight appear in the BMI table below.
    QCOMPARE(result.message, QStringLiteral("Offline intake wellness summary created from 1 applicable topic(s)."));
}

// Three ways to have no usable name: no key at all, white space alone, and an object where a plain
// value is expected. A number is not among them; the row "name 42" further down shows that it is
// accepted as text.
void IntakeEngineTest::refusesIntakeWithoutName_data()
{
    QTest::addColumn<QJsonObject>("intake");
    QTest::newRow("empty") << QJsonObject();
    QJsonObject blank = adult();
    blank.insert(QStringLiteral("name"), QStringLiteral(" \t "));
    QTest::newRow("blank name") << blank;
    QJsonObject object = adult();
    object.insert(QStringLiteral("name"), QJsonObject{{QStringLiteral("first"), QStringLiteral("Ana")}});
    QTest::newRow("name not a value") << object;
}

void IntakeEngineTest::refusesIntakeWithoutName()
{
    QFETCH(QJsonObject, intake);
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("A client intake record is required."));
    // A refusal reports no path, unlike the later failures, which name the file they concern. The
    // intake is thus expected to be rejected before any storage is touched.
    QVERIFY(result.databasePath.isEmpty());
    QVERIFY(result.document.isEmpty());
    QVERIFY(!QFileInfo::exists(dataRoot())); // no folder, no file
}

// An answer imported as a JSON number or true/false is read as the text
// every printed output shows for it: the document is the one the same
// answer typed gives.
void IntakeEngineTest::anImportedNumberOrBooleanAnswerIsReadAsItsText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("imported");
    QTest::addColumn<QString>("typed");
    QTest::newRow("oxygen saturation 97") << QStringLiteral("oxygen_saturation") << QJsonValue(97) << QStringLiteral("97");
    QTest::newRow("pulse 72.5") << QStringLiteral("pulse") << QJsonValue(72.5) << QStringLiteral("72.5");
    QTest::newRow("stress 7") << QStringLiteral("stress") << QJsonValue(7) << QStringLiteral("7");
    // A boolean is not read as "false" but as the answer a client would have typed, here "No".
    QTest::newRow("allergies false") << QStringLiteral("allergies") << QJsonValue(false) << QStringLiteral("No");
    QTest::newRow("concerns 3.25") << QStringLiteral("concerns") << QJsonValue(3.25) << QStringLiteral("3.25");
    QTest::newRow("name 42") << QStringLiteral("name") << QJsonValue(42) << QStringLiteral("42");
}

// Builds the report twice, once with the imported value and once with the typed text, and expects
// equal results. insert() adds the field or, for the name, replaces the one adult() has set.
void IntakeEngineTest::anImportedNumberOrBooleanAnswerIsReadAsItsText()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, imported);
    QFETCH(QString, typed);
    QJsonObject asImported = adult();
    asImported.insert(field, imported);
    QJsonObject asTyped = adult();
    asTyped.insert(field, typed);
    const IntakeEngineResult fromImport = buildIntakeWellnessReport(asImported);
    const IntakeEngineResult fromTyping = buildIntakeWellnessReport(asTyped);
    QVERIFY2(fromTyping.ok, qPrintable(fromTyping.message));
    QVERIFY2(fromImport.ok, qPrintable(fromImport.message));
    // Both sides are turned into JSON text after comparable() has removed the time stamp, which
    // could differ between two builds. Text also allows the search for the typed answer below.
    const QByteArray imports = QJsonDocument(comparable(fromImport)).toJson();
    const QByteArray types = QJsonDocument(comparable(fromTyping)).toJson();
    // Without this line the test would also pass if the engine dropped the answer on both sides,
    // since two documents lacking it are equal.
    QVERIFY(imports.contains(typed.toUtf8()));
    QCOMPARE(imports, types);
}

void IntakeEngineTest::knowledgeFolderCannotBeCreated()
{
    // The data root lies under a regular file: creating it fails with ENOTDIR
    // whoever runs the test.
    QFile blocker(m_dir->filePath(QStringLiteral("plain-file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the root set by init() for this test; cleanup() unsets the variable whichever value
    // it holds.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(blocker.fileName() + QStringLiteral("/root")));
    const IntakeEngineResult result = buildIntakeWellnessReport(adult());
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("The local wellness knowledge folder could not be created."));
    // The intended path is reported although nothing could be created there, so the operator can
    // see which location failed.
    QCOMPARE(result.databasePath, blocker.fileName() + QStringLiteral("/root/knowledge/philippines-wellness.sqlite"));
    QVERIFY(result.document.isEmpty());
}

// Gives the engine an existing text file as its knowledge base. The build has to fail with the
// reason from SQLite and leave the file as it was.
void IntakeEngineTest::notSqliteFile()
{
    const QString path = m_dir->filePath(QStringLiteral("notes.sqlite"));
    // Thirty bytes repeated 100 times make 3000 bytes, well past the 100-byte header of an SQLite
    // file, so it is the content that is refused and not an empty or cut-off file.
    const QByteArray bytes = QByteArray("Client notes, not a database.\n").repeated(100);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const IntakeEngineResult result = buildIntakeWellnessReport(adult(), path);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.startsWith(QStringLiteral("The offline wellness knowledge base could not be opened: ")),
             qPrintable(result.message));
    QVERIFY2(result.message.contains(QStringLiteral("not a database")), qPrintable(result.message));
    QCOMPARE(result.databasePath, path);
    QVERIFY(result.document.isEmpty());
    // The same QFile is opened again to read back what is on disk. A build that recreated or
    // truncated the file would lose the user's notes, and this comparison would show it.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

// The rules table exists under the right name but has no column except id. The build must report
// this with the same opening words as a file that cannot be opened, and must not hand back a
// partly filled document.
void IntakeEngineTest::brokenRulesTable()
{
    const QString path = m_dir->filePath(QStringLiteral("broken.sqlite"));
    QVERIFY(execOn(path, QStringLiteral("CREATE TABLE rules(id TEXT PRIMARY KEY)")));
    const IntakeEngineResult result = buildIntakeWellnessReport(adult(), path);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.startsWith(QStringLiteral("The offline wellness knowledge base could not be opened: ")),
             qPrintable(result.message));
    QVERIFY(result.document.isEmpty());
}

// Three builds share one file, and the counts must be those of a single seeding. If seeding
// appended rows instead, the rules would number 3 × 23 = 69 here.
void IntakeEngineTest::reseedingKeepsOneCopyOfEachRow()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(buildIntakeWellnessReport(adult()).ok);
    QCOMPARE(rowCount(defaultFile(), QStringLiteral("rules")), 23);
    QCOMPARE(rowCount(defaultFile(), QStringLiteral("sources")), 19);
    QCOMPARE(rowCount(defaultFile(), QStringLiteral("body_system_rules")), 41);
    QCOMPARE(rowCount(defaultFile(), QStringLiteral("metadata")), 1);
}

// The bmi column holds a QJsonValue so that null can stand for "no BMI", which a double could not
// express. An empty bmiRule means that no BMI topic may appear.
void IntakeEngineTest::bmiFromTheOneFormula_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("weight");
    QTest::addColumn<double>("age");
    QTest::addColumn<QJsonValue>("bmi");
    QTest::addColumn<QString>("classification");
    QTest::addColumn<QString>("bmiRule");
    // 64 / 1.60² is exactly 25, the lower edge of the overweight range, so this row shows that the
    // edge belongs to the higher class.
    QTest::newRow("160 cm 64 kg is 25") << 160.0 << 64.0 << 30.0 << QJsonValue(25.0) << "Overweight range"
                                        << "BMI-HIGH";
    QTest::newRow("170 cm 65 kg") << 170.0 << 65.0 << 40.0 << QJsonValue(22.5) << "WHO reference range"
                                  << "BMI-MAINTAIN";
    // 50 / 1.65² is 18.37 and is given as 18.4 after rounding to one decimal. The age of 20 is
    // accepted here, while the row with age 19 gets no BMI.
    QTest::newRow("165 cm 50 kg") << 165.0 << 50.0 << 20.0 << QJsonValue(18.4) << "Underweight range"
                                  << "BMI-LOW";
    // 60 / 1.58² is 24.03, rounded to 24.0. The class is the same as for 22.5 but the matching
    // rule is another one, which is why class and rule are separate columns.
    QTest::newRow("158 cm 60 kg") << 158.0 << 60.0 << 60.0 << QJsonValue(24.0) << "WHO reference range"
                                  << "BMI-REVIEW";
    // The body measures alone would give 75 / 1.58² = 30.0; the age is what prevents the
    // calculation.
    QTest::newRow("age 19") << 158.0 << 75.0 << 19.0 << QJsonValue() << "Not calculated"
                            << "";
    // 20 / 2.00² is 5 and, in the next row, 100 / 1.00² is 100. Both limits are themselves
    // excluded, so a change from "greater than" to "at least" in the engine would be caught here.
    QTest::newRow("exactly 5") << 200.0 << 20.0 << 40.0 << QJsonValue() << "Not calculated"
                               << "";
    QTest::newRow("exactly 100") << 100.0 << 100.0 << 40.0 << QJsonValue() << "Not calculated"
                                 << "";
}

void IntakeEngineTest::bmiFromTheOneFormula()
{
    QFETCH(double, height);
    QFETCH(double, weight);
    QFETCH(double, age);
    QFETCH(QJsonValue, bmi);
    QFETCH(QString, classification);
    QFETCH(QString, bmiRule);
    const IntakeEngineResult result = buildIntakeWellnessReport(adult(height, weight, age));
    QVERIFY2(result.ok, qPrintable(result.message));
    const QJsonObject &doc = result.document;
    QCOMPARE(doc.value(QStringLiteral("bmi_available")).toBool(), !bmi.isNull());
    // isNull() is true for a stored null but not for an absent key, so the document must contain
    // "bmi" even when there is no value for it.
    if (bmi.isNull())
        QVERIFY(doc.value(QStringLiteral("bmi")).isNull());
    else
        QCOMPARE(doc.value(QStringLiteral("bmi")).toDouble(), bmi.toDouble());
    QCOMPARE(doc.value(QStringLiteral("bmi_profile")).toObject().value(QStringLiteral("classification")).toString(),
             classification);
    const QStringList topicCodes = codes(doc);
    // Comparing the filtered list as a whole also rules out a second BMI topic beside the expected
    // one.
    QCOMPARE(topicCodes.filter(QStringLiteral("BMI-")), bmiRule.isEmpty() ? QStringList() : QStringList{bmiRule});
    // The BMI sources are cited only with a BMI (no other matched rule cites them).
    QCOMPARE(sourceIds(doc).contains(QStringLiteral("WHO-BMI-2025")), !bmi.isNull());
    QCOMPARE(sourceIds(doc).contains(QStringLiteral("CDC-BMI-2025")), !bmi.isNull());
}

// Adds rows to a seeded knowledge base and builds again. Besides the choice within a topic, this
// requires that the second build keeps rules it did not seed itself.
void IntakeEngineTest::higherLevelWinsWithinTopic()
{
    // Two operator rules share topics with seeded ones: a "priority" one placed
    // late in display order, and an "attention" one placed before the seeded
    // "attention" rule.
    QVERIFY(buildIntakeWellnessReport(adult()).ok);
    // The values go in by position, without a column list, so a new or moved column in the rules
    // table means changing both statements. This rule has level "priority" and display order 99:
    // it must replace SLEEP although it comes later.
    QVERIFY(execOn(defaultFile(),
                   QStringLiteral("INSERT INTO rules VALUES('LOCAL-SLEEP','Sleep routine','priority','sleep','equals',"
                                  "'poor',0,0,'Local sleep','s','a|b','','DOH-HEALTHY-HABITS',99,1)")));
    // Has the same level as the seeded STRESS rule, so the display order decides and order 1 wins.
    // Its LOCAL-SOURCE has no row in the sources table on purpose; the last check of this test
    // needs that.
    QVERIFY(execOn(defaultFile(),
                   QStringLiteral("INSERT INTO rules VALUES('LOCAL-STRESS','Stress routine','attention','stress',"
                                  "'equals','high',0,0,'Local stress','s','a','','LOCAL-SOURCE',1,1)")));
    QJsonObject intake = adult();
    // Capitalised on purpose or not, "Poor" has to match the rule value 'poor', so the comparison
    // must ignore case.
    intake.insert(QStringLiteral("sleep"), QStringLiteral("Poor"));
    intake.insert(QStringLiteral("stress"), QStringLiteral("High"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY(result.ok);
    const QStringList topicCodes = codes(result.document);
    QVERIFY2(topicCodes.contains(QStringLiteral("LOCAL-SLEEP")), qPrintable(topicCodes.join(',')));
    QVERIFY(!topicCodes.contains(QStringLiteral("SLEEP")));
    QVERIFY(topicCodes.contains(QStringLiteral("LOCAL-STRESS")));
    QVERIFY(!topicCodes.contains(QStringLiteral("STRESS")));
    // LOCAL-SLEEP has display order 99 and still leads the list, so the level sorts ahead of the
    // display order.
    QCOMPARE(topicCodes.first(), QStringLiteral("LOCAL-SLEEP")); // priority first
    // A cited id without a sources row is left out without error.
    QVERIFY(!sourceIds(result.document).contains(QStringLiteral("LOCAL-SOURCE")));
}

// Checks where the topic made from the client's own conditions lands among the rule topics, and
// how its text is put together.
void IntakeEngineTest::backgroundTopicOrder()
{
    QJsonObject intake = adult(160, 64, 30);
    // Padding and an empty entry are included to show the clean-up: " Asthma " is trimmed, "" is
    // dropped, and the summary reads "Asthma, Gout".
    intake.insert(QStringLiteral("conditions"),
                  QJsonArray{QStringLiteral(" Asthma "), QStringLiteral(""), QStringLiteral("Gout")});
    intake.insert(QStringLiteral("sleep"), QStringLiteral("poor"));
    intake.insert(QStringLiteral("wellness_goals"), QStringLiteral("Better sleep"));
    intake.insert(QStringLiteral("work_pattern"), QStringLiteral("Night shift"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY(result.ok);
    QCOMPARE(codes(result.document), (QStringList{QStringLiteral("BMI-HIGH"), QStringLiteral("SLEEP"),
                                                  QStringLiteral("SELF-REPORTED-BACKGROUND"),
                                                  QStringLiteral("WORK-SCHEDULE"), QStringLiteral("GOAL-SLEEP")}));
    // Index 2 is the background topic, as fixed by the full list of codes compared just above.
    const QJsonObject background = result.document.value(QStringLiteral("priorities")).toArray().at(2).toObject();
    QCOMPARE(background.value(QStringLiteral("summary")).toString(),
             QStringLiteral("Client reported: Asthma, Gout. These entries are history supplied by the client, not "
                            "findings produced by the software."));
    QVERIFY(!background.contains(QStringLiteral("match_trace")));

    // Blank entries only: no background topic.
    intake.insert(QStringLiteral("conditions"), QJsonArray{QStringLiteral("  "), QStringLiteral("")});
    // insert() replaces the earlier conditions, and the rest of the intake stays the same, so the
    // blank entries alone account for the missing topic.
    QVERIFY(!codes(buildIntakeWellnessReport(intake).document).contains(QStringLiteral("SELF-REPORTED-BACKGROUND")));
}

// At age 19 there is no BMI, and the other answers of adult() match no rule, which leaves the
// document without topics.
void IntakeEngineTest::noMatchesStillCitesFixedSources()
{
    const IntakeEngineResult result = buildIntakeWellnessReport(adult(170, 65, 19));
    QVERIFY(result.ok);
    QVERIFY(codes(result.document).isEmpty());
    QCOMPARE(result.message, QStringLiteral("Offline intake wellness summary created from 0 applicable topic(s)."));
    const QStringList ids = sourceIds(result.document);
    // Of the 19 seeded sources, 16 are cited without any matching rule. The two BMI sources are
    // not among them, as bmiFromTheOneFormula() checks for the same age.
    QCOMPARE(ids.size(), 16);
    // The citations must come out in ascending order of id, compared by character code as
    // QStringList::sort() does by default.
    QStringList sorted = ids;
    sorted.sort();
    QCOMPARE(ids, sorted);
    QCOMPARE(result.document.value(QStringLiteral("population_statistics")).toArray().size(), 2);
}

void IntakeEngineTest::evidenceStaysWithItsRule()
{
    // WORK-SCHEDULE (display order 34) finds "night" negated in the work
    // pattern; GOAL-SLEEP (35) finds nothing in the goals. The negated term
    // belongs to the work pattern only.
    QJsonObject intake = adult();
    intake.insert(QStringLiteral("work_pattern"), QStringLiteral("No night shifts"));
    intake.insert(QStringLiteral("wellness_goals"), QStringLiteral("More energy"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY(result.ok);
    const QJsonObject language = result.document.value(QStringLiteral("analysis_quality"))
                                     .toObject()
                                     .value(QStringLiteral("language_interpretation"))
                                     .toObject();
    const QJsonArray negated = language.value(QStringLiteral("suppressed_negated_signals")).toArray();
    // Exactly one record is expected. If the finding of WORK-SCHEDULE were carried over to the
    // rule evaluated after it, a second record would appear under the goals.
    QCOMPARE(negated.size(), 1);
    QCOMPARE(negated.at(0).toObject().value(QStringLiteral("field")).toString(), QStringLiteral("work_pattern"));
    QCOMPARE(negated.at(0).toObject().value(QStringLiteral("term")).toString(), QStringLiteral("night"));
    QCOMPARE(language.value(QStringLiteral("suppressed_negated_signal_count")).toInt(), 1);
    // "energy" in the goals: once for the goal rule, once for the metabolism
    // system's narrative rule.
    QCOMPARE(language.value(QStringLiteral("accepted_text_signal_count")).toInt(), 2);
}

void IntakeEngineTest::bodySystemRecordsReachTheLanguageInterpretation()
{
    // No rule of the rules table reads the concerns on their own; the
    // body-system rules read the narrative, so the denied fever appears only
    // because the interpretation is summarised after the assessments.
    QJsonObject intake = adult();
    intake.insert(QStringLiteral("concerns"), QStringLiteral("No fever this month"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY(result.ok);
    const QJsonObject language = result.document.value(QStringLiteral("analysis_quality"))
                                     .toObject()
                                     .value(QStringLiteral("language_interpretation"))
                                     .toObject();
    const QJsonArray negated = language.value(QStringLiteral("suppressed_negated_signals")).toArray();
    QCOMPARE(negated.size(), 1);
    // The client's words were entered under "concerns", but the record names the field the
    // body-system rule read, which is the narrative.
    QCOMPARE(negated.at(0).toObject().value(QStringLiteral("field")).toString(), QStringLiteral("client_narrative"));
    QCOMPARE(negated.at(0).toObject().value(QStringLiteral("term")).toString(), QStringLiteral("fever"));
    QCOMPARE(language.value(QStringLiteral("suppressed_negated_signal_count")).toInt(), 1);
    // And the review reports no fever.
    QCOMPARE(result.document.value(QStringLiteral("symptom_conversation_review"))
                 .toObject()
                 .value(QStringLiteral("reported_symptom_count"))
                 .toInt(),
             0);
}

void IntakeEngineTest::anIntakeWithoutConcernsGivesNoConcernContext()
{
    // Name, age, sex, height and weight only: height and weight are context
    // for metabolism and blood sugar; the empty concern text is context for
    // no system.
    const IntakeEngineResult result = buildIntakeWellnessReport(adult());
    QVERIFY(result.ok);
    const QJsonArray systems = result.document.value(QStringLiteral("body_systems")).toArray();
    QCOMPARE(systems.size(), 16);
    int baseline = 0;
    for (const QJsonValue &value : systems) {
        const QJsonObject system = value.toObject();
        // One system is expected to differ from the rest, and the branch checks both its status
        // and the exact answers listed as context, in order.
        if (system.value(QStringLiteral("id")).toString() == QLatin1String("metabolism-blood-sugar")) {
            QCOMPARE(system.value(QStringLiteral("status")).toString(), QStringLiteral("context_available"));
            QCOMPARE(system.value(QStringLiteral("available_context")).toArray(),
                     (QJsonArray{QStringLiteral("height"), QStringLiteral("weight")}));
        } else {
            QCOMPARE(system.value(QStringLiteral("status")).toString(), QStringLiteral("baseline"));
            QCOMPARE(system.value(QStringLiteral("basis")).toString(),
                     QStringLiteral("No specific information for this body-system area was supplied in the intake."));
            ++baseline;
        }
    }
    // Fifteen baseline systems out of 16 mean that the metabolism branch ran exactly once; a
    // renamed id would send that system to the other branch, where its status check fails.
    QCOMPARE(baseline, 15);
    const QJsonObject summary = result.document.value(QStringLiteral("consultation_summary")).toObject();
    QCOMPARE(summary.value(QStringLiteral("headline")).toString(), QStringLiteral("Baseline wellness review"));
}

// Each statement frees the name of one section table, by dropping or by renaming it, so that the
// test can put a view in its place.
void IntakeEngineTest::brokenSectionTablesFailTheBuild_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("body-system rules dropped") << "DROP TABLE body_system_rules";
    QTest::newRow("wellness connections renamed") << "ALTER TABLE wellness_connections RENAME TO old_connections";
}

void IntakeEngineTest::brokenSectionTablesFailTheBuild()
{
    // A copy of the knowledge base whose section table is gone: the schema
    // step recreates missing tables, so the broken table is replaced by a
    // view of the wrong shape, which it cannot recreate over.
    QFETCH(QString, sql);
    const QString path = m_dir->filePath(QStringLiteral("copy.sqlite"));
    // The first build has to succeed, so that the failure at the end can be put down to the
    // changed table and not to the path or the intake.
    QVERIFY(buildIntakeWellnessReport(adult(), path).ok);
    QVERIFY(execOn(path, QStringLiteral("PRAGMA foreign_keys=OFF")));
    QVERIFY(execOn(path, sql));
    // Picks the table name out of the statement. Any statement that does not mention
    // body_system_rules counts as one for wellness_connections, so a row for a third table needs
    // this choice extended.
    const QString table = sql.contains(QStringLiteral("body_system_rules")) ? QStringLiteral("body_system_rules")
                                                                            : QStringLiteral("wellness_connections");
    // SQLite refuses a view whose name is still taken by a table, so this check also confirms that
    // the statement before it did its work.
    QVERIFY(execOn(path, QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS unrelated").arg(table)));
    QJsonObject intake = adult();
    intake.insert(QStringLiteral("sleep"), QStringLiteral("Poor"));
    intake.insert(QStringLiteral("stress"), QStringLiteral("High"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake, path);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.startsWith(QStringLiteral("The offline wellness knowledge base could not be opened: ")),
             qPrintable(result.message));
    QVERIFY(result.document.isEmpty());
    QCOMPARE(result.databasePath, path);
}

void IntakeEngineTest::readingsAreIgnored()
{
    const QJsonArray readings{QJsonObject{{QStringLiteral("name"), QStringLiteral("x")}, {QStringLiteral("value"), 3}}};
    const IntakeEngineResult withReadings = buildIntakeWellnessReport(adult(), readings, QString());
    const IntakeEngineResult without = buildIntakeWellnessReport(adult());
    QVERIFY(withReadings.ok);
    // comparable() includes the flag and the message, so the readings may not alter those either.
    QCOMPARE(comparable(withReadings), comparable(without));
}

// Puts a symptom at the very end of a note of about one megabyte, then checks that it is found,
// that excerpts keep their limit and that the note is not copied all over the document.
void IntakeEngineTest::aMegabyteOfConcernsKeepsEveryExcerptShort()
{
    QString concerns;
    // Adds 31 characters at a time and stops at the first length of at least 1,048,576, which is
    // 1,048,606. With the 26 characters of the last sentence the note has 1,048,632, and the
    // engine must read to its end to meet the symptom.
    while (concerns.size() < 1024 * 1024)
        concerns += QStringLiteral("walking daily and eating well. ");
    concerns += QStringLiteral("Stomach pain after dinner.");
    QJsonObject intake = adult();
    intake.insert(QStringLiteral("concerns"), concerns);
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY2(result.ok, qPrintable(result.message));
    const QJsonObject &doc = result.document;

    int excerpts = 0;
    for (const QJsonValue &system : doc.value(QStringLiteral("body_systems")).toArray())
        for (const QJsonValue &item : system.toObject().value(QStringLiteral("evidence")).toArray()) {
            QVERIFY(item.toObject().value(QStringLiteral("recorded_excerpt")).toString().size() <= 180);
            ++excerpts;
        }
    // Without a single excerpt the loop above would have checked nothing and still passed.
    QVERIFY(excerpts > 0); // the stomach pain reaches the digestive system
    const QJsonArray reported = doc.value(QStringLiteral("symptom_conversation_review"))
                                    .toObject()
                                    .value(QStringLiteral("reported_symptoms"))
                                    .toArray();
    QCOMPARE(reported.size(), 1);
    // Exactly 180 characters: the excerpt uses the whole limit instead of stopping at the short
    // sentence that holds the symptom.
    QCOMPARE(reported.at(0).toObject().value(QStringLiteral("recorded_excerpt")).toString().size(), 180);
    // The note is quoted whole only where the client's own words are shown
    // (client voice, conversation prompts, summary text); everything else
    // stays small however long the note is.
    qint64 quotedBytes = 0;
    int quotes = 0;
    // Visits nested arrays and objects and adds up the strings long enough to hold the note. It is
    // a std::function because a lambda has no name of its own to call, and it captures by
    // reference so that the totals outside are updated.
    std::function<void(const QJsonValue &)> walk = [&](const QJsonValue &value) {
        // A prompt that speaks the note mid-sentence drops its closing stop.
        if (value.isString() && value.toString().size() >= concerns.size() - 1) {
            // The length alone could come from some other long text, so the note itself, without
            // its final stop, must be found in the string.
            QVERIFY(value.toString().contains(concerns.left(concerns.size() - 1)));
            quotedBytes += value.toString().toUtf8().size();
            ++quotes;
        } else if (value.isArray()) {
            for (const QJsonValue &element : value.toArray())
                walk(element);
        } else if (value.isObject()) {
            for (const QJsonValue &member : value.toObject())
                walk(member);
        }
    };
    walk(doc);
    // At least one quotation must exist, or the size check below would prove little; more than six
    // means that another section has begun to copy the note.
    QVERIFY2(quotes > 0 && quotes <= 6, qPrintable(QString::number(quotes)));
    // The note is plain ASCII without characters that JSON escapes, so its UTF-8 size equals its
    // size in the output and can be subtracted. What remains of the document must stay below
    // 204,800 bytes.
    QVERIFY(QJsonDocument(doc).toJson(QJsonDocument::Compact).size() - quotedBytes < 200 * 1024);
}

void IntakeEngineTest::storedMatrixAndProgramCarryTheLifestylePassTexts()
{
    QJsonObject intake = adult();
    intake.insert(QStringLiteral("sleep"), QStringLiteral("Poor"));
    // Given as a number while the other answers here are text, so the intake mixes both forms.
    intake.insert(QStringLiteral("sleep_hours"), 5);
    intake.insert(QStringLiteral("wellness_goals"), QStringLiteral("Sleep better"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY2(result.ok, qPrintable(result.message));
    const QJsonObject matrix = result.document.value(QStringLiteral("consultation_action_matrix")).toObject();
    QVERIFY(!matrix.value(QStringLiteral("rows")).toArray().isEmpty());
    // The matrix builder writes its own scope and sequence; the stored
    // document carries those of the lifestyle-only pass.
    QCOMPARE(matrix.value(QStringLiteral("scope")).toString(),
             QStringLiteral("Recorded intake, practical lifestyle actions and follow-up; not a diagnosis."));
    QCOMPARE(matrix.value(QStringLiteral("consultation_sequence")).toArray(),
             (QJsonArray{QStringLiteral("Explain the recorded focus"),
                         QStringLiteral("Choose one realistic lifestyle action"),
                         QStringLiteral("Agree on a follow-up observation")}));
    const QJsonObject program = result.document.value(QStringLiteral("wellness_program_90_days")).toObject();
    QCOMPARE(program.value(QStringLiteral("activation_rule")).toString(),
             QStringLiteral("Choose practical lifestyle actions together and review the client's own observations."));
    // The current program keeps its own phases through the pass.
    const QJsonArray phases = program.value(QStringLiteral("phases")).toArray();
    // Five phases starting with "Days 1–7" show that the pass leaves the structure and labels
    // alone, while the loop below shows that the review prompts are those of the pass.
    QCOMPARE(phases.size(), 5);
    QCOMPARE(phases.first().toObject().value(QStringLiteral("period_label")).toString(), QString::fromUtf8("Days 1–7"));
    for (const QJsonValue &phase : phases)
        QCOMPARE(phase.toObject().value(QStringLiteral("review_prompt")).toString(),
                 QStringLiteral("Discuss what was manageable and what to adapt next."));
}

// Compares sections of one stored document with each other instead of with fixed texts, so that
// sections built late must agree with the ones they are drawn from.
void IntakeEngineTest::closingSectionsReadTheFinishedDocument()
{
    QJsonObject intake = adult(160, 70, 52);
    intake.insert(QStringLiteral("activity"), QStringLiteral("Sedentary"));
    intake.insert(QStringLiteral("smoking"), QStringLiteral("Yes"));
    intake.insert(QStringLiteral("blood_pressure"), QStringLiteral("182/96"));
    intake.insert(QStringLiteral("readiness"), QStringLiteral("Considering"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY2(result.ok, qPrintable(result.message));
    const QJsonObject &doc = result.document;

    // One prevention opportunity per scenario of the stored document.
    const QJsonArray scenarios = doc.value(QStringLiteral("lifestyle_continuation_scenarios"))
                                     .toObject()
                                     .value(QStringLiteral("scenarios"))
                                     .toArray();
    const QJsonObject prevention = doc.value(QStringLiteral("prevention_review")).toObject();
    QVERIFY(!scenarios.isEmpty());
    QCOMPARE(prevention.value(QStringLiteral("opportunity_count")).toInt(), scenarios.size());
    // Ids are compared position by position, so the opportunities must follow the order of the
    // scenarios and not just cover the same set.
    for (int i = 0; i < scenarios.size(); ++i)
        QCOMPARE(
            prevention.value(QStringLiteral("opportunities")).toArray().at(i).toObject().value(QStringLiteral("id")),
            scenarios.at(i).toObject().value(QStringLiteral("id")));
    QCOMPARE(prevention.value(QStringLiteral("confirmations"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("priority"))
                 .toString(),
             QStringLiteral("prompt_review"));

    // The brief starts from the stored first action and counts the stored
    // body systems.
    const QJsonObject brief = doc.value(QStringLiteral("consultation_brief")).toObject();
    const QJsonArray actions = doc.value(QStringLiteral("personalized_consultation"))
                                   .toObject()
                                   .value(QStringLiteral("today_actions"))
                                   .toArray();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(brief.value(QStringLiteral("first_action")).toString(), actions.first().toString());
    // The two brief counts must add up to the stored number of systems, so a system may be neither
    // left out nor counted on both sides.
    const int systems = doc.value(QStringLiteral("body_systems")).toArray().size();
    QCOMPARE(brief.value(QStringLiteral("systems_with_evidence")).toInt()
                 + brief.value(QStringLiteral("systems_without_evidence")).toInt(),
             systems);
    // Running the lifestyle pass again on the stored document changes nothing.
    QCOMPARE(buildLifestyleProgram(doc), doc);
}

// The client's answers contain %1, %2 and %9, which QString::arg() treats as places to fill. With
// chained calls, as in "%1 %2".arg(name).arg(goal), the name "Lia%2 Cruz" is inserted first and
// its own %2 is then overwritten by the goal. The texts must therefore be assembled so that
// inserted words are not searched again.
void IntakeEngineTest::clientWordsHoldingPlaceholdersArriveVerbatim()
{
    // The reference holds the whole document; these lines say what it must
    // never lose when it is rewritten.
    const QJsonObject intake = readObject(kEngineDir + QStringLiteral("/intakes/placeholder-text.json"));
    const IntakeEngineResult result = buildIntakeWellnessReport(intake);
    QVERIFY2(result.ok, qPrintable(result.message));
    const QJsonObject pc = result.document.value(QStringLiteral("personalized_consultation")).toObject();
    const QStringList lines = pc.value(QStringLiteral("consultation_summary_text")).toString().split(QLatin1Char('\n'));
    // The checks below address lines by index, so the number of lines is fixed first; an added
    // line would shift the later ones.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(1), QStringLiteral("Client: Lia%2 Cruz"));
    QCOMPARE(lines.at(2), QStringLiteral("Primary concern: Headache at 100%1 strength after work; %9 days a week"));
    QCOMPARE(lines.at(3), QStringLiteral("Wellness goal: Walk %2 more and sleep by 10"));
    QCOMPARE(lines.at(8), QStringLiteral("Review timing: Friday %1"));
    const QJsonObject guide = result.document.value(QStringLiteral("client_discussion_guide")).toObject();
    QCOMPARE(guide.value(QStringLiteral("conversation_steps"))
                 .toArray()
                 .at(3)
                 .toObject()
                 .value(QStringLiteral("prompt"))
                 .toString(),
             QStringLiteral(
                 "Let the client select one realistic action connected to their goal: Walk %2 more and sleep by 10"));
    // The client's review timing is followed by a fixed sentence, and %1 has to survive in front
    // of it. fromUtf8() is used because the expected text contains a middle dot.
    QCOMPARE(guide.value(QStringLiteral("review_window")).toString(),
             QString::fromUtf8("Friday %1 · Review what was practical, what changed, and what should be adjusted."));
    const QJsonObject plan = result.document.value(QStringLiteral("philippine_lifestyle_plan")).toObject();
    QCOMPARE(
        plan.value(QStringLiteral("foods_to_limit"))
            .toArray()
            .first()
            .toObject()
            .value(QStringLiteral("detail"))
            .toString(),
        QStringLiteral("Recorded: Shrimp %1. Check ingredient labels and preparation cross-contact before serving."));
}

VORNEXA_TEST_MAIN_CORE(IntakeEngineTest)
#include "tst_engine_intakeengine.moc"
