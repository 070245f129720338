// The body-system browser: its state machine as one table over a small
// document (search, focus filter, stepping past hidden rows, requests by row
// and by id, the empty state and the fallback system), the attention levels
// and labels, the anatomy picture table, and the browser inside a built
// result workspace (a chart row opens its system, Alt+Right steps).

#include "BodySystemIds.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "charts/BodySystemProfileChart.h"
#include "charts/ResultTraceabilityChart.h"
#include "consultation/ConsultationExplorer.h"
#include "report/VornBodyReportWidget.h"
#include "results/BodySystemBrowser.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

// The level is left out unless the caller gives one: a default QJsonValue is null, and then the
// key is not written at all, so the object stands for a document in which the status alone decides
// the level. The name is read as UTF-8, the id and the status as Latin-1.
QJsonObject system(const char *id, const char *name, const char *status, const QJsonValue &level = QJsonValue())
{
    QJsonObject object{{"id", QLatin1String(id)}, {"name", QString::fromUtf8(name)}, {"status", QLatin1String(status)}};
    // Zero and negative numbers are not null, so system(..., 0) does store a level of 0; the
    // clamping tests need it in the object.
    if (!level.isUndefined() && !level.isNull())
        object.insert(QStringLiteral("wellness_attention_level"), level);
    return object;
}

// Seven systems: hidden rows at both ends of the focus filter's view (rows 1
// and 6), names with regular-expression characters, and levels out of range.
QJsonObject sevenSystems()
{
    // The expected rows of the tables depend on this order and on these levels. Row 3 is stored as
    // support with level 7, which is shown as "Priority attention"; row 4 is support with level 0,
    // shown as "Baseline review". Status and label therefore disagree in these two rows, which
    // tells apart code that reads the one from code that reads the other.
    return QJsonObject{
        {"body_systems", QJsonArray{system("heart-circulation", "Heart & Circulation", "discussion_priority"),
                                    system("sleep-recovery", "Sleep (Recovery)", "baseline"),
                                    system("digestive", "Digestive Comfort", "wellness_support"),
                                    system("kidney-urinary", "Kidney\\Urinary", "wellness_support", 7),
                                    system("metabolism-blood-sugar", "Metabolism", "wellness_support", 0),
                                    system("immune-resilience", "Immune Resilience", "wellness_support"),
                                    system("skin-hair-nails", "Skin *Hair* Nails", "context_available")}}};
}

// The key is present with an empty array, which makes the browser show its fallback system instead
// of an empty list.
QJsonObject noSystems()
{
    return QJsonObject{{"body_systems", QJsonArray()}};
}

// One browser on a plain host page, as the workspace builds it.
struct BrowserHost
{
    // The report is wrapped under "wellness_consultation" for the derived values, while the
    // browser gets the bare report. The member list runs before the body, so the values are ready
    // when the build refers to them.
    explicit BrowserHost(const QJsonObject &report)
        : values(WorkspaceValues::derive(QJsonObject{{"wellness_consultation", report}}, QStringLiteral("en")))
    {
        // Giving the page to the layout's constructor installs the layout on it, so what the
        // browser adds becomes a child of the page and goes with it.
        auto *layout = new QVBoxLayout(&page);
        // The four null pointers stand for parts of the workspace that a browser on its own is
        // built without.
        const WorkspaceBuild build{values, layout, nullptr, nullptr, nullptr, nullptr};
        browser = BodySystemBrowser::buildBodySystemBrowser(report, build);
    }

    // Gives the numbers of the rows that are not hidden, joined by spaces: "0 2 3 4 5" with the
    // focus filter on, an empty string when no row is left. It asks the items' hidden flag, not
    // what is painted, so the page need not be shown.
    QString visibleRows() const
    {
        QStringList rows;
        for (int row = 0; row < browser->list()->count(); ++row) {
            if (!browser->list()->item(row)->isHidden())
                rows << QString::number(row);
        }
        return rows.join(QLatin1Char(' '));
    }

    // Declared before the page, so it is destroyed after it: the widgets built with these values
    // go first.
    WorkspaceValues values;
    QWidget page;
    // Set once in the constructor and not deleted by the host.
    BodySystemBrowser *browser = nullptr;
};

