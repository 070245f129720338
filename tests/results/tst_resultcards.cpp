// The report cards of the result workspace, one table per card family, with
// the edge cases of each family as rows.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "charts/BmiRangeWidget.h"
#include "charts/ReportPresentation.h"
#include "consultation/core/ReportTranslation.h"
#include "knowledge/BmiSection.h"
#include "results/ActionPathCard.h"
#include "results/ClientContextCards.h"
#include "results/ConsultationOverviewCard.h"
#include "results/DiscussionGuideCard.h"
#include "results/DriverCards.h"
#include "results/HealthContextCards.h"
#include "results/LifestyleCards.h"
#include "results/OverviewCards.h"
#include "results/PersonalPlanSection.h"
#include "results/ReportContextCard.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using vornexa::test::jsonObject;

namespace {

// One card built on a page of its own from a consultation document.
struct Card
{
    // Owns the page layout, the presentation and, once added to the page, the card itself, so root
    // and pointers found under it are valid no longer than this Card.
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    WorkspaceValues values;
    QWidget *root = nullptr;

    // The consultation is wrapped in a full record and run through WorkspaceValues::derive()
    // before make sees it. A card therefore shows derived values, which can hold more than the
    // test's document did. The language goes into the same call, and the last two pointers of the
    // build are null.
    Card(const QJsonObject &consultation, const std::function<QWidget *(const WorkspaceBuild &)> &make,
         const QJsonObject &client = QJsonObject(), const QJsonObject &extra = QJsonObject(),
         const QString &language = QStringLiteral("en"))
    {
        // extra comes first and the two inserts follow, so a client or wellness_consultation key
        // inside extra is replaced by the arguments.
        QJsonObject record = extra;
        record.insert(QStringLiteral("client"), client);
        record.insert(QStringLiteral("wellness_consultation"), consultation);
        values = WorkspaceValues::derive(record, language);
        auto *page = new QVBoxLayout(dialog.get());
        auto *presentation = new ReportPresentation(dialog.get());
        const WorkspaceBuild build{values, page, presentation, dialog.get(), nullptr, nullptr};
        root = make(build);
        // A builder may return null. Searches then start at the dialog, which still covers
        // whatever was placed on the page directly.
        if (root)
            page->addWidget(root);
        else
            root = dialog.get();
    }

    // Texts of the labels whose property is set (any value but false).
    QStringList texts(const char *property) const
    {
        QStringList result;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            const QVariant value = label->property(property);
            // A flag stored as the bool false counts as not set, but an empty string or a 0 does
            // count, so a label marked with an empty value is still listed.
            if (value.isValid() && !(value.type() == QVariant::Bool && !value.toBool()))
                result << label->text();
        }
        return result;
    }
    QString named(const char *name) const
    {
        auto *label = root->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    QList<QFrame *> frames(const char *property) const
    {
        QList<QFrame *> result;
        for (QFrame *frame : root->findChildren<QFrame *>()) {
            // QLabel derives from QFrame, so the search returns labels too, and the cast drops
            // them. Unlike texts(), a property holding false counts here, because the test asks
            // just for a valid value.
            if (!qobject_cast<QLabel *>(frame) && frame->property(property).isValid())
                result << frame;
        }
        return result;
    }
};

QJsonArray objects(int count, const std::function<QJsonObject(int)> &make)
{
    // make receives 0 to count - 1 in order, so a title built from the index tells a test which
    // entries a capped list kept.
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(make(i));
    return array;
}

// Row and column of a widget in the grid that holds it.
QPoint cell(QWidget *widget)
{
    // The parent's own layout may be a box with the grid nested inside it. The cast then gives
    // null, and the fallback looks through the grids below the parent for the one that holds this
    // widget.
    auto *grid = qobject_cast<QGridLayout *>(widget->parentWidget()->layout());
    if (!grid) {
        for (QGridLayout *candidate : widget->parentWidget()->findChildren<QGridLayout *>()) {
            if (candidate->indexOf(widget) >= 0)
                grid = candidate;
        }
    }
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    if (grid && grid->indexOf(widget) >= 0)
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    // The column comes first, as x, and the row second: QPoint(1, 2) is the second column of the
    // third row, counted from zero. A widget found in no grid gives (-1, -1).
    return QPoint(column, row);
}

} // namespace

// The card tests share one path: a JSON document goes into Card, which derives the workspace
// values and calls one builder, and the finished widgets are found again by object name or dynamic
// property. Those names and properties are thus part of what the builders must keep, even where a
// change would not alter the look. Level and text helpers are also called directly, which
// separates a wrong rule from a wrong layout.
class ResultCardsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overviewSummaryFillsItsTemplates_data();
    void overviewSummaryFillsItsTemplates();
    void systemNamesAreSummarised_data();
    void systemNamesAreSummarised();
    void aLevelWithoutSystemsHasALegendButNoSegment();
    void driversAndPreventionShowTheirFallbacksAndGrid();
    void healthContextCapsItsListsAndFallsBackWithoutABmi();
    void healthContextGivesTheOneReasonWithoutABmi_data();
    void healthContextGivesTheOneReasonWithoutABmi();
    void discussionGuideCapsQuestionsAndClosesWithTheLastStep();
    void discussionGuideKeepsTheClientsAnswerWhateverItReads_data();
    void discussionGuideKeepsTheClientsAnswerWhateverItReads();
    void lifestylePlanCapsItemsAndComparesAvoidExactly();
    void programIntroFallsBackOnlyWhenTheRuleIsMissing();
    void actionPathCapsGroupsTopicsAndCyclesTrackingPrompts();
    void reportContextReadsAMissingQualityAsZero();
    void sourcesCardGradesMetricsAndLaysOutGates_data();
    void sourcesCardGradesMetricsAndLaysOutGates();
    void sourcesCardShowsChecksOnlyWhenThereAreAny();
    void clientContextShowsMeasuresAsRecordedAndFiveDailyPatterns();
    void personalPlanLevelsFollowTheirThresholds_data();
    void personalPlanLevelsFollowTheirThresholds();
    void personalPlanColumnsGapsAndToggles();
    void lifestyleItemCardPicksDetailRecipeAndMeta_data();
    void lifestyleItemCardPicksDetailRecipeAndMeta();
    void wellnessScoreShowsTheUnavailableLineForAModelThatIsNotReady();
};

