// One body-system page built offscreen: the eyebrow, the attention scale,
// the evidence cards and their captions, the summary and questions, the cues
// of "Play This Result", the details toggle, client words that stay plain
// text, the enlarged guide's sizes, and the details of two pages in the real
// workspace following Client View and Operator View.

#include "JsonFixture.h"
#include "ModalScript.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "charts/ReportPresentation.h"
#include "consultation/core/ReportTranslation.h"
#include "results/BodySystemImagePreview.h"
#include "results/BodySystemPage.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

using vornexa::test::jsonObject;
using vornexa::test::ModalScript;
using vornexa::test::RecordingContext;
using vornexa::test::contextFor;
using vornexa::test::resultFixture;

namespace {

// A page built on a root of its own with a real presentation and narration
// buttons without a guide.
struct Page
{
    // Declared first because the initialisers of presentation and narration below call root.get(),
    // and members are initialised in declaration order. The raw pointers in this struct are not
    // deleted here.
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    // Stays default-constructed: each test hands its body system straight to the constructor, so
    // nothing has to be filled in here.
    WorkspaceValues values;
    ReportPresentation *presentation = new ReportPresentation(root.get());
    ResultNarrationButtons *narration = new ResultNarrationButtons(root.get(), nullptr, QJsonObject());
    // Set in the constructor body. Adding it to the layout installed on root makes it a child of
    // root, so it dies with root.
    QWidget *page = nullptr;

    // Level and label are passed in separately and are not worked out from the system's status, so
    // a test that cares about both has to give a matching pair. An empty imagePath builds a page
    // without a picture.
    explicit Page(const QJsonObject &system, int level = 3, const QString &label = QStringLiteral("Support focus"),
                  const QString &imagePath = QString())
    {
        auto *layout = new QVBoxLayout(root.get());
        // The fourth place, which holds the dialog in the workspace test at the end, is null here,
        // and the seventh, the list of details toggles, is left out. A page built this way
        // therefore stands alone, with no workspace to open or close its details.
        const WorkspaceBuild build{values, layout, presentation, nullptr, narration, nullptr};
        // The builder returns the page without placing it, so the caller has to add it to a
        // layout, as the next line does.
        page = BodySystemPage::buildBodySystemPage(system, level, label, imagePath, build);
        layout->addWidget(page);
    }

    // Matches on the presence of the dynamic property, whatever its value, so a frame whose
    // property is false or empty counts too. QLabel derives from QFrame, so a label carrying the
    // property would also be returned. Tests compare the result by index and so depend on the
    // order in which findChildren meets the frames.
    QList<QFrame *> framesWith(const char *property) const
    {
        QList<QFrame *> frames;
        for (QFrame *frame : page->findChildren<QFrame *>()) {
            // Reading a dynamic property that was not set gives an invalid QVariant, which is what
            // tells marked frames from plain ones.
            if (frame->property(property).isValid())
                frames << frame;
        }
        return frames;
    }
    // The label counterpart of framesWith, with the same rule: the property has to exist, its
    // value is not looked at.
    QList<QLabel *> labelsWith(const char *property) const
    {
        QList<QLabel *> labels;
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (label->property(property).isValid())
                labels << label;
        }
        return labels;
    }
    // Reads only the first label with the property. When there is none it returns a marker such as
    // "<missing bodySystemTitle>", so a QCOMPARE fails with the name of the absent label instead
    // of crashing on a null pointer.
    QString labelText(const char *property) const
    {
        const QList<QLabel *> labels = labelsWith(property);
        return labels.isEmpty() ? QStringLiteral("<missing %1>").arg(QLatin1String(property)) : labels.first()->text();
    }
    // Unlike framesWith, this needs the property to be true and not merely present. Returns null
    // when the page has no toggle, so callers check the result first.
    QPushButton *toggle() const
    {
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (button->property("bodySystemDetailsToggle").toBool())
                return button;
        }
        return nullptr;
    }
    // QList::value(0) gives a null pointer for an empty list, where first() would be invalid.
    QFrame *panel() const { return framesWith("bodySystemDetailsPanel").value(0); }
};

// The evidence is inserted after parsing so that each test can build its own array in code, while
// id, name and status stay the same for all of them.
QJsonObject systemWithEvidence(const QJsonArray &evidence)
{
    QJsonObject system = jsonObject(R"({"id": "sleep-recovery", "name": "Sleep & recovery",
                                        "status": "wellness_support"})");
    system.insert(QStringLiteral("evidence"), evidence);
    return system;
}