// Runs one step of a table script: "search:<text>", "focus:on|off", "next",
// "prev", "clear", "index:<n>", "id:<text>".
void runStep(BodySystemBrowser *browser, const QString &step)
{
    // Takes what follows the first colon, unchanged. "search:  heart  " keeps its spaces, so the
    // trimming under test is the browser's; "id:" gives an empty id; a step without a colon, such
    // as "next", gives an empty argument that is not used.
    const QString argument = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("search:")))
        browser->searchField()->setText(argument);
    else if (step.startsWith(QLatin1String("focus:")))
        browser->focusFilter()->setChecked(argument == QLatin1String("on"));
    else if (step == QLatin1String("next"))
        browser->nextButton()->click();
    else if (step == QLatin1String("prev"))
        browser->previousButton()->click();
    else if (step == QLatin1String("clear"))
        browser->pages()->widget(browser->emptyIndex())->findChild<QPushButton *>()->click();
    else if (step.startsWith(QLatin1String("index:")))
        browser->selectReportListRow(argument.toInt());
    else if (step.startsWith(QLatin1String("id:")))
        browser->selectReportListRow(argument);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

} // namespace

// Qt Test runs a slot ending in _data first and then its test once for each row that slot made.
// The first tests put a lone browser on a plain page or call the free functions directly; the
// later ones build a whole result workspace from the "full" fixture, a new one in each test, so no
// filter or current row carries over from one to the next.
class BodySystemBrowserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBrowserFollowsItsFiltersStepsAndRequests_data();
    void theBrowserFollowsItsFiltersStepsAndRequests();
    void attentionLevelsAndLabelsComeFromTheStatusAndAreClamped_data();
    void attentionLevelsAndLabelsComeFromTheStatusAndAreClamped();
    void rowsShowNameAndLabelWithOnePagePerSystemAndTheEmptyStateLast();
    void anEmptyDocumentShowsTheFallbackSystemAtBaseline();
    void aLongNameWrapsAndKeepsItsLabelLine();
    void anatomyPicturesComeOnlyFromTheTable_data();
    void anatomyPicturesComeOnlyFromTheTable();
    void everyPictureOfTheTableIsInstalled();
    void aSectionIsBroughtIntoViewWithItsTopFirst_data();
    void aSectionIsBroughtIntoViewWithItsTopFirst();
    void aChartRowInTheWorkspaceOpensItsSystemAndChecksTheSection();
    void anExplorerFindingOpensItsSystemById();
    void altRightAndAltLeftStepThroughTheSystems();
    void theBodyTopicsCloseThePageWithTheReadingNoteInTheLastSection();
};

