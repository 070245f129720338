// Intake validation against the seeded field rules of a real knowledge base.

#include "TestSupport.h"

#include "knowledge/IntakeValidation.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The five required fields with valid values, and nothing else. Tests add or replace one key at a
// time, so a finding can be put down to that change. It must stay valid under the seeded rules, or
// the counts in many tests shift.
QJsonObject requiredOnly()
{
    return QJsonObject{{QStringLiteral("name"), QStringLiteral("Ana Cruz")},
                       {QStringLiteral("age"), 40},
                       {QStringLiteral("gender"), QStringLiteral("Female")},
                       {QStringLiteral("height"), 160},
                       {QStringLiteral("weight"), 58}};
}

// Wraps the text in an array because QJsonDocument expects an array or object at the top level.
// The table can thus tell types apart: 120 is a number, "120" in quotes is a text, and true is a
// boolean.
QJsonValue parseValue(const QString &json)
{
    return QJsonDocument::fromJson(QStringLiteral("[%1]").arg(json).toUtf8()).array().at(0);
}

// Returns the first entry for the field, or an empty object if the list has none. Callers use
// emptiness to mean "not reported".
QJsonObject itemFor(const QJsonArray &items, const QString &field)
{
    for (const QJsonValue &item : items)
        if (item.toObject().value(QStringLiteral("field")).toString() == field)
            return item.toObject();
    return QJsonObject();
}

} // namespace

// Runs validateIntake against a knowledge base in a temporary folder whose schema and rules are
// set up once before the tests. fieldChecks tries one value at a time and looks at the lists it
// lands in; the tests after it check counts, percentages and the quality level for whole intakes.
// Two tests open a database of their own to cover an empty and an absent rule table. The shared
// database is just read, so the tests do not depend on their order.
class IntakeValidationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void fieldChecks_data();
    void fieldChecks();
    void requiredFieldsOnly();
    void fullIntakeIsStrong();
    void invalidRequiredKeepsLevelPartial();
    void unknownKeysAreKept();
    void emptyRuleTable();
    void unreadableRules();
    void percentRounding();

private:
    // The folder is deleted along with its files when the test object is destroyed. By then
    // cleanupTestCase has deleted the knowledge base, so the file is no longer in use.
    QTemporaryDir m_dir;
    // Held by pointer so that cleanupTestCase can destroy it while the test is still running and
    // then look for leftover connections.
    KnowledgeBase *m_kb = nullptr;
};

void IntakeValidationTest::initTestCase()
{
    // Opening the file does not create the rule table; ensureKnowledgeBaseSchema does, and it
    // needs the open database. unreadableRules shows the state between the two steps.
    m_kb = new KnowledgeBase;
    QString error;
    QVERIFY2(m_kb->open(m_dir.filePath(QStringLiteral("kb.sqlite")), &error), qPrintable(error));
    QVERIFY2(ensureKnowledgeBaseSchema(m_kb->database(), &error), qPrintable(error));
}