void ResultCardsTest::overviewSummaryFillsItsTemplates_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("support");
    QTest::addColumn<QString>("text");
    QTest::newRow("one and one") << 1 << 1
                                 << "The intake highlights 1 priority area to discuss first and 1 support area to "
                                    "strengthen with practical wellness steps.";
    QTest::newRow("plural") << 2 << 3
                            << "The intake highlights 2 priority areas to discuss first and 3 support areas to "
                               "strengthen with practical wellness steps.";
    // With no priority area the sentence changes as a whole and does not say "0 priority areas".
    // When support is zero as well, a third text without numbers takes over.
    QTest::newRow("support only") << 0 << 3
                                  << "No priority area was highlighted. Begin with the 3 support areas, then review "
                                     "the remaining systems together.";
    QTest::newRow("nothing") << 0 << 0
                             << "No focused area was highlighted from the saved intake. Review the client\u2019s goals "
                                "and the available body-system context together.";
}

void ResultCardsTest::overviewSummaryFillsItsTemplates()
{
    QFETCH(int, priority);
    QFETCH(int, support);
    QFETCH(QString, text);
    QCOMPARE(OverviewCards::summaryText(priority, support), text);
}

void ResultCardsTest::systemNamesAreSummarised_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList() << "None highlighted";
    QTest::newRow("three") << QStringList{"A", "B", "C"} << "A, B, C";
    // Three names are the limit: five names print A, B, C and leave 5 - 3 = 2 for the tail.
    // Exactly three fit without a tail, as the row above shows.
    QTest::newRow("five") << QStringList{"A", "B", "C", "D", "E"} << "A, B, C +2 more";
}

void ResultCardsTest::systemNamesAreSummarised()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QCOMPARE(OverviewCards::summarizeSystemNames(names), text);
}

void ResultCardsTest::aLevelWithoutSystemsHasALegendButNoSegment()
{
    const QJsonObject doc = jsonObject(R"({"body_systems": [
        {"name": "A", "status": "discussion_priority"}, {"name": "B", "status": "wellness_support"},
        {"name": "C", "status": "wellness_support"}]})");
    Card card(doc, [](const WorkspaceBuild &b) { return OverviewCards::buildAtGlanceCard(b); });
    QStringList segments;
    for (QLabel *label : card.root->findChildren<QLabel *>()) {
        // The property holds the level and the label holds its count, so each entry joins the two,
        // such as support=2.
        if (label->property("statusSegment").isValid())
            segments << label->property("statusSegment").toString() + "=" + label->text();
    }
    // Two wellness_support systems and one discussion_priority system give two segments. The two
    // levels without a system get no segment, yet the legend checked next still lists them with a
    // 0.
    QCOMPARE(segments, (QStringList{"support=2", "priority=1"}));
    QCOMPARE(card.texts("statusLegendCount"), (QStringList{"\u2713  0", "\u25c9  0", "+  2", "!  1"}));
    // A is the one system with status discussion_priority, so it supplies the title, and the
    // eyebrow counts all three systems.
    QCOMPARE(card.named("vornAtGlanceTitle"), QStringLiteral("A"));
    QCOMPARE(card.named("vornPrimaryFocusCaption"), QStringLiteral("HIGHLIGHTED IN YOUR INFORMATION"));
    QCOMPARE(card.named("vornAtGlanceEyebrow"), QStringLiteral("BASED ON YOUR RECORDED INFORMATION  \u00b7  3 TOPICS"));

    Card empty(QJsonObject(), [](const WorkspaceBuild &b) { return OverviewCards::buildAtGlanceCard(b); });
    // With no systems the bar is not left blank: one segment label remains and carries a prompt in
    // place of a count.
    QCOMPARE(empty.texts("statusSegment"), QStringList{"Complete the intake to build the body-system map"});
    QCOMPARE(empty.named("vornAtGlanceTitle"), QStringLiteral("Review the intake together"));
}

void ResultCardsTest::driversAndPreventionShowTheirFallbacksAndGrid()
{
    // Scenario b has neither sources nor topics, and c gives its topics as a plain string where a
    // has an array, so one document exercises full, missing and oddly typed fields.
    const QJsonObject doc = jsonObject(R"({
        "routine_driver_profile": {"recorded_count": 5, "discuss_first": [], "supportive_count": 2, "focus_count": 3},
        "lifestyle_continuation_scenarios": {"scenarios": [
            {"id": "a", "title": "A", "source_ids": ["s1", "s2"], "potential_topics": ["x", "y"]},
            {"id": "b", "title": "B"},
            {"id": "c", "title": "C", "potential_topics": "single"}]}})");
    Card drivers(doc, [](const WorkspaceBuild &b) { return DriverCards::buildDriversCard(b); });
    QCOMPARE(drivers.named("vornDriverBadge"), QStringLiteral("5 OF 8 ROUTINES RECORDED"));
    // The first two values come from supportive_count and focus_count. The empty discuss_first
    // list leaves nothing to name, so the third falls back to the client's goal.
    QCOMPARE(drivers.texts("driverSummaryValue"),
             (QStringList{"2 recorded area(s) to maintain", "3 recorded area(s) to review",
                          "Continue the client\u2019s stated wellness goal"}));

    Card prevention(doc, [](const WorkspaceBuild &b) { return DriverCards::buildPreventionCard(b); });
    const QList<QFrame *> scenarios = prevention.frames("scenarioId");
    QCOMPARE(scenarios.size(), 3);
    // Two columns fill from left to right: index 2 gives column 2 % 2 = 0 and row 2 / 2 = 1.
    QCOMPARE(cell(scenarios.at(0)), QPoint(0, 0));
    QCOMPARE(cell(scenarios.at(1)), QPoint(1, 0));
    QCOMPARE(cell(scenarios.at(2)), QPoint(0, 1));
    const QStringList captions = prevention.texts("scenarioCaption");
    QVERIFY(captions.contains(QStringLiteral("Population evidence \u00b7 s1, s2")));
    // Scenarios b and c name no source. Their captions keep the lead text and separator with
    // nothing behind them.
    QVERIFY(captions.contains(QStringLiteral("Population evidence \u00b7 ")));
    QVERIFY(prevention.texts("scenarioBody").contains(QStringLiteral("x \u00b7 y")));
}