// One row is a report, the steps played on it and the state expected after the last one. "visible"
// lists row numbers as visibleRows() gives them, "current" is -1 when the empty state shows, and
// "stepping" is whether both step buttons are enabled, which needs at least two visible rows.
// "position" counts among the visible rows: with the focus filter on, row 2 is "2 of 5" because
// row 1 is hidden.
void BodySystemBrowserTest::theBrowserFollowsItsFiltersStepsAndRequests_data()
{
    QTest::addColumn<QJsonObject>("report");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("stepping");

    const QJsonObject seven = sevenSystems();
    const QString all = QStringLiteral("0 1 2 3 4 5 6");
    // Row 1 (baseline) and row 6 (context_available) drop out. Row 4 stays although its level 0 is
    // shown as "Baseline review": the filter goes by the status, not by the clamped level.
    const QString focus = QStringLiteral("0 2 3 4 5");
    QTest::newRow("opens on the first row") << seven << QStringList() << all << 0 << "1 of 7" << true;
    QTest::newRow("an upper-case search finds a mixed-case name")
        << seven << QStringList{"search:HEART"} << "0" << 0 << "1 of 1" << false;
    QTest::newRow("a search is trimmed") << seven << QStringList{"search:  heart  "} << "0" << 0 << "1 of 1" << false;
    // Rows 3 and 4 have the status wellness_support too, but their labels read "Priority
    // attention" and "Baseline review", so they do not match: the search looks at the label as
    // shown, not at the stored status. Row 0 was current and is now hidden, so the first match,
    // row 2, takes its place.
    QTest::newRow("the search matches the attention label; the first match becomes current")
        << seven << QStringList{"search:support"} << "2 5" << 2 << "1 of 2" << true;
    QTest::newRow("brackets match themselves")
        << seven << QStringList{"search:(Recovery)"} << "1" << 1 << "1 of 1" << false;
    // Read as a regular expression, this text would begin with a quantifier and be invalid; taken
    // literally it finds the stars in the name, whatever the case of "hair".
    QTest::newRow("stars match themselves") << seven << QStringList{"search:*hair*"} << "6" << 6 << "1 of 1" << false;
    // The C++ literal is a single backslash, which as a regular expression would be an unfinished
    // escape.
    QTest::newRow("a backslash matches itself") << seven << QStringList{"search:\\"} << "3" << 3 << "1 of 1" << false;
    QTest::newRow("the focus filter keeps Priority and Support")
        << seven << QStringList{"focus:on"} << focus << 0 << "1 of 5" << true;
    // Two steps make row 2 current, third of seven. The filter hides row 1 before it, so the same
    // row becomes second of five; the current row is not reset to the first.
    QTest::newRow("a current row that stays visible stays current")
        << seven << QStringList{"next", "next", "focus:on"} << focus << 2 << "2 of 5" << true;
    QTest::newRow("next skips a hidden row")
        << seven << QStringList{"focus:on", "next"} << focus << 2 << "2 of 5" << true;
    // The row before row 0 is row 6 by wrapping, but it is hidden, so the step goes on to row 5.
    QTest::newRow("previous from the first wraps past a hidden last row")
        << seven << QStringList{"focus:on", "prev"} << focus << 5 << "5 of 5" << true;
    // From row 5 the step passes hidden row 6, wraps to the start and stops at row 0.
    QTest::newRow("next from the last visible wraps past a hidden row to the first")
        << seven << QStringList{"focus:on", "prev", "next"} << focus << 0 << "1 of 5" << true;
    QTest::newRow("previous from the first wraps to the last")
        << seven << QStringList{"prev"} << all << 6 << "7 of 7" << true;
    QTest::newRow("next from the last wraps to the first")
        << seven << QStringList{"prev", "next"} << all << 0 << "1 of 7" << true;
    QTest::newRow("no match leaves the empty state")
        << seven << QStringList{"search:zzz"} << "" << -1 << "No matches" << false;
    // The buttons are disabled here and click() on a disabled button does nothing, so the list
    // keeps its current row of -1.
    QTest::newRow("stepping with no visible row changes nothing")
        << seven << QStringList{"search:zzz", "next", "prev"} << "" << -1 << "No matches" << false;
    // "Skin" matches row 6 alone, and its status context_available is not one the focus filter
    // keeps.
    QTest::newRow("a search and the focus filter together can match nothing")
        << seven << QStringList{"search:Skin", "focus:on"} << "" << -1 << "No matches" << false;
    // The button sits on the empty page, so the two filters are set first to bring that page up.
    // Afterwards both are off again, since row 1 and row 6 are back as well.
    QTest::newRow("Clear filters shows every row and the first becomes current")
        << seven << QStringList{"search:zzz", "focus:on", "clear"} << all << 0 << "1 of 7" << true;
    QTest::newRow("a row request clears the filters")
        << seven << QStringList{"search:zzz", "focus:on", "index:4"} << all << 4 << "5 of 7" << true;
    // The filters must survive a request that cannot be met: the search still holds and row 0 is
    // the one visible row. A browser that cleared its filters before it checked the row would show
    // all seven.
    QTest::newRow("a request for row -1 changes nothing")
        << seven << QStringList{"search:HEART", "index:-1"} << "0" << 0 << "1 of 1" << false;
    // With seven rows, 7 is the first number out of range; row 1, reached by the step, stays
    // current.
    QTest::newRow("a request past the last row changes nothing")
        << seven << QStringList{"next", "index:7"} << all << 1 << "2 of 7" << true;
    // Row 6 is hidden by the focus filter when it is asked for, so the filter has to go for the
    // row to be shown.
    QTest::newRow("an id request opens the first system with that id")
        << seven << QStringList{"focus:on", "id:skin-hair-nails"} << all << 6 << "7 of 7" << true;
    // "heart" is the beginning of "heart-circulation", but an id has to match as a whole. The
    // search stays as it was.
    QTest::newRow("an unknown id changes nothing")
        << seven << QStringList{"search:HEART", "id:heart"} << "0" << 0 << "1 of 1" << false;
    QTest::newRow("an empty id changes nothing") << seven << QStringList{"next", "id:"} << all << 1 << "2 of 7" << true;
    QTest::newRow("fallback: one row, no stepping") << noSystems() << QStringList() << "0" << 0 << "1 of 1" << false;
    // The fallback's status is baseline, so the focus filter hides the one row there is.
    QTest::newRow("fallback: the focus filter finds no focus area")
        << noSystems() << QStringList{"focus:on"} << "" << -1 << "No matches" << false;
    // An empty id must not be taken as equal to the missing id of the fallback; the search for
    // "zzz" stays and keeps the row hidden.
    QTest::newRow("fallback: an id request finds nothing, not even the id-less fallback")
        << noSystems() << QStringList{"search:zzz", "id:"} << "" << -1 << "No matches" << false;
    // Row 0 exists in the fallback list, so a request by number works where one by id cannot.
    QTest::newRow("fallback: a row request opens it")
        << noSystems() << QStringList{"search:zzz", "index:0"} << "0" << 0 << "1 of 1" << false;
}