void IntakeValidationTest::cleanupTestCase()
{
    delete m_kb;
    // The list covers the whole process, so this also fails if one of the local knowledge bases in
    // the other tests leaves its connection registered.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void IntakeValidationTest::fieldChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");   // JSON text
    QTest::addColumn<QString>("outcome"); // valid, invalid, missing
    QTest::addColumn<QString>("message");

    const QString age = QStringLiteral("Enter a number from 1 to 120.");
    const QString bp = QStringLiteral("Use a plausible systolic/diastolic entry such as 120/80.");
    const QString category =
        QStringLiteral("Unrecognized structured category; confirm the intake selection before interpretation.");
    // The limits belong to the range: 1 and 120 are valid, 0 and 121 are not. A number may also
    // come as text with spaces around it, but a boolean is not taken as a number.
    QTest::newRow("age lowest") << "age"
                                << "1"
                                << "valid"
                                << "";
    QTest::newRow("age highest as text") << "age"
                                         << "\" 120 \""
                                         << "valid"
                                         << "";
    QTest::newRow("age 0") << "age"
                           << "0"
                           << "invalid" << age;
    QTest::newRow("age 121") << "age"
                             << "121"
                             << "invalid" << age;
    QTest::newRow("age word") << "age"
                              << "\"forty\""
                              << "invalid" << age;
    QTest::newRow("age boolean") << "age"
                                 << "true"
                                 << "invalid" << age;
    // Text made of spaces counts as unanswered, so it is reported as missing without a message and
    // not as an invalid number.
    QTest::newRow("age blank") << "age"
                               << "\"  \""
                               << "missing"
                               << "";
    QTest::newRow("height 29.9") << "height"
                                 << "29.9"
                                 << "invalid"
                                 << "Enter a number from 30 to 250.";
    QTest::newRow("sleep hours 24") << "sleep_hours"
                                    << "24"
                                    << "valid"
                                    << "";
    QTest::newRow("sleep hours 24.5") << "sleep_hours"
                                      << "24.5"
                                      << "invalid"
                                      << "Enter a number from 0 to 24.";
    // "inf" can be read as a floating-point value, yet it must fail with the ordinary range
    // message.
    QTest::newRow("glucose not finite") << "blood_sugar"
                                        << "\"inf\""
                                        << "invalid"
                                        << "Enter a number from 0 to 1000.";
    QTest::newRow("oxygen 100") << "oxygen_saturation"
                                << "100"
                                << "valid"
                                << "";
    QTest::newRow("bp 120/80") << "blood_pressure"
                               << "\"120/80\""
                               << "valid"
                               << "";
    // The extremes 40/20 and 300/200 are both accepted. This range is wider than the one the
    // consultation plan uses before it interprets a reading, where a systolic of 59 already asks
    // for confirmation.
    QTest::newRow("bp 40/20 ends") << "blood_pressure"
                                   << "\"40/20\""
                                   << "valid"
                                   << "";
    QTest::newRow("bp 300/200 ends") << "blood_pressure"
                                     << "\"300/200\""
                                     << "valid"
                                     << "";
    // Both numbers of 80/120 are within range by themselves; the entry fails because the systolic
    // must be the greater one. Equal numbers fail for the same reason.
    QTest::newRow("bp reversed") << "blood_pressure"
                                 << "\"80/120\""
                                 << "invalid" << bp;
    QTest::newRow("bp equal") << "blood_pressure"
                              << "\"90/90\""
                              << "invalid" << bp;
    QTest::newRow("bp 35/20") << "blood_pressure"
                              << "\"35/20\""
                              << "invalid" << bp;
    QTest::newRow("bp 301/90") << "blood_pressure"
                               << "\"301/90\""
                               << "invalid" << bp;
    QTest::newRow("bp 120/19") << "blood_pressure"
                               << "\"120/19\""
                               << "invalid" << bp;
    QTest::newRow("bp hyphen") << "blood_pressure"
                               << "\"120-80\""
                               << "invalid" << bp;
    // A bare number is rejected even though 120 would do as a systolic value, because the entry
    // must be a text with both parts.
    QTest::newRow("bp number") << "blood_pressure"
                               << "120"
                               << "invalid" << bp;
    QTest::newRow("smoking any case") << "smoking"
                                      << "\"OCCASIONALLY\""
                                      << "valid"
                                      << "";
    QTest::newRow("smoking unknown") << "smoking"
                                     << "\"sometimes\""
                                     << "invalid" << category;
    // A number in a category field is invalid for its type, with an empty message, while an
    // unknown word gets the category message.
    QTest::newRow("smoking number") << "smoking"
                                    << "1"
                                    << "invalid"
                                    << "";
    QTest::newRow("diet hyphenated") << "diet"
                                     << "\"High-Fat\""
                                     << "valid"
                                     << "";
    QTest::newRow("activity two words") << "activity"
                                        << "\"Very Active\""
                                        << "valid"
                                        << "";
    QTest::newRow("stress unknown") << "stress"
                                    << "\"extreme\""
                                    << "invalid" << category;
    QTest::newRow("sleep category") << "sleep"
                                    << "\"Excellent\""
                                    << "valid"
                                    << "";
    // Free text fields accept any wording, but a value of the wrong type, such as the boolean in
    // the next row, is still invalid.
    QTest::newRow("free text not checked") << "concerns"
                                           << "\"anything at all\""
                                           << "valid"
                                           << "";
    QTest::newRow("text boolean") << "concerns"
                                  << "false"
                                  << "invalid"
                                  << "";
    QTest::newRow("conditions empty") << "conditions"
                                      << "[]"
                                      << "missing"
                                      << "";
    QTest::newRow("conditions list") << "conditions"
                                     << "[\"asthma\"]"
                                     << "valid"
                                     << "";
    // This field expects a list. A plain text is treated as not supplied, the same as an empty
    // list, and not as invalid.
    QTest::newRow("conditions text") << "conditions"
                                     << "\"asthma\""
                                     << "missing"
                                     << "";
    QTest::newRow("name blank") << "name"
                                << "\"   \""
                                << "missing"
                                << "";
}

