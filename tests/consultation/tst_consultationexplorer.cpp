// The consultation explorer on real widgets (offscreen): prevention panel,
// map tiles, evidence cards, clarify headings, handlers and the report
// language.

#include "TestSupport.h"

#include "MindMapFixtures.h"
#include "charts/ConsultationCaseVisuals.h"
#include "charts/ReportPresentation.h"
#include "consultation/ConsultationExplorer.h"
#include "consultation/core/ReportLanguageUi.h"

#include <QApplication>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace {

// The expected figures, names and positions below come from this intake together with the document
// fixture, so an edit to either file can move several tests at once.
QJsonObject richIntake()
{
    return mindMapFixture(QStringLiteral("explorer-intake.json"));
}

QJsonObject richDocument()
{
    return mindMapFixture(QStringLiteral("explorer-document.json"));
}

// Collects the text of every label below root, at any depth and whether or not it is shown, in the
// order findChildren returns them. Callers pick texts by position, so adding a label to a card or
// tile shifts their indexes. With headingsOnly set, only labels whose visualHeading property is
// true are kept; a label without that property reads as false.
QStringList labelTexts(const QWidget *root, bool headingsOnly = false)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!headingsOnly || label->property("visualHeading").toBool())
            out.append(label->text());
    }
    return out;
}

// Gives one entry per clarification card. value(0) turns a card without a heading into an empty
// string instead of dropping it, so the positions in the result still match the cards.
QStringList clarifyHeadings(const ConsultationExplorer &explorer)
{
    QStringList out;
    for (const QFrame *card : explorer.findChildren<QFrame *>(QStringLiteral("consultationClarificationCard")))
        out.append(labelTexts(card, true).value(0));
    return out;
}

} // namespace

class ConsultationExplorerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutAReviewOnlyThePredatesTextShows()
    {
        // The braces matter: with parentheses around two empty QJsonObject() arguments, C++ would
        // read this line as a function declaration.
        ConsultationExplorer explorer{QJsonObject(), QJsonObject()};
        QCOMPARE(explorer.objectName(), QStringLiteral("consultationVisualSummary"));
        QVERIFY(explorer.property("preserveLocalTheme").toBool());
        const QWidget *panel = explorer.findChild<QWidget *>(QStringLiteral("consultationPreventionPanel"));
        QVERIFY(panel);
        // The whole list is compared, so the panel may hold these two labels and no others.
        QCOMPARE(labelTexts(panel),
                 (QStringList{QStringLiteral("Prevention & intake review"),
                              QStringLiteral("This saved report predates the prevention review. Complete a new intake "
                                             "review to generate the updated guidance; historical findings are "
                                             "unchanged.")}));
        // Layouts are QObjects too, so findChild can look for them by name. The name doubles as
        // the failure message, which tells which grid was built unexpectedly.
        for (const char *grid : {"consultationPreventionMetrics", "consultationPreventionGuidance",
                                 "consultationPreventionGrid", "consultationClarificationGrid"})
            QVERIFY2(!explorer.findChild<QGridLayout *>(QLatin1String(grid)), grid);
        QVERIFY(!explorer.findChild<QPushButton *>(QStringLiteral("consultationPreventionToggle")));
        QVERIFY(explorer.findChildren<QPushButton *>(QStringLiteral("consultationOpenFinding")).isEmpty());
        const QStringList texts = labelTexts(&explorer);
        // With an empty intake this wording has to appear exactly twice; a further unanswered item
        // would change the count.
        QCOMPARE(texts.count(QString::fromUtf8("Not recorded \u2014 clarify with the client")), 2);
        QVERIFY(texts.contains(QStringLiteral("No body-system findings are saved in this report. Review the client "
                                              "intake before discussing results.")));
        QVERIFY(texts.contains(QStringLiteral("No evidence-linked findings are available. Missing information is not "
                                              "an indication of healthy organ function.")));
        // The category labels are numbered 0 to 3 and exist even with no findings. Only the figure
        // and the dot are checked here, not the category names.
        for (int i = 0; i < 4; ++i) {
            const QLabel *count = explorer.findChild<QLabel *>(QStringLiteral("consultationCategoryCount%1").arg(i));
            QVERIFY(count);
            QVERIFY(count->text().startsWith(QString::fromUtf8("0 \u00b7 ")));
        }

        // Grids that were not built are skipped; the built ones register.
        QWidget page;
        ReportPresentation presentation(&page);
        // The explorer passes the same pointer on to its case visuals and registers the grids it
        // has. A column count other than -1 is taken as proof that the legend grid was registered.
        explorer.setPresentation(&presentation);
        QCOMPARE(explorer.caseVisuals()->presentation(), &presentation);
        QVERIFY(presentation.gridColumns(explorer.findChild<QGridLayout *>(QStringLiteral("consultationLegendGrid")))
                != -1);
    }

    void richDocumentFillsThePanel()
    {
        ConsultationExplorer explorer(richIntake(), richDocument());
        const QStringList texts = labelTexts(&explorer);
        QVERIFY(texts.contains(QStringLiteral("Tired most afternoons")));
        QVERIFY(texts.contains(QStringLiteral("Sleep better")));
        QVERIFY(texts.contains(QString::fromUtf8("2 \u00b7 Lifestyle topics")));
        QVERIFY(texts.contains(QString::fromUtf8("4 \u00b7 Intake details to clarify")));
        QVERIFY(texts.contains(QStringLiteral("Entered value: 182/112")));
        QVERIFY(texts.contains(
            QString::fromUtf8("Associated topics\u2014not predicted for you: Blood pressure \u00b7 Mood")));
        QVERIFY(texts.contains(QStringLiteral("Evidence: who-ncd, doh-sleep \u00b7 see report references")));
        QVERIFY(texts.contains(QStringLiteral("Walk ten minutes after lunch")));
        QVERIFY(explorer.findChildren<QFrame *>(QStringLiteral("consultationPreventionOpportunity")).size() == 2);

        // Categories count every element; a non-object reads as "other".
        QCOMPARE(explorer.findChild<QLabel *>(QStringLiteral("consultationCategoryCount0"))->text(),
                 QString::fromUtf8("1 \u00b7 Discuss first"));
        QCOMPARE(explorer.findChild<QLabel *>(QStringLiteral("consultationCategoryCount3"))->text(),
                 QString::fromUtf8("2 \u00b7 Clarify intake"));
        // The tooltip figures 1 + 3 + 2 + 2 add up to 8, the number of finding buttons expected in
        // tilesFollowTheirIdAndName. Malformed elements are therefore counted rather than lost.
        QCOMPARE(explorer.findChild<QWidget *>(QStringLiteral("consultationCategoryDistribution"))->toolTip(),
                 QStringLiteral("Discuss first: 1\nWellness support: 3\nContext available: 2\nClarify intake: 2"));
    }

    void detailsToggleShowsAndHides()
    {
        ConsultationExplorer explorer(richIntake(), richDocument());
        auto *toggle = explorer.findChild<QPushButton *>(QStringLiteral("consultationPreventionToggle"));
        auto *details = explorer.findChild<QWidget *>(QStringLiteral("consultationPreventionDetails"));
        QVERIFY(toggle && details);
        // The explorer itself is never shown, so isVisible would be false in both states. isHidden
        // follows the widget's own setting and can tell them apart.
        QVERIFY(details->isHidden());
        QCOMPARE(toggle->text(), QStringLiteral("Show review details"));
        toggle->click();
        QVERIFY(!details->isHidden());
        QCOMPARE(toggle->text(), QStringLiteral("Hide review details"));
        toggle->click();
        QVERIFY(details->isHidden());
        QCOMPARE(toggle->text(), QStringLiteral("Show review details"));
        // QIcon has no equality operator, so both icons are rendered at 16 pixels and their images
        // compared. After two clicks the arrow must point down again, as in the collapsed state.
        QCOMPARE(toggle->icon().pixmap(16).toImage(),
                 explorer.style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16).toImage());
    }

    void clarifyEntriesAreHeadedByTheirLabel()
    {
        ConsultationExplorer explorer(richIntake(), richDocument());
        // A card without a label of its own is headed by its one-based position: the last is
        // number 5, not 3, although only two numbered cards precede it. The fourth heading is
        // empty. The same fixtures give the figure 4 in richDocumentFillsThePanel, so that figure
        // is not the number of cards.
        QCOMPARE(clarifyHeadings(explorer),
                 (QStringList{QStringLiteral("Intake detail 1"), QStringLiteral("Intake detail 2"),
                              QStringLiteral("Sleep hours"), QString(), QStringLiteral("Intake detail 5")}));
        // In the labelled card the heading is text 0 and the question follows as text 1.
        const QFrame *third = explorer.findChildren<QFrame *>(QStringLiteral("consultationClarificationCard")).at(2);
        QCOMPARE(labelTexts(third).value(1), QStringLiteral("How many hours do you sleep?"));
    }

    void tilesFollowTheirIdAndName()
    {
        ConsultationExplorer explorer(richIntake(), richDocument());
        const QList<QPushButton *> buttons =
            explorer.findChildren<QPushButton *>(QStringLiteral("consultationOpenFinding"));
        // Tiles that cannot be opened still get a button, only disabled, as at positions 2 and 7.
        // That keeps the buttons countable by position.
        QCOMPARE(buttons.size(), 8);
        QCOMPARE(buttons.at(0)->property("systemId").toString(), QStringLiteral("sleep_recovery"));
        QVERIFY(buttons.at(0)->isEnabled());
        QCOMPARE(buttons.at(0)->accessibleName(), QStringLiteral("View findings for Sleep & recovery"));
        QVERIFY(!buttons.at(2)->isEnabled());
        QVERIFY(!buttons.at(7)->isEnabled());
        const QList<QFrame *> tiles = explorer.findChildren<QFrame *>(QStringLiteral("consultationSystemTile"));
        // A tile without a usable name gets a fixed heading, and its link count below reads "No"
        // instead of 0. The three link texts cover the plural, the singular and the empty wording.
        QCOMPARE(labelTexts(tiles.at(3), true).value(0), QStringLiteral("Unnamed body-system area"));
        QCOMPARE(labelTexts(tiles.at(0)).value(2), QStringLiteral("3 recorded input links"));
        QCOMPARE(labelTexts(tiles.at(2)).value(2), QStringLiteral("1 recorded input link"));
        QCOMPARE(labelTexts(tiles.at(3)).value(2), QStringLiteral("No recorded input links"));
    }

    void evidenceShowsAtMostFourBarsScaledOverAllTopics()
    {
        ConsultationExplorer explorer(richIntake(), richDocument());
        const QList<QProgressBar *> bars =
            explorer.findChildren<QProgressBar *>(QStringLiteral("consultationEvidenceBar"));
        QCOMPARE(bars.size(), 4);
        for (const QProgressBar *bar : bars)
            QCOMPARE(bar->maximum(), 7); // the hidden fifth topic has the most links
        // The first bar stands at 3 of 7. Scaling over the drawn bars alone would make it look
        // fuller than its share of all topics.
        QCOMPARE(bars.at(0)->value(), 3);
        QCOMPARE(bars.at(0)->accessibleName(), QStringLiteral("Recorded input links for Sleep & recovery"));
        QCOMPARE(bars.at(0)->accessibleDescription(), QStringLiteral("3 distinct input categories; not severity"));

        // The last label beside a bar lists the recorded answers. A bullet separates fields, while
        // a semicolon separates several answers within one field, as in the two parts of "Concerns
        // & goals".
        const QString sleepLines = labelTexts(bars.at(0)->parentWidget()).last();
        QCOMPARE(sleepLines, QString::fromUtf8("Sleep: Poor  \u2022  Concerns & goals: Tired most afternoons; Sleep "
                                               "better  \u2022  Stress: High"));
        const QString metabolismLines = labelTexts(bars.at(1)->parentWidget()).last();
        // Only the start of this line and one later entry are fixed, so the text between them may
        // change. Fields with no answer to quote are still named, with "(derived or unrecorded)"
        // in place of a value.
        QVERIFY2(metabolismLines.startsWith(
                     QString::fromUtf8("BMI from entered height/weight: 27.5  \u2022  Eating pattern: "
                                       "High-carb  \u2022  Movement (derived or unrecorded)")),
                 qPrintable(metabolismLines));
        QVERIFY(metabolismLines.contains(QStringLiteral("Body fat note (derived or unrecorded)")));
    }

    void handlersAreCalledAndEmptyOnesDoNothing()
    {
        ConsultationExplorer explorer(richIntake(), richDocument());
        auto *plan = explorer.findChild<QPushButton *>(QStringLiteral("consultationOpenPlan"));
        auto *profile = explorer.findChild<QPushButton *>(QStringLiteral("consultationOpenProfile"));
        auto *finding = explorer.findChildren<QPushButton *>(QStringLiteral("consultationOpenFinding")).at(1);
        plan->click(); // no handler yet: nothing happens
        finding->click();
        QList<int> sections;
        QStringList findings;
        // The handlers are set after the buttons exist and have been clicked, so a click must look
        // up the current handler instead of one captured during construction.
        explorer.openSectionHandler = [&](int section) { sections.append(section); };
        explorer.openFindingHandler = [&](const QString &id) { findings.append(id); };
        plan->click();
        profile->click();
        finding->click();
        // The case visuals have handlers of their own that lead back to the explorer's. The direct
        // calls with 7 and "heart" must land in the same two lists as the clicks.
        explorer.caseVisuals()->openSectionHandler(7);
        explorer.caseVisuals()->openFindingHandler(QStringLiteral("heart"));
        // The plan button opens section 4 and the profile button section 5. The finding button at
        // position 1 passes its system id, not the displayed name.
        QCOMPARE(sections, (QList<int>{4, 5, 7}));
        QCOMPARE(findings, (QStringList{QStringLiteral("metabolism"), QStringLiteral("heart")}));
    }

    void clientWordsStayPlainText()
    {
        QJsonObject intake;
        intake.insert(QStringLiteral("concerns"), QStringLiteral("<b>bold</b> & <i>tags</i>"));
        ConsultationExplorer explorer(intake, QJsonObject());
        // A QLabel guesses the format by default and would render these tags as bold and italic.
        // Each label therefore has to be set to plain text explicitly, and the text is then stored
        // without escaping.
        for (const QLabel *label : explorer.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(labelTexts(&explorer).contains(QStringLiteral("<b>bold</b> & <i>tags</i>")));
    }

    void fixedTextsFollowTheReportLanguage()
    {
        // The explorer takes no language argument, so the language can reach it only through this
        // object. It has to exist before the explorer is built and stay in scope while the texts
        // are created.
        ReportLanguageUi ui(QStringLiteral("tl"), {QStringLiteral("Ana Reyes")});
        ConsultationExplorer explorer(QJsonObject(), richDocument());
        const QStringList texts = labelTexts(&explorer);
        QVERIFY(texts.contains(QStringLiteral("Ang iyong mga iniulat na alalahanin")));
        QVERIFY(texts.contains(QStringLiteral("Hindi naitala - linawin sa kliyente")));
        QVERIFY(texts.contains(QStringLiteral("Pag-iwas at pagsusuri ng intake")));
        // Category labels are shown as they are.
        QCOMPARE(explorer.findChild<QLabel *>(QStringLiteral("consultationCategoryCount0"))->text(),
                 QString::fromUtf8("1 \u00b7 Discuss first"));
    }
};

// The class is declared in a .cpp file, so the meta-object code has to be included after it, in
// the line below.
VORNEXA_TEST_MAIN_WIDGETS(ConsultationExplorerTest)
#include "tst_consultationexplorer.moc"
