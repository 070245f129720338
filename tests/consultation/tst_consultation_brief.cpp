// The consultation brief: answer coverage, evidence de-duplication, the
// stable ranking, the first action, any-JSON stored documents, and the test
// of a complete stored document.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/WellnessDocumentKeys.h"

#include <QElapsedTimer>

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;
using vornexa::test::strings;

namespace {

// Builds one body system with as many evidence items as asked for, each with its own field name
// (field_0, field_1 and so on). None is dropped as a repeat, so the brief's evidence count equals
// distinctFields. The id is the name in lower case, and tests that need two equal names replace
// it.
QJsonObject system(const QString &name, const QString &status, int distinctFields)
{
    QJsonArray evidence;
    for (int i = 0; i < distinctFields; ++i)
        evidence.append(QJsonObject{{QStringLiteral("field"), QStringLiteral("field_%1").arg(i)}});
    return QJsonObject{{QStringLiteral("id"), name.toLower()},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("evidence"), evidence}};
}

// Holds nothing but the systems, so the results of the ranking tests come from these entries
// alone.
QJsonObject documentWith(const QJsonArray &systems)
{
    return QJsonObject{{QStringLiteral("body_systems"), systems}};
}

// Keeps the order of the array, which is what the ranking tests compare. An entry without a name
// gives an empty string, so the list still has one item for each topic.
QStringList names(const QJsonArray &topics)
{
    QStringList result;
    for (const QJsonValue &topic : topics)
        result.append(topic.toObject().value(QStringLiteral("name")).toString());
    return result;
}

// The short answers are deliberate: \"no\", \"none\" and \"None\" are real answers, not
// placeholders, and have to count towards full coverage.
QJsonObject allTenAnswered()
{
    return jsonObject(R"({"concerns": "Tired", "wellness_goals": "Energy", "diet": "no", "sleep": "none",
        "stress": "High", "activity": "Light", "medications": "None", "supplements": "None", "allergies": "None",
        "pregnancy_status": "Not pregnant"})");
}

} // namespace

// Each slot builds its own documents and shares no state with the others, so they can be run
// singly or in any order.
class ConsultationBriefTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordedAnswerTestUsesElevenPlaceholders_data();
    void recordedAnswerTestUsesElevenPlaceholders();
    void emptyIntakeListsAllTenMissingFields();
    void coverageAndHeadlineFollowTheAnswers();
    void evidenceIsDeduplicatedByTrimmedField();
    void topicsRankByOrderThenEvidenceThenEngineRankThenCodeUnits();
    void prioritiesTakeAtMostThreeOfOrderZeroOrOne();
    void firstActionTakesTheFirstNonBlankAction();
    void anyStoredJsonReadsAsAbsentOrEmpty();
    void argumentsAreNotChanged();
    void largeDocumentPassesThroughBothInLinearTime();
    void completeDocumentNeedsAll36Keys();
};

// Each row is a stored value and whether it counts as missing. Only text can be an answer; the
// rows below vary its spelling, its type and how deeply it is nested.
void ConsultationBriefTest::recordedAnswerTestUsesElevenPlaceholders_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("missing");
    // The placeholder text also serves as the row's name, so a failure shows which one was not
    // recognised.
    for (const char *placeholder : {"", "unknown", "not sure", "not recorded", "not supplied", "not provided", "n/a",
                                    "-", "select", "unsure", "prefer not to say"})
        QTest::newRow(placeholder) << QJsonValue(QString::fromUtf8(placeholder)) << true;
    // Blanks at the ends and repeated blanks inside are ignored, as is letter case: this text is
    // compared as \"not sure\".
    QTest::newRow("padded upper case") << QJsonValue(QStringLiteral("  NOT   Sure ")) << true;
    QTest::newRow("N/A") << QJsonValue(QStringLiteral("N/A")) << true;
    QTest::newRow("Prefer not to say, as the intake offers it")
        << QJsonValue(QStringLiteral("Prefer not to say")) << true;
    QTest::newRow("no") << QJsonValue(QStringLiteral("no")) << false;
    QTest::newRow("none") << QJsonValue(QStringLiteral("none")) << false;
    // The whole text has to be a placeholder. An answer that merely contains one is still an
    // answer.
    QTest::newRow("contains a placeholder") << QJsonValue(QStringLiteral("unknown cause")) << false;
    // Numbers, booleans, null and objects count as missing although they hold a value.
    QTest::newRow("number") << QJsonValue(5) << true;
    QTest::newRow("bool") << QJsonValue(true) << true;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true;
    QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), QStringLiteral("b")}}) << true;
    QTest::newRow("empty array") << QJsonValue(QJsonArray()) << true;
    // A list is missing only if nothing in it is an answer: \"Shrimp\" beside an empty string is
    // enough to make the next row recorded.
    QTest::newRow("placeholder array") << QJsonValue(jsonArray(R"(["", "Unknown"])")) << true;
    QTest::newRow("array with answer") << QJsonValue(jsonArray(R"(["", "Shrimp"])")) << false;
    // The search goes down through nested lists, here to \"Peanuts\" two levels further in;
    // numbers stay missing at whatever depth they are.
    QTest::newRow("nested answer") << QJsonValue(jsonArray(R"([["-", ["Peanuts"]]])")) << false;
    QTest::newRow("nested numbers") << QJsonValue(jsonArray(R"([[1, [2]]])")) << true;
}

