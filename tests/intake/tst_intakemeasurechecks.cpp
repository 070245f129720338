// The checks of age, height and weight that the save applies, as a table
// over the dialog's answers, and the same table through the scan request's
// own test of the stored record: a record the save accepts is one the scan
// accepts, and the other way round; the free-text limit at save.

#include "TestSupport.h"

#include "storage/ClientIntakeConstants.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/IntakeMeasureChecks.h"
#include "workspace/session/ScanSession.h"

#include <QCoreApplication>

// Feeds typed answers to checkIntakeMeasures and checkIntakeFreeTextLengths and reads back the
// problems they list. The table rows also go through buildClientIntakeRecord into
// ScanSession::intakeAcceptable, so a limit changed on one side alone breaks a row. The other two
// functions fill several fields at once, in another order than the fields have, to pin down the
// order and the number of the problems. No state is shared; each run builds its own answers.
class IntakeMeasureChecksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measuresAreCheckedLikeTheScan_data();
    void measuresAreCheckedLikeTheScan();
    void everyFailingMeasureIsListedInFieldOrder();
    void freeTextPastTheLimitIsListedInFieldOrder();
};

// Each failing row breaks exactly one measure, because the test expects a single problem. A row
// with two bad values belongs in everyFailingMeasureIsListedInFieldOrder instead.
void IntakeMeasureChecksTest::measuresAreCheckedLikeTheScan_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("failedKey"); // empty when every measure passes
    QTest::addColumn<QString>("message");

    const QString age = QStringLiteral("Age must be a whole number from 1 to 120.");
    const QString height = QStringLiteral("Height must be a number from 30 to 250 cm.");
    const QString weight = QStringLiteral("Weight must be a number from 1 to 500 kg.");

    QTest::newRow("typical adult") << "42"
                                   << "158.5"
                                   << "61"
                                   << ""
                                   << "";
    // Both ends of each range are allowed, so 1, 30 and 1 pass here and 120, 250 and 500 pass in
    // the next row. The failing rows below step just past them, as with 29.9 and 250.1.
    QTest::newRow("lower bounds") << "1"
                                  << "30"
                                  << "1"
                                  << ""
                                  << "";
    QTest::newRow("upper bounds") << "120"
                                  << "250"
                                  << "500"
                                  << ""
                                  << "";
    QTest::newRow("blanks around the texts") << " 42 "
                                             << " 158.5"
                                             << "61 "
                                             << ""
                                             << "";
    QTest::newRow("age 0") << "0"
                           << "158"
                           << "61"
                           << "age" << age;
    QTest::newRow("age 121") << "121"
                             << "158"
                             << "61"
                             << "age" << age;
    // 20.5 lies between 1 and 120, so only the whole-number rule can refuse it.
    QTest::newRow("age 20.5") << "20.5"
                              << "158"
                              << "61"
                              << "age" << age;
    QTest::newRow("age in words") << "forty"
                                  << "158"
                                  << "61"
                                  << "age" << age;
    QTest::newRow("height 29.9") << "42"
                                 << "29.9"
                                 << "61"
                                 << "height" << height;
    QTest::newRow("height 250.1") << "42"
                                  << "250.1"
                                  << "61"
                                  << "height" << height;
    QTest::newRow("height 5, half typed") << "42"
                                          << "5"
                                          << "61"
                                          << "height" << height;
    QTest::newRow("height tall") << "42"
                                 << "tall"
                                 << "61"
                                 << "height" << height;
    // The decimal sign is a point. A comma must fail and not be read as 158.5 or cut to 158.
    QTest::newRow("height with a comma") << "42"
                                         << "158,5"
                                         << "61"
                                         << "height" << height;
    QTest::newRow("height infinite") << "42"
                                     << "inf"
                                     << "61"
                                     << "height" << height;
    // Qt's number parsing accepts "inf" and "nan" as doubles. A comparison with nan is false
    // either way, so a check written only as "below 30 or above 250" would let it through.
    QTest::newRow("height not a number") << "42"
                                         << "nan"
                                         << "61"
                                         << "height" << height;
    QTest::newRow("weight 0.5") << "42"
                                << "158"
                                << "0.5"
                                << "weight" << weight;
    QTest::newRow("weight 500.1") << "42"
                                  << "158"
                                  << "500.1"
                                  << "weight" << weight;
}