void BodySystemBrowserTest::theBrowserFollowsItsFiltersStepsAndRequests()
{
    QFETCH(QJsonObject, report);
    QFETCH(QStringList, steps);
    QFETCH(QString, visible);
    QFETCH(int, current);
    QFETCH(QString, position);
    QFETCH(bool, stepping);

    // The page is not shown: setText(), setChecked() and click() send their signals at once, so
    // the state can be compared right after the last step.
    BrowserHost host(report);
    for (const QString &step : qAsConst(steps))
        runStep(host.browser, step);
    QCOMPARE(host.visibleRows(), visible);
    QCOMPARE(host.browser->list()->currentRow(), current);
    // Pages and list rows share their numbers, and the empty state has the page after the last
    // system, so a current row of -1 has to map to emptyIndex().
    QCOMPARE(host.browser->pages()->currentIndex(), current < 0 ? host.browser->emptyIndex() : current);
    QCOMPARE(host.browser->positionLabel()->text(), position);
    QCOMPARE(host.browser->previousButton()->isEnabled(), stepping);
    QCOMPARE(host.browser->nextButton()->isEnabled(), stepping);
}

// The level comes from the status unless the document stores a number, which is then clamped to 1
// to 4 and replaces it. The label follows the resulting level unless the document has a label of
// its own.
void BodySystemBrowserTest::attentionLevelsAndLabelsComeFromTheStatusAndAreClamped_data()
{
    QTest::addColumn<QJsonObject>("system");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("label");
    QTest::newRow("priority") << system("a", "A", "discussion_priority") << 4 << "Priority attention";
    QTest::newRow("support") << system("a", "A", "wellness_support") << 3 << "Support focus";
    QTest::newRow("monitor") << system("a", "A", "context_available") << 2 << "Monitor";
    QTest::newRow("baseline") << system("a", "A", "baseline") << 1 << "Baseline review";
    QTest::newRow("an unknown status is baseline") << system("a", "A", "urgent") << 1 << "Baseline review";
    QTest::newRow("a missing status is baseline") << QJsonObject() << 1 << "Baseline review";
    // Clamping comes before the label is chosen: 7 becomes 4, so the label is the one of level 4
    // although the status is support.
    QTest::newRow("support at level 7 shows level 4")
        << system("a", "A", "wellness_support", 7) << 4 << "Priority attention";
    QTest::newRow("level 0 becomes 1") << system("a", "A", "wellness_support", 0) << 1 << "Baseline review";
    // A stored number wins over the status even when it lowers the level: priority alone would
    // give 4, while -3 is clamped to 1.
    QTest::newRow("a negative level becomes 1")
        << system("a", "A", "discussion_priority", -3) << 1 << "Baseline review";
    // The text "4" is not a JSON number, so it is ignored and the status decides: 2, not 4.
    QTest::newRow("a level that is text keeps the status default")
        << system("a", "A", "context_available", QStringLiteral("4")) << 2 << "Monitor";
    // One object is changed between the rows. Each row keeps the value it had when it was streamed
    // in, so a later insert does not reach the earlier rows.
    QJsonObject labelled = system("a", "A", "wellness_support");
    labelled.insert(QStringLiteral("wellness_attention_label"), QStringLiteral("Own words"));
    QTest::newRow("a stored label is kept") << labelled << 3 << "Own words";
    labelled.insert(QStringLiteral("wellness_attention_label"), QStringLiteral("  "));
    QTest::newRow("a blank label takes the level's") << labelled << 3 << "Support focus";
    labelled.insert(QStringLiteral("wellness_attention_label"), 12);
    QTest::newRow("a label that is not text takes the level's") << labelled << 3 << "Support focus";
}

