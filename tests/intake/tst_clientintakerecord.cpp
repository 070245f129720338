// The client intake record without any window: its keys and values, the
// intake summary, the active client, and the protected file it is kept in.

#include "LogRecorder.h"
#include "TestSupport.h"

#include "storage/ClientIntakeConstants.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The full set of keys a record must hold. The order here carries no meaning, since the test sorts
// both lists before comparing. A key added to or removed from the record has to be changed here
// too.
const QStringList kAllKeys = {
    "screen_active",
    "screen_family_diabetes",
    "screen_gestational",
    "screen_hypertension",
    "screen_known_diabetes",
    "screen_weight_points",
    "name",
    "age",
    "waist_cm",
    "activity_minutes_week",
    "height",
    "weight",
    "gender",
    "blood_pressure",
    "blood_sugar",
    "oxygen_saturation",
    "pulse",
    "temperature",
    "diet",
    "sleep",
    "stress",
    "activity",
    "smoking",
    "alcohol",
    "hydration",
    "meals",
    "sleep_hours",
    "caffeine",
    "work_pattern",
    "medications",
    "supplements",
    "allergies",
    "pregnancy_status",
    "consultation_notes",
    "concern_duration",
    "readiness",
    "preferred_focus",
    "food_preferences",
    "movement_context",
    "daily_barriers",
    "followup_preference",
    "complaints",
    "concerns",
    "wellness_goals",
    "conditions",
};

// The smallest set of answers that counts as complete. The stray blanks and the lower-case name
// are deliberate: they let the tests see that values are trimmed and the name is put in capitals.
// The sex is left at its default, which the record gives as "Male".
ClientIntakeAnswers requiredOnly()
{
    ClientIntakeAnswers answers;
    answers.setValue(intake::kKeyName, QStringLiteral("  maria dela cruz "));
    answers.setValue(intake::kKeyAge, QStringLiteral(" 42 "));
    answers.setValue(intake::kKeyHeight, QStringLiteral("158.5 "));
    answers.setValue(intake::kKeyWeight, QStringLiteral(" 61"));
    return answers;
}

using vornexa::test::readBytes;

} // namespace