// Finds the button by its marker property and not by its caption, so the caption can be checked
// separately. Returns null if no button is marked.
QPushButton *narrationButton(QWidget *page)
{
    for (QPushButton *button : page->findChildren<QPushButton *>()) {
        if (button->property("resultNarration").toBool())
            return button;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot of the same name. A new test has to be declared here to be run. The class has
// no fields: each test builds its own pages, so the order of the slots does not matter.
class BodySystemPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEyebrowNamesTheFocusPriorityFromRankOne_data();
    void theEyebrowNamesTheFocusPriorityFromRankOne();
    void onlyTheSystemsLevelSegmentIsActiveAndEverySegmentSaysItsStep_data();
    void onlyTheSystemsLevelSegmentIsActiveAndEverySegmentSaysItsStep();
    void sixEvidenceItemsShowFourCardsInTwoRows();
    void evidenceFieldsAreCaptionedInUpperCase_data();
    void evidenceFieldsAreCaptionedInUpperCase();
    void withoutEvidenceTheEmptyLineShowsAndMissingContextIsListed();
    void withoutDiscussionPointsTheFourthCardSuggestsAnObservationAndNoQuestionRowsShow();
    void theSummaryGridIsRegisteredAndTheQuestionsAreNumbered();
    void playThisResultReadsTheSystemAndItsStatusOrTheNoFocusCue_data();
    void playThisResultReadsTheSystemAndItsStatusOrTheNoFocusCue();
    void theDetailsToggleOpensAndClosesThePanelWithItsText();
    void markupAndPlaceholdersInTheSystemShowAsTyped();
    void theImageButtonNamesTheSystemAndHasNoIconWithoutAPicture();
    void previewSizesFollowTheAvailableScreen_data();
    void previewSizesFollowTheAvailableScreen();
    void thePreviewShowsThePictureScaledIntoItsRoomAndStaysWithinItsCap();
    void clickingThePictureOpensTheGuideModallyOverThePage();
    void clientViewClosesTwoOpenPagesAndOperatorViewShowsTheirTogglesUnchecked();
};

void BodySystemPageTest::theEyebrowNamesTheFocusPriorityFromRankOne_data()
{
    QTest::addColumn<QJsonValue>("rank");
    QTest::addColumn<QString>("eyebrow");
    // Qt Test turns a plain string literal into a QString when it is streamed into a row, so it
    // matches the QString column declared above.
    QTest::newRow("rank 0") << QJsonValue(0) << "BODY-SYSTEM DISCUSSION";
    // An undefined value stands for a system without the key. The test below then leaves
    // priority_rank out altogether.
    QTest::newRow("no rank") << QJsonValue(QJsonValue::Undefined) << "BODY-SYSTEM DISCUSSION";
    QTest::newRow("negative rank") << QJsonValue(-3) << "BODY-SYSTEM DISCUSSION";
    // The focus part starts at rank 1. Zero, a negative rank and a missing rank all give the short
    // eyebrow.
    QTest::newRow("rank 1") << QJsonValue(1) << "BODY-SYSTEM DISCUSSION  \u00b7  FOCUS PRIORITY 1";
    QTest::newRow("rank 2") << QJsonValue(2) << "BODY-SYSTEM DISCUSSION  \u00b7  FOCUS PRIORITY 2";
}

void BodySystemPageTest::theEyebrowNamesTheFocusPriorityFromRankOne()
{
    QFETCH(QJsonValue, rank);
    QFETCH(QString, eyebrow);
    QJsonObject system{{QStringLiteral("name"), QStringLiteral("Heart & circulation")}};
    // Keeps "no rank" distinct from "rank 0": the first has no priority_rank key, the second has
    // one holding 0.
    if (!rank.isUndefined())
        system.insert(QStringLiteral("priority_rank"), rank);
    Page page(system);
    QCOMPARE(page.labelText("bodySystemEyebrow"), eyebrow);
    QCOMPARE(page.labelText("bodySystemTitle"), QStringLiteral("Heart & circulation"));
}

void BodySystemPageTest::onlyTheSystemsLevelSegmentIsActiveAndEverySegmentSaysItsStep_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("tooltips");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("explanation");
    // The tooltips when no segment is active. Each row copies this list and replaces the one entry
    // that belongs to its level.
    const QStringList inactive{QStringLiteral("Status level 1: BASELINE"), QStringLiteral("Status level 2: MONITOR"),
                               QStringLiteral("Status level 3: SUPPORT"), QStringLiteral("Status level 4: PRIORITY")};
    const QStringList names{QStringLiteral("BASELINE"), QStringLiteral("MONITOR"), QStringLiteral("SUPPORT"),
                            QStringLiteral("PRIORITY")};
    const char *labels[] = {"Baseline review", "Monitor", "Support focus", "Priority attention"};
    const char *explanations[] = {
        "Include this area in the general review; the current intake did not highlight a focused concern here.",
        "Keep this area visible and observe related daily patterns during follow-up.",
        "Build steady support through food, daily routine, and one simple observation to track.",
        "Discuss this area first, explain why it was highlighted, and agree on one practical next step."};
    for (int level = 1; level <= 4; ++level) {
        QStringList tooltips = inactive;
        // Levels count from 1 and the list from 0. For level 2, entry 1 changes from "Status level
        // 2: MONITOR" to "Current status: MONITOR" and the other three stay.
        tooltips[level - 1] = QStringLiteral("Current status: %1").arg(names.at(level - 1));
        const QString label = QLatin1String(labels[level - 1]);
        // The value line uses the full label and not the short segment name: level 3 gives "LEVEL
        // 3 OF 4  ·  SUPPORT FOCUS", while its segment tooltip says only SUPPORT.
        QTest::addRow("level %d", level) << level << label << tooltips
                                         << QStringLiteral("LEVEL %1 OF 4  \u00b7  %2").arg(level).arg(label.toUpper())
                                         << QString::fromLatin1(explanations[level - 1]);
    }
}

