// The second half of the consultation document built in the engine's order,
// each builder fed from the sections before it: client text that holds
// placeholders reaches every section verbatim, the lifestyle pass owns the
// matrix's sequence and scope, and the result is a complete document.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/WellnessDocumentKeys.h"
#include "knowledge/BmiSection.h"
#include "sections/ClientDiscussionGuide.h"
#include "sections/ConsultationActionMatrix.h"
#include "sections/ContextIntegrity.h"
#include "sections/DecisionSupport.h"
#include "sections/PersonalizedConsultation.h"
#include "sections/PhilippineLifestylePlan.h"
#include "sections/PotentialHealthConsiderations.h"
#include "sections/PreventionReview.h"
#include "sections/WellnessProgram90Days.h"

#include <cmath>

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;

namespace {

// Holds the intake and the sections that the later builders take as input. The tests change only
// the intake, so a difference between two documents comes from there.
struct PartOne
{
    QJsonObject intake;
    QJsonArray bodySystems;
    QJsonObject summary;
    QJsonObject quality;
    QJsonObject scenarios;
    QJsonObject symptomReview;
};

// Parses the given intake and adds the same sections around it for each test. The values are tied
// together: the priority names repeat the system names, and the first key step, "Set a fixed
// bedtime", is looked for again in the program and the brief.
PartOne partOne(const QByteArray &intake)
{
    PartOne in;
    in.intake = jsonObject(intake);
    // The three systems cover three statuses. Only the first two hold evidence, which is where the
    // expected systems_with_evidence of 2 comes from.
    in.bodySystems = jsonArray(R"([
      {"id": "sleep", "name": "Sleep and recovery", "status": "discussion_priority", "basis": "Poor sleep recorded",
       "evidence_strength": "direct", "signal_count": 2, "explanation_confidence_percent": 80,
       "discussion_points": ["Keep one wind-down hour"], "evidence": [{"field": "sleep", "reason": "Poor sleep"}],
       "naturopathic_guidance": [{"type": "simple_tracking", "guidance": "Note bedtime and waking time"}]},
      {"id": "energy", "name": "Energy and metabolism", "status": "wellness_support", "basis": "Afternoon fatigue",
       "evidence_strength": "supporting", "evidence": [{"field": "concerns", "reason": "Tired"}]},
      {"id": "skin", "name": "Skin", "status": "baseline", "evidence": []}])");
    in.summary = jsonObject(R"({"priority_systems": ["Sleep and recovery", "Energy and metabolism"],
                                "key_next_steps": ["Set a fixed bedtime", "Walk after lunch"]})");
    in.quality = jsonObject(R"({"quality_percent": 88, "invalid_fields": [], "missing_required": [],
                                "missing_optional": [{"field": "pulse", "label": "Pulse"}]})");
    in.scenarios = jsonObject(R"({"scenarios": [{"id": "activity-continuation", "driver_id": "activity",
                                                 "recorded_pattern": "Sedentary", "title": "Activity"}]})");
    in.symptomReview = jsonObject(R"({"confirmation_questions": [{"body_system_name": "Sleep and recovery",
                                                                   "prompt": "Do you wake during the night?"}]})");
    return in;
}

