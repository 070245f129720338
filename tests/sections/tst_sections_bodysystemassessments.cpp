// Body-system assessments on a real, freshly seeded knowledge base: status,
// evidence, coverage, confidence, evidence records, order and query failures.

#include "TestSupport.h"

#include "engine/EngineInputs.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"
#include "sections/BodySystemAssessments.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Bundles the three results of one run: the returned array and the two values the builder writes
// through pointers, so a test can check the error before it trusts the systems.
struct Assessment
{
    QJsonArray systems;
    EvidenceMap evidence;
    QString error;
};

// Finds a system by id, since its position depends on the consultation order. An unknown id gives
// an empty object, whose values read as an empty text, 0 or false.
QJsonObject systemOf(const QJsonArray &systems, const QString &id)
{
    for (const QJsonValue &value : systems)
        if (value.toObject().value(QStringLiteral("id")).toString() == id)
            return value.toObject();
    return QJsonObject();
}

} // namespace

// Each test, and each data row, works on its own database file in its own temporary directory, so
// a test may insert rules or drop tables without affecting the next. The usual path is an intake
// through assess(), then systemOf() to pick the system to check.
class BodySystemAssessmentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void statusFollowsTheMatchedRules_data();
    void statusFollowsTheMatchedRules();
    void confidenceAddsFourRoundedTerms();
    void aSystemWithoutAnythingIsABaselineReview();
    void deniedWordingLeavesOnlyAnEvidenceRecord();
    void anEmptyConcernIsNoContext();
    void systemsAreOrderedForTheConsultation();
    void negativeWeightsCountAsZero();
    void oddIntakeValuesReadAsNotRecorded();
    void aBrokenTableFailsWithItsError_data();
    void aBrokenTableFailsWithItsError();

private:
    // The default quality of 100 adds 25 points to the confidence, a quarter of the percentage.
    Assessment assess(const QJsonObject &intake, double qualityPercent = 100);
    bool exec(const QString &sql);
    // Plain pointers let cleanup() decide when each object goes, which matters because the
    // database file lies inside the directory.
    QTemporaryDir *m_dir = nullptr;
    KnowledgeBase *m_kb = nullptr;
};

void BodySystemAssessmentsTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_kb = new KnowledgeBase;
    QString error;
    // No separate seeding step follows: after opening the file and ensuring the schema, the
    // systems, rules and guidance the tests rely on are in place.
    QVERIFY2(m_kb->open(m_dir->filePath(QStringLiteral("kb.sqlite")), &error), qPrintable(error));
    QVERIFY2(ensureKnowledgeBaseSchema(m_kb->database(), &error), qPrintable(error));
}

