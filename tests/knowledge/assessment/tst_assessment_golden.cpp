// Whole assessments of fixed intakes compared with reference documents that
// were read and checked by hand. Set VORNEXA_REGENERATE_ASSESSMENT_GOLDEN=1
// to rewrite the references after a deliberate change (never in CI), then
// read the differences before committing them.
#include "TestSupport.h"

#include "knowledge/IntakeAssessment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

// Compares complete assessments with stored JSON references. For each fixture name the test reads
// an intake, builds its assessment and sets it against the reference of the same name. With the
// regeneration variable set to 1 it rewrites the reference and skips the comparison. On a mismatch
// it tries to leave the new result in the temporary directory, so that the two documents can be
// laid side by side.
class TestAssessmentGolden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void assessment_data();
    void assessment();
};

namespace {

const QString kFixtureDir = QStringLiteral(VORNEXA_SOURCE_DIR "/tests/knowledge/assessment");

// A file that cannot be opened, invalid JSON and a document that is not an object all come back as
// an empty object, so callers must reject an empty result.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

void TestAssessmentGolden::assessment_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"minimal_adult", "full_intake", "invalid_values", "under_20", "pregnancy", "negated_terms",
                             "blood_pressure_unit", "bmi_half_lower", "bmi_half_upper"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestAssessmentGolden::assessment()
{
    QFETCH(QString, name);
    const QJsonObject intake = readObject(kFixtureDir + "/intakes/" + name + ".json");
    QVERIFY2(!intake.isEmpty(), qPrintable("missing intake fixture " + name));
    const QJsonObject actual = buildIntakeAssessment(intake);
    const QByteArray actualText = QJsonDocument(actual).toJson(QJsonDocument::Indented);
    const QString goldenPath = kFixtureDir + "/golden/" + name + ".json";

    if (qEnvironmentVariableIntValue("VORNEXA_REGENERATE_ASSESSMENT_GOLDEN") == 1) {
        QFile out(goldenPath);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(actualText), qint64(actualText.size()));
        // QSKIP ends only the current row, so the remaining fixtures are still rewritten in the
        // same run.
        QSKIP("reference rewritten; read it before committing");
    }

    const QJsonObject expected = readObject(goldenPath);
    QVERIFY2(!expected.isEmpty(), qPrintable("missing reference " + goldenPath));
    // Objects are compared by value, so indentation and key order in the reference do not matter.
    if (actual != expected) {
        const QString actualPath = QDir::temp().filePath("assessment-" + name + ".actual.json");
        QFile out(actualPath);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actualText);
        QFAIL(qPrintable("assessment differs from " + goldenPath + "; this run wrote " + actualPath));
    }
}

VORNEXA_TEST_MAIN_CORE(TestAssessmentGolden)
#include "tst_assessment_golden.moc"