void BodySystemPageTest::onlyTheSystemsLevelSegmentIsActiveAndEverySegmentSaysItsStep()
{
    QFETCH(int, level);
    QFETCH(QString, label);
    QFETCH(QStringList, tooltips);
    QFETCH(QString, value);
    QFETCH(QString, explanation);
    // The status stays wellness_support in all four rows while the level goes from 1 to 4. The
    // active segment therefore has to follow the level argument; a page that took it from the
    // status would pass only at level 3.
    Page page(jsonObject(R"({"name": "Kidney & urinary", "status": "wellness_support"})"), level, label);
    const QList<QFrame *> segments = page.framesWith("wellnessStatusSegment");
    QCOMPARE(segments.size(), 4);
    // The kind belongs to the position in the bar and does not change with the active level.
    const QStringList kinds{QStringLiteral("baseline"), QStringLiteral("context_available"),
                            QStringLiteral("wellness_support"), QStringLiteral("discussion_priority")};
    QStringList states;
    QStringList shownTooltips;
    for (int i = 0; i < 4; ++i) {
        states << segments.at(i)->property("wellnessStatusSegment").toString();
        shownTooltips << segments.at(i)->toolTip();
        QCOMPARE(segments.at(i)->property("segmentKind").toString(), kinds.at(i));
        // The labels inside a segment carry its state too, under one of two property names. A
        // label with neither gives an empty string here and fails the comparison.
        for (QLabel *part : segments.at(i)->findChildren<QLabel *>()) {
            const QVariant state = part->property("wellnessStatusSymbol").isValid()
                                       ? part->property("wellnessStatusSymbol")
                                       : part->property("wellnessStatusName");
            // states.last() is the state of the segment being examined, appended at the top of
            // this round of the loop.
            QCOMPARE(state.toString(), states.last());
        }
    }
    QStringList expectedStates{QStringLiteral("inactive"), QStringLiteral("inactive"), QStringLiteral("inactive"),
                               QStringLiteral("inactive")};
    // Comparing the whole list proves both halves of the rule: the segment for the level is active
    // and the other three are not.
    expectedStates[level - 1] = QStringLiteral("active");
    QCOMPARE(states, expectedStates);
    QCOMPARE(shownTooltips, tooltips);
    QCOMPARE(page.labelText("bodySystemLevelValue"), value);
    QCOMPARE(page.labelText("bodySystemLevelExplanation"), explanation);
    QCOMPARE(page.labelText("bodySystemStatus"), label.toUpper());
    auto *bar = page.page->findChild<QFrame *>(QStringLiteral("vornWellnessStatusBar"));
    QVERIFY(bar);
    // The accessible texts have to give the level in words, since a screen reader gets nothing
    // from the look of the segments.
    QCOMPARE(bar->accessibleName(), QStringLiteral("Kidney & urinary wellness attention level"));
    QCOMPARE(bar->accessibleDescription(),
             QStringLiteral("Level %1 of 4: %2. Higher levels mean this area needs more consultation attention.")
                 .arg(level)
                 .arg(label));
    // The first summary card restates the level in words.
    QCOMPARE(page.labelsWith("bodySystemInterpretationText").value(0)->text(),
             QStringLiteral("%1 (level %2 of 4). %3").arg(label).arg(level).arg(explanation));
}

void BodySystemPageTest::sixEvidenceItemsShowFourCardsInTwoRows()
{
    QJsonArray evidence;
    // Six fields in a fixed order. The page shows the first four, so stress and activity must not
    // appear in the captions below.
    const char *fields[] = {"client_narrative", "sleep_hours", "sleep", "caffeine", "stress", "activity"};
    for (const char *field : fields) {
        evidence.append(QJsonObject{{QStringLiteral("field"), QLatin1String(field)},
                                    {QStringLiteral("reason"), QStringLiteral("Reason for %1").arg(field)},
                                    {QStringLiteral("recorded_excerpt"), QStringLiteral("5")}});
    }
    Page page(systemWithEvidence(evidence));
    const QList<QFrame *> cards = page.framesWith("bodySystemEvidence");
    QCOMPARE(cards.size(), 4);
    // Searched inside the details panel and not the whole page, because the summary cards are laid
    // out in a grid of their own.
    auto *grid = page.panel()->findChild<QGridLayout *>();
    QVERIFY(grid);
    QList<QPair<int, int>> places;
    QStringList captions;
    QStringList numbers;
    for (QFrame *card : cards) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // getItemPosition writes through all four pointers, so the spans need variables although
        // only row and column are compared.
        grid->getItemPosition(grid->indexOf(card), &row, &column, &rowSpan, &columnSpan);
        places << qMakePair(row, column);
        // Going card by card keeps captions and numbers in card order, so each list can be
        // compared as a whole.
        for (QLabel *label : card->findChildren<QLabel *>()) {
            if (label->property("bodySystemEvidenceField").isValid())
                captions << label->text();
            if (label->property("bodySystemEvidenceNumber").isValid())
                numbers << label->text();
        }
    }
    // Cards fill row by row, two to a row: the third card, index 2, lands at row 1, column 0.
    QCOMPARE(places, (QList<QPair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // Fields are named by their labels, never by their keys as words.
    QCOMPARE(captions, (QStringList{QStringLiteral("CLIENT WORDING"), QStringLiteral("USUAL SLEEP HOURS"),
                                    QStringLiteral("SLEEP"), QStringLiteral("CAFFEINE USE")}));
    QCOMPARE(numbers,
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // The excerpt is set off as the client's wording, which the language pass
    // shows without the marks.
    QCOMPARE(page.labelText("bodySystemEvidenceRecorded"),
             QStringLiteral("Recorded: \u201c") + markClientText(QStringLiteral("5")) + QStringLiteral("\u201d"));
}

void BodySystemPageTest::evidenceFieldsAreCaptionedInUpperCase_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("excerpt");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("recorded");
    // The line shown in place of a quotation when a signal has no recorded excerpt, so that no
    // empty pair of quotation marks appears.
    const QString validated = QStringLiteral("Validated rule input");
    QTest::newRow("client wording") << "client_narrative"
                                    << "Tired"
                                    << "CLIENT WORDING" << QStringLiteral("Recorded: \u201cTired\u201d");
    QTest::newRow("concern and goal") << "concern_goal_text"
                                      << ""
                                      << "CONCERN AND GOAL" << validated;
    QTest::newRow("background") << "conditions_text"
                                << ""
                                << "REPORTED BACKGROUND" << validated;
    // Both blood pressure fields share one caption. This row has an excerpt and the next has none,
    // so the shared caption is checked with each kind of recorded line.
    QTest::newRow("systolic") << "bp_systolic"
                              << "150"
                              << "RECORDED BLOOD PRESSURE" << QStringLiteral("Recorded: \u201c150\u201d");
    QTest::newRow("diastolic") << "bp_diastolic"
                               << ""
                               << "RECORDED BLOOD PRESSURE" << validated;
    QTest::newRow("glucose") << "blood_sugar"
                             << ""
                             << "RECORDED BLOOD GLUCOSE" << validated;
    // A key without a label of its own is shown as words: underscores become spaces and the
    // letters are raised.
    QTest::newRow("any other key") << "waist_to_height_ratio"
                                   << ""
                                   << "WAIST TO HEIGHT RATIO" << validated;
    // An item without a field still gets its card, with an empty caption. The caption label has to
    // exist, because labelText would otherwise return its "<missing ...>" marker.
    QTest::newRow("no field") << ""
                              << ""
                              << "" << validated;
}

void BodySystemPageTest::evidenceFieldsAreCaptionedInUpperCase()
{
    QFETCH(QString, field);
    QFETCH(QString, excerpt);
    QFETCH(QString, caption);
    QFETCH(QString, recorded);
    Page page(systemWithEvidence(QJsonArray{QJsonObject{{QStringLiteral("field"), field},
                                                        {QStringLiteral("reason"), QStringLiteral("Because")},
                                                        {QStringLiteral("recorded_excerpt"), excerpt}}}));
    QCOMPARE(page.framesWith("bodySystemEvidence").size(), 1);
    QCOMPARE(page.labelText("bodySystemEvidenceField"), caption);
    QCOMPARE(page.labelText("bodySystemEvidenceReason"), QStringLiteral("Because"));
    // The marks around client wording are taken off first, so the rows can hold plain text. The
    // test with six items checks where the marks stand.
    QCOMPARE(withoutClientMarks(page.labelText("bodySystemEvidenceRecorded")), recorded);
}

void BodySystemPageTest::withoutEvidenceTheEmptyLineShowsAndMissingContextIsListed()
{
    Page page(jsonObject(R"({"name": "Eyes & vision", "status": "baseline", "evidence": [],
        "explanation_confidence_label": "context only", "evidence_strength": "limited",
        "distinct_field_count": 0, "intake_coverage_percent": 40, "context_quality": "partial",
        "missing_context_fields": ["screen_time", "", "vision_changes"]})"),
              1, QStringLiteral("Baseline review"));
    QVERIFY(page.framesWith("bodySystemEvidence").isEmpty());
    // The grid exists only when there are evidence cards to place, so an empty evidence list must
    // leave the panel without one.
    QVERIFY(!page.panel()->findChild<QGridLayout *>());
    QCOMPARE(page.labelText("bodySystemEvidenceEmpty"),
             QStringLiteral("No positive rule signal was accepted for this area. It remains in the all-body review "
                            "for completeness."));
    auto *missing = page.page->findChild<QLabel *>(QStringLiteral("vornMissingContext"));
    QVERIFY(missing);
    // The empty entry between the two names is dropped and leaves no doubled bullet. Underscores
    // become spaces, but the names keep their case, unlike the evidence captions.
    QCOMPARE(missing->text(), QStringLiteral("CONTEXT TO COMPLETE  \u00b7  screen time  \u2022  vision changes"));
    QStringList cells;
    // Joins the labels of each quality cell with a bar, so one string holds caption and value. The
    // bar is only a separator of this test.
    for (QFrame *cell : page.framesWith("bodySystemQuality")) {
        QStringList texts;
        for (QLabel *label : cell->findChildren<QLabel *>())
            texts << label->text();
        cells << texts.join(QLatin1Char('|'));
    }
    // Each value comes from the JSON above: coverage 40 with quality "partial" reads "40% ·
    // PARTIAL context", and a count of 0 is written out and not left away.
    QCOMPARE(cells, (QStringList{QStringLiteral("RULE SUPPORT \u00b7 NOT ACCURACY|CONTEXT ONLY"),
                                 QStringLiteral("EVIDENCE STRENGTH|LIMITED \u00b7 0 distinct signal(s)"),
                                 QStringLiteral("INTAKE COVERAGE|40% \u00b7 PARTIAL context")}));

    Page complete(jsonObject(R"({"name": "Eyes & vision", "missing_context_fields": []})"));
    // With nothing missing, the label is not built at all, as opposed to being present with an
    // empty text.
    QVERIFY(!complete.page->findChild<QLabel *>(QStringLiteral("vornMissingContext")));
}

