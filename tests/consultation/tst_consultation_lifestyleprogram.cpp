// The lifestyle-only pass and the product-neutral rewrite it starts with,
// on current, legacy and malformed stored documents.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/ProductNeutral.h"

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;

namespace {

// Feeds small stored documents to makeProductNeutral and buildLifestyleProgram and compares the
// JSON that comes back with fixed expectations. The rewrite is tested first on its own, over keys,
// phrases and plain values, and then as part of the whole pass, where the stored program_version
// decides whether phases are rebuilt or kept. Most program tests go through programOf to reach the
// ninety-day section, and endDays reduces its phases to a list of numbers in which a phase without
// end_day reads as 0. The tests share no state, so they can run alone or in any order.
QList<int> endDays(const QJsonObject &program)
{
    QList<int> days;
    for (const QJsonValue &phase : program.value(QStringLiteral("phases")).toArray())
        days.append(phase.toObject().value(QStringLiteral("end_day")).toInt());
    return days;
}

// Gives an empty object when the section is missing or is not an object, so a test that has to
// tell those cases apart must look at the document itself.
QJsonObject programOf(const QJsonObject &document)
{
    return document.value(QStringLiteral("wellness_program_90_days")).toObject();
}

} // namespace

// Qt Test calls the private slots as test cases. A slot whose name ends in _data is not a test: it
// fills the table of rows for the slot of the same name, which then runs once per row.
class LifestyleProgramTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productKeysAreDroppedAtEveryDepth_data();
    void productKeysAreDroppedAtEveryDepth();
    void productPhrasesAreRewrittenCaseSensitively_data();
    void productPhrasesAreRewrittenCaseSensitively();
    void nonTextValuesPassUnchanged();
    void legacyProgramGetsNeutralCheckpoints();
    void currentProgramKeepsItsPhases();
    void secondPassChangesNothing();
    void absentOrEmptySectionsStayAbsent();
    void malformedProgramReadsAsEmpty();
};

// Each row is a key and whether it survives. The rows fix three rules: letter case does not
// matter, a match inside a longer word counts, and combination_rule is matched only as a whole
// key.
void LifestyleProgramTest::productKeysAreDroppedAtEveryDepth_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Product_Name") << "Product_Name" << false;
    QTest::newRow("suggested_products") << "suggested_products" << false;
    QTest::newRow("retail_price_php") << "retail_price_php" << false;
    QTest::newRow("CATALOG_ref") << "CATALOG_ref" << false;
    QTest::newRow("package_estimate") << "package_estimate" << false;
    QTest::newRow("combination_rule") << "combination_rule" << false;
    QTest::newRow("Combination_Rule") << "Combination_Rule" << false;
    // One letter more than the dropped key, so a prefix or substring match on combination_rule
    // would fail here.
    QTest::newRow("combination_rules") << "combination_rules" << true;
    QTest::newRow("reproductive_health") << "reproductive_health" << true;
    // The exemption for "reproductive" covers the whole key, even though "product" turns up a
    // second time after the underscore.
    QTest::newRow("reproductive_product") << "reproductive_product" << true;
    // Dropped although it has nothing to do with products: the letters "product" at the start are
    // enough, with no check for a word boundary.
    QTest::newRow("productive_hours") << "productive_hours" << false;
    QTest::newRow("status") << "status" << true;
}