void ResultCardsTest::healthContextCapsItsListsAndFallsBackWithoutABmi()
{
    QJsonObject doc;
    // The number is present although available is false. The flag has to decide, so 31.2 must not
    // appear on the card and the dash checked below takes its place.
    doc.insert("bmi_profile", jsonObject(R"({"available": false, "value": 31.2})"));
    doc.insert("potential_health_considerations", objects(4, [](int i) {
                   return QJsonObject{{"title", QString("C%1").arg(i)}, {"level", "watch"}};
               }));
    doc.insert("symptom_conversation_review",
               QJsonObject{{"confirmation_questions", objects(7,
                                                              [](int i) {
                                                                  return QJsonObject{{"prompt", QString("Q%1").arg(i)}};
                                                              })},
                           {"reported_symptoms", objects(1, [](int) {
                                return QJsonObject{{"label", "Fatigue"}, {"source_field", "consultation_notes"}};
                            })}});
    Card context(doc, [](const WorkspaceBuild &b) { return HealthContextCards::buildHealthContextCard(b); });
    QCOMPARE(context.named("vornBmiValue"), QStringLiteral("\u2014"));
    QCOMPARE(context.named("vornBmiUnit"), QStringLiteral("NOT AVAILABLE"));
    QCOMPARE(context.named("vornBmiClassification"), QStringLiteral("NOT CALCULATED"));
    QCOMPARE(context.named("vornBmiScope"),
             QStringLiteral("BMI is a screening index and does not diagnose a health problem."));
    // Four considerations went in and the first three remain in document order, so C3 is the one
    // dropped.
    QCOMPARE(context.texts("potentialHealthTitle"), (QStringList{"C0", "C1", "C2"}));

    Card symptoms(doc, [](const WorkspaceBuild &b) { return HealthContextCards::buildSymptomReviewCard(b); });
    const QList<QFrame *> questions = symptoms.frames("symptomQuestionCard");
    // Seven questions are cut to six. The last one shown has index 5, which in two columns lands
    // at column 5 % 2 = 1 and row 5 / 2 = 2.
    QCOMPARE(questions.size(), 6);
    QCOMPARE(cell(questions.last()), QPoint(1, 2));
    QCOMPARE(symptoms.texts("reportedSymptomMeta"),
             QStringList{"RECORDED \u00b7 OTHER CONSULTATION CONTEXT \u00b7 NEEDS CONFIRMATION"});

    QJsonObject available;
    available.insert("bmi_profile", jsonObject(R"({"available": true, "value": 24.46})"));
    // The client's measures bear out the stored value: 70.7 / (1.70 x 1.70) is about 24.46, which
    // the card rounds to one decimal as 24.5.
    Card bmi(
        available, [](const WorkspaceBuild &b) { return HealthContextCards::buildHealthContextCard(b); },
        jsonObject(R"({"age": 40, "gender": "Male", "height": 170, "weight": 70.7})"));
    QCOMPARE(bmi.named("vornBmiValue"), QStringLiteral("24.5"));
    QCOMPARE(bmi.named("vornBmiUnit"), QStringLiteral("kg/m\u00b2"));
}

void ResultCardsTest::healthContextGivesTheOneReasonWithoutABmi_data()
{
    QTest::addColumn<QJsonObject>("section");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    // An empty string in this column means the scope line is not compared for that row. The
    // context column has no such exception and must hold text.
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QJsonObject>("client");
    const QString generalScope = QStringLiteral("BMI is a screening index and does not diagnose a health problem.");
    const QString reason = adultBmiImplausibleText();
    QTest::newRow("a value no BMI can have")
        << buildIneligibleBmiSection(reason) << "en" << reason << generalScope << QJsonObject();
    // The expected text comes from translateText(), so these rows follow a change in the
    // translation without being edited.
    QTest::newRow("a value no BMI can have, Tagalog")
        << buildIneligibleBmiSection(reason) << "tl" << translateText(reason, QStringLiteral("tl")) << QString()
        << QJsonObject();
    QTest::newRow("a value no BMI can have, Cebuano")
        << buildIneligibleBmiSection(reason) << "cb" << translateText(reason, QStringLiteral("cb")) << QString()
        << QJsonObject();
    QTest::newRow("outside the range") << buildIneligibleBmiSection(adultBmiRangeText()) << "en" << adultBmiRangeText()
                                       << generalScope << QJsonObject();
    // No client is recorded here, so asking for height and weight is right. The later rows use the
    // same kind of section with a client who gave both, and there the prompt would be wrong.
    QTest::newRow("a height or weight missing")
        << buildBmiSection(false, 0) << "en" << QStringLiteral("Height and weight required")
        << QStringLiteral("Adult BMI is calculated only when validated age, height, and weight are available.")
        << QJsonObject();
    // A document that asked for a height and weight that were given, outside
    // what the intake keeps: the reason every other output gives for them.
    const QJsonObject tall{{"age", 44}, {"gender", "Male"}, {"height", 250.1}, {"weight", 80}};
    // The section is built exactly as in the row before it, so the different answer can come from
    // the client record alone: a height of 250.1 cm was given, it just lies outside the range.
    QTest::newRow("250.1 cm, the document asking for both")
        << buildBmiSection(false, 0) << "en" << adultBmiRangeText() << QString() << tall;
    QTest::newRow("250.1 cm, the reason stated")
        << buildIneligibleBmiSection(adultBmiRangeText()) << "en" << adultBmiRangeText() << generalScope << tall;
    // A stored BMI the one decision no longer gives is not shown either.
    QTest::newRow("a stored BMI for 250.1 cm")
        << buildBmiSection(true, 25.0) << "en" << adultBmiRangeText() << QString() << tall;
    // A valid height and weight withheld for the client's age or a
    // pregnancy: that reason, and no prompt to add a height and weight.
    const QJsonObject ages[] = {
        {{"age", 19}, {"gender", "Male"}, {"height", 170}, {"weight", 70}},
        {{"age", 20.5}, {"gender", "Male"}, {"height", 170}, {"weight", 70}},
        {{"age", 121}, {"gender", "Male"}, {"height", 170}, {"weight", 70}},
        {{"age", 30}, {"gender", "Female"}, {"pregnancy_status", "Pregnant"}, {"height", 160}, {"weight", 60}}};
    // The row name is built from the client. Going through QVariant prints the age as recorded,
    // such as 19 or 20.5, which keeps the four names distinct in a failure report.
    for (const QJsonObject &client : ages)
        QTest::addRow("age %s, %s", qPrintable(client.value("age").toVariant().toString()),
                      qPrintable(client.value("pregnancy_status").toString(QStringLiteral("no pregnancy"))))
            << buildBmiSection(false, 0) << "en" << adultBmiRequirementText() << QString() << client;
}