void BodySystemBrowserTest::attentionLevelsAndLabelsComeFromTheStatusAndAreClamped()
{
    // Within this method the fetched object hides the helper function system().
    QFETCH(QJsonObject, system);
    QFETCH(int, level);
    QFETCH(QString, label);
    QCOMPARE(bodySystemAttentionLevel(system), level);
    // The label is asked for with the clamped level, not with the number stored in the document.
    QCOMPARE(bodySystemAttentionLabel(system, bodySystemAttentionLevel(system)), label);
}

void BodySystemBrowserTest::rowsShowNameAndLabelWithOnePagePerSystemAndTheEmptyStateLast()
{
    BrowserHost host(sevenSystems());
    QListWidget *list = host.browser->list();
    QCOMPARE(list->objectName(), QStringLiteral("vornBodySystemList"));
    QCOMPARE(list->count(), 7);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Heart & Circulation\nPriority attention"));
    // Level 7 is clamped to 4, hence "Priority attention" for a system whose status is support;
    // the doubled backslash is one character in the name.
    QCOMPARE(list->item(3)->text(), QStringLiteral("Kidney\\Urinary\nPriority attention"));
    QCOMPARE(list->item(4)->text(), QStringLiteral("Metabolism\nBaseline review"));
    QCOMPARE(list->item(6)->text(), QStringLiteral("Skin *Hair* Nails\nMonitor"));
    // The item's data keeps the status as stored. It differs here from what the label says, so
    // this row shows that the two are kept apart.
    QCOMPARE(list->item(3)->data(Qt::UserRole).toString(), QStringLiteral("wellness_support"));
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);

    QStackedWidget *pages = host.browser->pages();
    // Seven systems and the empty state, which comes last so that a system's page has the same
    // number as its list row.
    QCOMPARE(pages->count(), 8);
    QCOMPARE(host.browser->emptyIndex(), 7);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(pages->widget(i)->objectName(), QStringLiteral("vornBodySystemPage"));
    QWidget *empty = pages->widget(7);
    QCOMPARE(empty->objectName(), QStringLiteral("vornSystemEmptyState"));
    QCOMPARE(empty->findChild<QPushButton *>()->objectName(), QStringLiteral("vornClearSystemFilters"));

    // The section is the page's one widget, with stretch 1.
    auto *layout = static_cast<QVBoxLayout *>(host.page.layout());
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), host.browser->section());
    QCOMPARE(layout->stretch(0), 1);
    QCOMPARE(host.browser->section()->objectName(), QStringLiteral("vornResultSection"));
    QCOMPARE(host.browser->searchField()->placeholderText(), QStringLiteral("Search body systems\u2026"));
    QCOMPARE(host.browser->previousButton()->objectName(), QStringLiteral("vornPreviousSystem"));
    QCOMPARE(host.browser->nextButton()->objectName(), QStringLiteral("vornNextSystem"));
    QVERIFY(host.browser->focusFilter()->isCheckable());
}

// With no systems in the document the list still has one row, built from fallbackBodySystem(); the
// object is then checked directly for the texts the list does not show.
void BodySystemBrowserTest::anEmptyDocumentShowsTheFallbackSystemAtBaseline()
{
    BrowserHost host(noSystems());
    QCOMPARE(host.browser->list()->count(), 1);
    QCOMPARE(host.browser->list()->item(0)->text(), QStringLiteral("Body-system review unavailable\nBaseline review"));
    QCOMPARE(host.browser->list()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("baseline"));
    const QJsonObject fallback = fallbackBodySystem();
    QCOMPARE(fallback.value("status_label").toString(), QStringLiteral("Intake required"));
    QCOMPARE(fallback.value("basis").toString(),
             QStringLiteral("The saved intake could not be mapped for this session."));
    QCOMPARE(fallback.value("explanation").toString(),
             QStringLiteral("Return to the client record, confirm the intake, and run a new scan."));
    QCOMPARE(fallback.value("discussion_points").toArray(),
             QJsonArray{QStringLiteral("Confirm the active client intake")});
    // The fallback goes through the same level function as a stored system, and level 1 is what
    // gives its row the label "Baseline review".
    QCOMPARE(bodySystemAttentionLevel(fallback), 1);
}