// The engine's steps after part one, with the part-one keys standing in.
QJsonObject buildDocument(const PartOne &in)
{
    // Starts with a null under each known key and overwrites the ones that are built here.
    // Sections that no step fills stay present as null, so the key set is complete from the start.
    QJsonObject document;
    for (const QString &key : wellnessDocumentKeys())
        document.insert(key, QJsonValue(QJsonValue::Null));
    // These sections have to be in the document before the lifestyle pass, the prevention review
    // and the brief, because those steps are handed the document itself.
    document.insert(QStringLiteral("body_systems"), in.bodySystems);
    document.insert(QStringLiteral("consultation_summary"), in.summary);
    document.insert(QStringLiteral("analysis_quality"), in.quality);
    document.insert(QStringLiteral("lifestyle_continuation_scenarios"), in.scenarios);
    document.insert(QStringLiteral("symptom_conversation_review"), in.symptomReview);

    // Comes first because decision support, the guide, the plan and the action matrix all take its
    // result.
    const QJsonObject pc =
        buildPersonalizedConsultation(in.intake, in.bodySystems, in.summary, in.quality, true, 22.96);
    const QJsonObject integrity = buildContextIntegrity(in.intake, in.quality, true);
    // Needs both the integrity section and the personalized consultation, and its own result goes
    // on to the action matrix.
    const QJsonObject decision = buildDecisionSupport(in.quality, integrity, in.bodySystems, pc);
    const QJsonObject guide = buildClientDiscussionGuide(in.intake, in.bodySystems, in.symptomReview, in.scenarios, pc);
    const QJsonObject plan = buildPhilippineLifestylePlan(in.intake, in.bodySystems, pc);
    document.insert(QStringLiteral("personalized_consultation"), pc);
    document.insert(QStringLiteral("context_integrity"), integrity);
    document.insert(QStringLiteral("decision_support"), decision);
    document.insert(QStringLiteral("client_discussion_guide"), guide);
    document.insert(QStringLiteral("philippine_lifestyle_plan"), plan);
    document.insert(QStringLiteral("wellness_program_90_days"), buildWellnessProgram90Days(in.intake, plan));
    document.insert(QStringLiteral("consultation_action_matrix"),
                    buildConsultationActionMatrix(in.intake, in.bodySystems, pc, decision));
    // Takes the whole document and returns its replacement. It must run after the matrix and the
    // 90-day program are stored, since it sets texts in them, and before the next two steps, so
    // that they read the final texts.
    document = buildLifestyleProgram(document);
    document.insert(QStringLiteral("prevention_review"), buildPreventionReview(in.intake, document));
    // Last, so that the brief is built from a document that already holds the prevention review.
    document.insert(QStringLiteral("consultation_brief"), buildConsultationBrief(in.intake, document));
    return document;
}

// Walks arrays and objects to any depth and appends the string values it meets. Object keys are
// not collected, and numbers, booleans and nulls are passed over.
void collectStrings(const QJsonValue &value, QStringList &strings)
{
    if (value.isString())
        strings.append(value.toString());
    else if (value.isArray())
        for (const QJsonValue &element : value.toArray())
            collectStrings(element, strings);
    else if (value.isObject())
        for (const QJsonValue &member : value.toObject())
            collectStrings(member, strings);
}

} // namespace

// The slots run the chain through buildDocument() and then look at the finished document, so they
// catch faults between builders that a test of one section would not show. The BMI test is the
// exception: it calls three builders directly with the same number.
class DocumentChainTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientTextWithPlaceholdersReachesEverySectionVerbatim();
    void lifestylePassOwnsTheStoredMatrixAndProgramTexts();
    void chainedDocumentIsComplete();
    void everySectionPrintsTheSameRoundedBmi_data();
    void everySectionPrintsTheSameRoundedBmi();
};