// The card says why there is no BMI once, in the shown language, and never
// asks for a height and weight that were given.
void ResultCardsTest::healthContextGivesTheOneReasonWithoutABmi()
{
    QFETCH(QJsonObject, section);
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, scope);
    QFETCH(QJsonObject, client);
    // An empty expectation would match a label that was left blank, so a row without a reason
    // fails here before any card is built.
    QVERIFY(!context.isEmpty());
    // The expected text was produced by the translation itself. If an entry were missing and the
    // English came back, both sides would agree, so the row must prove that the text really
    // changed.
    if (language != QLatin1String("en"))
        QVERIFY(context != adultBmiImplausibleText());
    Card card(
        QJsonObject{{QStringLiteral("bmi_profile"), section}},
        [](const WorkspaceBuild &b) { return HealthContextCards::buildHealthContextCard(b); }, client, QJsonObject(),
        language);
    QCOMPARE(card.named("vornBmiValue"), QStringLiteral("\u2014"));
    QCOMPARE(card.named("vornBmiLocalContext"), context);
    // The scale asks for a height and weight only when none is recorded.
    auto *scale = card.root->findChild<BmiRangeWidget *>();
    QVERIFY(scale);
    QCOMPARE(scale->heightWeightPromptShown(), adultBmiWithheldReason(client).isEmpty());
    // The literal is the English wording, so the comparison is limited to English rows.
    if (language == QLatin1String("en"))
        QCOMPARE(card.named("vornBmiClassification"), QStringLiteral("NOT CALCULATED"));
    // The reason belongs in the context line. Finding the same sentence in the scope line would
    // mean the card says it twice.
    QVERIFY(card.named("vornBmiScope") != context);
    if (!scope.isEmpty())
        QCOMPARE(card.named("vornBmiScope"), scope);
}

void ResultCardsTest::discussionGuideKeepsTheClientsAnswerWhateverItReads_data()
{
    // A null value stands for a client who has no wellness_goals key at all, as the test inserts
    // the key for any other value. The blank string two rows up from the end does insert it, which
    // covers both forms of no answer.
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("kept");
    QTest::newRow("an answer") << QJsonValue(QStringLiteral("Sleep better")) << "Sleep better" << true;
    QTest::newRow("an answer that reads like a caption")
        << QJsonValue(QStringLiteral("Your goal")) << "Your goal" << true;
    // This tile reads the same as in the two rows below, but here the client typed the words. The
    // expected flags differ, so a rule that looked at the tile's text would fail one side.
    QTest::newRow("the engine's words for a blank one, typed")
        << QJsonValue(QStringLiteral("Not recorded")) << "Not recorded" << true;
    QTest::newRow("a blank answer") << QJsonValue(QStringLiteral("  ")) << "Not recorded" << false;
    QTest::newRow("no answer") << QJsonValue() << "Not recorded" << false;
}

// The goal tile keeps the client's answer out of the language pass, decided
// by the answer itself, never by what the tile reads; the engine's "Not
// recorded" for a blank answer follows the language.
void ResultCardsTest::discussionGuideKeepsTheClientsAnswerWhateverItReads()
{
    QFETCH(QJsonValue, answer);
    QFETCH(QString, shown);
    QFETCH(bool, kept);
    QJsonObject client{{"name", "Ana"}};
    if (!answer.isNull())
        client.insert("wellness_goals", answer);
    // The guide carries the shown text in each row, so rows with equal text build equal tiles and
    // differ just in the client record.
    const QJsonObject guide{{"client_voice", QJsonObject{{"goal", shown}}}};
    Card card(
        QJsonObject{{"client_discussion_guide", guide}},
        [](const WorkspaceBuild &b) { return DiscussionGuideCard::build(b); }, client);
    QLabel *tile = nullptr;
    for (QLabel *label : card.root->findChildren<QLabel *>()) {
        // The first match is kept, because other value labels on the card could carry the same
        // text.
        if (label->property("discussionVoiceValue").isValid() && label->text() == shown && !tile)
            tile = label;
    }
    QVERIFY(tile);
    // A property that was not set reads as an invalid QVariant, which toBool() turns into false,
    // so a tile without the mark passes as not kept.
    QCOMPARE(tile->property(vornexa::results::kPropKeepOriginal).toBool(), kept);
}

