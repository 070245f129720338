// One record, one BMI: the rule engine's document and the intake assessment
// run on every fixture intake of both halves and must agree on whether a BMI
// exists and on its one-decimal value; the shared rounding as a table.

#include "TestSupport.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/IntakeAssessment.h"
#include "knowledge/engine/IntakeWellnessEngine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

const QString kKnowledgeTests = QStringLiteral(VORNEXA_SOURCE_DIR "/tests/knowledge");

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The assessment shows "22.5 kg/m²"; the number in front of the unit.
QString assessmentTenth(const QJsonObject &metric)
{
    return metric.value(QStringLiteral("value")).toString().section(QLatin1Char(' '), 0, 0);
}

} // namespace

class BmiReadingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundsHalvesUpOnTheDecimalValue_data();
    void roundsHalvesUpOnTheDecimalValue();
    void engineAndAssessmentAgreeOnEveryFixture_data();
    void engineAndAssessmentAgreeOnEveryFixture();
    void pregnantClientGetsNoAdultBmiInEitherHalf_data();
    void pregnantClientGetsNoAdultBmiInEitherHalf();

private:
    QTemporaryDir *m_dir = nullptr;
};

void BmiReadingTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(m_dir->filePath(QStringLiteral("root"))));
}

void BmiReadingTest::cleanup()
{
    qunsetenv("HALCYRENTIX_DATA_ROOT");
    delete m_dir;
    m_dir = nullptr;
}

void BmiReadingTest::roundsHalvesUpOnTheDecimalValue_data()
{
    QTest::addColumn<double>("bmi");
    QTest::addColumn<double>("rounded");
    QTest::newRow("22.45, stored just below the half") << 22.45 << 22.5;
    QTest::newRow("22.95 carries into the unit") << 22.95 << 23.0;
    QTest::newRow("200 cm and 89.8 kg") << bodyMassIndex(200, 89.8) << 22.5;
    QTest::newRow("200 cm and 91.8 kg") << bodyMassIndex(200, 91.8) << 23.0;
    QTest::newRow("170 cm and 65 kg, below the half") << bodyMassIndex(170, 65) << 22.5;
    QTest::newRow("just below a half stays down") << 22.4499 << 22.4;
    QTest::newRow("18.45, stored just below the half") << 18.45 << 18.5;
    QTest::newRow("33.35, stored just above the half") << 33.35 << 33.4;
    QTest::newRow("24.96 rounds to 25") << 24.96 << 25.0;
    QTest::newRow("exactly 30") << 30.0 << 30.0;
    QTest::newRow("already one decimal") << 18.5 << 18.5;
    QTest::newRow("below one") << 0.05 << 0.1;
    QTest::newRow("negative half goes away from zero") << -22.45 << -22.5;
}

void BmiReadingTest::roundsHalvesUpOnTheDecimalValue()
{
    QFETCH(double, bmi);
    QFETCH(double, rounded);
    QCOMPARE(roundBmiToTenth(bmi), rounded);
    QCOMPARE(QString::number(roundBmiToTenth(bmi), 'f', 1), QString::number(rounded, 'f', 1));
}

void BmiReadingTest::engineAndAssessmentAgreeOnEveryFixture_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &folder : {QStringLiteral("/engine/intakes"), QStringLiteral("/assessment/intakes")}) {
        const QDir dir(kKnowledgeTests + folder);
        const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 6);
        for (const QString &file : files)
            QTest::newRow(qPrintable(folder.section(QLatin1Char('/'), 1, 1) + QLatin1Char('/') + file))
                << dir.filePath(file);
    }
}