void IntakeValidationTest::fieldChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, outcome);
    QFETCH(QString, message);

    QJsonObject intake = requiredOnly();
    // Replaces the value when the field is one of the five required ones and adds it otherwise, so
    // exactly one value differs from the valid base.
    intake.insert(field, parseValue(value));
    QString error;
    const IntakeValidation validation = validateIntake(m_kb->database(), intake, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonObject &result = validation.result;
    const bool required = itemFor(result.value(QStringLiteral("missing_required")).toArray(), field).size() > 0;
    const QJsonObject invalid = itemFor(result.value(QStringLiteral("invalid_fields")).toArray(), field);
    const QJsonObject excluded = itemFor(result.value(QStringLiteral("excluded_fields")).toArray(), field);
    const QJsonObject optional = itemFor(result.value(QStringLiteral("missing_optional")).toArray(), field);
    // Repeats the required fields of the seeded rules. If a rule becomes required or optional,
    // this list and requiredOnly() have to follow.
    const bool isRequiredField = QStringList{QStringLiteral("name"), QStringLiteral("age"), QStringLiteral("gender"),
                                             QStringLiteral("height"), QStringLiteral("weight")}
                                     .contains(field);

    if (outcome == QLatin1String("valid")) {
        // A valid value is passed on exactly as entered: the age " 120 " remains a text with its
        // spaces and is not turned into a number.
        QCOMPARE(validation.cleanedIntake.value(field), intake.value(field));
        QVERIFY(invalid.isEmpty() && !required && optional.isEmpty());
        return;
    }
    // Invalid and missing values share this outcome: the key is absent from the cleaned intake,
    // not kept with a null or blank value.
    QVERIFY(!validation.cleanedIntake.contains(field));
    if (outcome == QLatin1String("invalid")) {
        QCOMPARE(invalid.value(QStringLiteral("message")).toString(), message);
        // For rows with an empty message the comparison above would also pass if the key were
        // absent, so its presence is checked separately.
        QVERIFY(invalid.contains(QStringLiteral("message")));
        QVERIFY(!invalid.value(QStringLiteral("label")).toString().isEmpty());
        // The same entry has to appear in both lists, label and message included.
        QCOMPARE(excluded, invalid);
        // A required field with an invalid value is also listed under missing_required, since no
        // usable value is left. An optional one is not.
        QCOMPARE(required, isRequiredField);
        QCOMPARE(result.value(QStringLiteral("summary")).toString(),
                 QStringLiteral("1 invalid value(s) were excluded and %1 required field(s) need review.")
                     .arg(isRequiredField ? 1 : 0));
    } else {
        QVERIFY(invalid.isEmpty());
        QCOMPARE(required, isRequiredField);
        // A missing field is reported in exactly one list: required fields in missing_required,
        // the others in missing_optional. Optional gaps carry no message, as nothing is wrong with
        // them.
        QCOMPARE(optional.isEmpty(), isRequiredField);
        if (!isRequiredField)
            QVERIFY(!optional.contains(QStringLiteral("message")));
    }
}