// Puts the key under test at the top level and again inside an object that sits in an array, so a
// rewrite that stops at arrays or at the first level fails on the inner check.
void LifestyleProgramTest::productKeysAreDroppedAtEveryDepth()
{
    QFETCH(QString, key);
    QFETCH(bool, kept);
    QJsonObject inner{{key, 1}, {QStringLiteral("other"), 2}};
    const QJsonObject document{{QStringLiteral("outer"), QJsonArray{QJsonObject{{QStringLiteral("inner"), inner}}}},
                               {key, 3}};
    const QJsonObject result = makeProductNeutral(document).toObject();
    QCOMPARE(result.contains(key), kept);
    const QJsonObject rewrittenInner =
        result.value(QStringLiteral("outer")).toArray().first().toObject().value(QStringLiteral("inner")).toObject();
    QCOMPARE(rewrittenInner.contains(key), kept);
    // Guards the check before it. If the whole inner object were lost, contains(key) would be
    // false and the rows with kept == false would pass for the wrong reason.
    QCOMPARE(rewrittenInner.value(QStringLiteral("other")).toInt(), 2);
}

void LifestyleProgramTest::productPhrasesAreRewrittenCaseSensitively_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rewritten");
    QTest::newRow("safety value") << "product_safety_context"
                                  << "consultation_safety_context";
    // Differs from the row above only in its first letter. Unlike keys, text is matched with its
    // case, so this one stays.
    QTest::newRow("capitalised value kept") << "Product_safety_context"
                                            << "Product_safety_context";
    QTest::newRow("safety phrase") << "Product-safety context: none"
                                   << "Consultation safety context: none";
    // Removing the opening clause moves the start of the sentence, so the replacement must also
    // supply the capital in "Can".
    QTest::newRow("before discussing") << "Before discussing products, can we complete medicines?"
                                       << "Can we complete medicines?";
    QTest::newRow("record medicines") << "Record current medicines and allergies before discussing any product."
                                      << "Record current medicines and allergies.";
    QTest::newRow("catalog match") << "Do not treat a catalog match as treatment for a reported condition"
                                   << "Confirm the client's current concerns and goals";
    // Both places must change; a rewrite that stops after the first hit leaves the second phrase
    // as it was.
    QTest::newRow("two occurrences") << "Product-safety context / Product-safety context"
                                     << "Consultation safety context / Consultation safety context";
    QTest::newRow("lower case phrase kept") << "product-safety context"
                                            << "product-safety context";
}

// Runs the same text bare and as an array element, since strings inside containers are reached by
// another route than a string passed in directly.
void LifestyleProgramTest::productPhrasesAreRewrittenCaseSensitively()
{
    QFETCH(QString, text);
    QFETCH(QString, rewritten);
    QCOMPARE(makeProductNeutral(text).toString(), rewritten);
    QCOMPARE(makeProductNeutral(QJsonArray{text}).toArray().first().toString(), rewritten);
}

// Numbers, booleans and null hold no phrase to rewrite and must keep their JSON type as well as
// their value; null must not turn into an empty string or an undefined value.
void LifestyleProgramTest::nonTextValuesPassUnchanged()
{
    QCOMPARE(makeProductNeutral(QJsonValue(4.5)), QJsonValue(4.5));
    QCOMPARE(makeProductNeutral(QJsonValue(true)), QJsonValue(true));
    QCOMPARE(makeProductNeutral(QJsonValue(QJsonValue::Null)), QJsonValue(QJsonValue::Null));
}