void BodySystemPageTest::withoutDiscussionPointsTheFourthCardSuggestsAnObservationAndNoQuestionRowsShow()
{
    Page page(jsonObject(R"({"name": "Oral & dental", "status": "context_available", "discussion_points": [],
        "explanation": "Daily mouth care.", "basis": "Recorded snacking."})"),
              2, QStringLiteral("Monitor"));
    QStringList texts;
    for (QLabel *label : page.labelsWith("bodySystemInterpretationText"))
        texts << label->text();
    QCOMPARE(texts.size(), 4);
    // mid(1) skips the first card, whose text depends on the level and is checked in the level
    // test. The other three are the explanation, the basis and the fallback suggestion.
    QCOMPARE(texts.mid(1), (QStringList{QStringLiteral("Daily mouth care."), QStringLiteral("Recorded snacking."),
                                        QStringLiteral("Review this area together and choose one simple observation "
                                                       "to track.")}));
    QVERIFY(page.framesWith("bodySystemPoint").isEmpty());
    QStringList captions;
    for (QLabel *label : page.labelsWith("bodySystemCaption"))
        captions << label->text();
    // The headings for questions and for wellness support stay even when no rows follow them, so
    // the page keeps its structure with sparse data.
    QCOMPARE(captions,
             (QStringList{QStringLiteral("PLAIN-LANGUAGE RESULT SUMMARY"),
                          QStringLiteral("QUESTIONS TO DISCUSS TOGETHER"), QStringLiteral("SIMPLE WELLNESS SUPPORT")}));

    // Blank entries are no questions either.
    Page blank(jsonObject(R"({"name": "Oral & dental", "discussion_points": ["", "   ", 7]})"));
    // The three entries cover an empty string, one of blanks only and a number. None of them
    // counts as a question, so the fourth card falls back to the same suggestion as with an empty
    // list.
    QCOMPARE(blank.labelsWith("bodySystemInterpretationText").value(3)->text(),
             QStringLiteral("Review this area together and choose one simple observation to track."));
    QVERIFY(blank.framesWith("bodySystemPoint").isEmpty());
}