void DocumentChainTest::clientTextWithPlaceholdersReachesEverySectionVerbatim()
{
    const QJsonObject document = buildDocument(partOne(R"({
      "name": "Lia%2 Cruz", "age": "34", "concerns": "No fever %1 and %9", "wellness_goals": "Walk %2 more",
      "followup_preference": "Friday %1", "readiness": "ready to begin", "allergies": ["Shrimp %1"],
      "medications": "None", "supplements": "None", "pregnancy_status": "Not pregnant"})"));
    QStringList strings;
    collectStrings(document, strings);
    // The first text of a pair finds the strings that quote the client, and the second is what
    // such a string must contain in full. "Walk %" includes the percent sign because the key step
    // "Walk after lunch" would otherwise be found too and fail.
    const QList<QPair<QString, QString>> expected = {{QStringLiteral("Lia"), QStringLiteral("Lia%2")},
                                                     {QStringLiteral("fever"), QStringLiteral("fever %1 and %9")},
                                                     {QStringLiteral("Walk %"), QStringLiteral("Walk %2 more")},
                                                     {QStringLiteral("Friday"), QStringLiteral("Friday %1")},
                                                     {QStringLiteral("Shrimp"), QStringLiteral("Shrimp %1")}};
    for (const auto &pair : expected) {
        // Counts the matches so that a pair cannot pass merely because no section quotes the
        // client's text.
        int seen = 0;
        for (const QString &text : strings) {
            if (!text.contains(pair.first))
                continue;
            ++seen;
            // Prints the whole offending string, which usually shows at once which builder
            // produced it.
            QVERIFY2(text.contains(pair.second), qPrintable(text));
        }
        QVERIFY2(seen > 0, qPrintable(pair.first));
    }
    const QString summary = document.value(QStringLiteral("personalized_consultation"))
                                .toObject()
                                .value(QStringLiteral("consultation_summary_text"))
                                .toString();
    // The line breaks on both sides demand a complete line with the full name; the loop above only
    // checked the part "Lia%2".
    QVERIFY(summary.contains(QLatin1String("\nClient: Lia%2 Cruz\n")));
}