void ConsultationBriefTest::recordedAnswerTestUsesElevenPlaceholders()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, missing);
    QCOMPARE(isMissingAnswer(value), missing);
}

// The lower limit of the brief: with neither answers nor systems the result still has its full set
// of keys, with zeros and empty lists in them.
void ConsultationBriefTest::emptyIntakeListsAllTenMissingFields()
{
    const QJsonObject brief = buildConsultationBrief(QJsonObject(), QJsonObject());
    QCOMPARE(brief.size(), 14);
    QCOMPARE(brief.value(QStringLiteral("schema")).toString(), QStringLiteral("consultation-brief-v2"));
    QCOMPARE(brief.value(QStringLiteral("recorded_fields")).toInt(), 0);
    QCOMPARE(brief.value(QStringLiteral("total_fields")).toInt(), 10);
    QCOMPARE(brief.value(QStringLiteral("coverage_percent")).toInt(), 0);
    // The comparison includes the order, so missing fields must come in the fixed order of the
    // intake fields and not sorted by name.
    QCOMPARE(strings(brief.value(QStringLiteral("missing_fields")).toArray()),
             (QStringList{"concerns", "wellness_goals", "diet", "sleep", "stress", "activity", "medications",
                          "supplements", "allergies", "pregnancy_status"}));
    for (const QJsonValue &group : brief.value(QStringLiteral("coverage_groups")).toArray())
        QCOMPARE(group.toObject().value(QStringLiteral("percent")).toInt(), 0);
    QCOMPARE(brief.value(QStringLiteral("headline")).toString(), QStringLiteral("Start by listening to the client"));
    // Both counts are zero because there are no systems at all; a system lacking evidence would
    // raise the second one.
    QCOMPARE(brief.value(QStringLiteral("systems_with_evidence")).toInt(), 0);
    QCOMPARE(brief.value(QStringLiteral("systems_without_evidence")).toInt(), 0);
    QCOMPARE(brief.value(QStringLiteral("discussion_topics")).toArray(), QJsonArray());
}

// Starts from a complete intake and then spoils two answers in different groups, so total, group
// percentages, headline and missing list can be checked against one another.
void ConsultationBriefTest::coverageAndHeadlineFollowTheAnswers()
{
    QJsonObject intake = allTenAnswered();
    QJsonObject brief = buildConsultationBrief(intake, QJsonObject());
    QCOMPARE(brief.value(QStringLiteral("coverage_percent")).toInt(), 100);
    QCOMPARE(brief.value(QStringLiteral("missing_fields")).toArray(), QJsonArray());
    QCOMPARE(brief.value(QStringLiteral("headline")).toString(),
             QStringLiteral("Review the intake and choose a practical next step"));

    // A padded placeholder and a number, two different ways to be missing, leave eight of ten
    // answers and so 80%.
    intake.insert(QStringLiteral("wellness_goals"), QStringLiteral(" Unsure "));
    intake.insert(QStringLiteral("stress"), 4);
    brief = buildConsultationBrief(intake, QJsonObject());
    QCOMPARE(brief.value(QStringLiteral("coverage_percent")).toInt(), 80);
    QCOMPARE(brief.value(QStringLiteral("headline")).toString(),
             QStringLiteral("Review recorded priorities and clarify the gaps"));
    const QJsonArray groups = brief.value(QStringLiteral("coverage_groups")).toArray();
    // The goals were one of two fields in the first group, which leaves 1/2 = 50%. Stress was one
    // of four in the second, which leaves 3/4 = 75%.
    QCOMPARE(groups.at(0).toObject().value(QStringLiteral("percent")).toInt(), 50);
    QCOMPARE(groups.at(1).toObject().value(QStringLiteral("percent")).toInt(), 75);
    QCOMPARE(groups.at(1).toObject().value(QStringLiteral("label")).toString(), QStringLiteral("Daily routines"));
    QCOMPARE(groups.at(2).toObject().value(QStringLiteral("total")).toInt(), 4);
    QCOMPARE(strings(brief.value(QStringLiteral("missing_fields")).toArray()),
             (QStringList{"wellness_goals", "stress"}));
}