void BodySystemBrowserTest::aLongNameWrapsAndKeepsItsLabelLine()
{
    const QJsonObject report{
        {"body_systems", QJsonArray{system("a", "Heart", "wellness_support"),
                                    system("b", "Utak, sistema ng nerbiyos at stress at pagbawi ng lakas sa gabi",
                                           "wellness_support")}}};
    BrowserHost host(report);
    // Row heights depend on the fonts and spacing of the window's style sheet, so the plain page
    // gets the one the workspace uses.
    host.page.setStyleSheet(ResultWorkspaceDialog::windowStyleSheet());
    host.page.resize(1400, 700);
    host.page.show();
    // The rows are measured after the page is on screen, when the style is applied and the list
    // has its real width; the wrapping depends on that width.
    QVERIFY(QTest::qWaitForWindowExposed(&host.page, vornexa::test::waitBoundMs()));
    QListWidget *list = host.browser->list();
    QVERIFY(list->wordWrap());
    const QRect shortRow = list->visualItemRect(list->item(0));
    const QRect longRow = list->visualItemRect(list->item(1));
    // Two more lines of the name at least: the label line is not pushed out.
    QVERIFY2(longRow.height() >= shortRow.height() + 2 * list->fontMetrics().height() - 2,
             qPrintable(QStringLiteral("%1 vs %2").arg(longRow.height()).arg(shortRow.height())));
}

void BodySystemBrowserTest::anatomyPicturesComeOnlyFromTheTable_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("file");
    // Several systems share a picture: "digestive" and "oral-dental" both show
    // digestive-system.png, for example. A file name therefore does not lead back to one id.
    const char *table[][2] = {{"heart-circulation", "heart.png"},
                              {"blood-nutrient-transport", "bloodstream.png"},
                              {"metabolism-blood-sugar", "pancreas.png"},
                              {"digestive", "digestive-system.png"},
                              {"liver-gallbladder", "liver.png"},
                              {"kidney-urinary", "kidneys.png"},
                              {"respiratory", "lungs.png"},
                              {"brain-nervous", "brain.png"},
                              {"sleep-recovery", "nervous-system.png"},
                              {"muscle-bone-joint", "muscular-system.png"},
                              {"immune-resilience", "immune-system.png"},
                              {"hormonal-reproductive", "thyroid.png"},
                              {"skin-hair-nails", "skin-structure.png"},
                              {"oral-dental", "digestive-system.png"},
                              {"eyes-vision", "nervous-system.png"},
                              {"ears-balance", "brain.png"}};
    for (const auto &row : table)
        QTest::newRow(row[0]) << row[0] << row[1];
    // The id is compared as a whole and with its case. A different case, a leading space, a file
    // name, a path or a picture's own name ("lungs") is no id of the table, and each gives the
    // general picture; the text itself does not become part of the path.
    const char *others[] = {"",
                            "heart",
                            "HEART-CIRCULATION",
                            " heart-circulation",
                            "heart-circulation.png",
                            "../../etc/passwd",
                            "/etc/passwd",
                            "lungs"};
    for (const char *other : others)
        QTest::newRow(qPrintable(QStringLiteral("not in the table: \"%1\"").arg(QLatin1String(other))))
            << other << "wellness-welcome-v1.png";
}

void BodySystemBrowserTest::anatomyPicturesComeOnlyFromTheTable()
{
    QFETCH(QString, id);
    QFETCH(QString, file);
    QCOMPARE(anatomyImageFile(id), file);
    QCOMPARE(anatomyImagePath(id), QCoreApplication::applicationDirPath() + "/assets/images/scan-anatomy/" + file);
}

void BodySystemBrowserTest::everyPictureOfTheTableIsInstalled()
{
    QStringList ids = vornexa::test::bodySystemIds();
    // An id outside the table is added so that the general picture is checked as well.
    ids << QStringLiteral("unknown");
    for (const QString &id : ids) {
        // The files are looked for under VORNEXA_BIN_DIR, while anatomyImagePath() starts from the
        // directory of the running program; that is why the path is put together here from the
        // file name.
        const QString path = QStringLiteral(VORNEXA_BIN_DIR "/assets/images/scan-anatomy/") + anatomyImageFile(id);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }
}