void IntakeValidationTest::requiredFieldsOnly()
{
    const IntakeValidation validation = validateIntake(m_kb->database(), requiredOnly());
    const QJsonObject &r = validation.result;
    // Tied to the number of seeded rules. Adding a field changes this count, the number of
    // optional gaps, the completeness percentage and fullIntake().
    QCOMPARE(r.value(QStringLiteral("configured_field_count")).toInt(), 36);
    QCOMPARE(r.value(QStringLiteral("supplied_count")).toInt(), 5);
    QCOMPARE(r.value(QStringLiteral("valid_count")).toInt(), 5);
    // Validity is measured against the supplied values, 5 of 5, and completeness against the
    // configured fields, 5 of 36 = 13.9, shown as 14.
    QCOMPARE(r.value(QStringLiteral("validity_percent")).toInt(), 100);
    QCOMPARE(r.value(QStringLiteral("completeness_percent")).toInt(), 14);
    QCOMPARE(r.value(QStringLiteral("required_fields_percent")).toInt(), 100);
    // Completeness weighs 0.25, validity 0.45 and required fields 0.30, applied to the rounded
    // percentages: 0.25 x 14 + 0.45 x 100 + 0.30 x 100 = 78.5, rounded up to 79.
    QCOMPARE(r.value(QStringLiteral("quality_percent")).toInt(), 79);
    QCOMPARE(r.value(QStringLiteral("quality_level")).toString(), QStringLiteral("partial"));
    const QJsonArray optional = r.value(QStringLiteral("missing_optional")).toArray();
    QCOMPARE(optional.size(), 31);
    // In display order, with labels.
    QCOMPARE(optional.first().toObject(), (QJsonObject{{QStringLiteral("field"), QStringLiteral("blood_pressure")},
                                                       {QStringLiteral("label"), QStringLiteral("Blood pressure")}}));
    QCOMPARE(optional.last().toObject().value(QStringLiteral("field")).toString(),
             QStringLiteral("followup_preference"));
    QVERIFY(r.value(QStringLiteral("missing_required")).toArray().isEmpty());
    QCOMPARE(r.value(QStringLiteral("summary")).toString(),
             QStringLiteral("Supplied intake values passed plausibility checks. Optional blank fields remain "
                            "visible as gaps."));
    QCOMPARE(r.value(QStringLiteral("validation_source")).toString(), QStringLiteral("sqlite_intake_field_rules_v9"));
    QCOMPARE(validation.cleanedIntake, requiredOnly());
}