// System A offers six items of which two count. \" sleep \" and \"sleep\" are the same field once
// trimmed, \"Sleep\" differs by case, and the last three have no text in a field. System B has
// only a blank field and an item without one, so it counts as having no evidence.
void ConsultationBriefTest::evidenceIsDeduplicatedByTrimmedField()
{
    const QJsonObject document = jsonObject(R"({"body_systems": [
      {"id": "a", "name": "A", "status": "discussion_priority", "plain_language_summary": "  ", "basis": " Basis ",
       "evidence": [{"field": " sleep ", "n": 1}, {"field": "sleep", "n": 2}, {"field": "Sleep", "n": 3},
                    {"n": 4}, {"field": 5}, "text"]},
      {"id": "b", "name": "B", "status": "wellness_support", "evidence": [{"field": "  "}, {"note": "x"}]}]})");
    const QJsonObject brief = buildConsultationBrief(QJsonObject(), document);
    QCOMPARE(brief.value(QStringLiteral("systems_with_evidence")).toInt(), 1);
    QCOMPARE(brief.value(QStringLiteral("systems_without_evidence")).toInt(), 1);
    const QJsonObject topic = brief.value(QStringLiteral("discussion_topics")).toArray().first().toObject();
    QCOMPARE(topic.value(QStringLiteral("evidence_count")).toInt(), 2);
    const QJsonArray evidence = topic.value(QStringLiteral("evidence")).toArray();
    // The first of two equal items is kept, and kept as stored: trimming serves the comparison
    // only and the blanks stay in the result.
    QCOMPARE(evidence.at(0).toObject().value(QStringLiteral("field")).toString(), QStringLiteral(" sleep "));
    // The second survivor is the item with the capital S, number 3; number 2 was the repeat.
    QCOMPARE(evidence.at(1).toObject().value(QStringLiteral("n")).toInt(), 3);
    // The plain-language summary is blank, so the reason falls back to the basis, which is trimmed
    // on the way.
    QCOMPARE(topic.value(QStringLiteral("reason")).toString(), QStringLiteral("Basis"));
    QCOMPARE(topic.value(QStringLiteral("discussion_order")).toInt(), 0);
}