void BodySystemPageTest::theSummaryGridIsRegisteredAndTheQuestionsAreNumbered()
{
    // Expected values are read from the same fixture object as the page, so its wording can change
    // without touching this test. The fixture has to keep at least one body system, and that first
    // system at least one discussion point, because first() is called on both arrays.
    const QJsonObject system = resultFixture(QStringLiteral("full"))
                                   .value(QStringLiteral("wellness_consultation"))
                                   .toObject()
                                   .value(QStringLiteral("body_systems"))
                                   .toArray()
                                   .first()
                                   .toObject();
    Page page(system, 4, QStringLiteral("Priority attention"));
    const QList<QFrame *> cards = page.framesWith("bodySystemInterpretation");
    QStringList kinds;
    for (QFrame *card : cards)
        kinds << card->property("bodySystemInterpretation").toString();
    // The order matters elsewhere too: other tests read the "next" card as index 3 of the
    // interpretation texts.
    QCOMPARE(kinds, (QStringList{QStringLiteral("status"), QStringLiteral("meaning"), QStringLiteral("basis"),
                                 QStringLiteral("next")}));
    QGridLayout *grid = nullptr;
    for (QGridLayout *candidate : page.page->findChildren<QGridLayout *>()) {
        // indexOf returns -1 for a widget that the layout does not hold. This picks out the
        // summary grid even though the details panel may have a grid as well.
        if (candidate->indexOf(cards.first()) >= 0)
            grid = candidate;
    }
    QVERIFY(grid);
    // The presentation is asked about this very grid; -1 is the answer the test takes to mean that
    // the grid was not registered with it.
    QVERIFY(page.presentation->gridColumns(grid) != -1);

    const QJsonArray points = system.value(QStringLiteral("discussion_points")).toArray();
    const QList<QFrame *> rows = page.framesWith("bodySystemPoint");
    QCOMPARE(rows.size(), points.size());
    for (int i = 0; i < rows.size(); ++i) {
        QStringList texts;
        for (QLabel *label : rows.at(i)->findChildren<QLabel *>())
            texts << label->text();
        // A question row holds exactly two labels, the number first. Numbers start at 1, so the
        // entry at index 0 is shown with "1".
        QCOMPARE(texts, (QStringList{QString::number(i + 1), points.at(i).toString()}));
    }
    // The "next" card repeats the first discussion point, so that text appears twice on the page:
    // in the summary and as question 1.
    QCOMPARE(page.labelsWith("bodySystemInterpretationText").value(3)->text(), points.first().toString());
    QCOMPARE(page.framesWith("bodySystemGuidance").size(),
             system.value(QStringLiteral("naturopathic_guidance")).toArray().size());
}

void BodySystemPageTest::playThisResultReadsTheSystemAndItsStatusOrTheNoFocusCue_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("cues");
    // Without an id there is no system to name, so the status is ignored as well and the single
    // no-focus cue replaces the usual pair.
    QTest::newRow("no id") << ""
                           << "discussion_priority" << QStringList{QStringLiteral("results_no_focus")};
    // With an id the cues come in spoken order: "system_" plus the id, then the cue for the
    // status. The status cue uses a short word, so discussion_priority becomes status_priority and
    // context_available becomes status_monitor.
    QTest::newRow("priority") << "heart-circulation"
                              << "discussion_priority"
                              << QStringList{QStringLiteral("system_heart-circulation"),
                                             QStringLiteral("status_priority")};
    QTest::newRow("support") << "sleep-recovery"
                             << "wellness_support"
                             << QStringList{QStringLiteral("system_sleep-recovery"), QStringLiteral("status_support")};
    QTest::newRow("monitor") << "oral-dental"
                             << "context_available"
                             << QStringList{QStringLiteral("system_oral-dental"), QStringLiteral("status_monitor")};
    QTest::newRow("baseline") << "eyes-vision"
                              << "baseline"
                              << QStringList{QStringLiteral("system_eyes-vision"), QStringLiteral("status_baseline")};
}

void BodySystemPageTest::playThisResultReadsTheSystemAndItsStatusOrTheNoFocusCue()
{
    QFETCH(QString, id);
    QFETCH(QString, status);
    QFETCH(QStringList, cues);
    // The system has only id and status, which shows that the cues need neither the name nor the
    // level argument.
    Page page(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("status"), status}});
    QPushButton *play = narrationButton(page.page);
    QVERIFY(play);
    QCOMPARE(play->text(), QStringLiteral("Play This Result"));
    // Cues are read from the button's property because without a guide there is no playback to
    // observe.
    QCOMPARE(play->property("narrationCues").toStringList(), cues);
    QCOMPARE(play->accessibleDescription(), QStringLiteral("Narrate this body-system status and how to explain it"));
    // No guide here: the button waits for the offline voice guide.
    QVERIFY(!play->isEnabled());
    QCOMPARE(play->toolTip(), QStringLiteral("Enable the offline Voice Guide from the scanner workspace."));
}

void BodySystemPageTest::theDetailsToggleOpensAndClosesThePanelWithItsText()
{
    Page page(jsonObject(R"({"name": "Brain & nervous system"})"));
    // isVisible() is true only when the parents are shown as well, so the checks after the first
    // click need a visible root.
    page.root->show();
    QPushButton *toggle = page.toggle();
    QVERIFY(toggle);
    QFrame *panel = page.panel();
    QVERIFY(panel);
    QVERIFY(toggle->isCheckable());
    QVERIFY(!toggle->isChecked());
    QCOMPARE(toggle->text(), QStringLiteral("Show analysis details"));
    // isHidden() reports the panel's own hidden state, so this would not pass merely because a
    // parent was not shown.
    QVERIFY(panel->isHidden());

    toggle->click();
    QVERIFY(panel->isVisible());
    QCOMPARE(toggle->text(), QStringLiteral("Hide analysis details"));

    // The second click has to restore both panel and caption, which shows that the two follow the
    // checked state together.
    toggle->click();
    QVERIFY(panel->isHidden());
    QCOMPARE(toggle->text(), QStringLiteral("Show analysis details"));
}