// A version other than the current one makes the pass rebuild each phase from its position and
// discard what was stored in it. Seven phases are used because that is more than there are
// different end days.
void LifestyleProgramTest::legacyProgramGetsNeutralCheckpoints()
{
    QJsonArray phases;
    for (int i = 0; i < 7; ++i)
        phases.append(
            QJsonObject{{QStringLiteral("title"), QStringLiteral("Old %1").arg(i)}, {QStringLiteral("start_day"), i}});
    const QJsonObject document{
        {QStringLiteral("wellness_program_90_days"),
         QJsonObject{{QStringLiteral("program_version"), QStringLiteral("consultation-program-v1")},
                     {QStringLiteral("phases"), phases},
                     {QStringLiteral("status"), QStringLiteral("estimate")}}}};
    const QJsonObject program = programOf(buildLifestyleProgram(document));
    // Positions 0 to 4 give 7, 15, 30, 60 and 90, and positions 5 and 6 stay at 90 instead of
    // running past the end. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(endDays(program), (QList<int>{7, 15, 30, 60, 90, 90, 90}));
    const QJsonObject last = program.value(QStringLiteral("phases")).toArray().last().toObject();
    // QJsonObject returns its keys sorted, so the expected list must be in alphabetical order. The
    // stored start_day is gone, which shows that the phase was replaced and not merged.
    QCOMPARE(last.keys(),
             (QStringList{"end_day", "lifestyle_action", "objective", "period_label", "review_prompt", "title"}));
    QCOMPARE(last.value(QStringLiteral("period_label")).toString(), QStringLiteral("Day 90"));
    QCOMPARE(last.value(QStringLiteral("title")).toString(), QStringLiteral("Lifestyle follow-up"));
    // The stored version is left as it was, so a later pass takes the legacy route again;
    // secondPassChangesNothing depends on that route being repeatable.
    QCOMPARE(program.value(QStringLiteral("program_version")).toString(), QStringLiteral("consultation-program-v1"));
    QCOMPARE(program.value(QStringLiteral("status")).toString(), QStringLiteral("lifestyle_only"));

    // A missing version counts as legacy; an empty phases array stays empty.
    const QJsonObject unversioned =
        programOf(buildLifestyleProgram(jsonObject(R"({"wellness_program_90_days": {"phases": [{"title": "x"}]}})")));
    QCOMPARE(endDays(unversioned), QList<int>{7});
    const QJsonObject empty = programOf(
        buildLifestyleProgram(jsonObject(R"({"wellness_program_90_days": {"program_version": "v0", "phases": []}})")));
    QCOMPARE(empty.value(QStringLiteral("phases")).toArray(), QJsonArray());
}

// With the current version the phases keep their days and labels, while the review prompt and the
// three program texts are overwritten with fixed wording. Each of those starts as "old", so a text
// that was skipped shows up at once.
void LifestyleProgramTest::currentProgramKeepsItsPhases()
{
    const QJsonObject document = jsonObject(R"({"wellness_program_90_days": {
        "program_version": "consultation-lifestyle-program-v2", "checkpoints": [7, 15],
        "activation_rule": "old", "estimate_scope": "old", "success_measure": "old",
        "phases": [{"start_day": 1, "end_day": 7, "period_label": "Days 1–7", "review_prompt": "old"}]}})");
    const QJsonObject program = programOf(buildLifestyleProgram(document));
    const QJsonObject phase = program.value(QStringLiteral("phases")).toArray().first().toObject();
    QCOMPARE(phase.value(QStringLiteral("start_day")).toInt(), 1);
    // The label holds an en dash, which is outside ASCII, so the expected bytes are decoded as
    // UTF-8 before the comparison.
    QCOMPARE(phase.value(QStringLiteral("period_label")).toString(), QString::fromUtf8("Days 1–7"));
    QCOMPARE(phase.value(QStringLiteral("review_prompt")).toString(),
             QStringLiteral("Discuss what was manageable and what to adapt next."));
    QCOMPARE(program.value(QStringLiteral("checkpoints")).toArray(), (QJsonArray{7, 15}));
    QCOMPARE(program.value(QStringLiteral("activation_rule")).toString(),
             QStringLiteral("Choose practical lifestyle actions together and review the client's own observations."));
    QCOMPARE(program.value(QStringLiteral("estimate_scope")).toString(),
             QStringLiteral("Review checkpoints are flexible; they do not predict health improvement."));
    QCOMPARE(program.value(QStringLiteral("success_measure")).toString(),
             QStringLiteral("Track routine consistency and the client's own observations."));
}