void ResultCardsTest::discussionGuideCapsQuestionsAndClosesWithTheLastStep()
{
    QJsonObject guide;
    guide.insert("questions_to_clarify", objects(4, [](int i) {
                     return QJsonObject{{"question", QString("Q%1").arg(i + 1)}};
                 }));
    guide.insert("conversation_steps", objects(2, [](int i) { return QJsonObject{{"step", i + 1}}; }));
    guide.insert("teach_back", QJsonObject{{"prompt", ""}});
    Card card(QJsonObject{{"client_discussion_guide", guide}},
              [](const WorkspaceBuild &b) { return DiscussionGuideCard::build(b); });
    // Four questions are cut to three, and the card adds the numbering itself, since the document
    // holds just Q1 to Q4.
    QCOMPARE(card.texts("discussionQuestion"), (QStringList{"1. Q1", "2. Q2", "3. Q3"}));
    QStringList steps;
    for (QFrame *frame : card.frames("discussionStep"))
        steps << frame->property("discussionStep").toString();
    // Position decides, not the step number: the last entry of the list becomes the closing step,
    // and those before it stay standard.
    QCOMPARE(steps, (QStringList{"standard", "close"}));
    // An empty prompt still gets its label, which then holds the pair of quotation marks and
    // nothing between them.
    QCOMPARE(card.texts("discussionTeachBackPrompt"), QStringList{"\u201c\u201d"});
    QCOMPARE(card.texts("discussionEmpty").size(), 1);

    // insert() replaces the earlier list under the same key. With one step, the first is also the
    // last, so it must read close and not standard.
    guide.insert("conversation_steps", objects(1, [](int) { return QJsonObject{{"step", 1}}; }));
    Card single(QJsonObject{{"client_discussion_guide", guide}},
                [](const WorkspaceBuild &b) { return DiscussionGuideCard::build(b); });
    QCOMPARE(single.frames("discussionStep").first()->property("discussionStep").toString(), QStringLiteral("close"));
}

void ResultCardsTest::lifestylePlanCapsItemsAndComparesAvoidExactly()
{
    const QJsonObject plan = jsonObject(R"({
        "hydration_plan": {"schedule": [{"time": "morning", "action": "a"}, {"time": "noon", "action": "b"},
                                        {"time": "evening", "action": "c"}, {"time": "night", "action": "d"}]},
        "foods_to_prioritize": [{"title": "1"}, {"title": "2"}, {"title": "3"}, {"title": "4"}, {"title": "5"}],
        "foods_to_limit": [{"title": "soda", "priority": "avoid"}, {"title": "chips", "priority": "Avoid"}],
        "natural_home_supports": [{"title": "tea", "status": "safety_hold"}, {"title": "walk"}],
        "seven_day_starter": [{"period": "day 1", "action": "x"}]})");
    Card card(QJsonObject{{"philippine_lifestyle_plan", plan}},
              [](const WorkspaceBuild &b) { return LifestyleCards::buildLifestylePlanCard(b); });
    // Four times are cut to three, so night is missing, and the card puts the time in capitals.
    QCOMPARE(card.texts("hydrationSchedule"),
             (QStringList{"MORNING  \u00b7  a", "NOON  \u00b7  b", "EVENING  \u00b7  c"}));
    QStringList tones;
    QStringList prioritised;
    for (QFrame *frame : card.frames("lifestyleItem")) {
        tones << frame->property("lifestyleItem").toString();
        // The first label found in an item frame is taken as its title, so the builder must not
        // create another label ahead of it.
        if (frame->property("lifestyleItem").toString() == QLatin1String("prioritize"))
            prioritised << frame->findChildren<QLabel *>().first()->text();
    }
    QCOMPARE(prioritised, (QStringList{"1", "2", "3", "4"}));
    // The four prioritised items come first and mid(4) skips them. The comparison is exact:
    // "avoid" gets its own tone, but "Avoid" with a capital falls back to limit. A status of
    // safety_hold gives safety, and an item without a status gives natural.
    QCOMPARE(tones.mid(4), (QStringList{"avoid", "limit", "safety", "natural"}));
    // The plan has no focus or safety text, so both labels keep their heading and separator with
    // nothing after them.
    QCOMPARE(card.named("vornLifestyleFocus"), QStringLiteral("PERSONALIZED FOCUS  \u00b7  "));
    QCOMPARE(card.named("vornLifestyleSafety"), QStringLiteral("SAFETY CHECK  \u00b7  "));
}

void ResultCardsTest::programIntroFallsBackOnlyWhenTheRuleIsMissing()
{
    // The lifestyle-only pass fills a missing rule in the workspace's own
    // document; the card still stands on its own for any document.
    const auto programCard = [](const QJsonObject &program, QWidget **host) {
        // The report is filled by hand and does not pass through derive(), which would supply a
        // missing rule and hide the card's own fallback. The last check of this test goes through
        // Card to cover that other path.
        WorkspaceValues values;
        values.report.insert(QStringLiteral("wellness_program_90_days"), program);
        QDialog dialog;
        auto *page = new QVBoxLayout(&dialog);
        const WorkspaceBuild build{values, page, nullptr, &dialog, nullptr, nullptr};
        // Declared after the dialog, so the card is deleted first and takes itself off its parent,
        // if it has one. The dialog then has nothing left to delete twice.
        std::unique_ptr<QFrame> card(LifestyleCards::buildProgramCard(build, host));
        // The host sits inside the card, which is deleted when the lambda returns. Detaching it
        // lets it outlive the card, and from then on the caller owns it and has to delete it.
        if (host && *host)
            (*host)->setParent(nullptr);
        // The texts are copied out as strings here, because the labels are gone once the lambda
        // has returned.
        return std::make_pair(card->findChild<QLabel *>(QStringLiteral("vornProgramIntro"))->text(),
                              card->findChild<QLabel *>(QStringLiteral("vornProgramScope"))->text());
    };
    QWidget *host = nullptr;
    const auto missing = programCard(QJsonObject{{"phases", QJsonArray()}}, &host);
    QCOMPARE(missing.first,
             QStringLiteral("Start with practical lifestyle actions and review the client's own observations."));
    QCOMPARE(missing.second, QString());
    QVERIFY(host);
    // An empty phases list still yields a host with a layout, but no items in it.
    QCOMPARE(host->layout()->count(), 0);
    delete host;
    // A rule that is present but empty stays empty. The fallback depends on the key being absent
    // and not on the text being blank, and passing null for host is allowed.
    QCOMPARE(programCard(QJsonObject{{"activation_rule", ""}}, nullptr).first, QString());

    Card derived(QJsonObject{{"wellness_program_90_days", QJsonObject{{"phases", QJsonArray()}}}},
                 [](const WorkspaceBuild &b) { return LifestyleCards::buildProgramCard(b); });
    QVERIFY(!derived.named("vornProgramIntro").isEmpty());
}