// The tests follow one set of answers along two paths: into a JSON record that is saved, protected
// and loaded back, and into the active client. The concern, goal and summary of the active client
// are read through functions without arguments, so that state is shared by the whole process and
// outlives a test. A test that reads it has to call applyActiveClient() or clearActiveClient()
// first. The files do not carry over, because init() empties the folder.
class ClientIntakeRecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row. It sets the variable anew because
    // failedSaveReportsTheStoreError() points it at an unusable place. removeRecursively() deletes
    // the temporary folder itself as well, so it is made again; the "root" folder inside it is
    // not, and a save has to cope with that.
    void init()
    {
        QVERIFY(dataRoot.isValid());
        qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(dataRoot.path() + QStringLiteral("/root")));
        QDir(dataRoot.path()).removeRecursively();
        QDir().mkpath(dataRoot.path());
    }

    void recordHasEveryKeyWithBlankOptionalAnswers()
    {
        const QJsonObject record = buildClientIntakeRecord(requiredOnly());
        QStringList keys = record.keys();
        QStringList expected = kAllKeys;
        keys.sort();
        expected.sort();
        // Comparing the whole sorted lists catches a key too many as well as one missing.
        QCOMPARE(keys, expected);

        // An unanswered text is an empty string, not null or absent: value() of an absent key is
        // undefined and would fail isString(). Only the conditions are a list, empty when none was
        // chosen.
        for (const QString &key : kAllKeys) {
            if (key == QLatin1String("conditions")) {
                QVERIFY(record.value(key).isArray());
                QCOMPARE(record.value(key).toArray().size(), 0);
                continue;
            }
            QVERIFY2(record.value(key).isString(), qPrintable(key));
        }
        QCOMPARE(record.value("name").toString(), QStringLiteral("MARIA DELA CRUZ"));
        QCOMPARE(record.value("age").toString(), QStringLiteral("42"));
        QCOMPARE(record.value("height").toString(), QStringLiteral("158.5"));
        QCOMPARE(record.value("weight").toString(), QStringLiteral("61"));
        QCOMPARE(record.value("gender").toString(), QStringLiteral("Male"));
        for (const char *optional : {"waist_cm", "pulse", "screen_weight_points", "consultation_notes", "complaints",
                                     "concerns", "wellness_goals", "followup_preference"})
            QCOMPARE(record.value(QLatin1String(optional)).toString(), QString());
        // Name, age, height and weight are filled in here, yet the summary stays empty, so the
        // required fields do not appear in it.
        QCOMPARE(buildClientIntakeSummary(requiredOnly()), QString());
    }

    void recordTrimsTextsAndKeepsChoiceValues()
    {
        ClientIntakeAnswers answers = requiredOnly();
        answers.male = false;
        answers.setValue(intake::kKeyScreenWeightPoints, QStringLiteral("2"));
        answers.setValue(intake::kKeyScreenKnownDiabetes, QStringLiteral("No"));
        answers.setValue(intake::kKeyHydration, QStringLiteral("4–6 glasses"));
        answers.setValue(intake::kKeyMedications, QStringLiteral("  Metformin 500 mg  "));
        // Only the outer blanks and line breaks go; the break between the two sentences has to
        // survive.
        answers.setValue(intake::kKeyNotes, QStringLiteral("\n  Works nights.\nWalks daily.  \n"));
        answers.setValue(intake::kKeyBloodPressure, QStringLiteral(" 120/80 "));
        answers.concerns = QStringLiteral("  Tired in the afternoon.\nPoor sleep.\n ");
        answers.goal = QStringLiteral(" Better sleep ");
        answers.conditions =
            QStringList{QStringLiteral("High Blood Pressure (Hypertension)"), QStringLiteral("Anemia or Low Iron")};

        const QJsonObject record = buildClientIntakeRecord(answers);
        QCOMPARE(record.value("gender").toString(), QStringLiteral("Female"));
        QCOMPARE(record.value("screen_weight_points").toString(), QStringLiteral("2"));
        QCOMPARE(record.value("screen_known_diabetes").toString(), QStringLiteral("No"));
        // A screening question left unanswered stays blank, so it can be told apart from the "No"
        // above.
        QCOMPARE(record.value("screen_active").toString(), QString());
        QCOMPARE(record.value("hydration").toString(), QStringLiteral("4–6 glasses"));
        QCOMPARE(record.value("medications").toString(), QStringLiteral("Metformin 500 mg"));
        QCOMPARE(record.value("consultation_notes").toString(), QStringLiteral("Works nights.\nWalks daily."));
        QCOMPARE(record.value("blood_pressure").toString(), QStringLiteral("120/80"));
        QCOMPARE(record.value("concerns").toString(), QStringLiteral("Tired in the afternoon.\nPoor sleep."));
        // There is one answer for both: the concerns text is stored under two keys, and they must
        // stay equal.
        QCOMPARE(record.value("complaints"), record.value("concerns"));
        QCOMPARE(record.value("wellness_goals").toString(), QStringLiteral("Better sleep"));
        QCOMPARE(record.value("conditions").toArray(),
                 QJsonArray({"High Blood Pressure (Hypertension)", "Anemia or Low Iron"}));
    }

    void summaryText_data()
    {
        QTest::addColumn<QStringList>("answered"); // key=value pairs
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QString>("summary");

        QTest::newRow("nothing answered") << QStringList() << QStringList() << QString();
        QTest::newRow("pulse and smoking") << QStringList{"smoking=No", "pulse=Fast"} << QStringList()
                                           << QStringLiteral("Pulse Rate: Fast\nSmoking: No\n");
        // The summary has its own fixed order, whatever order the answers come in: oxygen is given
        // first but printed after temperature. " 97 " is trimmed to "97", and a blood pressure of
        // two blanks leaves no line at all.
        QTest::newRow("oxygen follows temperature, blanks skipped")
            << QStringList{"oxygen_saturation= 97 ", "temperature=Normal", "blood_pressure=  ", "blood_sugar=95",
                           "alcohol=Rarely",         "diet=Keto",          "sleep=Good",        "stress=High",
                           "activity=Light"}
            << QStringList()
            << QStringLiteral("Blood Sugar: 95\nTemperature: Normal\nOxygen Saturation: 97\nDiet Type: Keto\n"
                              "Sleep Quality: Good\nStress Level: High\nPhysical Activity: Light\n"
                              "Alcohol Use: Rarely\n");
        // The conditions block brings two line breaks of its own. The pulse line already ends with
        // one, which makes three here, while the row with conditions only starts with two.
        QTest::newRow("two conditions") << QStringList{"pulse=Normal"}
                                        << QStringList{"High Blood Pressure (Hypertension)", "Anemia or Low Iron"}
                                        << QStringLiteral("Pulse Rate: Normal\n\n\nReported Known Conditions:\n"
                                                          "High Blood Pressure (Hypertension), Anemia or Low Iron");
        QTest::newRow("conditions only") << QStringList() << QStringList{"Insulin Resistance"}
                                         << QStringLiteral("\n\nReported Known Conditions:\nInsulin Resistance");
    }

    void summaryText()
    {
        QFETCH(QStringList, answered);
        QFETCH(QStringList, conditions);
        QFETCH(QString, summary);

        ClientIntakeAnswers answers = requiredOnly();
        for (const QString &pair : answered) {
            // Splits at the first equals sign and keeps the blanks: "oxygen_saturation= 97 " gives
            // the key "oxygen_saturation" and the value " 97 ", so the trimming is left to the
            // code under test.
            const int eq = pair.indexOf(QLatin1Char('='));
            answers.values.insert(pair.left(eq), pair.mid(eq + 1));
        }
        answers.conditions = conditions;
        QCOMPARE(buildClientIntakeSummary(answers), summary);

        // The summary kept for the active client must be the same text. As it outlives each row,
        // the rows also show that it is replaced and not appended to: the pulse line of "two
        // conditions" must be gone in "conditions only".
        ActiveClient active;
        applyActiveClient(answers, &active);
        QCOMPARE(activeClientIntakeSummary(), summary);
    }

    void activeClientTakesTrimmedValues()
    {
        ClientIntakeAnswers answers = requiredOnly();
        answers.male = false;
        answers.concerns = QStringLiteral("  Low energy \n");
        answers.goal = QStringLiteral("\tMore energy ");
        ActiveClient active;
        applyActiveClient(answers, &active);
        QCOMPARE(active.name, QStringLiteral("MARIA DELA CRUZ"));
        QCOMPARE(active.age, QStringLiteral("42"));
        QCOMPARE(active.height, QStringLiteral("158.5"));
        QCOMPARE(active.weight, QStringLiteral("61"));
        QCOMPARE(active.sex, QStringLiteral("Female"));
        QCOMPARE(activeClientConcern(), QStringLiteral("Low energy"));
        QCOMPARE(activeClientGoal(), QStringLiteral("More energy"));

        // Clearing has to reach both places: the fields of the object passed in, and the concern
        // and goal kept outside it. If the latter stayed, they would be shown for the next client.
        clearActiveClient(&active);
        QVERIFY(!active.hasClient());
        QVERIFY(active.age.isEmpty() && active.sex.isEmpty() && active.height.isEmpty() && active.weight.isEmpty());
        QVERIFY(activeClientConcern().isEmpty());
        QVERIFY(activeClientGoal().isEmpty());
    }

    // Each key in "blank" is overwritten with the text in "typed"; "missing" lists the keys that
    // must then be reported, in that order.
    void requiredFields_data()
    {
        QTest::addColumn<QStringList>("blank");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("missing");
        const QString blanks = QStringLiteral("   ");
        QTest::newRow("none") << QStringList() << blanks << QStringList();
        QTest::newRow("all four, blanks only") << QStringList{"name", "age", "height", "weight"} << blanks
                                               << QStringList{"name", "age", "height", "weight"};
        QTest::newRow("weight") << QStringList{"weight"} << blanks << QStringList{"weight"};
        // The keys are blanked as weight, height but reported as height, weight: the order of the
        // report is fixed and does not follow the input.
        QTest::newRow("height before weight order kept")
            << QStringList{"weight", "height"} << blanks << QStringList{"height", "weight"};
        // A value that shows nothing is no value.
        QTest::newRow("name of Hangul fillers")
            << QStringList{"name"} << QString::fromUtf8("\u3164\u115F") << QStringList{"name"};
        // Trimming does not help here, because these characters do not count as white space; the
        // trimmed text would still have a length of four.
        QTest::newRow("name of zero-width characters and direction marks")
            << QStringList{"name"} << QString::fromUtf8("\u200B\u200F\u2067\uFEFF") << QStringList{"name"};
        // A combining mark needs a base character to sit on, so alone it does not make a name.
        QTest::newRow("name of one combining mark")
            << QStringList{"name"} << QString::fromUtf8("\u0301") << QStringList{"name"};
    }

    void requiredFields()
    {
        QFETCH(QStringList, blank);
        QFETCH(QString, typed);
        QFETCH(QStringList, missing);
        ClientIntakeAnswers answers = requiredOnly();
        for (const QString &key : blank)
            answers.values.insert(key, typed);
        QCOMPARE(missingRequiredIntakeFields(answers), missing);

        // The name is set directly, without applyActiveClient(), so hasClient() sees the text as
        // typed. It must agree with the required-field check on what counts as a name, or a client
        // could pass one and fail the other.
        ActiveClient active;
        active.name = answers.value("name");
        QCOMPARE(active.hasClient(), !missing.contains(QStringLiteral("name")));
    }

    void saveWritesProtectedRecordThatLoadsBack()
    {
        ClientIntakeAnswers answers = requiredOnly();
        answers.setValue(intake::kKeyPulse, QStringLiteral("Slow"));
        answers.conditions = QStringList{QStringLiteral("Chronic Constipation")};
        const QJsonObject record = buildClientIntakeRecord(answers);
        QString error;
        QVERIFY2(saveClientIntakeRecord(record, &error), qPrintable(error));

        const QString path = dataFilePath(QStringLiteral("last_patient_info.json"));
        const QByteArray raw = readBytes(path);
        // Checks the raw bytes on disk, so a change in the order of the envelope's keys or in its
        // spacing fails here too.
        QVERIFY(raw.startsWith("{\"_format\":\"dpapi-v1\",\"payload\":\""));
        QVERIFY(!raw.contains("MARIA DELA CRUZ")); // blanks never occur in base64

        QString loadError;
        // Read once through the store, which reports a reason on failure, and once through the
        // record's own loader, which gives just the object.
        const QJsonDocument stored = loadProtectedJson(QStringLiteral("last_patient_info.json"), &loadError);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        QCOMPARE(stored.object(), record);
        QCOMPARE(loadClientIntakeRecord(), record);

        // A second save replaces the whole document.
        ClientIntakeAnswers other = requiredOnly();
        other.setValue(intake::kKeyName, QStringLiteral("jose rizal"));
        QVERIFY(saveClientIntakeRecord(buildClientIntakeRecord(other)));
        // The first record had a pulse of "Slow" and one condition. Both must be gone, since
        // merging would mix one client's answers into another's record.
        QCOMPARE(loadClientIntakeRecord().value("pulse").toString(), QString());
        QCOMPARE(loadClientIntakeRecord().value("conditions").toArray().size(), 0);
    }

    // The saved record is always that of MARIA DELA CRUZ. The name comparison ignores case and
    // outer blanks, and an empty active name matches nothing, so one client's answers do not fill
    // in another's form.
    void recordForActiveClientOnly_data()
    {
        QTest::addColumn<QString>("activeName");
        QTest::addColumn<bool>("refilled");
        QTest::newRow("same client") << QStringLiteral("MARIA DELA CRUZ") << true;
        QTest::newRow("same client, other case and blanks") << QStringLiteral(" Maria Dela Cruz ") << true;
        QTest::newRow("another client") << QStringLiteral("JOSE RIZAL") << false;
        QTest::newRow("no active client") << QString() << false;
    }

    void recordForActiveClientOnly()
    {
        QFETCH(QString, activeName);
        QFETCH(bool, refilled);
        ClientIntakeAnswers answers = requiredOnly();
        answers.setValue(intake::kKeySleepHours, QStringLiteral("6.5"));
        QVERIFY(saveClientIntakeRecord(buildClientIntakeRecord(answers)));
        const QJsonObject record = loadClientIntakeRecordFor(activeName);
        QCOMPARE(!record.isEmpty(), refilled);
        if (refilled)
            QCOMPARE(record.value("sleep_hours").toString(), QStringLiteral("6.5"));
    }

    // Two cases with the same result: first no file at all, as init() has just emptied the folder,
    // then a properly protected document that holds an array and not an object. A caller gets an
    // empty object in both and cannot tell them apart.
    void missingOrForeignFileReadsEmpty()
    {
        QCOMPARE(loadClientIntakeRecord(), QJsonObject());
        QVERIFY(saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument(QJsonArray({1, 2})), nullptr,
                                  false));
        QCOMPARE(loadClientIntakeRecord(), QJsonObject());
        QCOMPARE(loadClientIntakeRecordFor(QStringLiteral("ANYONE")), QJsonObject());
    }

    void failedSaveReportsTheStoreError()
    {
        // The data root lies under a regular file, so no folder can be made.
        const QString blocker = dataRoot.path() + QStringLiteral("/blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(blocker + QStringLiteral("/root")));

        // Has to exist before the save to catch its warning. The pattern below allows no quotation
        // mark anywhere after the prefix, and qDebug-style streams put quotes around a QString
        // unless told otherwise. Exactly one such line is expected, so the failure is not logged
        // twice.
        vornexa::test::LogRecorder log;
        QString error;
        QVERIFY(!saveClientIntakeRecord(buildClientIntakeRecord(requiredOnly()), &error));
        // The store's error text, unquoted.
        QCOMPARE(log.warningsMatching(QStringLiteral("^\\[Client session\\] [^\"]+$")), 1);
        QVERIFY(!error.isEmpty());
        // Loading from the same unusable root gives an empty record as well.
        QCOMPARE(loadClientIntakeRecord(), QJsonObject());
    }

private:
    // One folder for the whole run, removed when the test object is destroyed. init() empties and
    // remakes it at the same path, so the path stays valid between tests.
    QTemporaryDir dataRoot;
};

VORNEXA_TEST_MAIN_CORE(ClientIntakeRecordTest)
#include "tst_clientintakerecord.moc"