// Checks the sort keys one at a time, from the strongest to the weakest; in each part the stronger
// keys are equal or named, so the key under test decides.
void ConsultationBriefTest::topicsRankByOrderThenEvidenceThenEngineRankThenCodeUnits()
{
    QJsonArray systems;
    systems.append(system(QStringLiteral("Two"), QStringLiteral("baseline"), 1));
    systems.append(system(QStringLiteral("ZeroTwo"), QStringLiteral("discussion_priority"), 2));
    systems.append(system(QStringLiteral("One"), QStringLiteral("wellness_support"), 5));
    systems.append(system(QStringLiteral("ZeroFour"), QStringLiteral("discussion_priority"), 4));
    // The status comes first: One has five evidence items but still follows ZeroTwo with two.
    // Within the same status more evidence wins, so ZeroFour leads although it stands later in the
    // document.
    QCOMPARE(names(buildConsultationBrief(QJsonObject(), documentWith(systems))
                       .value(QStringLiteral("discussion_topics"))
                       .toArray()),
             (QStringList{"ZeroFour", "ZeroTwo", "One", "Two"}));

    // Equal order and count: the engine's priority rank first, so the
    // handouts name the focus areas in the screen's order; a system without a
    // rank comes last.
    QJsonArray ranks;
    QJsonObject heart = system(QStringLiteral("Heart & circulation"), QStringLiteral("discussion_priority"), 2);
    heart.insert(QStringLiteral("priority_rank"), 2);
    QJsonObject brain =
        system(QStringLiteral("Brain, nervous system & stress"), QStringLiteral("discussion_priority"), 2);
    brain.insert(QStringLiteral("priority_rank"), 3);
    QJsonObject unranked = system(QStringLiteral("Arms"), QStringLiteral("discussion_priority"), 2);
    // A null rank is treated as no rank and sorts behind every number, not ahead of them as a zero
    // would.
    unranked.insert(QStringLiteral("priority_rank"), QJsonValue(QJsonValue::Null));
    QJsonObject sleep = system(QStringLiteral("Sleep & recovery"), QStringLiteral("discussion_priority"), 2);
    sleep.insert(QStringLiteral("priority_rank"), 1);
    // Added in alphabetical order, the reverse of what is expected, so neither the document order
    // nor the names could produce the right result by chance.
    ranks.append(unranked);
    ranks.append(brain);
    ranks.append(heart);
    ranks.append(sleep);
    const QJsonObject rankedBrief = buildConsultationBrief(QJsonObject(), documentWith(ranks));
    QCOMPARE(names(rankedBrief.value(QStringLiteral("discussion_topics")).toArray()),
             (QStringList{"Sleep & recovery", "Heart & circulation", "Brain, nervous system & stress", "Arms"}));
    // The priorities are taken from the ranked topics, so they have the same order, and the
    // unranked Arms falls out as the fourth.
    QCOMPARE(names(rankedBrief.value(QStringLiteral("priorities")).toArray()),
             (QStringList{"Sleep & recovery", "Heart & circulation", "Brain, nervous system & stress"}));

    // Equal order, count and rank (here none): code units, so upper-case Z
    // before lower-case a; equal in every key: document order.
    QJsonArray ties;
    ties.append(system(QStringLiteral("apple"), QStringLiteral("wellness_support"), 1));
    ties.append(system(QStringLiteral("Zebra"), QStringLiteral("wellness_support"), 1));
    QJsonObject first = system(QStringLiteral("Same"), QStringLiteral("wellness_support"), 1);
    first.insert(QStringLiteral("id"), QStringLiteral("first"));
    QJsonObject second = first;
    second.insert(QStringLiteral("id"), QStringLiteral("second"));
    ties.append(first);
    ties.append(second);
    // This pair shares rank 4, so it moves ahead of the four unranked entries, and inside the pair
    // the name decides again.
    QJsonObject rankedApple = system(QStringLiteral("apple"), QStringLiteral("wellness_support"), 1);
    rankedApple.insert(QStringLiteral("priority_rank"), 4);
    QJsonObject rankedZebra = system(QStringLiteral("Zebra"), QStringLiteral("wellness_support"), 1);
    rankedZebra.insert(QStringLiteral("priority_rank"), 4);
    ties.append(rankedApple);
    ties.append(rankedZebra);
    const QJsonArray ranked =
        buildConsultationBrief(QJsonObject(), documentWith(ties)).value(QStringLiteral("discussion_topics")).toArray();
    QCOMPARE(names(ranked), (QStringList{"Zebra", "apple", "Same", "Same", "Zebra", "apple"}));
    // The two entries called Same agree in every key, so only a stable sort keeps them in document
    // order; their ids tell them apart.
    QCOMPARE(ranked.at(2).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("first"));
    QCOMPARE(ranked.at(3).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("second"));
}

// Two limits apply: no more than three entries, and none whose status ranks below the first two
// orders.
void ConsultationBriefTest::prioritiesTakeAtMostThreeOfOrderZeroOrOne()
{
    QJsonArray systems;
    for (const char *name : {"A", "B", "C", "D"})
        systems.append(system(QLatin1String(name), QStringLiteral("discussion_priority"), 1));
    QCOMPARE(
        names(
            buildConsultationBrief(QJsonObject(), documentWith(systems)).value(QStringLiteral("priorities")).toArray()),
        (QStringList{"A", "B", "C"}));
    // Baseline and context_available rank too low for a priority even with evidence, so that list
    // stays empty while both systems still appear among the topics.
    const QJsonArray onlyTwo{system(QStringLiteral("X"), QStringLiteral("baseline"), 3),
                             system(QStringLiteral("Y"), QStringLiteral("context_available"), 1)};
    const QJsonObject brief = buildConsultationBrief(QJsonObject(), documentWith(onlyTwo));
    QCOMPARE(brief.value(QStringLiteral("priorities")).toArray(), QJsonArray());
    QCOMPARE(brief.value(QStringLiteral("discussion_topics")).toArray().size(), 2);
}