void ResultCardsTest::actionPathCapsGroupsTopicsAndCyclesTrackingPrompts()
{
    QJsonObject doc;
    // Blank topics have to be dropped before the limit of three applies. Of the six entries, A, B,
    // C and D have text, so A, B and C remain. Cutting first would leave just A. The prompt made
    // of spaces likewise counts as missing and brings in the default action.
    doc.insert("potential_health_considerations", objects(5, [](int i) {
                   return QJsonObject{{"title", QString("T%1").arg(i)},
                                      {"possible_topics", QJsonArray{" ", "A", "", "B", "C", "D"}},
                                      {"conversation_prompt", "   "},
                                      {"evidence_basis_type", "population_association_review"}};
               }));
    doc.insert("personalized_consultation", QJsonObject{{"tracking_prompts", QJsonArray{"P1", " P2 "}}});
    Card card(doc, [](const WorkspaceBuild &b) { return ActionPathCard::build(b); });
    QCOMPARE(card.frames("continuationScenario").size(), 3);
    QStringList review;
    QStringList topic;
    QStringList action;
    for (QLabel *label : card.root->findChildren<QLabel *>()) {
        // A label without this property gives an empty key, which matches none of the three
        // columns and is passed over.
        const QString key = label->property("actionPathText").toString();
        if (key == QLatin1String("review"))
            review << label->text();
        else if (key == QLatin1String("topic"))
            topic << label->text();
        else if (key == QLatin1String("action"))
            action << label->text();
    }
    // Two prompts serve three groups by wrapping round: indexes 0, 1 and 2 take prompts 0, 1 and
    // 0. The spaces around P2 are trimmed.
    QCOMPARE(review, (QStringList{"P1", "P2", "P1"}));
    QCOMPARE(topic.first(), QStringLiteral("T0\nTopics: A, B, C"));
    QCOMPARE(action.first(),
             QStringLiteral("Discuss one realistic lifestyle action connected to the recorded intake."));
    QLabel *association = nullptr;
    for (QLabel *label : card.root->findChildren<QLabel *>()) {
        // The loop ends on the last match. That is enough, since all considerations share one
        // evidence type and so one tooltip.
        if (label->property("actionPathAssociation").isValid())
            association = label;
    }
    QVERIFY(association);
    // The stored key population_association_review is shown with spaces in place of its
    // underscores.
    QCOMPARE(association->toolTip(),
             QStringLiteral("Evidence basis: population association review. Personal future outcome: not calculated."));

    // Without considerations the builder still returns a card that explains the gap.
    Card none(QJsonObject(), [](const WorkspaceBuild &b) { return ActionPathCard::build(b); });
    QVERIFY(none.named("vornActionPathEmpty").startsWith(QStringLiteral("No potential association pathway")));
}

void ResultCardsTest::reportContextReadsAMissingQualityAsZero()
{
    Card card(QJsonObject(), [](const WorkspaceBuild &b) { return ReportContextCard::build(b); });
    // No quality value exists in an empty document, and the badge must then show 0% and not vanish
    // or stay blank.
    QCOMPARE(card.named("vornPrecisionBadge"), QStringLiteral("0% INFORMATION QUALITY"));
}

void ResultCardsTest::sourcesCardGradesMetricsAndLaysOutGates_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("level");
    // The rows sit on both sides of two limits, and a limit belongs to the better level: 85 is
    // strong and 84 partial, 60 is partial and 59 limited.
    QTest::newRow("85") << 85 << "strong";
    QTest::newRow("84") << 84 << "partial";
    QTest::newRow("60") << 60 << "partial";
    QTest::newRow("59") << 59 << "limited";
}

void ResultCardsTest::sourcesCardGradesMetricsAndLaysOutGates()
{
    QFETCH(int, score);
    QFETCH(QString, level);
    // The rule is checked by itself first, so a failure further down points to how the card
    // applies it.
    QCOMPARE(ResultCardBuilders::metricLevel(score), level);
    QJsonObject doc;
    doc.insert("context_integrity", QJsonObject{{"integrity_score", score}});
    doc.insert("decision_support",
               QJsonObject{{"quality_gates", objects(7, [](int i) {
                                return QJsonObject{{"label", QString("G%1").arg(i)}, {"passed", i % 2 == 0}};
                            })}});
    Card card(doc, [](const WorkspaceBuild &b) { return ConsultationOverviewCard::build(b); });
    const QList<QFrame *> metrics = card.frames("transparencyMetric");
    // Five metrics are laid out although the document supplies a single score. The first one
    // belongs to integrity_score and takes its level.
    QCOMPARE(metrics.size(), 5);
    QCOMPARE(metrics.first()->property("metricLevel").toString(), level);
    QList<QLabel *> gates;
    for (QLabel *label : card.root->findChildren<QLabel *>()) {
        if (label->property("qualityGate").isValid())
            gates << label;
    }
    QCOMPARE(gates.size(), 7);
    // Gates pass at even indexes, so G6 carries the tick.
    QCOMPARE(gates.last()->text(), QStringLiteral("\u2713  G6"));
    // Three columns fill row by row: index 5 is column 5 % 3 = 2 in row 1, and index 6 starts row
    // 2.
    QCOMPARE(cell(gates.at(5)), QPoint(2, 1));
    QCOMPARE(cell(gates.at(6)), QPoint(0, 2));
}