// Adds a valid value for each of the 31 optional fields to the five required ones, which makes 36.
// It mixes the accepted forms on purpose: a number as text for oxygen saturation, a list for
// conditions, and mixed-case category words.
static QJsonObject fullIntake()
{
    QJsonObject intake = requiredOnly();
    const QList<QPair<QString, QJsonValue>> extra = {
        {QStringLiteral("blood_pressure"), QStringLiteral("128/84")},
        {QStringLiteral("blood_sugar"), 96},
        {QStringLiteral("oxygen_saturation"), QStringLiteral("98")},
        {QStringLiteral("diet"), QStringLiteral("Balanced")},
        {QStringLiteral("sleep"), QStringLiteral("Good")},
        {QStringLiteral("stress"), QStringLiteral("Low")},
        {QStringLiteral("activity"), QStringLiteral("Active")},
        {QStringLiteral("smoking"), QStringLiteral("No")},
        {QStringLiteral("alcohol"), QStringLiteral("Rarely")},
        {QStringLiteral("concerns"), QStringLiteral("Afternoon tiredness")},
        {QStringLiteral("wellness_goals"), QStringLiteral("More energy")},
        {QStringLiteral("conditions"), QJsonArray{QStringLiteral("Asthma")}},
        {QStringLiteral("pulse"), QStringLiteral("Steady")},
        {QStringLiteral("temperature"), QStringLiteral("Normal")},
        {QStringLiteral("hydration"), QStringLiteral("6-8 glasses")},
        {QStringLiteral("meals"), QStringLiteral("Regular")},
        {QStringLiteral("sleep_hours"), 7},
        {QStringLiteral("caffeine"), QStringLiteral("1-2 daily")},
        {QStringLiteral("work_pattern"), QStringLiteral("Day shift")},
        {QStringLiteral("medications"), QStringLiteral("None")},
        {QStringLiteral("supplements"), QStringLiteral("Vitamin C")},
        {QStringLiteral("allergies"), QStringLiteral("Shellfish")},
        {QStringLiteral("pregnancy_status"), QStringLiteral("Not applicable")},
        {QStringLiteral("consultation_notes"), QStringLiteral("Prefers mornings")},
        {QStringLiteral("concern_duration"), QStringLiteral("Three months")},
        {QStringLiteral("readiness"), QStringLiteral("Ready")},
        {QStringLiteral("preferred_focus"), QStringLiteral("Energy")},
        {QStringLiteral("food_preferences"), QStringLiteral("No pork")},
        {QStringLiteral("movement_context"), QStringLiteral("Knee discomfort on stairs")},
        {QStringLiteral("daily_barriers"), QStringLiteral("Long commute")},
        {QStringLiteral("followup_preference"), QStringLiteral("Two weeks")}};
    for (const auto &entry : extra)
        intake.insert(entry.first, entry.second);
    return intake;
}

void IntakeValidationTest::fullIntakeIsStrong()
{
    const IntakeValidation validation = validateIntake(m_kb->database(), fullIntake());
    const QJsonObject &r = validation.result;
    QCOMPARE(r.value(QStringLiteral("supplied_count")).toInt(), 36);
    QCOMPARE(r.value(QStringLiteral("valid_count")).toInt(), 36);
    QCOMPARE(r.value(QStringLiteral("quality_percent")).toInt(), 100);
    QCOMPARE(r.value(QStringLiteral("quality_level")).toString(), QStringLiteral("strong"));
    // With all values valid, cleaning must change nothing, neither a value nor its type.
    QCOMPARE(validation.cleanedIntake, fullIntake());
}

void IntakeValidationTest::invalidRequiredKeepsLevelPartial()
{
    QJsonObject intake = fullIntake();
    // Zero is supplied but below the minimum of 1, so the field counts as supplied and not as
    // valid.
    intake.insert(QStringLiteral("age"), 0);
    const QJsonObject r = validateIntake(m_kb->database(), intake).result;
    // validity 35/36 = 97, completeness 97, required 4/5 = 80:
    // 0.25 x 97 + 0.45 x 97 + 0.30 x 80 = 91.9 -> 92, but a required field
    // needs review, so the level stays "partial".
    QCOMPARE(r.value(QStringLiteral("validity_percent")).toInt(), 97);
    // Completeness counts valid fields: 36 values were supplied, but 35 of 36 gives 97 and not
    // 100.
    QCOMPARE(r.value(QStringLiteral("completeness_percent")).toInt(), 97);
    QCOMPARE(r.value(QStringLiteral("required_fields_percent")).toInt(), 80);
    QCOMPARE(r.value(QStringLiteral("quality_percent")).toInt(), 92);
    QCOMPARE(r.value(QStringLiteral("quality_level")).toString(), QStringLiteral("partial"));
    QCOMPARE(r.value(QStringLiteral("summary")).toString(),
             QStringLiteral("1 invalid value(s) were excluded and 1 required field(s) need review."));
}

