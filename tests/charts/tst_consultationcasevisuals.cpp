// The consultation case visuals on real widgets: the snapshot donut's hit
// test, the filters and finding chooser, completeness, routine counting, the
// shared-input cards and the registrations with the report presentation.

#include "TestSupport.h"

#include "charts/ConsultationCaseVisuals.h"
#include "charts/ReportPresentation.h"
#include "charts/RoutineRing.h"
#include "charts/WellnessSnapshot.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

// Builds one body system entry with an evidence object per field. Repeated fields are kept as they
// are, which lets a test check that the widget counts them once, and without fields the evidence
// is an empty array.
QJsonObject finding(const QString &id, const QString &name, const QString &status, const QStringList &fields = {})
{
    QJsonArray evidence;
    for (const QString &field : fields)
        evidence.append(QJsonObject{{QStringLiteral("field"), field}});
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("basis"), QStringLiteral("Basis of %1").arg(name)},
                       {QStringLiteral("evidence"), evidence}};
}

// An undefined completeness leaves the key out altogether, while other values, even of the wrong
// type, are stored as given. That keeps a missing figure and an unusable one apart.
QJsonObject documentWith(const QJsonArray &systems, const QJsonValue &completeness = QJsonValue::Undefined,
                         const QJsonArray &drivers = {})
{
    QJsonObject document{{QStringLiteral("body_systems"), systems},
                         {QStringLiteral("routine_driver_profile"), QJsonObject{{QStringLiteral("drivers"), drivers}}}};
    if (!completeness.isUndefined())
        document.insert(QStringLiteral("input_completeness"), completeness);
    return document;
}

// The recorded flag and the answer text are set independently, so a test can pair a true flag with
// an answer such as "Not sure".
QJsonObject driver(const QString &field, const QString &status, bool recorded, const QString &value,
                   const QString &label)
{
    return QJsonObject{{QStringLiteral("field"), field},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("recorded"), recorded},
                       {QStringLiteral("recorded_value"), value},
                       {QStringLiteral("label"), label}};
}

// Returns the chooser's entries in display order, including a placeholder entry if there is one.
// The combo box must exist, as the pointer is used without a check.
QStringList chooserItems(const ConsultationCaseVisuals &visuals)
{
    auto *chooser = visuals.findChild<QComboBox *>(QStringLiteral("consultationCaseChoice"));
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i)
        items << chooser->itemText(i);
    return items;
}