// Stored documents may go through the pass more than once, so its output must be a fixed point.
// The input joins a legacy program, a product key and a product phrase, which makes the first pass
// do real work before the second is compared with it.
void LifestyleProgramTest::secondPassChangesNothing()
{
    const QJsonObject document = jsonObject(R"({
        "wellness_program_90_days": {"program_version": "old", "phases": [{}, {}, {}, {}, {}, {}]},
        "consultation_action_matrix": {"rows": [], "scope": "builder scope", "product_match": 1},
        "personalized_consultation": {"today_actions": ["Before discussing products, can we complete this?"]}})");
    const QJsonObject once = buildLifestyleProgram(document);
    const QJsonObject twice = buildLifestyleProgram(once);
    QCOMPARE(twice, once);
    QVERIFY(
        !once.value(QStringLiteral("consultation_action_matrix")).toObject().contains(QStringLiteral("product_match")));
    QCOMPARE(document.value(QStringLiteral("consultation_action_matrix"))
                 .toObject()
                 .value(QStringLiteral("scope"))
                 .toString(),
             QStringLiteral("builder scope")); // the argument is not changed
}

// The pass must not create a section that the document lacks, nor fill an empty one with the
// status and fixed texts that a real program gets.
void LifestyleProgramTest::absentOrEmptySectionsStayAbsent()
{
    const QJsonObject none = buildLifestyleProgram(jsonObject(R"({"schema": "halcyrentix-intake-wellness-v10"})"));
    QVERIFY(!none.contains(QStringLiteral("wellness_program_90_days")));
    QVERIFY(!none.contains(QStringLiteral("consultation_action_matrix")));
    const QJsonObject empty =
        buildLifestyleProgram(jsonObject(R"({"wellness_program_90_days": {}, "consultation_action_matrix": {}})"));
    QCOMPARE(empty.value(QStringLiteral("wellness_program_90_days")).toObject(), QJsonObject());
    QCOMPARE(empty.value(QStringLiteral("consultation_action_matrix")).toObject(), QJsonObject());
}

void LifestyleProgramTest::malformedProgramReadsAsEmpty()
{
    // A program stored as text, and one whose phases are not objects: no
    // crash, the text is left alone, and odd phases read as empty ones.
    const QJsonObject text = buildLifestyleProgram(jsonObject(
        R"({"wellness_program_90_days": "ninety days", "consultation_action_matrix": [1, 2], "other": {"a": 1}})"));
    QCOMPARE(text.value(QStringLiteral("wellness_program_90_days")).toString(), QStringLiteral("ninety days"));
    QCOMPARE(text.value(QStringLiteral("consultation_action_matrix")).toArray(), (QJsonArray{1, 2}));
    QCOMPARE(text.value(QStringLiteral("other")).toObject(), QJsonObject({{QStringLiteral("a"), 1}}));

    // The three entries that are not objects keep their places, so the count stays 4 and the last
    // phase is still at index 3. Being read as empty, they come out with nothing but the prompt
    // that the current version's route sets on each phase.
    const QJsonObject odd = programOf(buildLifestyleProgram(jsonObject(R"({"wellness_program_90_days": {
        "program_version": "consultation-lifestyle-program-v2", "phases": ["text", 3, null, {"title": "kept"}]}})")));
    const QJsonArray phases = odd.value(QStringLiteral("phases")).toArray();
    QCOMPARE(phases.size(), 4);
    QCOMPARE(phases.at(0).toObject().keys(), QStringList{"review_prompt"});
    QCOMPARE(phases.at(3).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("kept"));

    const QJsonObject phasesText = programOf(buildLifestyleProgram(
        jsonObject(R"({"wellness_program_90_days": {"program_version": "old", "phases": "none"}})")));
    QCOMPARE(phasesText.value(QStringLiteral("phases")).toArray(), QJsonArray());
}

// The class is defined in a .cpp file, so the moc output must be included after it; without that,
// the meta-object code that Q_OBJECT declares is not built and the program does not link.
VORNEXA_TEST_MAIN_CORE(LifestyleProgramTest)
#include "tst_consultation_lifestyleprogram.moc"