void DocumentChainTest::lifestylePassOwnsTheStoredMatrixAndProgramTexts()
{
    const QJsonObject document = buildDocument(partOne(R"({"name": "Ana", "age": 40, "blood_pressure": "182/100",
        "wellness_goals": "Sleep better", "readiness": "considering"})"));
    const QJsonObject matrix = document.value(QStringLiteral("consultation_action_matrix")).toObject();
    // The lifestyle pass runs after buildConsultationActionMatrix(), so this scope and the
    // sequence below must be the texts that it leaves in the stored section.
    QCOMPARE(matrix.value(QStringLiteral("scope")).toString(),
             QStringLiteral("Recorded intake, practical lifestyle actions and follow-up; not a diagnosis."));
    QCOMPARE(matrix.value(QStringLiteral("consultation_sequence")).toArray().first().toString(),
             QStringLiteral("Explain the recorded focus"));
    QCOMPARE(matrix.value(QStringLiteral("source")).toString(), QStringLiteral("validated_client_intake_v9"));
    const QJsonObject program = document.value(QStringLiteral("wellness_program_90_days")).toObject();
    const QJsonArray phases = program.value(QStringLiteral("phases")).toArray();
    QCOMPARE(phases.size(), 5);
    QCOMPARE(phases.at(4).toObject().value(QStringLiteral("period_label")).toString(), QString::fromUtf8("Days 61–90"));
    // The sentence ends with the first key step from partOne(), which shows that the step
    // travelled through the personalized consultation and the plan into the program.
    QCOMPARE(
        phases.at(1).toObject().value(QStringLiteral("objective")).toString(),
        QStringLiteral("Combine one food or hydration choice with this result-linked action: Set a fixed bedtime"));

    // The intake gives a blood pressure of 182/100, and the confirmation with the priority
    // prompt_review has to lead the list.
    const QJsonObject prevention = document.value(QStringLiteral("prevention_review")).toObject();
    QCOMPARE(prevention.value(QStringLiteral("confirmations"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("priority"))
                 .toString(),
             QStringLiteral("prompt_review"));
    QCOMPARE(prevention.value(QStringLiteral("opportunity_count")).toInt(), 1);
    const QJsonObject brief = document.value(QStringLiteral("consultation_brief")).toObject();
    // The brief names the same step as the program, so both must pick the first entry of
    // key_next_steps.
    QCOMPARE(brief.value(QStringLiteral("first_action")).toString(), QStringLiteral("Set a fixed bedtime"));
    QCOMPARE(brief.value(QStringLiteral("systems_with_evidence")).toInt(), 2);
    const QJsonObject decision = document.value(QStringLiteral("decision_support")).toObject();
    // Goal 25 + traced 35 + tracked 25; the safety context is incomplete.
    QCOMPARE(decision.value(QStringLiteral("plan_coherence_percent")).toInt(), 85);
    // The intake says "considering", so this is a status of the matrix and not a copy of the
    // client's answer.
    QCOMPARE(matrix.value(QStringLiteral("readiness")).toString(), QStringLiteral("ready_to_discuss"));
}

void DocumentChainTest::chainedDocumentIsComplete()
{
    // An empty intake is the hardest case for completeness: the builders get no answers at all and
    // must still return their sections.
    const QJsonObject document = buildDocument(partOne("{}"));
    // The number guards the key list in both directions. A section stored under a misspelled name
    // would add a key to those already set to null, and a key added to the list on purpose means
    // that this number has to change too.
    QCOMPARE(document.size(), 36);
    QVERIFY(isCompleteWellnessDocument(document));
}

void DocumentChainTest::everySectionPrintsTheSameRoundedBmi_data()
{
    QTest::addColumn<double>("bmi");
    QTest::addColumn<QString>("printed");
    // Whole results are printed without a decimal part: 22.96 becomes "23", not "23.0".
    QTest::newRow("22.96") << 22.96 << "23";
    // Rounds up to 25 although the value itself is below 25, which matters for the last check of
    // the test.
    QTest::newRow("24.99") << 24.99 << "25";
    // This row and the next rule out two simple methods. Rounding the exact stored value would
    // turn 29.95 into 29.9, and rounding ten times the value would turn the neighbour of 26.05
    // into 26.1. The expected results are 30 and 26.
    QTest::newRow("29.95 is stored just below its decimal value") << 29.95 << "30";
    // Ten times this double rounds to 260.5; its decimal value is below the half.
    QTest::newRow("just below 26.05") << std::nextafter(26.05, 0.0) << "26";
    // 31.25 is stored exactly, so this is a true tie. It goes up to 31.3; rounding a half to the
    // even digit would give 31.2.
    QTest::newRow("31.25") << 31.25 << "31.3";
}

void DocumentChainTest::everySectionPrintsTheSameRoundedBmi()
{
    QFETCH(double, bmi);
    QFETCH(QString, printed);
    const QJsonObject profile = buildBmiSection(true, bmi);
    // The stored number must be the rounded one too, so that a reader of value and a reader of
    // display see the same figure.
    QCOMPARE(profile.value(QStringLiteral("value")).toDouble(), printed.toDouble());
    // Including " kg" in the prefix pins the end of the number: "23.0 kg" or "23.4 kg" would not
    // pass for "23".
    QVERIFY2(profile.value(QStringLiteral("display")).toString().startsWith(printed + QStringLiteral(" kg")),
             qPrintable(profile.value(QStringLiteral("display")).toString()));
    QVERIFY(bmiContextText(true, bmi).startsWith(printed + QString::fromUtf8(" \u00b7 ")));
    // Intake and systems are empty, so the BMI is the only input that can shape the
    // considerations.
    const QJsonArray considerations = buildPotentialHealthConsiderations(QJsonObject(), QJsonArray(), true, bmi);
    const QString basis = considerations.first().toObject().value(QStringLiteral("basis")).toString();
    // The condition uses the raw value, not the printed one. 24.99 prints as 25 but is below 25.0,
    // so no BMI basis is demanded for it; 29.95 has to appear as "Validated adult BMI 30 kg".
    if (bmi >= 25.0)
        QVERIFY2(basis.startsWith(QStringLiteral("Validated adult BMI %1 kg").arg(printed)), qPrintable(basis));
}

VORNEXA_TEST_MAIN_CORE(DocumentChainTest)
#include "tst_sections_documentchain.moc"