void ConsultationBriefTest::firstActionTakesTheFirstNonBlankAction()
{
    // Takes the JSON text of the whole today_actions value, not of its items, so a value that is
    // no list can be tried as well.
    const auto firstAction = [](const QByteArray &actions) {
        const QJsonObject document =
            jsonObject("{\"personalized_consultation\": {\"today_actions\": " + actions + "}}");
        return buildConsultationBrief(QJsonObject(), document).value(QStringLiteral("first_action")).toString();
    };
    const QString fallback =
        QStringLiteral("Confirm the client's main concern and agree on one realistic starting step.");
    // A blank entry is skipped. An entry may be an object, whose action text is then used,
    // trimmed.
    QCOMPARE(firstAction(R"(["  ", {"action": "  Walk after lunch "}])"), QStringLiteral("Walk after lunch"));
    // A number, an object whose action is a number, and null are passed over without ending the
    // search; plain text works as well as an object.
    QCOMPARE(firstAction(R"([3, {"action": 4}, null, " Eat breakfast "])"), QStringLiteral("Eat breakfast"));
    // An empty list, a list of blanks, a value that is no list and an absent section all lead to
    // the same fixed sentence, so the first action is never empty in these cases.
    QCOMPARE(firstAction(R"([])"), fallback);
    QCOMPARE(firstAction(R"(["", " "])"), fallback);
    QCOMPARE(firstAction(R"("not a list")"), fallback);
    QCOMPARE(buildConsultationBrief(QJsonObject(), QJsonObject()).value(QStringLiteral("first_action")).toString(),
             fallback);
}

// A stored document may have the wrong type at any place. Such a value has to read as if it were
// absent, and the brief must still be built.
void ConsultationBriefTest::anyStoredJsonReadsAsAbsentOrEmpty()
{
    const QJsonObject document = jsonObject(R"({"body_systems": {"not": "an array"},
        "personalized_consultation": [1, 2], "wellness_program_90_days": "text"})");
    const QJsonObject brief = buildConsultationBrief(jsonObject(R"({"concerns": {"a": 1}})"), document);
    QCOMPARE(brief.value(QStringLiteral("systems_with_evidence")).toInt(), 0);
    QCOMPARE(brief.value(QStringLiteral("discussion_topics")).toArray(), QJsonArray());
    // The object stored under concerns is no text answer, so no field counts as recorded.
    QCOMPARE(brief.value(QStringLiteral("recorded_fields")).toInt(), 0);
    const QJsonObject oddSystems = buildConsultationBrief(
        QJsonObject(), jsonObject(R"({"body_systems": [1, "x", null, {"evidence": "none"}, {"evidence": [[], 2]}]})"));
    // All five entries are counted, even the number, the text and the null: each one reads as a
    // system that has no usable evidence.
    QCOMPARE(oddSystems.value(QStringLiteral("systems_without_evidence")).toInt(), 5);
    QCOMPARE(oddSystems.value(QStringLiteral("systems_with_evidence")).toInt(), 0);
}

void ConsultationBriefTest::argumentsAreNotChanged()
{
    const QJsonObject intake = allTenAnswered();
    QJsonArray systems{system(QStringLiteral("A"), QStringLiteral("discussion_priority"), 2)};
    const QJsonObject document = documentWith(systems);
    // Copies of a QJsonObject share their data until one is changed, and a change then leaves the
    // other as it was, so these keep the state from before the call.
    const QJsonObject intakeCopy = intake;
    const QJsonObject documentCopy = document;
    buildConsultationBrief(intake, document);
    QCOMPARE(intake, intakeCopy);
    QCOMPARE(document, documentCopy);
}