void BodySystemBrowserTest::aSectionIsBroughtIntoViewWithItsTopFirst_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expected");
    // A view of 800 px.
    QTest::newRow("wholly in view: unchanged") << 1000 << 1100 << 500 << 1000;
    // 1500 + 400 + 16 - 800 = 1116: the smallest scroll that shows the whole section with its
    // margin.
    QTest::newRow("below and fits: its bottom 16 px above the view's") << 0 << 1500 << 400 << 1116;
    // Aligning the bottom would give 1500 + 2000 + 16 - 800 = 2716 and push the top out of view,
    // so the top decides: 1500 - 16 = 1484.
    QTest::newRow("below and taller than the view: its top 16 px below the view's") << 0 << 1500 << 2000 << 1484;
    QTest::newRow("above: its top 16 px below the view's") << 3000 << 1500 << 400 << 1484;
    // The view starts at 1600, 100 px below the section's top. Part of the section is visible
    // already, yet the view moves back so that reading starts at its head.
    QTest::newRow("partly in view and taller: its top") << 1600 << 1500 << 2000 << 1484;
}

void BodySystemBrowserTest::aSectionIsBroughtIntoViewWithItsTopFirst()
{
    QFETCH(int, value);
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, expected);
    QCOMPARE(sectionRevealValue(value, 800, top, height, 16), expected);
}

void BodySystemBrowserTest::aChartRowInTheWorkspaceOpensItsSystemAndChecksTheSection()
{
    // Declared before the dialog, so it outlives the dialog that is built with a pointer to it.
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->resize(1920, 1080);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    auto *browser = dialog->findChild<BodySystemBrowser *>();
    QVERIFY(browser);
    QPushButton *systemsButton = dialog->sectionButtons().at(6);
    QCOMPARE(systemsButton->text(), QStringLiteral("Lifestyle Systems"));
    QCOMPARE(dialog->sectionTarget(systemsButton), browser->section());
    QVERIFY(qobject_cast<VornBodyReportWidget *>(dialog->sectionTarget(dialog->sectionButtons().at(7))));
    QVERIFY(!systemsButton->isChecked());
    // A filter that hides every row is set first: opening a system from a chart has to clear it,
    // or the row asked for would stay hidden.
    browser->searchField()->setText(QStringLiteral("zzz"));
    QCOMPARE(browser->positionLabel()->text(), QStringLiteral("No matches"));

    // Down three rows and Enter on the profile chart opens the fourth system.
    auto *profile = dialog->findChild<BodySystemProfileChart *>(QStringLiteral("vornSystemProfileChart"));
    QVERIFY(profile);
    profile->finishReveal();
    // Four presses for index 3: the first one lands on row 0.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(profile, Qt::Key_Down);
    QTest::keyClick(profile, Qt::Key_Return);
    QCOMPARE(browser->list()->currentRow(), 3);
    QCOMPARE(browser->pages()->currentIndex(), 3);
    QVERIFY(browser->searchField()->text().isEmpty());
    QCOMPARE(browser->positionLabel()->text(), QStringLiteral("4 of 16"));
    QVERIFY(systemsButton->isChecked());
    // The report shows the browser's head.
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    // The section's top is measured in the page's coordinates, which are those of the scroll bar.
    // The bar should stand 16 px above it, but it cannot go past its maximum when too little page
    // follows, hence the qMin() below.
    const int top = browser->section()->mapTo(dialog->page(), QPoint(0, 0)).y();
    QCOMPARE(bar->value(), qMin(top - 16, bar->maximum()));

    // A click on the traceability chart's last row opens that system.
    bar->setValue(0);
    auto *traceability = dialog->findChild<ResultTraceabilityChart *>();
    QVERIFY(traceability);
    const int last = traceability->rows().size() - 1;
    QPoint point(traceability->width() / 2, traceability->height() - 14);
    // Checked before the click: if the chart's geometry changes, the test stops here instead of
    // clicking another row and failing on the browser.
    QCOMPARE(traceability->rowAt(point), last);
    QTest::mouseClick(traceability, Qt::LeftButton, Qt::NoModifier, point);
    // A chart row carries the number of its system in the document as sourceIndex, so the
    // comparison does not rely on the chart keeping the list's order.
    QCOMPARE(browser->list()->currentRow(), traceability->rows().at(last).sourceIndex);
    QVERIFY(bar->value() > 0);
}

void BodySystemBrowserTest::anExplorerFindingOpensItsSystemById()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    auto *browser = dialog->findChild<BodySystemBrowser *>();
    QVERIFY(dialog->explorer());
    QVERIFY(dialog->explorer()->openFindingHandler);
    // The explorer names a system by id, not by row number. The dialog is not shown in this test;
    // the handler is called directly.
    dialog->explorer()->openFindingHandler(QStringLiteral("ears-balance"));
    QCOMPARE(browser->list()->currentRow(), 15);
    QVERIFY(dialog->sectionButtons().at(6)->isChecked());
    dialog->explorer()->openFindingHandler(QStringLiteral("no-such-system"));
    // An unknown id leaves the system opened before it in place.
    QCOMPARE(browser->list()->currentRow(), 15);
}