void BodySystemPageTest::markupAndPlaceholdersInTheSystemShowAsTyped()
{
    Page page(jsonObject(R"({"id": "x", "name": "<b>Heart</b> %1", "status": "wellness_support",
        "explanation": "%1 & <i>daily</i> %2", "basis": "<a href='x'>basis</a>",
        "discussion_points": ["<b>Ask</b> %1 %2"],
        "evidence_strength": "<u>%1</u>", "context_quality": "%2",
        "evidence": [{"field": "<i>field</i>", "reason": "<b>reason</b> %1", "recorded_excerpt": "%1 <br> %2"}],
        "missing_context_fields": ["<b>%1</b>"],
        "naturopathic_guidance": [{"title": "<h1>t</h1>", "guidance": "%1 <img src=x>"}]})"),
              3, QStringLiteral("<b>Support</b> %1"));
    QCOMPARE(page.labelText("bodySystemTitle"), QStringLiteral("<b>Heart</b> %1"));
    // Raising the case applies to the whole string, tags included. That the tag survives as "<B>"
    // shows it was handled as ordinary characters.
    QCOMPARE(page.labelText("bodySystemStatus"), QStringLiteral("<B>SUPPORT</B> %1"));
    QCOMPARE(page.labelText("bodySystemLevelValue"), QStringLiteral("LEVEL 3 OF 4  \u00b7  <B>SUPPORT</B> %1"));
    QStringList summary;
    for (QLabel *label : page.labelsWith("bodySystemInterpretationText"))
        summary << label->text();
    // The %1 in the label guards against filling the sentence with chained arg() calls. After the
    // label went in, the next arg() would take the lowest placeholder, now the label's own, and
    // give "<b>Support</b> 3 (level %2 of 4)".
    QCOMPARE(summary,
             (QStringList{QStringLiteral("<b>Support</b> %1 (level 3 of 4). Build steady support through food, daily "
                                         "routine, and one simple observation to track."),
                          QStringLiteral("%1 & <i>daily</i> %2"), QStringLiteral("<a href='x'>basis</a>"),
                          QStringLiteral("<b>Ask</b> %1 %2")}));
    QCOMPARE(page.labelText("bodySystemEvidenceField"), QStringLiteral("<I>FIELD</I>"));
    QCOMPARE(page.labelText("bodySystemEvidenceReason"), QStringLiteral("<b>reason</b> %1"));
    QCOMPARE(withoutClientMarks(page.labelText("bodySystemEvidenceRecorded")),
             QStringLiteral("Recorded: \u201c%1 <br> %2\u201d"));
    // The same discussion point also feeds the fourth summary card compared above, so both places
    // have to leave its placeholders alone.
    QCOMPARE(page.labelText("bodySystemPointText"), QStringLiteral("<b>Ask</b> %1 %2"));
    QCOMPARE(page.labelText("bodySystemGuidanceTitle"), QStringLiteral("<H1>T</H1>"));
    QCOMPARE(page.labelText("bodySystemGuidanceText"), QStringLiteral("%1 <img src=x>"));
    QCOMPARE(page.page->findChild<QLabel *>(QStringLiteral("vornMissingContext"))->text(),
             QStringLiteral("CONTEXT TO COMPLETE  \u00b7  <b>%1</b>"));
    QStringList cells;
    for (QLabel *label : page.labelsWith("bodySystemQualityValue"))
        cells << label->text();
    // mid(1) skips the rule support cell, for which this system has no value. Count and coverage
    // are absent from the JSON too and are shown as 0.
    QCOMPARE(cells.mid(1), (QStringList{QStringLiteral("<U>%1</U> \u00b7 0 distinct signal(s)"),
                                        QStringLiteral("0% \u00b7 %2 context")}));
    // text() returns the source string whether or not the label renders it as rich text, so the
    // comparisons above cannot tell the two apart. QLabel detects markup by default; PlainText is
    // what keeps the tags visible as typed.
    for (QLabel *label : page.page->findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    auto *image = page.page->findChild<QPushButton *>(QStringLiteral("vornBodySystemImageButton"));
    QCOMPARE(image->toolTip(), QStringLiteral("Open a larger visual guide for <b>Heart</b> %1"));
}

