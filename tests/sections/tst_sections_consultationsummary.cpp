// Consultation summary: headline, overview, up to three leading systems and
// up to three first steps, each capped on its own.

#include "TestSupport.h"

#include "sections/IntakeConsultationSummary.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Without points the discussion_points key is still there, holding an empty array. Only the
// hand-written object in the last row lacks the key.
QJsonObject system(const QString &name, const QString &status, const QStringList &points = {})
{
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("discussion_points"), QJsonArray::fromStringList(points)}};
}

// These two statuses make a system a leading one. Both rank alike: systems are taken in input
// order, not priority before support.
const QString kPriority = QStringLiteral("discussion_priority");
const QString kSupport = QStringLiteral("wellness_support");

} // namespace

// One test covers lists with at least one leading system through a table of rows, the other the
// fallback texts when there is none.
class ConsultationSummaryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAndStepsAreCappedIndependently_data();
    void namesAndStepsAreCappedIndependently();
    void withoutLeadingSystemsTheSummaryIsABaselineReview();
};

void ConsultationSummaryTest::namesAndStepsAreCappedIndependently_data()
{
    // The expected names and steps are separate columns because the two lists are filled
    // independently and need not match by position.
    QTest::addColumn<QJsonArray>("systems");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("steps");

    // Odd numbers get the priority status and even ones the support status, so S2 among the
    // expected names shows that support systems are not pushed back. Each system has two points
    // but gives only its first; taking all points would give "first 1", "second 1", "first 2".
    QJsonArray five;
    for (int i = 1; i <= 5; ++i)
        five.append(system(QStringLiteral("S%1").arg(i), i % 2 ? kPriority : kSupport,
                           {QStringLiteral("first %1").arg(i), QStringLiteral("second %1").arg(i)}));
    QTest::newRow("five leading systems give the first three of each")
        << five << QStringList{"S1", "S2", "S3"} << QStringList{"first 1", "first 2", "first 3"};

    // A has no points and so gives a name but no step; the only step comes from B.
    QTest::newRow("only the second of two has points: two names, one step")
        << QJsonArray{system("A", kPriority), system("B", kSupport, {"b1"})} << QStringList{"A", "B"}
        << QStringList{"b1"};

    // A, B and C fill the names but give no steps. The scan has to go on past them to collect d1
    // and e1, although D and E are no longer named.
    QTest::newRow("a later system still gives a step once the names are full")
        << QJsonArray{system("A", kPriority), system("B", kPriority), system("C", kSupport),
                      system("D", kSupport, {"d1"}), system("E", kPriority, {"e1"})}
        << QStringList{"A", "B", "C"} << QStringList{"d1", "e1"};

    // The status is compared exactly, including case. A system that does not match loses its
    // points as well as its name, and the plain text element is skipped.
    QTest::newRow("context_available, baseline and other spellings never count") << QJsonArray{
        system("A", QStringLiteral("context_available"), {"a1"}), system("B", QStringLiteral("baseline"), {"b1"}),
        system("C", QStringLiteral("Discussion_Priority"), {"c1"}), QStringLiteral("odd"),
        system("D", kSupport, {"d1"})} << QStringList{"D"} << QStringList{"d1"};

    QTest::newRow("a leading system without a name adds an empty name")
        << QJsonArray{QJsonObject{{QStringLiteral("status"), kPriority}}} << QStringList{QString()} << QStringList();
}

void ConsultationSummaryTest::namesAndStepsAreCappedIndependently()
{
    QFETCH(QJsonArray, systems);
    QFETCH(QStringList, names);
    QFETCH(QStringList, steps);
    // The second argument only supplies the quality line, which is expected back unchanged at the
    // end of this test.
    const QJsonObject summary = buildIntakeConsultationSummary(
        systems, QJsonObject{{QStringLiteral("summary"), QStringLiteral("Quality line.")}});
    // Despite its key, this list also holds systems with the support status, such as B in the
    // second row.
    QCOMPARE(summary.value(QStringLiteral("priority_systems")).toArray(), QJsonArray::fromStringList(names));
    QCOMPARE(summary.value(QStringLiteral("key_next_steps")).toArray(), QJsonArray::fromStringList(steps));
    QCOMPARE(summary.value(QStringLiteral("headline")).toString(),
             QStringLiteral("A focused, connected wellness conversation"));
    // The sentence is built from the capped names, so for A and B it starts "Start with A, B." and
    // systems beyond the third do not appear in it.
    QCOMPARE(summary.value(QStringLiteral("overview")).toString(),
             QStringLiteral("Start with %1. These are consultation priorities from validated client intake, not "
                            "diagnoses or device-derived organ scores.")
                 .arg(names.join(QStringLiteral(", "))));
    QCOMPARE(summary.value(QStringLiteral("analysis_quality_summary")).toString(), QStringLiteral("Quality line."));
}

void ConsultationSummaryTest::withoutLeadingSystemsTheSummaryIsABaselineReview()
{
    const QJsonObject summary = buildIntakeConsultationSummary(QJsonArray(), QJsonObject());
    QCOMPARE(summary.value(QStringLiteral("headline")).toString(), QStringLiteral("Baseline wellness review"));
    QCOMPARE(summary.value(QStringLiteral("overview")).toString(),
             QStringLiteral("The intake does not identify a leading wellness discussion area. Review the baseline "
                            "systems and complete any missing intake fields."));
    QVERIFY(summary.value(QStringLiteral("priority_systems")).toArray().isEmpty());
    QVERIFY(summary.value(QStringLiteral("key_next_steps")).toArray().isEmpty());
    // A quality object without a summary gives empty text.
    QCOMPARE(summary.value(QStringLiteral("analysis_quality_summary")).toString(), QString());
    // Exactly the five keys read above. Reading a missing key as text or as an array gives an
    // empty value, so this count is what shows that the empty ones are present.
    QCOMPARE(summary.size(), 5);
}

// As this class lives in a .cpp file, the moc include below must keep the file's base name.
VORNEXA_TEST_MAIN_CORE(ConsultationSummaryTest)
#include "tst_sections_consultationsummary.moc"