void IntakeMeasureChecksTest::measuresAreCheckedLikeTheScan()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    QFETCH(QString, failedKey);
    QFETCH(QString, message);

    ClientIntakeAnswers answers;
    // The name is stored in mixed case and asked for in capitals below. The passing rows expect
    // acceptance, so a difference in case alone must not refuse the record.
    answers.setValue(intake::kKeyName, QStringLiteral("Maria Dela Cruz"));
    answers.setValue(intake::kKeyAge, age);
    answers.setValue(intake::kKeyHeight, height);
    answers.setValue(intake::kKeyWeight, weight);

    const QVector<IntakeMeasureProblem> problems = checkIntakeMeasures(answers);
    if (failedKey.isEmpty()) {
        QVERIFY(problems.isEmpty());
    } else {
        // The size comes first: a failed comparison leaves the function, so first() is not reached
        // on an empty list.
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().key, failedKey);
        QCOMPARE(QString::fromUtf8(problems.first().message), message);
    }

    // The scan request reads the record the save writes.
    const QJsonObject record = buildClientIntakeRecord(answers);
    // The same failedKey decides both verdicts: empty means no problem at save and acceptance by
    // the scan, while a key means one problem and a refusal.
    QCOMPARE(ScanSession::intakeAcceptable(record, QStringLiteral("MARIA DELA CRUZ")), failedKey.isEmpty());
}

// Weight is set before height, yet the result must run age, height, weight. 900 is above 500 and 5
// is below 30, and one failure must not hide the next.
void IntakeMeasureChecksTest::everyFailingMeasureIsListedInFieldOrder()
{
    ClientIntakeAnswers answers;
    answers.setValue(intake::kKeyWeight, QStringLiteral("900"));
    answers.setValue(intake::kKeyHeight, QStringLiteral("5"));
    const QVector<IntakeMeasureProblem> problems = checkIntakeMeasures(answers);
    QCOMPARE(problems.size(), 3); // the blank age fails too
    QCOMPARE(problems.at(0).key, QStringLiteral("age"));
    QCOMPARE(problems.at(1).key, QStringLiteral("height"));
    QCOMPARE(problems.at(2).key, QStringLiteral("weight"));
}

void IntakeMeasureChecksTest::freeTextPastTheLimitIsListedInFieldOrder()
{
    ClientIntakeAnswers answers;
    // 4,000 characters outside the Basic Multilingual Plane are 8,000 UTF-16
    // units but still fit: characters are counted, not units.
    const QString emoji = QString::fromUcs4(U"\U0001F60A");
    answers.setValue(intake::kKeyAllergies, emoji.repeated(intake::kMaxFreeTextLength));
    // Blanks that the save trims away do not count.
    answers.setValue(intake::kKeyMedications,
                     QStringLiteral("  ") + QString(4000, QLatin1Char('m')) + QStringLiteral("\n"));
    // The concerns are a member of their own and not a keyed value, yet they are held to the same
    // limit. 4001 is one character too many, and they are set before the name to show that the
    // order of setting does not matter.
    answers.concerns = QString(4001, QLatin1Char('c'));
    answers.setValue(intake::kKeyName, QString(4001, QLatin1Char('n')));
    const QVector<IntakeTextProblem> problems = checkIntakeFreeTextLengths(answers);
    // Only the name and the concerns are listed. The allergies stand exactly at the limit, and the
    // medications have 4,003 characters as typed but 4,000 once trimmed.
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems.at(0).key, QStringLiteral("name"));
    QCOMPARE(problems.at(1).key, QStringLiteral("concerns"));
    QCOMPARE(QString::fromUtf8(problems.at(1).fieldName), QStringLiteral("Concerns"));
    QCOMPARE(problems.at(1).limit, 4000);
    // Cutting one character takes the concerns from 4001 to 4000. The empty list that follows
    // shows that the limit itself is still allowed.
    answers.concerns.chop(1);
    answers.setValue(intake::kKeyName, QStringLiteral("Maria"));
    QVERIFY(checkIntakeFreeTextLengths(answers).isEmpty());
}

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// here, after the class, for its meta-object to be built.
VORNEXA_TEST_MAIN_CORE(IntakeMeasureChecksTest)
#include "tst_intakemeasurechecks.moc"