void BodySystemPageTest::theImageButtonNamesTheSystemAndHasNoIconWithoutAPicture()
{
    // The folder and its files are removed when this object goes out of scope, so it is declared
    // before the pages that load from it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("heart.png"));
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));

    Page page(jsonObject(R"({"name": "Heart & circulation"})"), 4, QStringLiteral("Priority attention"), picture);
    auto *button = page.page->findChild<QPushButton *>(QStringLiteral("vornBodySystemImageButton"));
    QVERIFY(button);
    QVERIFY(!button->icon().isNull());
    // The icon is 8 pixels narrower and 10 pixels lower than the button, which leaves a margin
    // around the picture.
    QCOMPARE(button->iconSize(), QSize(232, 164));
    QCOMPARE(button->minimumSize(), QSize(240, 174));
    // Minimum and maximum are equal, so the button keeps this size whatever the layout offers. The
    // surrounding frame further down is fixed in width in the same way.
    QCOMPARE(button->maximumSize(), QSize(240, 174));
    QCOMPARE(button->toolTip(), QStringLiteral("Open a larger visual guide for Heart & circulation"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Open Heart & circulation visual guide"));
    QVERIFY(button->property("preserveLocalTheme").toBool());
    auto *visual = page.page->findChild<QFrame *>(QStringLiteral("vornBodySystemVisual"));
    QCOMPARE(visual->minimumWidth(), 262);
    QCOMPARE(visual->maximumWidth(), 262);

    Page missing(jsonObject(R"({"name": "Heart & circulation"})"), 4, QStringLiteral("Priority attention"),
                 folder.filePath(QStringLiteral("absent.png")));
    // The path names a file that was not written. The button is still built, only without an icon.
    QVERIFY(missing.page->findChild<QPushButton *>(QStringLiteral("vornBodySystemImageButton"))->icon().isNull());
}

void BodySystemPageTest::previewSizesFollowTheAvailableScreen_data()
{
    QTest::addColumn<bool>("hasScreen");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QSize>("picture");
    // The rows agree with this reckoning: the dialog is the available size less 80 each way, at
    // most 960 x 780, and the picture is the dialog less 70 in width and 150 in height. Here 1366
    // - 80 = 1286 is cut to 960 and 728 - 80 = 648 stays, which gives a picture of 890 x 498.
    QTest::newRow("1366 x 728") << true << QSize(1366, 728) << QSize(960, 648) << QSize(890, 498);
    QTest::newRow("900 x 700") << true << QSize(900, 700) << QSize(820, 620) << QSize(750, 470);
    QTest::newRow("1920 x 1040 is capped") << true << QSize(1920, 1040) << QSize(960, 780) << QSize(890, 630);
    // The dialog is 520 x 400, so the picture height would come to 400 - 150 = 250; the expected
    // 360 shows the lower limit taking over.
    QTest::newRow("small screen keeps the picture box")
        << true << QSize(600, 480) << QSize(520, 400) << QSize(450, 360);
    // Without a screen the sizes are the caps themselves, the same as on the large screen above.
    QTest::newRow("no screen") << false << QSize() << QSize(960, 780) << QSize(890, 630);
}

void BodySystemPageTest::previewSizesFollowTheAvailableScreen()
{
    QFETCH(bool, hasScreen);
    QFETCH(QSize, available);
    QFETCH(QSize, dialog);
    QFETCH(QSize, picture);
    // The area starts 40 pixels down, so a calculation that used its bottom edge in place of its
    // height would give different sizes.
    const QRect area(QPoint(0, 40), available);
    // A null pointer is how a caller says that there is no screen.
    const BodySystemImagePreview::Sizes sizes = BodySystemImagePreview::previewSizes(hasScreen ? &area : nullptr);
    QCOMPARE(sizes.dialog, dialog);
    QCOMPARE(sizes.picture, picture);
}

void BodySystemPageTest::thePreviewShowsThePictureScaledIntoItsRoomAndStaysWithinItsCap()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("lungs.png"));
    // Twice as wide as high and larger than the biggest picture size, 890 x 630, so it has to be
    // scaled down and a change of proportions would show.
    QImage image(2000, 1000, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path));

    // QPointer turns null by itself when the dialog is destroyed, which the test relies on after
    // the click on the close button.
    QPointer<QDialog> preview =
        BodySystemImagePreview::createBodySystemImagePreview(path, QStringLiteral("<b>Lungs</b> %1"));
    QVERIFY(preview);
    QCOMPARE(preview->objectName(), QStringLiteral("vornBodySystemImagePreview"));
    QCOMPARE(preview->windowTitle(), QStringLiteral("<b>Lungs</b> %1 visual guide"));
    QVERIFY(preview->property("preserveLocalTheme").toBool());
    QVERIFY(preview->styleSheet().contains(QStringLiteral("QDialog#vornBodySystemImagePreview")));
    // Expected sizes are worked out from the screen the test runs on, so the test does not depend
    // on one resolution.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const BodySystemImagePreview::Sizes sizes = BodySystemImagePreview::previewSizes(&area);
    QCOMPARE(preview->size(), sizes.dialog);
    auto *label = preview->findChild<QLabel *>(QStringLiteral("vornBodySystemPreviewImage"));
    QVERIFY(label);
    // Takes the pixmap as a value; it is null when the label holds no picture.
    const QPixmap shownPicture = label->pixmap(Qt::ReturnByValue);
    QVERIFY(!shownPicture.isNull());
    const QSize shown = shownPicture.size();
    QVERIFY2(shown.width() <= sizes.picture.width() && shown.height() <= sizes.picture.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    // Scaled into the room the label has, so the texts and the Close button
    // still fit within the capped dialog.
    const QSize room = label->contentsRect().size();
    QVERIFY2(shown.width() <= room.width() && shown.height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(room.width())
                            .arg(room.height())));
    // A picture fitted with its proportions kept touches the limit on at least one side. This
    // rules out one that is smaller than it needs to be, which the upper bounds above would let
    // through.
    QVERIFY(shown.width() == qMin(sizes.picture.width(), room.width())
            || shown.height() == qMin(sizes.picture.height(), room.height()));
    // One pixel is allowed for rounding: a width of 890 goes with a height of exactly 445, but 889
    // goes with 444 or 445, one off either way.
    QVERIFY(qAbs(shown.width() - 2 * shown.height()) <= 1);
    // A layout that needed more height than this would push the dialog beyond its cap once it is
    // laid out. The size is compared again after showing for the same reason.
    QVERIFY(preview->layout()->minimumSize().height() <= sizes.dialog.height());
    QStringList texts;
    for (QLabel *text : preview->findChildren<QLabel *>()) {
        // Leaves out the picture label, so that the list holds just the wording, in the order in
        // which the labels were created.
        if (text != label)
            texts << text->text();
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("BODY-SYSTEM VISUAL GUIDE"), QStringLiteral("<b>Lungs</b> %1"),
                                 QStringLiteral("Use this educational visual to help locate and explain the selected "
                                                "body-system area.")}));

    // Takes the first push button found, so a further button added ahead of it in the dialog would
    // change what this test clicks.
    auto *close = preview->findChild<QPushButton *>();
    QVERIFY(close);
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview, vornexa::test::waitBoundMs()));
    QCOMPARE(preview->size(), sizes.dialog);
    close->click();
    // Polls, because the dialog may be destroyed only when the event loop runs again after the
    // click.
    QTRY_VERIFY(preview.isNull());

    QPointer<QDialog> blank = BodySystemImagePreview::createBodySystemImagePreview(
        folder.filePath(QStringLiteral("absent.png")), QStringLiteral("Lungs"));
    auto *empty = blank->findChild<QLabel *>(QStringLiteral("vornBodySystemPreviewImage"));
    // A picture that cannot be loaded leaves the label in place without a pixmap, and the dialog
    // is still created.
    QVERIFY(empty->pixmap(Qt::ReturnByValue).isNull());
    // This dialog is not shown or closed, so nothing else would remove it.
    delete blank;
}