void BmiReadingTest::engineAndAssessmentAgreeOnEveryFixture()
{
    QFETCH(QString, path);
    const QJsonObject intake = readObject(path);
    QVERIFY(!intake.isEmpty());

    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject &document = engine.document;
    const bool engineHasBmi = document.value(QStringLiteral("bmi_available")).toBool();
    const QJsonObject profile = document.value(QStringLiteral("bmi_profile")).toObject();
    QCOMPARE(profile.value(QStringLiteral("available")).toBool(), engineHasBmi);
    QCOMPARE(document.value(QStringLiteral("bmi")), profile.value(QStringLiteral("value")));

    const QJsonObject metric = buildIntakeAssessment(intake).value(QStringLiteral("bmi")).toObject();
    const bool assessmentHasBmi = metric.contains(QStringLiteral("numeric_value"));

    if (engineHasBmi != assessmentHasBmi) {
        // The one difference both halves keep on purpose: the assessment asks
        // a woman for an explicit pregnancy status, the document does not.
        const bool womanWithoutStatus =
            intake.value(QStringLiteral("gender"))
                    .toString()
                    .trimmed()
                    .compare(QStringLiteral("female"), Qt::CaseInsensitive)
                == 0
            && intake.value(QStringLiteral("pregnancy_status")).toString().trimmed().isEmpty();
        QVERIFY2(engineHasBmi && womanWithoutStatus,
                 qPrintable(QStringLiteral("document BMI %1, assessment BMI %2")
                                .arg(engineHasBmi ? "present" : "absent", assessmentHasBmi ? "present" : "absent")));
        return;
    }
    if (!engineHasBmi)
        return;
    const QString engineTenth = QString::number(document.value(QStringLiteral("bmi")).toDouble(), 'f', 1);
    QCOMPARE(assessmentTenth(metric), engineTenth);
    QCOMPARE(roundBmiToTenth(metric.value(QStringLiteral("numeric_value")).toDouble()),
             document.value(QStringLiteral("bmi")).toDouble());
}

void BmiReadingTest::pregnantClientGetsNoAdultBmiInEitherHalf_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("engineHasBmi");
    QTest::newRow("Pregnant") << "Pregnant" << false;
    QTest::newRow("lower case with blanks") << "  pregnant " << false;
    QTest::newRow("capitals") << "PREGNANT" << false;
    QTest::newRow("Not pregnant") << "Not pregnant" << true;
    QTest::newRow("Breastfeeding") << "Breastfeeding" << true;
    QTest::newRow("no status recorded") << "" << true;
}

void BmiReadingTest::pregnantClientGetsNoAdultBmiInEitherHalf()
{
    QFETCH(QString, status);
    QFETCH(bool, engineHasBmi);
    QJsonObject intake{{QStringLiteral("name"), QStringLiteral("Liza Manalo")},
                       {QStringLiteral("age"), 29},
                       {QStringLiteral("gender"), QStringLiteral("Female")},
                       {QStringLiteral("height"), 160},
                       {QStringLiteral("weight"), 70}};
    if (!status.isEmpty())
        intake.insert(QStringLiteral("pregnancy_status"), status);

    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    QCOMPARE(engine.document.value(QStringLiteral("bmi_available")).toBool(), engineHasBmi);
    QStringList codes;
    for (const QJsonValue &topic : engine.document.value(QStringLiteral("priorities")).toArray())
        codes << topic.toObject().value(QStringLiteral("code")).toString();
    if (engineHasBmi) {
        QCOMPARE(engine.document.value(QStringLiteral("bmi")).toDouble(), 27.3);
        QVERIFY2(codes.contains(QStringLiteral("BMI-HIGH")), qPrintable(codes.join(QLatin1Char(','))));
        return;
    }
    QVERIFY(engine.document.value(QStringLiteral("bmi")).isNull());
    const QJsonObject profile = engine.document.value(QStringLiteral("bmi_profile")).toObject();
    QCOMPARE(profile.value(QStringLiteral("classification")).toString(), QStringLiteral("Not calculated"));
    QVERIFY2(!codes.contains(QStringLiteral("BMI-HIGH")), qPrintable(codes.join(QLatin1Char(','))));
    const QJsonObject metric = buildIntakeAssessment(intake).value(QStringLiteral("bmi")).toObject();
    QCOMPARE(metric.value(QStringLiteral("value")).toString(), QStringLiteral("Not calculated"));
}

VORNEXA_TEST_MAIN_CORE(BmiReadingTest)
#include "tst_knowledge_bmireading.moc"