void ResultCardsTest::sourcesCardShowsChecksOnlyWhenThereAreAny()
{
    QJsonObject doc;
    doc.insert("analysis_quality",
               QJsonObject{{"language_interpretation",
                            QJsonObject{{"suppressed_negated_signals",
                                         QJsonArray{QJsonObject{{"term", "chest pain"},
                                                                {"field", "consultation_notes_text"},
                                                                {"recorded_excerpt", "no chest pain"}}}}}}});
    doc.insert("wellness_connections", objects(5, [](int i) { return QJsonObject{{"title", QString("W%1").arg(i)}}; }));
    Card card(doc, [](const WorkspaceBuild &b) { return ConsultationOverviewCard::build(b); });
    QVERIFY(card.texts("transparencySectionCaption").contains(QStringLiteral("LANGUAGE INTERPRETATION CHECK")));
    // The excerpt is set off as the client's until the language pass shows it.
    QStringList transparency;
    for (const QString &text : card.texts("transparencyText"))
        transparency << withoutClientMarks(text);
    // The field name consultation_notes_text is shown with spaces, and the recorded excerpt
    // follows the dash.
    QVERIFY(transparency.contains(QStringLiteral("\u2022 Denied statement excluded \u00b7 \u201cchest pain\u201d in "
                                                 "consultation notes text \u2014 no chest pain")));
    // The comparison above ran on text with the marks taken off, so it cannot tell whether they
    // were there. This one searches the raw text for the marked excerpt.
    QVERIFY(card.texts("transparencyText").join(QString()).contains(markClientText(QStringLiteral("no chest pain"))));
    // Five connections are cut to the first three.
    QCOMPARE(card.texts("connectionTitle"), (QStringList{"W0", "W1", "W2"}));
    QCOMPARE(card.named("vornQualityNotice"), QStringLiteral("<none>"));
    auto *toggle = card.root->findChild<QPushButton *>(QStringLiteral("vornTransparencyToggle"));
    auto *details = card.root->findChild<QWidget *>(QStringLiteral("vornTransparencyDetails"));
    QVERIFY(details->isHidden());
    toggle->click();
    // The page is not on screen, so isHidden() is used to follow the panel's own state. After the
    // click the button names the next action, which is hiding.
    QVERIFY(!details->isHidden());
    QCOMPARE(toggle->text(), QStringLiteral("Hide checks and boundaries"));

    // An empty document is the other half of the rule: the language section is absent, while the
    // title, priority line and explanation fall back to general texts.
    Card plain(QJsonObject(), [](const WorkspaceBuild &b) { return ConsultationOverviewCard::build(b); });
    QVERIFY(!plain.texts("transparencySectionCaption").contains(QStringLiteral("LANGUAGE INTERPRETATION CHECK")));
    QCOMPARE(plain.named("vornTransparencyMetricsPanel"), QStringLiteral("<none>"));
    QVERIFY(plain.texts("transparencyValue").contains(QStringLiteral("0 accepted")));
    QCOMPARE(plain.named("vornOverviewTitle"), QStringLiteral("Whole-person wellness overview"));
    QCOMPARE(plain.named("vornPriorityLine"),
             QStringLiteral("PRIORITY MAP  \u00b7  Complete more intake fields to identify focused discussion areas"));
    QVERIFY(plain.texts("explanationTitle").contains(QStringLiteral("Complete the open intake context")));
}

void ResultCardsTest::clientContextShowsMeasuresAsRecordedAndFiveDailyPatterns()
{
    QJsonObject plan;
    // The entry at index 2 is not recorded and must be skipped before the limit of five is
    // counted. That leaves L0, L1, L3, L4 and L5, where counting first would stop at L4.
    plan.insert("daily_pattern", objects(8, [](int i) {
                    return QJsonObject{{"recorded", i != 2}, {"label", QString("L%1").arg(i)}, {"value", "v"}};
                }));
    // Blank input takes three forms here. A concern made of spaces reads as not supplied, a list
    // holding nothing but blanks reads as none recorded, and a goal with text keeps its outer
    // spaces. Age is a number while height and weight are strings, and all three must print as
    // recorded.
    const QJsonObject client = jsonObject(R"({"name": "Ana", "age": 44, "gender": "Female", "height": "160",
        "weight": "55", "concerns": "  ", "wellness_goals": "  sleep  ", "conditions": ["  ", ""]})");
    Card card(
        QJsonObject{{"personalized_consultation", plan}},
        [](const WorkspaceBuild &b) { return ClientContextCards::build(b); }, client);
    const QStringList body = card.texts("resultBodyText");
    // An age stored as a number reads as recorded, as beside the BMI made
    // from it on every other output.
    QCOMPARE(card.texts("resultPrimaryText").first(),
             QStringLiteral("Ana  \u00b7  Age 44  \u00b7  Female  \u00b7  160 cm / 55 kg"));
    QCOMPARE(body.at(0),
             QStringLiteral("Concern: Not supplied\nWellness goal:   sleep  \nReported background: None recorded"));
    QCOMPARE(body.at(1), QStringLiteral("Height-and-weight context: \nDaily pattern: L0: v  \u00b7  L1: v  \u00b7  "
                                        "L3: v  \u00b7  L4: v  \u00b7  L5: v"));
    // The record carries no scanner details, so model and hardware fall back to Not supplied.
    QCOMPARE(body.at(2), QStringLiteral("Model: Not supplied\nHardware: Not supplied\nIntegrity: Connected and ON "
                                        "for the full scan"));
    QCOMPARE(card.texts("resultPrimaryText").last(), QStringLiteral("Configured VORN sensor"));
}

void ResultCardsTest::personalPlanLevelsFollowTheirThresholds_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("preparation");
    QTest::addColumn<QString>("coverage");
    // The same value is graded by two scales. Preparation changes at 85 and 65. Coverage changes
    // at 80, and its step down to limited lies somewhere between 64 and 49, a limit these rows do
    // not pin exactly.
    QTest::newRow("85") << 85 << "strong"
                        << "strong";
    QTest::newRow("84") << 84 << "partial"
                        << "strong";
    QTest::newRow("80") << 80 << "partial"
                        << "strong";
    QTest::newRow("79") << 79 << "partial"
                        << "partial";
    QTest::newRow("65") << 65 << "partial"
                        << "partial";
    QTest::newRow("64") << 64 << "limited"
                        << "partial";
    QTest::newRow("49") << 49 << "limited"
                        << "limited";
}

void ResultCardsTest::personalPlanLevelsFollowTheirThresholds()
{
    QFETCH(int, value);
    QFETCH(QString, preparation);
    QFETCH(QString, coverage);
    QCOMPARE(PersonalPlanSection::preparationLevel(value), preparation);
    QCOMPARE(PersonalPlanSection::coverageLevel(value), coverage);
}