void BodySystemPageTest::clickingThePictureOpensTheGuideModallyOverThePage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("kidneys.png"));
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(path));
    Page page(jsonObject(R"({"name": "Kidney & urinary"})"), 3, QStringLiteral("Support focus"), path);
    page.root->show();

    QPointer<QWidget> guide;
    QWidget *guideParent = nullptr;
    // The facts start out as failures, so the checks below also fail if the guide does not open
    // and the step does not run.
    bool guideModal = false;
    bool hasPicture = false;
    // The script has to exist before the click that opens the guide. The step only records what it
    // sees: a failing QVERIFY in here would return from the lambda before the guide is closed, and
    // the guide may be gone by the time the checks run.
    ModalScript script({[&](QWidget *modal) {
        guide = modal;
        guideParent = modal->parentWidget();
        guideModal = modal->isModal();
        auto *picture = modal->findChild<QLabel *>(QStringLiteral("vornBodySystemPreviewImage"));
        hasPicture = picture && !picture->pixmap(Qt::ReturnByValue).isNull();
        // Closes the guide so that the test can go on.
        modal->findChild<QPushButton *>()->click();
    }});
    page.page->findChild<QPushButton *>(QStringLiteral("vornBodySystemImageButton"))->click();
    QCOMPARE(script.seen, QStringList{QStringLiteral("QDialog: Kidney & urinary visual guide")});
    QVERIFY(guideModal);
    // The parent is the top-level widget and neither the page nor the button, so the guide belongs
    // to the whole window.
    QCOMPARE(guideParent, page.root.get());
    QVERIFY(hasPicture);
    // Checks that a closed guide is destroyed and does not stay behind as a hidden child of the
    // window. It polls because destruction may wait for the event loop.
    QTRY_VERIFY(guide.isNull());
}

void BodySystemPageTest::clientViewClosesTwoOpenPagesAndOperatorViewShowsTheirTogglesUnchecked()
{
    // The context is given this object's address, so it is declared before the dialog and outlives
    // it.
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    // Unlike in Page, the dialog and its list of details toggles are passed as well. That list is
    // what connects pages built here to the workspace's change of view.
    const WorkspaceBuild build{
        dialog->values(), dialog->pageLayout(),    dialog->presentation(), dialog.get(), dialog->narration(),
        nullptr,          dialog->detailsToggles()};
    QList<QPushButton *> toggles;
    QList<QWidget *> panels;
    // Two pages, so that a workspace that closed only the first or the last one would be caught.
    // The fixture therefore needs at least two body systems.
    for (int i = 0; i < 2; ++i) {
        QWidget *page = BodySystemPage::buildBodySystemPage(dialog->values().bodySystems.at(i).toObject(), 3,
                                                            QStringLiteral("Support focus"), QString(), build);
        dialog->pageLayout()->addWidget(page);
        QPushButton *toggle = nullptr;
        // Searches below this page only, since the dialog can hold other buttons that have nothing
        // to do with it.
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (button->property("bodySystemDetailsToggle").toBool())
                toggle = button;
        }
        QVERIFY(toggle);
        QWidget *panel = nullptr;
        for (QFrame *frame : page->findChildren<QFrame *>()) {
            if (frame->property("bodySystemDetailsPanel").toBool())
                panel = frame;
        }
        QVERIFY(panel);
        // Made while the workspace shows Client View: no toggle to open.
        QVERIFY(toggle->isHidden());
        toggles << toggle;
        panels << panel;
    }
    // Needed for the isVisible() checks below; until the window is shown they would fail whatever
    // the mode.
    dialog->show();

    // False selects Operator View, in which the toggles appear.
    dialog->setPresentationMode(false);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(toggles.at(i)->isVisible());
        // Showing the toggle must not open the details: the panel stays closed until the operator
        // clicks.
        QVERIFY(panels.at(i)->isHidden());
        toggles.at(i)->click();
        QVERIFY(panels.at(i)->isVisible());
        QCOMPARE(toggles.at(i)->text(), QStringLiteral("Hide analysis details"));
    }

    // The same button switches both ways. The workspace is in Operator View here, so this click
    // leads to Client View and the next one back.
    dialog->clientViewButton()->click();
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("client"));
    for (int i = 0; i < 2; ++i) {
        // The toggle has to be unchecked as well as hidden. If it stayed checked, it would come
        // back saying "Hide analysis details" over a closed panel, and the first click would not
        // open anything.
        QVERIFY(!toggles.at(i)->isChecked());
        QVERIFY(toggles.at(i)->isHidden());
        QVERIFY(panels.at(i)->isHidden());
        QCOMPARE(toggles.at(i)->text(), QStringLiteral("Show analysis details"));
    }

    dialog->clientViewButton()->click();
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("operator"));
    for (int i = 0; i < 2; ++i) {
        // Returning to Operator View does not reopen what was open before: the toggles are back,
        // unchecked, and both panels stay closed.
        QVERIFY(toggles.at(i)->isVisible());
        QVERIFY(!toggles.at(i)->isChecked());
        QVERIFY(panels.at(i)->isHidden());
        QCOMPARE(toggles.at(i)->text(), QStringLiteral("Show analysis details"));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so the generated moc code is included at the
// very end, where the full class definition is already known to it.
VORNEXA_TEST_MAIN_WIDGETS(BodySystemPageTest)
#include "tst_bodysystempage.moc"