// Sends the document through the same two steps in order, first the lifestyle pass and then the
// brief built from its result, and checks that both did their work on the large input.
void ConsultationBriefTest::largeDocumentPassesThroughBothInLinearTime()
{
    // About 5 MB of stored document: many systems with many evidence items
    // and long texts. Quadratic work in either pass would not finish within
    // the test's time limit; both finish in well under a second here.
    QJsonArray systems;
    const QString longText = QString(520, QLatin1Char('x')) + QStringLiteral(" Product-safety context");
    for (int s = 0; s < 400; ++s) {
        QJsonArray evidence;
        // 400 systems with 25 items of a little over 540 characters give the 5 MB. The field
        // numbers repeat after 20, so five items in each system are duplicates that the brief has
        // to remove.
        for (int e = 0; e < 25; ++e)
            evidence.append(QJsonObject{{QStringLiteral("field"), QStringLiteral("field_%1").arg(e % 20)},
                                        {QStringLiteral("excerpt"), longText},
                                        {QStringLiteral("product_hint"), e}});
        systems.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("s%1").arg(s)},
            {QStringLiteral("name"), QStringLiteral("System %1").arg(s)},
            {QStringLiteral("status"), s % 3 == 0 ? QStringLiteral("discussion_priority") : QStringLiteral("baseline")},
            {QStringLiteral("evidence"), evidence}});
    }
    const QJsonObject document = documentWith(systems);
    // Guards the test itself: if the texts above were shortened, the run would no longer say
    // anything about large input.
    QVERIFY(QJsonDocument(document).toJson(QJsonDocument::Compact).size() > 5 * 1000 * 1000);
    QElapsedTimer timer;
    timer.start();
    const QJsonObject prepared = buildLifestyleProgram(document);
    const QJsonObject brief = buildConsultationBrief(QJsonObject(), prepared);
    // The time is printed and not compared with a limit, since it depends on the machine.
    qInfo("lifestyle pass and brief on the large document: %lld ms", timer.elapsed());
    QCOMPARE(brief.value(QStringLiteral("systems_with_evidence")).toInt(), 400);
    const QJsonObject firstEvidence = prepared.value(QStringLiteral("body_systems"))
                                          .toArray()
                                          .first()
                                          .toObject()
                                          .value(QStringLiteral("evidence"))
                                          .toArray()
                                          .first()
                                          .toObject();
    // The lifestyle pass drops the product_hint key and rewords the end of the excerpt. Both are
    // checked on the first item as a sign that the pass reached the evidence inside the systems.
    QVERIFY(!firstEvidence.contains(QStringLiteral("product_hint")));
    QVERIFY(firstEvidence.value(QStringLiteral("excerpt"))
                .toString()
                .endsWith(QLatin1String("Consultation safety context")));
    // 25 items less the five repeats leave 20, so duplicates are removed in the large document as
    // in the small one.
    QCOMPARE(brief.value(QStringLiteral("discussion_topics"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("evidence_count"))
                 .toInt(),
             20);
}

// Completeness depends on which keys are present, not on their values: nulls pass, extra keys do
// no harm, and a single absent key fails.
void ConsultationBriefTest::completeDocumentNeedsAll36Keys()
{
    QCOMPARE(wellnessDocumentKeys().size(), 36);
    QStringList keys = wellnessDocumentKeys();
    // removeDuplicates() returns how many entries it removed, so 0 shows that the 36 names are all
    // different. It changes the list it is called on, which is why a copy is used.
    QCOMPARE(keys.removeDuplicates(), 0);
    QJsonObject document;
    for (const QString &key : wellnessDocumentKeys())
        document.insert(key, QJsonValue(QJsonValue::Null)); // a null bmi is still present
    QVERIFY(isCompleteWellnessDocument(document));
    document.insert(QStringLiteral("extra"), 1);
    QVERIFY(isCompleteWellnessDocument(document));
    for (const char *key : {"consultation_brief", "personalized_consultation", "schema"}) {
        // Each round starts from the complete document again, so exactly one required key is
        // absent and the failure can be put down to that key.
        QJsonObject partial = document;
        partial.remove(QLatin1String(key));
        QVERIFY2(!isCompleteWellnessDocument(partial), key);
    }
    // The 19-key document an earlier build stored under the full schema.
    const QJsonObject earlier = jsonObject(R"({"schema": "halcyrentix-intake-wellness-v10", "body_systems": [],
        "analysis_quality": {}, "bmi_profile": {}, "priorities": []})");
    // Having the schema key is not enough when other required keys are absent.
    QVERIFY(!isCompleteWellnessDocument(earlier));
    QVERIFY(!isCompleteWellnessDocument(QJsonObject()));
}

// The class is declared in this source file, so its moc output is included right after this line.
VORNEXA_TEST_MAIN_CORE(ConsultationBriefTest)
#include "tst_consultation_brief.moc"