void ResultCardsTest::personalPlanColumnsGapsAndToggles()
{
    QJsonObject plan;
    // Not recorded is the text for a blank answer, so the voice card must treat it as no answer
    // and show the invitation to complete the intake.
    plan.insert("client_voice", QJsonObject{{"primary_concern", "Not recorded"}, {"wellness_goal", "Not recorded"}});
    plan.insert("intake_gap_labels", QJsonArray{"g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g10"});
    plan.insert("consultation_completeness", objects(7, [](int i) { return QJsonObject{{"percent", i * 15}}; }));
    plan.insert("followup_questions", QJsonArray{"Only one?"});
    plan.insert("consultation_preparation", QJsonObject{{"score", 64}});
    QDialog dialog;
    auto *page = new QVBoxLayout(&dialog);
    // The name contains %2 on purpose of the check below: if it were filled in by chained arg()
    // calls, a later call could replace the %2 inside the name. The title must show it untouched.
    QFrame *card = PersonalPlanSection::buildPersonalPlanSection(QJsonObject{{"personalized_consultation", plan}},
                                                                 QJsonObject{{"name", "Ana %2"}}, page);
    QCOMPARE(card->findChild<QLabel *>("vornPersonalTitle")->text(),
             QStringLiteral("A practical conversation for Ana %2"));
    // A score of 64 lies just under the limit of 65, so the banner reads limited.
    QCOMPARE(card->findChild<QFrame *>("vornPreparationBanner")->property("preparationLevel").toString(),
             QStringLiteral("limited"));
    QFrame *voice = nullptr;
    QList<QFrame *> coverage;
    for (QFrame *frame : card->findChildren<QFrame *>()) {
        if (frame->property("personalKind").toString() == QLatin1String("voice"))
            voice = frame;
        if (frame->property("coverageCard").toBool())
            coverage << frame;
    }
    QVERIFY(voice);
    // The second label of the voice card holds its text, so the order in which the builder creates
    // the labels matters here.
    QCOMPARE(voice->findChildren<QLabel *>().at(1)->text(),
             QStringLiteral("Complete this part of the intake to personalize the conversation."));
    QCOMPARE(coverage.size(), 7);
    // Seven coverage cards in three columns: index 6 opens the third row, and index 5 closes the
    // second.
    QCOMPARE(cell(coverage.at(6)), QPoint(0, 2));
    QCOMPARE(cell(coverage.at(5)), QPoint(2, 1));
    // Ten gaps are listed and the line stops after eight, with no hint at the two left out.
    QCOMPARE(card->findChild<QLabel *>("vornPersonalGaps")->text(),
             QStringLiteral("PERSONALIZATION OPPORTUNITY  \u00b7  Add: g1  \u2022  g2  \u2022  g3  \u2022  g4  \u2022  "
                            "g5  \u2022  g6  \u2022  g7  \u2022  g8"));
    auto *questions = card->findChild<QPushButton *>("vornQuestionsToggle");
    QCOMPARE(questions->text(), QStringLiteral("Show 1 consultation question(s)"));
    questions->click();
    QCOMPARE(questions->text(), QStringLiteral("Hide consultation questions"));
    // The second click has to bring back the text with its count, so the button must not lose the
    // number while it shows the hide text.
    questions->click();
    QCOMPARE(questions->text(), QStringLiteral("Show 1 consultation question(s)"));
    // The plan holds no script, and the toggle for it must then be absent altogether and not just
    // disabled.
    QVERIFY(!card->findChild<QPushButton *>("vornScriptToggle"));
}

void ResultCardsTest::lifestyleItemCardPicksDetailRecipeAndMeta_data()
{
    QTest::addColumn<QJsonObject>("item");
    QTest::addColumn<QStringList>("texts");
    // An empty detail counts as missing and the recipe takes its place.
    QTest::newRow("recipe when detail is empty")
        << jsonObject(R"({"title": "Soup", "detail": "", "recipe": "Boil"})") << QStringList{"1", "Soup", "Boil"};
    // Both intake_basis and frequency are given, but there is one meta line and the basis wins.
    // The frequency F does not appear anywhere on the card.
    QTest::newRow("why wins over use") << jsonObject(
        R"({"title": "T", "detail": "D", "intake_basis": "B", "frequency": "F"})")
                                       << QStringList{"1", "T", "D", "WHY  \u00b7  B"};
    QTest::newRow("use without a basis") << jsonObject(R"({"title": "T", "detail": "D", "frequency": "F"})")
                                         << QStringList{"1", "T", "D", "USE  \u00b7  F"};
}

void ResultCardsTest::lifestyleItemCardPicksDetailRecipeAndMeta()
{
    QFETCH(QJsonObject, item);
    QFETCH(QStringList, texts);
    // The card is held by the unique_ptr because no page takes it over here.
    std::unique_ptr<QFrame> card(ResultCardBuilders::makeLifestyleItemCard(item, 1, QStringLiteral("limit")));
    QStringList shown;
    for (QLabel *label : card->findChildren<QLabel *>())
        shown << label->text();
    // Comparing the whole list also fixes the order of the labels, from the number and title to
    // the detail or recipe and the meta line, and proves that no further label was added.
    QCOMPARE(shown, texts);
}

void ResultCardsTest::wellnessScoreShowsTheUnavailableLineForAModelThatIsNotReady()
{
    Card card(QJsonObject(), [](const WorkspaceBuild &b) { return ConsultationOverviewCard::build(b); });
    auto *score = card.root->findChild<QLabel *>(QStringLiteral("scanWellnessScore"));
    QVERIFY(score);
    QCOMPARE(score->textFormat(), Qt::RichText);
    // The colon and space belong to the prefix, and the reason for the missing score follows them.
    QVERIFY(score->text().startsWith(QStringLiteral("Wellness score unavailable: ")));
    // The prefix is 28 characters long, so mid(28) is the reason alone. The label is rich text and
    // would treat a "<" as the start of a tag, so the reason must not contain one.
    QVERIFY(!score->text().mid(28).contains(QLatin1Char('<')));
}

VORNEXA_TEST_MAIN_WIDGETS(ResultCardsTest)
#include "tst_resultcards.moc"