void BodySystemBrowserTest::altRightAndAltLeftStepThroughTheSystems()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->resize(1366, 768);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    // Shortcuts of a window answer while that window is active, so key presses sent before this
    // point could be lost.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get(), vornexa::test::waitBoundMs()));
    auto *browser = dialog->findChild<BodySystemBrowser *>();
    QVERIFY(browser);
    auto *next = dialog->findChild<QShortcut *>(QStringLiteral("vornNextSystemShortcut"));
    auto *previous = dialog->findChild<QShortcut *>(QStringLiteral("vornPreviousSystemShortcut"));
    QVERIFY(next && previous);
    QCOMPARE(next->key(), QKeySequence(Qt::ALT | Qt::Key_Right));
    QCOMPARE(previous->key(), QKeySequence(Qt::ALT | Qt::Key_Left));

    // The focus is put on the report itself, outside the search field and the list, to show that
    // the keys work from there.
    dialog->scrollArea()->setFocus();
    QTest::keyClick(dialog->scrollArea(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(browser->list()->currentRow(), 1);
    // The first press goes back from row 1 to row 0, the second wraps to row 15, the last of the
    // fixture's sixteen systems.
    QTest::keyClick(dialog->scrollArea(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(dialog->scrollArea(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(browser->list()->currentRow(), 15);

    // Clear filters hands the keyboard to the search field.
    browser->searchField()->setText(QStringLiteral("zzz"));
    dialog->findChild<QPushButton *>(QStringLiteral("vornClearSystemFilters"))->click();
    QVERIFY(browser->searchField()->hasFocus());
    QCOMPARE(browser->positionLabel()->text(), QStringLiteral("1 of 16"));
}

void BodySystemBrowserTest::theBodyTopicsCloseThePageWithTheReadingNoteInTheLastSection()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    QVBoxLayout *page = dialog->pageLayout();
    const int count = page->count();
    // Needed before count - 3 is used as an index below.
    QVERIFY(count >= 3);
    // The last two sections of the page: the browser, then the body topics
    // with the reading note; the hint row closes the page.
    QVERIFY(page->itemAt(count - 3)->widget() && page->itemAt(count - 2)->widget());
    // A page item's widget is a section with a vertical layout of its own; the browser and the
    // topics are looked up inside that layout, not on the page.
    auto *systems = qobject_cast<QVBoxLayout *>(page->itemAt(count - 3)->widget()->layout());
    auto *closing = qobject_cast<QVBoxLayout *>(page->itemAt(count - 2)->widget()->layout());
    QVERIFY(systems && closing);
    auto *browser = dialog->findChild<BodySystemBrowser *>();
    QCOMPARE(systems->itemAt(0)->widget(), browser->section());
    QCOMPARE(systems->stretch(0), 1);
    auto *topics = qobject_cast<VornBodyReportWidget *>(closing->itemAt(0)->widget());
    QVERIFY(topics);
    QCOMPARE(topics->minimumHeight(), 760);
    auto *scope = qobject_cast<QLabel *>(closing->itemAt(1)->widget());
    QVERIFY(scope);
    QCOMPARE(scope->objectName(), QStringLiteral("vornResultScope"));
    QVERIFY(scope->wordWrap());
    QCOMPARE(scope->text(),
             QStringLiteral("READING YOUR REPORT  \u00b7  These highlights summarize your recorded information. Read "
                            "the explanation beside each value. Missing information is not a normal result; report "
                            "highlights are not diagnoses or direct measurements of organ function."));
    // The last item is a layout and not a widget, which is why the two sections are counted from
    // count - 3 and count - 2.
    QVERIFY(page->itemAt(count - 1)->layout());
    // The browser's rules are part of the window style sheet.
    QVERIFY(dialog->styleSheet().contains(QStringLiteral("QListWidget#vornBodySystemList::item:selected")));
}

// The test class has Q_OBJECT and is defined in a .cpp, so the moc output has to be included after
// it; without the include below, its meta-object would be missing at link time.
VORNEXA_TEST_MAIN_WIDGETS(BodySystemBrowserTest)
#include "tst_bodysystembrowser.moc"