void BodySystemAssessmentsTest::cleanup()
{
    // The knowledge base goes first so that its file is no longer in use when the temporary
    // directory deletes itself. The other order could leave the file behind on platforms that
    // refuse to delete open files.
    delete m_kb;
    m_kb = nullptr;
    delete m_dir;
    m_dir = nullptr;
    // Qt keeps database connections in a registry for the whole process, so this catches a
    // knowledge base that leaves its connection registered after it is deleted.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

// Derives the field texts and numbers from the raw intake before calling the builder, so a test
// only has to state what the client recorded.
Assessment BodySystemAssessmentsTest::assess(const QJsonObject &intake, double qualityPercent)
{
    // The BMI comes first because buildFieldNumbers() needs it. The separate flag tells a BMI that
    // could not be computed from a value of 0.
    bool bmiAvailable = false;
    double bmi = 0;
    computeBmi(intake, &bmiAvailable, &bmi);
    Assessment result;
    result.systems = buildBodySystemAssessments(
        m_kb->database(), intake, buildFieldTexts(intake), buildFieldNumbers(intake, bmiAvailable, bmi),
        QJsonObject{{QStringLiteral("quality_percent"), qualityPercent}}, &result.evidence, &result.error);
    return result;
}

// Runs on the same connection the assessment uses, so its changes are visible there at once. A
// failed statement only gives false, which is why callers wrap the call in QVERIFY. The query is
// local and therefore finished before the next statement starts.
bool BodySystemAssessmentsTest::exec(const QString &sql)
{
    QSqlQuery query(m_kb->database());
    return query.exec(sql);
}

void BodySystemAssessmentsTest::statusFollowsTheMatchedRules_data()
{
    QTest::addColumn<QJsonObject>("intake");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("strength");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("measure");
    QTest::addColumn<int>("points");

    // Naming the topic in the client's own words makes a priority with a single match, worth 8
    // points.
    QTest::newRow("blood pressure in the concerns: direct wording")
        << QJsonObject{{QStringLiteral("concerns"), QStringLiteral("Worried about my blood pressure")}}
        << "heart-circulation"
        << "discussion_priority" << 4 << "strong" << true << false << 8;
    // A measured value makes a priority at only 4 points. The stress row at the end also has 4
    // points but no measure, and stays at support.
    QTest::newRow("a recorded systolic of 150 alone: measure signal")
        << QJsonObject{{QStringLiteral("blood_pressure"), QStringLiteral("150/85")}} << "heart-circulation"
        << "discussion_priority" << 4 << "strong" << false << true << 4;
    QTest::newRow("smoking alone: wellness support")
        << QJsonObject{{QStringLiteral("smoking"), QStringLiteral("Yes")}} << "heart-circulation"
        << "wellness_support" << 3 << "moderate" << false << false << 2;
    // Neither rule is direct wording or a measure, so here the priority comes from 4 + 4 = 8
    // points spread over two fields.
    QTest::newRow("two weight-4 rules on two fields: priority")
        << QJsonObject{{QStringLiteral("sleep"), QStringLiteral("Poor")}, {QStringLiteral("sleep_hours"), 5}}
        << "sleep-recovery"
        << "discussion_priority" << 4 << "strong" << false << false << 8;
    // Activity is one of the heart system's context fields, but "Active" matches no rule, so the
    // status rises above baseline with 0 points.
    QTest::newRow("context without a rule: context available")
        << QJsonObject{{QStringLiteral("activity"), QStringLiteral("Active")}} << "heart-circulation"
        << "context_available" << 2 << "limited" << false << false << 0;
    // The denied anxiety must add neither points nor a second field: only the recorded stress
    // counts, with 4 points.
    QTest::newRow("a denied stress concern with high stress: one field, support")
        << QJsonObject{{QStringLiteral("concerns"), QStringLiteral("No anxiety")},
                       {QStringLiteral("stress"), QStringLiteral("High")}}
        << "brain-nervous"
        << "wellness_support" << 3 << "moderate" << false << false << 4;
}

void BodySystemAssessmentsTest::statusFollowsTheMatchedRules()
{
    QFETCH(QJsonObject, intake);
    QFETCH(QString, system);
    QFETCH(QString, status);
    QFETCH(int, level);
    QFETCH(QString, strength);
    QFETCH(bool, direct);
    QFETCH(bool, measure);
    QFETCH(int, points);
    const Assessment result = assess(intake);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    // The result covers all sixteen systems whatever the intake says, including those without any
    // match.
    QCOMPARE(result.systems.size(), 16);
    const QJsonObject assessed = systemOf(result.systems, system);
    QCOMPARE(assessed.value(QStringLiteral("status")).toString(), status);
    QCOMPARE(assessed.value(QStringLiteral("wellness_attention_level")).toInt(), level);
    QCOMPARE(assessed.value(QStringLiteral("evidence_strength")).toString(), strength);
    QCOMPARE(assessed.value(QStringLiteral("direct_client_wording")).toBool(), direct);
    QCOMPARE(assessed.value(QStringLiteral("recorded_measure_signal")).toBool(), measure);
    QCOMPARE(assessed.value(QStringLiteral("discussion_relevance_points")).toInt(), points);
    const QJsonArray evidence = assessed.value(QStringLiteral("evidence")).toArray();
    QCOMPARE(assessed.value(QStringLiteral("signal_count")).toInt(), evidence.size());
    // A system without evidence takes its basis from a fixed sentence, which other tests check, so
    // the comparison with the reasons applies only when there are some.
    if (!evidence.isEmpty()) {
        QStringList reasons;
        for (const QJsonValue &item : evidence)
            reasons << item.toObject().value(QStringLiteral("reason")).toString();
        // The basis joins at most the first three reasons with spaces. With fewer, mid() returns
        // what there is, so a single reason is the whole basis.
        QCOMPARE(assessed.value(QStringLiteral("basis")).toString(), reasons.mid(0, 3).join(QLatin1Char(' ')));
        QCOMPARE(evidence.at(0).toObject().value(QStringLiteral("source")).toString(), QStringLiteral("client_intake"));
    }
}

void BodySystemAssessmentsTest::confidenceAddsFourRoundedTerms()
{
    // Heart: concerns and activity cover 2 of its 5 context fields (40), the
    // intake quality is 79, and one direct narrative match:
    // round(10) + round(19.75) + min(9 + 7, 45) + 10 = 56.
    const QJsonObject intake{{QStringLiteral("concerns"), QStringLiteral("Worried about my blood pressure")},
                             {QStringLiteral("activity"), QStringLiteral("Active")}};
    // In numbers: coverage 40 / 4 = 10, quality 79 / 4 = 19.75 rounded to 20, evidence 9 + 7 = 16
    // and direct wording 10, together 56.
    const QJsonObject heart = systemOf(assess(intake, 79).systems, QStringLiteral("heart-circulation"));
    QCOMPARE(heart.value(QStringLiteral("intake_coverage_percent")).toInt(), 40);
    QCOMPARE(heart.value(QStringLiteral("context_quality")).toString(), QStringLiteral("partial"));
    // The concerns text is reported under the combined name concern_goal_text, not under the
    // intake key. Available and missing fields together make up the five, so 2 of 5 gives the 40
    // percent above.
    QCOMPARE(heart.value(QStringLiteral("available_context")).toArray(),
             (QJsonArray{QStringLiteral("activity"), QStringLiteral("concern_goal_text")}));
    QCOMPARE(
        heart.value(QStringLiteral("missing_context_fields")).toArray(),
        (QJsonArray{QStringLiteral("blood_pressure"), QStringLiteral("smoking"), QStringLiteral("conditions_text")}));
    QCOMPARE(heart.value(QStringLiteral("explanation_confidence_percent")).toInt(), 56);
    QCOMPARE(heart.value(QStringLiteral("explanation_confidence_label")).toString(), QStringLiteral("limited context"));
    const QJsonObject item = heart.value(QStringLiteral("evidence")).toArray().at(0).toObject();
    QCOMPARE(item.value(QStringLiteral("rule_id")).toString(), QStringLiteral("BS-HRT-DIRECT"));
    // Records the rule's term that was found, not the client's whole sentence.
    QCOMPARE(item.value(QStringLiteral("matched_term")).toString(), QStringLiteral("blood pressure"));
    QCOMPARE(item.value(QStringLiteral("matching_method")).toString(),
             QStringLiteral("exact_term_with_negation_scope"));
    QVERIFY(item.value(QStringLiteral("negation_checked")).toBool());
    QCOMPARE(heart.value(QStringLiteral("naturopathic_guidance")).toArray().size(), 3);
    QCOMPARE(heart.value(QStringLiteral("naturopathic_guidance"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(QStringLiteral("type"))
                 .toString(),
             QStringLiteral("food_foundation"));
}

void BodySystemAssessmentsTest::aSystemWithoutAnythingIsABaselineReview()
{
    // An empty intake still goes through the whole calculation, so this shows what a system
    // reports when nothing matches and no context exists.
    const QJsonObject ears = systemOf(assess(QJsonObject()).systems, QStringLiteral("ears-balance"));
    QCOMPARE(ears.value(QStringLiteral("status")).toString(), QStringLiteral("baseline"));
    QCOMPARE(ears.value(QStringLiteral("status_label")).toString(), QStringLiteral("Baseline review"));
    QCOMPARE(ears.value(QStringLiteral("wellness_attention_level")).toInt(), 1);
    QCOMPARE(ears.value(QStringLiteral("basis")).toString(),
             QStringLiteral("No specific information for this body-system area was supplied in the intake."));
    // Quality 100 alone would give 25: still within the 35 cap without evidence.
    QCOMPARE(ears.value(QStringLiteral("explanation_confidence_percent")).toInt(), 25);
    // isNull() is true for a stored null but not for a missing key, so the rank has to be present
    // and explicitly null.
    QVERIFY(ears.value(QStringLiteral("priority_rank")).isNull());
    QCOMPARE(ears.value(QStringLiteral("evidence_strength")).toString(), QStringLiteral("limited"));
}

void BodySystemAssessmentsTest::deniedWordingLeavesOnlyAnEvidenceRecord()
{
    const Assessment result = assess(QJsonObject{{QStringLiteral("concerns"), QStringLiteral("No heart problems")}});
    const QJsonObject heart = systemOf(result.systems, QStringLiteral("heart-circulation"));
    // The denied term gives no evidence, yet the concerns text itself still counts as context.
    // That is why the status is context_available and not baseline.
    QVERIFY(heart.value(QStringLiteral("evidence")).toArray().isEmpty());
    QCOMPARE(heart.value(QStringLiteral("status")).toString(), QStringLiteral("context_available"));
    QCOMPARE(heart.value(QStringLiteral("basis")).toString(),
             QStringLiteral("The intake contains related context, but no defined priority rule was triggered."));
    // Keys in the evidence map have three parts, the kind of record, its source and the term,
    // separated by the control character 0x1F. The check therefore proves that the denied word was
    // noticed and suppressed, not overlooked.
    const QString key = QStringLiteral("suppressed_negated") + QChar(0x1F) + QStringLiteral("client_narrative")
                        + QChar(0x1F) + QStringLiteral("heart");
    // On failure the message lists the keys that do exist, with a visible bar between them.
    QVERIFY2(result.evidence.contains(key), qPrintable(QStringList(result.evidence.keys()).join(QLatin1Char('|'))));
}

void BodySystemAssessmentsTest::anEmptyConcernIsNoContext()
{
    // The engine joins concerns and goals with ". " even when both are empty;
    // that bare separator is not context for any system.
    const QJsonObject intake{{QStringLiteral("name"), QStringLiteral("A")},
                             {QStringLiteral("age"), 40},
                             {QStringLiteral("gender"), QStringLiteral("Male")},
                             {QStringLiteral("height"), 170},
                             {QStringLiteral("weight"), 65}};
    const QJsonArray systems = assess(intake).systems;
    for (const QJsonValue &value : systems) {
        const QJsonObject system = value.toObject();
        const QString id = system.value(QStringLiteral("id")).toString();
        // The body data supplied here is context for one system only, so the other fifteen must
        // stay at baseline.
        QCOMPARE(system.value(QStringLiteral("status")).toString(), id == QLatin1String("metabolism-blood-sugar")
                                                                        ? QStringLiteral("context_available")
                                                                        : QStringLiteral("baseline"));
        QVERIFY(
            !system.value(QStringLiteral("available_context")).toArray().contains(QStringLiteral("concern_goal_text")));
    }
}

void BodySystemAssessmentsTest::systemsAreOrderedForTheConsultation()
{
    // Smoking gives heart, respiratory and oral 2 points each (support); a
    // narrative mention of acne makes skin a priority; poor sleep adds 2
    // points to immune and eyes and 4 to sleep (4 points, one field: support).
    const QJsonObject intake{{QStringLiteral("smoking"), QStringLiteral("Yes")},
                             {QStringLiteral("concerns"), QStringLiteral("Some acne lately")},
                             {QStringLiteral("sleep"), QStringLiteral("Poor")}};
    const QJsonArray systems = assess(intake).systems;
    QStringList order;
    QList<QJsonValue> ranks;
    for (const QJsonValue &value : systems) {
        order << value.toObject().value(QStringLiteral("id")).toString();
        ranks << value.toObject().value(QStringLiteral("priority_rank"));
        // The id has just been appended, so the list size is the position counted from 1: the
        // first system must carry order 1.
        QCOMPARE(value.toObject().value(QStringLiteral("consultation_order")).toInt(), order.size());
    }
    // The priority comes first, then the support systems by points: sleep with 4, then the five
    // with 2. Those five are not grouped by the field that scored them, as immune from the sleep
    // answer stands between respiratory and oral from smoking.
    QCOMPARE(order.mid(0, 7), (QStringList{"skin-hair-nails", "sleep-recovery", "heart-circulation", "respiratory",
                                           "immune-resilience", "oral-dental", "eyes-vision"}));
    QCOMPARE(ranks.at(0), QJsonValue(1));
    QCOMPARE(ranks.at(6), QJsonValue(7));
    // Ranks stop after the seven systems with a priority or support status. The eighth still has a
    // consultation order, but its rank is null.
    QVERIFY(ranks.at(7).isNull());
    // The rest (context from the concerns) keep their display order.
    QCOMPARE(order.at(7), QStringLiteral("blood-nutrient-transport"));
}

void BodySystemAssessmentsTest::negativeWeightsCountAsZero()
{
    // The rule matches because "Yes" is not equal to "no". The statement names no columns, so its
    // values must follow the column order of the table.
    QVERIFY(exec(QStringLiteral("INSERT INTO body_system_rules VALUES('LOCAL-NEG','ears-balance','smoking',"
                                "'not_equal','no',0,0,-5,'Local negative weight.',1)")));
    const QJsonObject ears = systemOf(assess(QJsonObject{{QStringLiteral("smoking"), QStringLiteral("Yes")}}).systems,
                                      QStringLiteral("ears-balance"));
    // A weight of -5 does not cancel the match: the evidence stays, and its weight is raised to 0
    // so that it cannot pull down the points of other rules.
    QCOMPARE(ears.value(QStringLiteral("evidence")).toArray().size(), 1);
    QCOMPARE(ears.value(QStringLiteral("evidence")).toArray().at(0).toObject().value(QStringLiteral("weight")).toInt(),
             0);
    QCOMPARE(ears.value(QStringLiteral("discussion_relevance_points")).toInt(), 0);
    // Evidence but no points, and none of its context fields recorded:
    // baseline, with the evidence's reason as basis and no 35 cap.
    QCOMPARE(ears.value(QStringLiteral("status")).toString(), QStringLiteral("baseline"));
    QCOMPARE(ears.value(QStringLiteral("basis")).toString(), QStringLiteral("Local negative weight."));
    // Quality gives 25 and the single match 16, while coverage and direct wording add nothing. The
    // sum of 41 lies above 35, which shows that the cap is not applied once evidence exists.
    QCOMPARE(ears.value(QStringLiteral("explanation_confidence_percent")).toInt(), 25 + 16);
}

void BodySystemAssessmentsTest::oddIntakeValuesReadAsNotRecorded()
{
    // Objects, lists and numbers where texts belong: no crash, no invented
    // match; a non-empty list still counts as context.
    const QJsonObject intake{{QStringLiteral("diet"), QJsonObject{{QStringLiteral("a"), 1}}},
                             {QStringLiteral("smoking"), QJsonArray{QStringLiteral("Yes")}},
                             {QStringLiteral("blood_pressure"), 150},
                             {QStringLiteral("concerns"), QJsonArray{QStringLiteral("chest pain")}},
                             {QStringLiteral("conditions"), QStringLiteral("Hypertension")},
                             {QStringLiteral("sleep_hours"), QJsonValue()}};
    const Assessment result = assess(intake);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.systems.size(), 16);
    // The number 150 would be a high systolic reading, and the lists hold words that could match
    // as plain text, yet none of these values may trigger a rule in any system.
    for (const QJsonValue &value : result.systems)
        QVERIFY2(value.toObject().value(QStringLiteral("evidence")).toArray().isEmpty(),
                 qPrintable(value.toObject().value(QStringLiteral("id")).toString()));
    const QJsonObject heart = systemOf(result.systems, QStringLiteral("heart-circulation"));
    // The number and the smoking list count as recorded context, but the list under concerns and
    // the plain text under conditions do not show up in it.
    QCOMPARE(heart.value(QStringLiteral("available_context")).toArray(),
             (QJsonArray{QStringLiteral("blood_pressure"), QStringLiteral("smoking")}));
    QCOMPARE(heart.value(QStringLiteral("status")).toString(), QStringLiteral("context_available"));
}

void BodySystemAssessmentsTest::aBrokenTableFailsWithItsError_data()
{
    QTest::addColumn<QString>("sql");
    // Each row breaks one of three tables the assessment reads, so a failure in any of these
    // queries has to reach the caller.
    QTest::newRow("rules table dropped") << "DROP TABLE body_system_rules";
    QTest::newRow("guidance table renamed") << "ALTER TABLE body_system_guidance RENAME TO old_guidance";
    QTest::newRow("systems table dropped") << "DROP TABLE body_systems";
}

void BodySystemAssessmentsTest::aBrokenTableFailsWithItsError()
{
    QFETCH(QString, sql);
    // With foreign keys enforced, SQLite deletes a table's rows before dropping it, and rows in
    // other tables that refer to them could make the drop fail. Switching enforcement off lets the
    // damage go through.
    QVERIFY(exec(QStringLiteral("PRAGMA foreign_keys=OFF")));
    QVERIFY(exec(sql));
    EvidenceMap evidence;
    QString error;
    // The inputs are empty on purpose: the queries run even without anything to match, so a broken
    // table is reported for an empty intake too.
    const QJsonArray systems = buildBodySystemAssessments(m_kb->database(), QJsonObject(), FieldTexts(), FieldNumbers(),
                                                          QJsonObject(), &evidence, &error);
    // A failure gives no partial list: the array is empty and the database's own message is passed
    // on through the error text.
    QVERIFY(systems.isEmpty());
    QVERIFY2(error.contains(QStringLiteral("no such table")), qPrintable(error));
}

VORNEXA_TEST_MAIN_CORE(BodySystemAssessmentsTest)
#include "tst_sections_bodysystemassessments.moc"