// Keys without a rule are passed through unchecked. Validation removes fields by rule and does not
// act as a list of permitted keys, so callers can carry their own data such as client_id.
void IntakeValidationTest::unknownKeysAreKept()
{
    QJsonObject intake = requiredOnly();
    intake.insert(QStringLiteral("waist_cm"), 80);
    intake.insert(QStringLiteral("client_id"), QStringLiteral("c-1"));
    const IntakeValidation validation = validateIntake(m_kb->database(), intake);
    QCOMPARE(validation.cleanedIntake.value(QStringLiteral("waist_cm")).toInt(), 80);
    QCOMPARE(validation.cleanedIntake.value(QStringLiteral("client_id")).toString(), QStringLiteral("c-1"));
}

void IntakeValidationTest::emptyRuleTable()
{
    // Declared before the knowledge base so that it is destroyed after it: the database closes
    // first, then its folder is removed.
    QTemporaryDir dir;
    KnowledgeBase kb;
    QVERIFY(kb.open(dir.filePath(QStringLiteral("empty.sqlite"))));
    {
        // The inner block ends the query before validateIntake uses the same connection. The table
        // has its columns but no rows, which sets this case apart from unreadableRules.
        QSqlQuery query(kb.database());
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE intake_field_rules(field_name TEXT PRIMARY KEY,label TEXT,"
                                          "data_type TEXT,minimum REAL,maximum REAL,required INTEGER,"
                                          "display_order INTEGER,enabled INTEGER)")));
    }
    QString error;
    const QJsonObject r = validateIntake(kb.database(), requiredOnly(), &error).result;
    QVERIFY(error.isEmpty());
    // An empty table is not an error. No field is configured, so completeness and validity are 0,
    // while the required part is 100 because no required field can be lacking: 0.30 x 100 = 30.
    QCOMPARE(r.value(QStringLiteral("quality_percent")).toInt(), 30);
    QCOMPARE(r.value(QStringLiteral("quality_level")).toString(), QStringLiteral("limited"));
    QCOMPARE(r.value(QStringLiteral("required_fields_percent")).toInt(), 100);
    QCOMPARE(r.value(QStringLiteral("completeness_percent")).toInt(), 0);
}

void IntakeValidationTest::unreadableRules()
{
    QTemporaryDir dir;
    KnowledgeBase kb;
    // The base is opened without the schema step, so the rule table does not exist and reading it
    // fails.
    QVERIFY(kb.open(dir.filePath(QStringLiteral("none.sqlite"))));
    QString error;
    QJsonObject intake = requiredOnly();
    // An age of 0 would be removed if rules were available, so finding it in the cleaned intake
    // shows that a failed read leaves the input untouched.
    intake.insert(QStringLiteral("age"), 0);
    const IntakeValidation validation = validateIntake(kb.database(), intake, &error);
    QVERIFY(error.contains(QStringLiteral("intake_field_rules")));
    QCOMPARE(validation.cleanedIntake, intake);
    // Callers can recognise the failure by the empty result as well as by the error text, which
    // names the table.
    QVERIFY(validation.result.isEmpty());
    validateIntake(kb.database(), intake); // no error pointer: no crash
}

void IntakeValidationTest::percentRounding()
{
    // 5 of 36 is 13.89, rounded to 14, the completeness that requiredFieldsOnly expects.
    QCOMPARE(roundedPercent(5, 36), 14);
    QCOMPARE(roundedPercent(1, 8), 13);  // 12.5 rounds up
    QCOMPARE(roundedPercent(1, 200), 1); // 0.5 rounds up
    QCOMPARE(roundedPercent(1, 3), 33);
    QCOMPARE(roundedPercent(2, 3), 67);
    // A total of zero gives 0 instead of a division by zero, even when the part is greater than
    // zero.
    QCOMPARE(roundedPercent(3, 0), 0);
}

// The moc include that follows belongs after the class definition, because the Q_OBJECT class is
// defined in this .cpp file.
VORNEXA_TEST_MAIN_CORE(IntakeValidationTest)
#include "tst_knowledge_intakevalidation.moc"