// A missing label gives a text that names it, so the comparison fails with a readable message
// where a null pointer would end the whole run.
QString labelText(const QObject &root, const QString &name)
{
    auto *label = root.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

// Sends the press straight to the widget, which works without showing it. sendEvent returns after
// the event is handled, so handlers have already run when the caller looks at their results. No
// release follows, so the widget must react to the press itself.
void press(QWidget &widget, const QPointF &at)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

// Builds the widgets from small JSON documents and reaches their parts by object name. Those names
// are therefore a contract: renaming one in the widget makes findChild return null here. Several
// tests never show the widget and check state that does not depend on its being visible.
class TestConsultationCaseVisuals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapshotReportsTheCategoryUnderAPress_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("category");
        // Counts 2, 1, 1, 0 in 340 x 280: a square of side 240 about (170, 140), r = 120.
        QTest::newRow("12 o'clock just right of the top") << QPointF(171, 20) << 0;
        // With a total of 4, the slices run clockwise from the top: category 0 takes 180 degrees,
        // then 1 and 2 take 90 each. Category 3 is empty and has no slice, so the point just left
        // of the top belongs to 2.
        QTest::newRow("12 o'clock just left of the top") << QPointF(169, 20) << 2;
        QTest::newRow("3 o'clock") << QPointF(290, 140) << 0;
        QTest::newRow("just past 6 o'clock") << QPointF(169, 260) << 1;
        // This point lies exactly on the border at 270 degrees, where category 1 ends, and it
        // belongs to the slice that begins there.
        QTest::newRow("9 o'clock") << QPointF(50, 140) << 2;
        // The next three rows pin the radii for r = 120. A distance of 95 is in the hole and gives
        // -1, 96 already counts as ring, and 141 is past the outer limit of 140 and gives -2.
        QTest::newRow("hole at r - 25") << QPointF(170, 140 - 95) << -1;
        QTest::newRow("ring at r - 24") << QPointF(170 + 96, 140) << 0;
        QTest::newRow("beyond r + 20") << QPointF(170 + 141, 140) << -2;
    }
    void snapshotReportsTheCategoryUnderAPress()
    {
        QFETCH(QPointF, at);
        QFETCH(int, category);
        WellnessSnapshot snapshot(QList<int>{2, 1, 1, 0});
        snapshot.resize(340, 280);
        // The shorter side of 280 less a margin of 20 at both ends gives 240, and centring that in
        // 340 puts the left edge at 50.
        QCOMPARE(snapshot.chartRect(), QRectF(50, 20, 240, 240));
        QCOMPARE(snapshot.categoryAt(at), category);
        QList<int> reported;
        snapshot.setCategorySelectedHandler([&reported](int c) { reported << c; });
        press(snapshot, at);
        // A press outside the donut must not call the handler at all, whereas one in the hole
        // reports -1, which the visuals take as a request for all findings.
        QCOMPARE(reported, category == -2 ? QList<int>{} : QList<int>{category});
    }

    void snapshotSelectionAndSmallSizes()
    {
        WellnessSnapshot snapshot(QList<int>{2, 1, 1, 0});
        QCOMPARE(snapshot.property("totalCount").toInt(), 4);
        QCOMPARE(snapshot.property("selectedCount").toInt(), 4);
        // Without a selection the selected count is the total of 4. Category 1 holds one finding,
        // and an index past the end, such as 9, counts as 0.
        snapshot.setSelectedCategory(1);
        QCOMPARE(snapshot.property("selectedCount").toInt(), 1);
        snapshot.setSelectedCategory(9);
        QCOMPARE(snapshot.property("selectedCount").toInt(), 0);
        QCOMPARE(snapshot.sizeHint(), QSize(340, 280));
        QVERIFY(snapshot.accessibleDescription().startsWith(
            QStringLiteral("Discuss first: 2; Wellness support: 1; Context available: 1; Clarify intake: 0. Counts")));
        // At 40 pixels the two margins use up the whole side, so the chart keeps a minimum of 1
        // and never gets an empty or negative rectangle.
        snapshot.resize(40, 40);
        QCOMPARE(snapshot.chartRect().width(), 1.0);

        // With a total of 0 there are no slices, so a point on the ring gives -2 and is ignored,
        // while the hole still answers -1.
        WellnessSnapshot empty(QList<int>{0, 0, 0, 0});
        empty.resize(340, 280);
        QCOMPARE(empty.categoryAt(QPointF(290, 140)), -2);
        QCOMPARE(empty.categoryAt(QPointF(170, 140)), -1);

        RoutineRing ring(QList<int>{0, 0, 0, 0, 0});
        QCOMPARE(ring.size(), QSize(170, 170));
        // Rendering with all counts at 0 exercises the painting code for a total of zero. The
        // image is filled first because a new QImage starts with undefined pixels.
        QImage image(ring.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        ring.render(&image);
    }

    // An empty document must still produce the complete widget: zero counts on the four filters, a
    // disabled chooser with one placeholder entry, and no bars for shared inputs.
    void aDocumentWithoutBodySystemsShowsItsMissingDataTexts()
    {
        ConsultationCaseVisuals visuals{QJsonObject{}};
        for (int i = 0; i < 4; ++i) {
            auto *button = visuals.findChild<QPushButton *>(QStringLiteral("consultationSnapshotFilter%1").arg(i));
            QVERIFY(button->text().startsWith(QStringLiteral("0 \u00B7 ")));
        }
        QCOMPARE(chooserItems(visuals), QStringList{QStringLiteral("No findings in this category")});
        QVERIFY(!visuals.findChild<QComboBox *>(QStringLiteral("consultationCaseChoice"))->isEnabled());
        QCOMPARE(labelText(visuals, QStringLiteral("consultationSnapshotSelection")),
                 QStringLiteral("All recorded findings \u00B7 0"));
        QCOMPARE(labelText(visuals, QStringLiteral("consultationCaseStatus")), QStringLiteral("No finding selected"));
        QVERIFY(!visuals.findChild<QPushButton *>(QStringLiteral("consultationCaseOpen"))->isEnabled());
        // The text is looked for among all labels, so this check does not depend on an object name
        // for that label.
        bool sharedText = false;
        for (QLabel *label : visuals.findChildren<QLabel *>())
            sharedText |= label->text() == QStringLiteral("No saved cross-topic input links are available.");
        QVERIFY(sharedText);
        QCOMPARE(visuals.findChildren<QProgressBar *>(QStringLiteral("consultationSharedInputBar")).size(), 0);
    }

    // A bar of -1 marks the rows where no percentage may be shown. The number 67.5 is rounded to
    // 68, but 101 is out of range and the string "67" is refused for its type, although it reads
    // as a valid number.
    void completenessIsShownOnlyForAPercentInRange_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bar");
        QTest::newRow("67.5 rounds to 68") << QJsonValue(67.5) << "68% of intake context completed" << 68;
        QTest::newRow("100") << QJsonValue(100) << "100% of intake context completed" << 100;
        QTest::newRow("101") << QJsonValue(101) << "Completeness not recorded in this result" << -1;
        QTest::newRow("a string") << QJsonValue("67") << "Completeness not recorded in this result" << -1;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "Completeness not recorded in this result"
                                 << -1;
    }
    void completenessIsShownOnlyForAPercentInRange()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, text);
        QFETCH(int, bar);
        ConsultationCaseVisuals visuals(documentWith({}, stored));
        QCOMPARE(labelText(visuals, QStringLiteral("consultationSnapshotCompleteness")), text);
        auto *progress = visuals.findChild<QProgressBar *>(QStringLiteral("consultationSnapshotCoverageBar"));
        // isHidden tells whether the bar itself was hidden. isVisible would be false in every row,
        // because the visuals are never shown here.
        QCOMPARE(progress->isHidden(), bar < 0);
        QCOMPARE(progress->value(), bar < 0 ? 0 : bar);
    }

    // Follows one selection through its users: a filter button or a press in the donut changes the
    // category, and the chooser, the heading, the donut and the finding's details must all follow.
    // The steps build on each other, so their order matters.
    void filtersNarrowTheChooserAndTheDonutSelectsLikeAButton()
    {
        const QJsonArray systems{finding("heart", "Heart", "discussion_priority", {"stress"}),
                                 finding("sleep", "Sleep", "wellness_support", {"sleep"}),
                                 finding("skin", "Skin", "other"), finding(" ", "Gut", "wellness_support")};
        ConsultationCaseVisuals visuals(documentWith(systems, 50));
        QCOMPARE(chooserItems(visuals), (QStringList{"Heart", "Sleep", "Skin", "Gut"}));
        visuals.findChild<QPushButton *>(QStringLiteral("consultationSnapshotFilter1"))->click();
        // Two of the four findings have the wellness_support status, and they keep their document
        // order.
        QCOMPARE(chooserItems(visuals), (QStringList{"Sleep", "Gut"}));
        QCOMPARE(labelText(visuals, QStringLiteral("consultationSnapshotSelection")),
                 QStringLiteral("Wellness support \u00B7 2 findings"));
        auto *snapshot = visuals.findChild<WellnessSnapshot *>();
        QCOMPARE(snapshot->selectedCategory(), 1);
        QCOMPARE(labelText(visuals, QStringLiteral("consultationCaseStatus")), QStringLiteral("Wellness support"));
        QCOMPARE(labelText(visuals, QStringLiteral("consultationCaseLinks")), QStringLiteral("Sleep"));

        // The blank id of "Gut" leaves the open button disabled.
        auto *chooser = visuals.findChild<QComboBox *>(QStringLiteral("consultationCaseChoice"));
        chooser->setCurrentIndex(1);
        auto *open = visuals.findChild<QPushButton *>(QStringLiteral("consultationCaseOpen"));
        QVERIFY(!open->isEnabled());
        chooser->setCurrentIndex(0);
        QStringList opened;
        // The handler is set after construction and read at the click. It receives the finding's
        // id, "sleep", and not the name shown in the chooser.
        visuals.openFindingHandler = [&opened](const QString &id) { opened << id; };
        open->click();
        QCOMPARE(opened, QStringList{QStringLiteral("sleep")});

        // A press in the donut's hole shows all findings again.
        snapshot->resize(340, 280);
        press(*snapshot, snapshot->chartRect().center());
        QVERIFY(visuals.findChild<QPushButton *>(QStringLiteral("consultationSnapshotAll"))->isChecked());
        QCOMPARE(chooserItems(visuals).size(), 4);
        QCOMPARE(snapshot->selectedCategory(), -1);

        // None of the findings falls into category 2, not even the one with the status "other", so
        // the placeholder comes back although the document has findings.
        visuals.findChild<QPushButton *>(QStringLiteral("consultationSnapshotFilter2"))->click();
        QCOMPARE(chooserItems(visuals), QStringList{QStringLiteral("No findings in this category")});
        QCOMPARE(labelText(visuals, QStringLiteral("consultationCaseStatus")), QStringLiteral("No finding selected"));

        // The intake button passes section 5 and the routines button section 1, in the order of
        // the two clicks.
        QList<int> sections;
        visuals.openSectionHandler = [&sections](int section) { sections << section; };
        visuals.findChild<QPushButton *>(QStringLiteral("consultationSnapshotIntake"))->click();
        visuals.findChild<QPushButton *>(QStringLiteral("consultationReviewRoutines"))->click();
        QCOMPARE(sections, (QList<int>{5, 1}));
    }

    void routinesAreCountedOncePerFieldAndUnsureAnswersAreNotRecorded()
    {
        const QJsonArray drivers{
            driver("sleep", "supportive_routine", true, "Good", "Sleep quality"),
            driver("sleep", "discuss_first", true, "Poor", "Sleep again"),
            driver("stress", "observe", true, "  NOT   Sure ", "Stress balance"),
            driver("activity", "observe", true, "Walks", "Daily movement"),
            driver("diet", "discuss_first", false, "Fried", "Food pattern"),
            driver(" ", "observe", true, "Yes", "No field"),
            driver("alcohol", "mystery", true, "Weekends", "Alcohol pattern"),
        };
        ConsultationCaseVisuals visuals(documentWith({}, 50, drivers));
        // Of the seven drivers, five are counted. The first sleep entry goes to group 0 and its
        // repeat is ignored, and activity goes to group 1. Stress has an unsure answer, diet is
        // flagged as not recorded and alcohol has an unknown status, so these three land in the
        // last group. The entry with a blank field is dropped.
        const QList<int> expected{1, 1, 0, 0, 3};
        for (int j = 0; j < 5; ++j) {
            auto *heading = visuals.findChild<QLabel *>(QStringLiteral("consultationRoutineCount%1").arg(j));
            QCOMPARE(heading->property("count").toInt(), expected.at(j));
        }
        // The ring must hold the same counts as the headings, so that the picture and the text
        // agree.
        QCOMPARE(visuals.findChild<RoutineRing *>()->counts(), (QList<int>{1, 1, 0, 0, 3}));
        // The last group's names appear in one label, joined in document order.
        bool listed = false;
        for (QLabel *label : visuals.findChildren<QLabel *>())
            listed |= label->text() == QStringLiteral("Stress balance, Food pattern, Alcohol pattern");
        QVERIFY(listed);
    }

    void sharedInputCardsKeepTheSixMostLinkedFieldsInStableNameOrder()
    {
        // Field "f4" is linked to four topics, "a3" and "b3" to three each,
        // and six more to one each: nine fields, six cards.
        const QJsonArray systems{
            finding("1", "One", "other", {"f4", "a3", "b3", "z1", "f4"}),
            finding("2", "Two", "other", {"f4", "a3", "b3", "y1"}),
            finding("3", "Three", "other", {"f4", "a3", "b3", "x1", "w1"}),
            finding("4", "Four", "other", {"f4", "v1", "u1"}),
        };
        ConsultationCaseVisuals visuals(documentWith(systems, 50));
        const QList<QProgressBar *> bars =
            visuals.findChildren<QProgressBar *>(QStringLiteral("consultationSharedInputBar"));
        // Nine fields are linked, but the cards stop at six, so X1, Y1 and Z1 are left out.
        QCOMPARE(bars.size(), 6);
        QStringList order;
        for (QProgressBar *bar : bars)
            order << bar->accessibleName().section(QLatin1Char(':'), 0, 0);
        // Fields are ordered by the number of linked topics and then by name, which puts U1, V1
        // and W1 after the two with three links although the document mentions them in the reverse
        // order.
        QCOMPARE(order, (QStringList{"F4", "A3", "B3", "U1", "V1", "W1"}));
        QCOMPARE(bars.first()->maximum(), 4);
        // The first finding lists f4 twice, yet the value is 4 and not 5: a finding counts once
        // per field.
        QCOMPARE(bars.first()->value(), 4);

        ConsultationCaseVisuals single(documentWith({finding("1", "One", "other", {"bmi"})}, 50));
        auto *bar = single.findChild<QProgressBar *>(QStringLiteral("consultationSharedInputBar"));
        QCOMPARE(bar->maximum(), 1);
        QCOMPARE(bar->accessibleName(), QStringLiteral("Entered height & weight / BMI: 1 linked topics, not severity"));
    }

    // Thirty routines share one group, the first with a label of 10000 characters. Both the number
    // of names and the length of a name must be cut in the text, while the count property keeps
    // the true 30.
    void runawayListsAreShortenedInTheirCards()
    {
        QJsonArray drivers;
        for (int i = 0; i < 30; ++i)
            drivers.append(driver(QStringLiteral("field%1").arg(i), "observe", true, "Yes",
                                  i == 0 ? QString(10000, QLatin1Char('L')) : QStringLiteral("Routine %1").arg(i)));
        ConsultationCaseVisuals visuals(documentWith({}, 50, drivers));
        QCOMPARE(visuals.findChild<QLabel *>(QStringLiteral("consultationRoutineCount1"))->property("count").toInt(),
                 30);
        QString listed;
        for (QLabel *label : visuals.findChildren<QLabel *>()) {
            if (label->text().endsWith(QStringLiteral(" (+18 more)")))
                listed = label->text();
        }
        QVERIFY2(!listed.isEmpty(), "the legend lists twelve names and counts the rest");
        // The long label is cut to 119 characters and an ellipsis, 120 in all. It and Routine 1 to
        // Routine 11 make twelve names, which leaves 30 - 12 = 18 for the closing note.
        QVERIFY(listed.startsWith(QString(119, QLatin1Char('L')) + QStringLiteral("\u2026, Routine 1, ")));
        QVERIFY(listed.contains(QStringLiteral("Routine 11 (+18 more)")));
    }

    void answerAndFieldHelpers()
    {
        // These answers mean that nothing was recorded. The list mixes upper case, a leading space
        // and a doubled space, so matching has to ignore case and extra white space.
        for (const char *answer : {"", "unknown", " Not  sure", "N/A", "-", "select", "UNSURE", "not provided"})
            QVERIFY2(!ConsultationCaseVisuals::isRecordedAnswer(QString::fromUtf8(answer)), answer);
        QVERIFY(ConsultationCaseVisuals::isRecordedAnswer(QStringLiteral("Sometimes")));
        QCOMPARE(ConsultationCaseVisuals::inputFieldLabel(QStringLiteral("client_narrative")),
                 QStringLiteral("Concerns & goals"));
        QCOMPARE(ConsultationCaseVisuals::inputFieldLabel(QStringLiteral("blood_pressure")),
                 QStringLiteral("Blood pressure"));
    }

    // Fields are named by their labels, never by their keys as words; only
    // a key no table knows is shown as words.
    void fieldsAreNamedByTheirLabels_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        // Turned into words, this key would read "Bp diastolic", and conditions_text further down
        // would read "Conditions text", so these rows fail if the label table is bypassed.
        QTest::newRow("diastolic") << "bp_diastolic" << "Diastolic pressure";
        QTest::newRow("systolic") << "bp_systolic" << "Systolic pressure";
        QTest::newRow("derived concern and goal") << "concern_goal_text" << "Concern and goal";
        QTest::newRow("derived background") << "conditions_text" << "Reported background";
        QTest::newRow("intake field") << "sleep_hours" << "Usual sleep hours";
        QTest::newRow("unknown key") << "screen_time" << "Screen time";
    }

    void fieldsAreNamedByTheirLabels()
    {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QCOMPARE(ConsultationCaseVisuals::inputFieldLabel(field), label);
        // The finding's recorded context and the shared-input cards.
        ConsultationCaseVisuals visuals(
            documentWith({finding("1", "One", "other", {field, QStringLiteral("bmi")})}, 50));
        // The label also lists the second field, bmi, so the check looks for the expected name
        // within the text.
        QVERIFY(visuals.findChild<QLabel *>(QStringLiteral("consultationCaseLinks"))->text().contains(label));
        QStringList cards;
        for (QProgressBar *bar : visuals.findChildren<QProgressBar *>(QStringLiteral("consultationSharedInputBar")))
            cards << bar->accessibleName().section(QLatin1Char(':'), 0, 0);
        // The message lists the cards that were found, so a wrong label can be read from the
        // failure.
        QVERIFY2(cards.contains(label), qPrintable(cards.join(", ")));
    }

    // A grid that the visuals have handed to the presentation reports at least one column, which
    // is what the three checks look for. The page is the parent of both objects and deletes them
    // when it goes out of scope.
    void thePresentationTakesTheVisualsGridsAndRows()
    {
        QWidget page;
        auto *visuals = new ConsultationCaseVisuals(documentWith({finding("1", "One", "other", {"sleep"})}, 50), &page);
        auto *presentation = new ReportPresentation(&page);
        visuals->setPresentation(presentation);
        QCOMPARE(visuals->presentation(), presentation);
        page.resize(1000, 1600);
        visuals->resize(1000, 1600);
        page.show();
        // The columns may be set only once the event loop has run after show, so the first check
        // waits for them. The other two grids are then checked without waiting.
        QTRY_VERIFY(
            presentation->gridColumns(visuals->findChild<QGridLayout *>(QStringLiteral("consultationRoutineLegend")))
            >= 1);
        QVERIFY(
            presentation->gridColumns(visuals->findChild<QGridLayout *>(QStringLiteral("consultationSnapshotFilters")))
            >= 1);
        QVERIFY(
            presentation->gridColumns(visuals->findChild<QGridLayout *>(QStringLiteral("consultationConnectionGrid")))
            >= 1);
    }

    // The two cards of the snapshot row side by side, at the widths of the
    // workspace page: each is as tall as its own content, so the shorter one
    // leaves no blank band under its last line.
    void snapshotCardsEndWithTheirContent_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1366 page") << 1280;
        QTest::newRow("1920 page") << 1700;
    }

    void snapshotCardsEndWithTheirContent()
    {
        QFETCH(int, width);
        QWidget page;
        // The page is 2400 pixels high to leave spare room, and the two findings give the snapshot
        // and the chooser something to show.
        auto *visuals = new ConsultationCaseVisuals(
            documentWith(
                {finding("1", "One", "other", {"sleep"}), finding("2", "Two", "discussion_priority", {"diet"})}, 50),
            &page);
        page.resize(width, 2400);
        visuals->resize(width, 2400);
        page.show();
        // Card sizes mean something only after the window has been laid out, so the test waits for
        // exposure before it measures.
        QVERIFY(QTest::qWaitForWindowExposed(&page, vornexa::test::waitBoundMs()));
        auto *row = visuals->findChild<QHBoxLayout *>(QStringLiteral("consultationSnapshotRow"));
        QVERIFY(row);
        QCOMPARE(row->count(), 2);
        int heights[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            QWidget *card = row->itemAt(i)->widget();
            QVERIFY(card && card->layout());
            // Wrapped text makes a card's height depend on its width, so the layout is asked for
            // the height at the card's actual width. The plain size hint serves for layouts
            // without that dependence.
            const int content = card->layout()->hasHeightForWidth() ? card->layout()->totalHeightForWidth(card->width())
                                                                    : card->layout()->totalSizeHint().height();
            // Waits for the layout to settle and allows a difference of 2 pixels between the card
            // and its content.
            QTRY_VERIFY2(
                qAbs(card->height() - content) <= 2,
                qPrintable(
                    QStringLiteral("card %1: %2 px for %3 px of content").arg(i).arg(card->height()).arg(content)));
            heights[i] = card->height();
        }
        // Their contents differ, so do their heights.
        QVERIFY(heights[0] != heights[1]);
    }
};

// The widget variant of the test main is used because these tests create real widgets. The moc
// file is included below since the test class is defined in this source file.
VORNEXA_TEST_MAIN_WIDGETS(TestConsultationCaseVisuals)
#include "tst_consultationcasevisuals.moc"
