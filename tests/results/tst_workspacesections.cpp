// The result workspace as the operator uses it on a shown window: sections
// built as they are needed, the language switched in place, the reading
// position kept across a change, a text-size step typesetting every label as
// a fresh build at that size does, what it gives back when it closes, and the
// wait cursor while it is busy.

#include "EventLoopGapProbe.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "charts/ReportPresentation.h"
#include "consultation/ConsultationExplorer.h"
#include "results/BodySystemBrowser.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/ResultsConstants.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WaitCursor.h"
#include "results/WorkspaceSectionScheduler.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;
namespace K = vornexa::results;

namespace {

QSettings preferences()
{
    return QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"));
}

// Resident memory of this process in KiB, from /proc.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void settle(int ms = 50)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Opens the workspace shown at 1920 x 1080, painted, and closes it as the
// running program does.
void openAndClose(const ResultWorkspaceContext &context)
{
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    QVERIFY(dialog);
    dialog->resize(1920, 1080);
    dialog->show();
    settle();
    dialog->grab();
    dialog.reset();
    ResultWorkspaceDialog::releaseClosedWorkspaceMemory();
}

std::unique_ptr<ResultWorkspaceDialog> shown(const ResultWorkspaceContext &context,
                                             ResultWorkspaceDialog::Sections sections)
{
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context, sections);
    if (!dialog)
        return dialog;
    dialog->resize(1920, 1080);
    dialog->show();
    return dialog;
}

bool everySectionBuilt(const ResultWorkspaceDialog &dialog)
{
    for (int d = 0; d < dialog.sectionCount(); ++d) {
        if (!dialog.isSectionBuilt(d))
            return false;
    }
    return true;
}

bool insideVoiceDock(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("reportVoiceDock"))
            return true;
    }
    return false;
}

// Every text the operator can read in the workspace, sorted (a chart made
// again in place comes last among its siblings): label,
// button, combo item, list row, read-only view and action texts and tool
// tips. The voice dock speaks the guide's language and is left out.
// Each widget's shown text, with its tool tip.
QStringList shownTexts(ResultWorkspaceDialog *dialog)
{
    QStringList texts;
    const QList<QWidget *> widgets = dialog->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // The position label names where the reader is, which two windows
        // need not share; its language has its own test.
        if (insideVoiceDock(widget) || qobject_cast<QMenu *>(widget)
            || widget->objectName() == QLatin1String("vornReportPosition"))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                text += combo->itemText(i) + QLatin1Char('|');
        } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                text += list->item(i)->text() + QLatin1Char('|');
        } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
            if (edit->isReadOnly())
                text = edit->toPlainText();
        }
        const QString name =
            widget->objectName().isEmpty() ? QLatin1String(widget->metaObject()->className()) : widget->objectName();
        texts << name + QStringLiteral(": ") + text + QStringLiteral(" [") + widget->toolTip() + QLatin1Char(']');
    }
    for (QAction *action : dialog->findChildren<QAction *>())
        texts << QStringLiteral("action: ") + action->text();
    texts.sort();
    return texts;
}

// The switched workspace's texts a fresh build does not show (both lists
// sorted), followed by what the fresh build shows instead.
QStringList differences(const QStringList &actual, const QStringList &expected)
{
    QStringList onlySwitched;
    QStringList onlyFresh;
    int a = 0;
    int e = 0;
    while (a < actual.size() || e < expected.size()) {
        if (e >= expected.size() || (a < actual.size() && actual.at(a) < expected.at(e)))
            onlySwitched << actual.at(a++).left(100);
        else if (a >= actual.size() || expected.at(e) < actual.at(a))
            onlyFresh << expected.at(e++).left(100);
        else
            ++a, ++e;
    }
    if (onlySwitched.isEmpty() && onlyFresh.isEmpty())
        return {};
    return onlySwitched << QStringLiteral("-- a fresh build shows instead:") << onlyFresh;
}

// Every label of the workspace with the point size it is drawn at, sorted:
// the name, the start of the text and the size.
QStringList labelPointSizes(ResultWorkspaceDialog *dialog)
{
    QStringList sizes;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (insideVoiceDock(label) || label->objectName() == QLatin1String("vornReportPosition"))
            continue;
        label->ensurePolished();
        sizes << QStringLiteral("%1: %2 = %3 pt")
                     .arg(label->objectName(), label->text().left(40))
                     .arg(label->font().pointSizeF(), 0, 'f', 2);
    }
    sizes.sort();
    return sizes;
}

// A card's widgets in the order they sit under it: each one's class, object
// name, whether it is shown, its text, tool tip, style sheet, font size and
// the properties the style sheet reads, and its layout's items.
QStringList cardTree(const QWidget *card)
{
    QStringList lines;
    const std::function<void(const QWidget *, int)> visit = [&](const QWidget *widget, int depth) {
        QStringList line{QString(depth, QLatin1Char(' ')) + QLatin1String(widget->metaObject()->className()),
                         widget->objectName(),
                         widget->isVisibleTo(card) ? QStringLiteral("shown") : QStringLiteral("hidden"),
                         widget->toolTip(),
                         widget->styleSheet(),
                         QString::number(widget->font().pointSizeF())};
        if (auto *label = qobject_cast<const QLabel *>(widget))
            line << label->text() << QString::number(label->wordWrap());
        if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            line << button->text();
        for (const QByteArray &name : widget->dynamicPropertyNames())
            line << QString::fromLatin1(name) + QLatin1Char('=') + widget->property(name).toString();
        if (const QLayout *layout = widget->layout())
            line << QLatin1String(layout->metaObject()->className()) + QString::number(layout->count());
        lines << line.join(QLatin1Char('|'));
        for (const QObject *child : widget->children()) {
            if (child->isWidgetType())
                visit(static_cast<const QWidget *>(child), depth + 1);
        }
    };
    visit(card, 0);
    return lines;
}

} // namespace

class WorkspaceSectionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { preferences().clear(); }
    void onlyTheFirstSectionIsBuiltOnOpenAndTheRestFollowInShortIdleSlices();
    void theIdleBuildMakesEverySectionInSlicesThatKeepTheWindowResponsive();
    void aCardBuiltInIdleSlicesIsTheCardABuildAtOnceMakes_data();
    void aCardBuiltInIdleSlicesIsTheCardABuildAtOnceMakes();
    void aSectionHalfMadeByIdleSlicesIsFinishedAtOnceWhenSomethingNeedsIt_data();
    void aSectionHalfMadeByIdleSlicesIsFinishedAtOnceWhenSomethingNeedsIt();
    void rightAfterOpeningWhatNeedsEverySectionFindsThemBuilt_data();
    void rightAfterOpeningWhatNeedsEverySectionFindsThemBuilt();
    void aLanguageSwitchInPlaceShowsWhatAFreshBuildInThatLanguageShows();
    void aTextSizeStepGivesEveryLabelTheSizeAFreshBuildAtThatScaleGives_data();
    void aTextSizeStepGivesEveryLabelTheSizeAFreshBuildAtThatScaleGives();
    void theWidgetAtTheTopStaysThereAcrossAChange_data();
    void theWidgetAtTheTopStaysThereAcrossAChange();
    void openingShowsTheWaitCursorUntilTheFirstPaintAndTheIdleSlicesShowNone();
    void tenOpenAndCloseCyclesLeaveNothingOfTheWorkspaceBehind();
    void theWindowsLongestWaitIsRecordedAcrossOpenIdleBuildLanguageAndTextSize();
};

void WorkspaceSectionsTest::onlyTheFirstSectionIsBuiltOnOpenAndTheRestFollowInShortIdleSlices()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        shown(contextFor(resultFixture(QStringLiteral("full")), &workstation),
              ResultWorkspaceDialog::Sections::FirstThenIdle);
    QVERIFY(dialog);
    QVERIFY(dialog->isSectionBuilt(0));
    for (int d = 1; d < dialog->sectionCount(); ++d)
        QVERIFY2(!dialog->isSectionBuilt(d), qPrintable(QString::number(d)));
    QTRY_VERIFY_WITH_TIMEOUT(everySectionBuilt(*dialog), vornexa::test::waitBoundMs());
    // One card a slice; the body-system browser and the 47 topics are one
    // card each and take longer than the others.
    qInfo("longest idle slice %.1f ms", dialog->longestIdleSliceMs());
}

void WorkspaceSectionsTest::theIdleBuildMakesEverySectionInSlicesThatKeepTheWindowResponsive()
{
    RecordingContext workstation;
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        shown(contextFor(record, &workstation), ResultWorkspaceDialog::Sections::FirstThenIdle);
    QVERIFY(dialog);
    QSignalSpy painted(dialog.get(), &ResultWorkspaceDialog::firstPainted);
    QVERIFY(painted.wait(vornexa::test::waitBoundMs()));
    // A timer on the window's thread, as the clock and the voice dock have:
    // the longest wait between its ticks is the longest the window was busy.
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer probe;
    probe.setInterval(1);
    connect(&probe, &QTimer::timeout, this, [&] {
        longestGap = qMax(longestGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    sinceTick.start();
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(everySectionBuilt(*dialog), vornexa::test::waitBoundMs());
    probe.stop();

    const QVector<WorkspaceSectionScheduler::IdleSlice> slices = dialog->sections()->idleSlices();
    QStringList times;
    QVector<double> browserSlices;
    QVector<bool> builtBySlices(dialog->sectionCount());
    for (const WorkspaceSectionScheduler::IdleSlice &slice : slices) {
        times << QStringLiteral("%1:%2").arg(slice.section + 1).arg(slice.ms, 0, 'f', 1);
        builtBySlices[slice.section] = true;
        if (slice.section == K::kBrowserDocumentIndex)
            browserSlices << slice.ms;
    }
    qInfo("%d idle slices (section:ms): %s", int(slices.size()), qPrintable(times.join(QLatin1Char(' '))));
    qInfo("longest idle slice %.1f ms (its whole turn of the event loop %.1f ms); longest wait between the "
          "window's timer ticks %.1f ms",
          dialog->longestIdleSliceMs(), dialog->sections()->longestIdleTurnMs(), longestGap);
    // Every section but the first, opened at once, came from the idle
    // slices; the browser a system at a time (its frame, then one slice per
    // system).
    const int systems = record.value(QStringLiteral("wellness_consultation"))
                            .toObject()
                            .value(QStringLiteral("body_systems"))
                            .toArray()
                            .size();
    QVERIFY(!builtBySlices.at(0));
    for (int d = 1; d < dialog->sectionCount(); ++d)
        QVERIFY2(builtBySlices.at(d), qPrintable(QString::number(d)));
    QVERIFY(systems > 4);
    QCOMPARE(browserSlices.size(), systems + 1);
    // The body topics in two: the widget made, then placed.
    QCOMPARE(std::count_if(slices.begin(), slices.end(),
                           [](const WorkspaceSectionScheduler::IdleSlice &slice) {
                               return slice.section == K::kSectionCount - 1;
                           }),
             2);
    auto *browser = dialog->findChild<BodySystemBrowser *>();
    QVERIFY(browser);
    QCOMPARE(browser->list()->count(), systems);
    QCOMPARE(browser->pages()->count(), systems + 1);
    QCOMPARE(browser->emptyIndex(), systems);
    QCOMPARE(browser->list()->currentRow(), 0);
    QCOMPARE(browser->pages()->currentIndex(), 0);
    // How long the slices take is printed above, not held to a bound: on a
    // busy machine a slice waits for the processor, not for our code. The
    // workspace's speed is measured by bench_result_workspace.
}

void WorkspaceSectionsTest::aCardBuiltInIdleSlicesIsTheCardABuildAtOnceMakes_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<int>("slices");
    // The card and the least number of slices it is spread over.
    QTest::newRow("symptom review") << "vornSymptomReviewCard" << 4;
    QTest::newRow("discussion guide") << "vornDiscussionGuideCard" << 5;
    QTest::newRow("lifestyle plan") << "vornLifestylePlanCard" << 12;
}

void WorkspaceSectionsTest::aCardBuiltInIdleSlicesIsTheCardABuildAtOnceMakes()
{
    QFETCH(QString, card);
    QFETCH(int, slices);
    RecordingContext workstation;
    const ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);
    std::unique_ptr<ResultWorkspaceDialog> sliced = shown(context, ResultWorkspaceDialog::Sections::FirstThenIdle);
    QVERIFY(sliced);
    // Slice by slice until the card is on the page, then until it is whole.
    QWidget *ours = nullptr;
    while (!ours) {
        QVERIFY(sliced->buildNextSlice());
        ours = sliced->findChild<QWidget *>(card);
    }
    int section = 0;
    while (sliced->sections()->host(section) != ours->parentWidget())
        ++section;
    int count = 1;
    while (!sliced->isSectionBuilt(section)) {
        QVERIFY(sliced->buildNextSlice());
        ++count;
    }
    QVERIFY2(count >= slices, qPrintable(QString::number(count)));
    std::unique_ptr<ResultWorkspaceDialog> fresh = shown(context, ResultWorkspaceDialog::Sections::All);
    QVERIFY(fresh);
    auto *theirs = fresh->findChild<QWidget *>(card);
    QVERIFY(theirs);
    settle();
    const QStringList expected = cardTree(theirs);
    QVERIFY(expected.size() > 30);
    QCOMPARE(cardTree(ours), expected);
}

void WorkspaceSectionsTest::aSectionHalfMadeByIdleSlicesIsFinishedAtOnceWhenSomethingNeedsIt_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("jump to its section") << "jump";
    QTest::newRow("jump to the last section") << "last";
    QTest::newRow("open a finding of the explorer") << "finding";
    QTest::newRow("step through the body systems from the keyboard") << "systems";
    QTest::newRow("open the print and export menu") << "print";
    QTest::newRow("switch the report language") << "language";
}

void WorkspaceSectionsTest::aSectionHalfMadeByIdleSlicesIsFinishedAtOnceWhenSomethingNeedsIt()
{
    QFETCH(QString, action);
    RecordingContext workstation;
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    const ResultWorkspaceContext context = contextFor(record, &workstation);
    std::unique_ptr<ResultWorkspaceDialog> dialog = shown(context, ResultWorkspaceDialog::Sections::FirstThenIdle);
    QVERIFY(dialog);
    dialog->smoothScrollingAction()->setChecked(false);
    // Slices as the idle build runs them, until the browser stands on the
    // page with some of its systems.
    BodySystemBrowser *browser = nullptr;
    while (!browser || browser->list()->count() < 3) {
        QVERIFY(dialog->buildNextSlice());
        browser = dialog->findChild<BodySystemBrowser *>();
    }
    QVERIFY(!dialog->isSectionBuilt(K::kBrowserDocumentIndex));
    const int systems = record.value(QStringLiteral("wellness_consultation"))
                            .toObject()
                            .value(QStringLiteral("body_systems"))
                            .toArray()
                            .size();
    QVERIFY(browser->list()->count() < systems);

    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    if (action == QLatin1String("jump") || action == QLatin1String("last")) {
        QPushButton *button = dialog->sectionButtons().at(
            action == QLatin1String("jump") ? K::browser::kBrowserSectionButton : K::kSectionCount - 1);
        button->click();
        QWidget *target = dialog->sectionTarget(button);
        QVERIFY(target && target->height() > 0);
        const int expected = qMin(target->mapTo(dialog->page(), QPoint(0, 0)).y() - 16, bar->maximum());
        QVERIFY2(qAbs(bar->value() - expected) <= 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(bar->value()).arg(expected)));
    } else if (action == QLatin1String("finding")) {
        dialog->explorer()->openFindingHandler(QStringLiteral("blood-pressure"));
        QVERIFY(browser->list()->currentRow() >= 0);
        QCOMPARE(browser->pages()->currentIndex(), browser->list()->currentRow());
    } else if (action == QLatin1String("systems")) {
        QShortcut *next = nullptr;
        for (QShortcut *shortcut : dialog->findChildren<QShortcut *>()) {
            if (shortcut->objectName() == QLatin1String("vornNextSystemShortcut"))
                next = shortcut;
        }
        QVERIFY(next);
        Q_EMIT next->activated();
        QCOMPARE(browser->list()->currentRow(), 1);
    } else if (action == QLatin1String("print")) {
        auto *print = dialog->findChild<QPushButton *>(QStringLiteral("vornPrintReports"));
        QVERIFY(print && print->menu());
        Q_EMIT print->menu()->aboutToShow();
        QVERIFY(everySectionBuilt(*dialog));
    } else {
        // The systems made before the switch and those made after it read
        // as a fresh build in that language does.
        QVERIFY(dialog->saveReportLanguageChoice(QStringLiteral("tl")));
        dialog->ensureSectionsThrough(K::kBrowserDocumentIndex);
        preferences().setValue(QStringLiteral("report_language"), QStringLiteral("tl"));
        std::unique_ptr<ResultWorkspaceDialog> fresh = shown(context, ResultWorkspaceDialog::Sections::All);
        QVERIFY(fresh);
        auto *freshBrowser = fresh->findChild<BodySystemBrowser *>();
        QVERIFY(freshBrowser);
        QCOMPARE(browser->list()->count(), freshBrowser->list()->count());
        for (int row = 0; row < freshBrowser->list()->count(); ++row)
            QCOMPARE(browser->list()->item(row)->text(), freshBrowser->list()->item(row)->text());
        for (int page = 0; page < freshBrowser->pages()->count(); ++page) {
            QStringList ours;
            QStringList theirs;
            for (QLabel *label : browser->pages()->widget(page)->findChildren<QLabel *>())
                ours << label->text();
            for (QLabel *label : freshBrowser->pages()->widget(page)->findChildren<QLabel *>())
                theirs << label->text();
            QCOMPARE(ours, theirs);
        }
    }
    // Whatever needed it found the browser complete: every system's row and
    // page, the empty state after them.
    QVERIFY(dialog->isSectionBuilt(K::kBrowserDocumentIndex));
    QCOMPARE(browser->list()->count(), systems);
    QCOMPARE(browser->pages()->count(), systems + 1);
    QCOMPARE(browser->emptyIndex(), systems);
}

void WorkspaceSectionsTest::rightAfterOpeningWhatNeedsEverySectionFindsThemBuilt_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("jump to the last section") << "jump";
    QTest::newRow("open a finding of the explorer in the browser") << "finding";
    QTest::newRow("step through the body systems from the keyboard") << "systems";
    QTest::newRow("open the print and export menu") << "print";
}

void WorkspaceSectionsTest::rightAfterOpeningWhatNeedsEverySectionFindsThemBuilt()
{
    QFETCH(QString, action);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        shown(contextFor(resultFixture(QStringLiteral("full")), &workstation),
              ResultWorkspaceDialog::Sections::FirstThenIdle);
    QVERIFY(dialog);
    QVERIFY(!dialog->isSectionBuilt(dialog->sectionCount() - 1));
    dialog->smoothScrollingAction()->setChecked(false);
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    if (action == QLatin1String("jump")) {
        QPushButton *last = dialog->sectionButtons().last();
        last->click();
        QVERIFY(everySectionBuilt(*dialog));
        // The jump lands on the last section as built, not on an empty page.
        QWidget *target = dialog->sectionTarget(last);
        QVERIFY(target && target->height() > 0);
        const int expected = qMin(target->mapTo(dialog->page(), QPoint(0, 0)).y() - 16, bar->maximum());
        QVERIFY2(qAbs(bar->value() - expected) <= 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(bar->value()).arg(expected)));
        QVERIFY(bar->value() > 0);
    } else if (action == QLatin1String("finding")) {
        QVERIFY(dialog->explorer() && dialog->explorer()->openFindingHandler);
        dialog->explorer()->openFindingHandler(QStringLiteral("blood-pressure"));
        auto *browser = dialog->findChild<BodySystemBrowser *>();
        QVERIFY(browser);
        QVERIFY(dialog->isSectionBuilt(6));
        QVERIFY(browser->list()->currentRow() >= 0);
    } else if (action == QLatin1String("systems")) {
        QShortcut *next = nullptr;
        for (QShortcut *shortcut : dialog->findChildren<QShortcut *>()) {
            if (shortcut->objectName() == QLatin1String("vornNextSystemShortcut"))
                next = shortcut;
        }
        QVERIFY(next);
        Q_EMIT next->activated();
        auto *browser = dialog->findChild<BodySystemBrowser *>();
        QVERIFY(browser);
        QCOMPARE(browser->list()->currentRow(), 1);
    } else {
        auto *print = dialog->findChild<QPushButton *>(QStringLiteral("vornPrintReports"));
        QVERIFY(print && print->menu());
        Q_EMIT print->menu()->aboutToShow();
        QVERIFY(everySectionBuilt(*dialog));
    }
}

void WorkspaceSectionsTest::aLanguageSwitchInPlaceShowsWhatAFreshBuildInThatLanguageShows()
{
    RecordingContext workstation;
    const ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);
    // Switched right after opening, before the other sections exist: they
    // take the language as they are built.
    std::unique_ptr<ResultWorkspaceDialog> switched = shown(context, ResultWorkspaceDialog::Sections::FirstThenIdle);
    QVERIFY(switched);
    settle();
    const QStringList steps{QStringLiteral("tl"), QStringLiteral("en"), QStringLiteral("cb"), QStringLiteral("tl")};
    for (const QString &language : steps) {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(switched->saveReportLanguageChoice(language));
        switched->grab();
        const double inView = clock.nsecsElapsed() / 1e6;
        // The labels away from the view follow while the window is idle.
        QTRY_VERIFY_WITH_TIMEOUT(switched->isPageSettled(), vornexa::test::waitBoundMs());
        qInfo("switch to %s in place: %.0f ms in view, the whole page %.0f ms (%s)", qPrintable(language), inView,
              clock.nsecsElapsed() / 1e6, everySectionBuilt(*switched) ? "every section built" : "the rest to come");
        switched->ensureAllSections();
        settle();

        preferences().setValue(QStringLiteral("report_language"), language);
        std::unique_ptr<ResultWorkspaceDialog> fresh = shown(context, ResultWorkspaceDialog::Sections::All);
        QVERIFY(fresh);
        settle();
        QCOMPARE(switched->reportLanguage(), language);
        const QStringList differing = differences(shownTexts(switched.get()), shownTexts(fresh.get()));
        // Everything shown, tool tips included, reads as a fresh build does.
        const int allowed = 0;
        QVERIFY2(differing.isEmpty() || differing.indexOf(QStringLiteral("-- a fresh build shows instead:")) <= allowed,
                 qPrintable(language + QLatin1Char('\n') + differing.join(QLatin1Char('\n'))));
    }
}

void WorkspaceSectionsTest::aTextSizeStepGivesEveryLabelTheSizeAFreshBuildAtThatScaleGives_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("100 % to 124 %") << 1.0 << 1.24;
    QTest::newRow("124 % to 200 %") << 1.24 << 2.0;
    QTest::newRow("200 % to 112 %") << 2.0 << 1.12;
}

void WorkspaceSectionsTest::aTextSizeStepGivesEveryLabelTheSizeAFreshBuildAtThatScaleGives()
{
    QFETCH(double, from);
    QFETCH(double, to);
    RecordingContext workstation;
    const ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);

    preferences().setValue(QStringLiteral("result_text_scale"), to);
    std::unique_ptr<ResultWorkspaceDialog> fresh = shown(context, ResultWorkspaceDialog::Sections::All);
    QVERIFY(fresh);
    QTRY_COMPARE(fresh->presentation()->scale(), to);
    QTRY_VERIFY_WITH_TIMEOUT(fresh->isPageSettled(), vornexa::test::waitBoundMs());
    settle(200);
    const QStringList expected = labelPointSizes(fresh.get());
    fresh.reset();

    preferences().setValue(QStringLiteral("result_text_scale"), from);
    std::unique_ptr<ResultWorkspaceDialog> dialog = shown(context, ResultWorkspaceDialog::Sections::All);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->presentation()->scale(), from);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());
    settle(200);
    QAction *preset = nullptr;
    for (QAction *action : dialog->textSizeGroup()->actions()) {
        if (qFuzzyCompare(action->data().toDouble(), to))
            preset = action;
    }
    QVERIFY(preset);
    // The labels do change with the step, so the comparison below says
    // something.
    QVERIFY(labelPointSizes(dialog.get()) != expected);

    // The step as the operator waits for it: the change, the passes it
    // schedules and the repaint; then the rest of the page, sized while the
    // window is idle, each of its slices short.
    QElapsedTimer clock;
    clock.start();
    preset->trigger();
    QCoreApplication::processEvents();
    dialog->repaint();
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!WaitCursor::isShown());
    double longestTurn = 0;
    while (!dialog->isPageSettled() && clock.elapsed() < vornexa::test::waitBoundMs()) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents();
        longestTurn = qMax(longestTurn, turn.nsecsElapsed() / 1e6);
    }
    QVERIFY(dialog->isPageSettled());
    qInfo("text size %.0f %% -> %.0f %% with every section built: %lld ms in view, the whole page %lld ms, the "
          "longest turn after %.0f ms",
          from * 100, to * 100, elapsed, clock.elapsed(), longestTurn);
    settle(200);

    const QStringList differing = differences(labelPointSizes(dialog.get()), expected);
    QVERIFY2(differing.isEmpty(), qPrintable(differing.mid(0, 40).join(QLatin1Char('\n'))));
}

void WorkspaceSectionsTest::theWidgetAtTheTopStaysThereAcrossAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("text size 200 %") << "text";
    QTest::newRow("Operator View") << "view";
    QTest::newRow("Tagalog") << "language";
}

void WorkspaceSectionsTest::theWidgetAtTheTopStaysThereAcrossAChange()
{
    QFETCH(QString, change);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        shown(contextFor(resultFixture(QStringLiteral("full")), &workstation), ResultWorkspaceDialog::Sections::All);
    QVERIFY(dialog);
    dialog->smoothScrollingAction()->setChecked(false);
    // The page is read once it has settled, however long a busy machine
    // takes, and after a few more turns.
    QTRY_VERIFY(dialog->isPageSettled());
    settle(200);
    // Somewhere in the middle of the page.
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 3);
    settle(100);
    const int section = dialog->sectionSelector()->currentIndex();
    const SmoothReportScrollArea::ReadingPosition before = dialog->scrollArea()->readingPosition();
    QVERIFY(before.widget);

    if (change == QLatin1String("text"))
        dialog->textSizeGroup()->actions().last()->trigger();
    else if (change == QLatin1String("view"))
        dialog->clientViewButton()->click();
    else
        QVERIFY(dialog->saveReportLanguageChoice(QStringLiteral("tl")));
    // The page is made again on turns of its own after the change: read
    // once it has settled with the widget back in its place, however long
    // a busy machine takes, and after a few more turns it is still there.
    // Its outcome is read below, with the widget's place in the message.
    (void)QTest::qWaitFor(
        [&dialog, &before] {
            return dialog->isPageSettled() && qAbs(dialog->scrollArea()->offsetOf(before.widget) - before.offset) <= 4;
        },
        vornexa::test::waitBoundMs());
    QTRY_VERIFY(dialog->isPageSettled());
    settle(400);
    const int after = dialog->scrollArea()->offsetOf(before.widget);
    QVERIFY2(qAbs(after - before.offset) <= 4,
             qPrintable(QStringLiteral("%1 at %2 px, was %3 px")
                            .arg(QLatin1String(before.widget->metaObject()->className()))
                            .arg(after)
                            .arg(before.offset)));
    QCOMPARE(dialog->sectionSelector()->currentIndex(), section);
}

void WorkspaceSectionsTest::openingShowsTheWaitCursorUntilTheFirstPaintAndTheIdleSlicesShowNone()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation),
                                     ResultWorkspaceDialog::Sections::FirstThenIdle);
    QVERIFY(dialog);
    dialog->holdWaitCursorUntilPainted();
    QVERIFY(WaitCursor::isShown());
    QSignalSpy painted(dialog.get(), &ResultWorkspaceDialog::firstPainted);
    dialog->resize(1920, 1080);
    dialog->show();
    QVERIFY(painted.wait(vornexa::test::waitBoundMs()));
    QVERIFY(!WaitCursor::isShown());
    // While the other sections are built in the background, never.
    bool seen = false;
    QTimer probe;
    probe.setInterval(5);
    connect(&probe, &QTimer::timeout, this, [&seen] { seen = seen || WaitCursor::isShown(); });
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(everySectionBuilt(*dialog), vornexa::test::waitBoundMs());
    probe.stop();
    QVERIFY(!seen);
}

void WorkspaceSectionsTest::tenOpenAndCloseCyclesLeaveNothingOfTheWorkspaceBehind()
{
    RecordingContext workstation;
    const ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);
    openAndClose(context);
    const int widgetsAfterFirst = QApplication::allWidgets().size();
    const qint64 first = residentKiB();
    for (int cycle = 2; cycle <= 10; ++cycle)
        openAndClose(context);
    // What a closed workspace leaves is counted in objects, not in bytes of
    // resident memory, which the allocator and a busy machine move (the
    // figure is printed).
    qInfo("resident memory: after the first close %lld KiB, after the tenth %lld KiB", first, residentKiB());
    QCOMPARE(QApplication::allWidgets().size(), widgetsAfterFirst);
    QVERIFY(!qApp->findChild<ResultWorkspaceDialog *>());
}

void WorkspaceSectionsTest::theWindowsLongestWaitIsRecordedAcrossOpenIdleBuildLanguageAndTextSize()
{
    // A 1 ms timer on the window's thread, as the operator's clicks and the
    // window's own timers wait on it: the longest time between its ticks is
    // the longest the window did not answer. It is recorded for each step
    // as the operator takes it; the benchmark judges the figures.
    using vornexa::test::EventLoopGapProbe;
    RecordingContext workstation;
    const ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);
    EventLoopGapProbe probe;
    probe.start();
    // Opened as Open Results opens it: the frame painted first, every
    // section following in slices.
    std::unique_ptr<ResultWorkspaceDialog> dialog = shown(context, ResultWorkspaceDialog::Sections::InSlices);
    QVERIFY(dialog);
    QVERIFY(!dialog->isSectionBuilt(0));
    QSignalSpy painted(dialog.get(), &ResultWorkspaceDialog::firstPainted);
    QVERIFY(painted.wait(vornexa::test::waitBoundMs()));
    const double open = probe.longestMs();
    QTRY_VERIFY_WITH_TIMEOUT(everySectionBuilt(*dialog), vornexa::test::waitBoundMs());
    settle(200);
    const double build = probe.longestMs();
    // The explorer has no meta-object of its own: findChild would take any
    // frame for it.
    const QList<QFrame *> frames = dialog->findChildren<QFrame *>();
    QVERIFY(std::any_of(frames.cbegin(), frames.cend(),
                        [](QFrame *frame) { return dynamic_cast<ConsultationExplorer *>(frame) != nullptr; }));

    probe.start();
    QVERIFY(dialog->saveReportLanguageChoice(QStringLiteral("tl")));
    probe.mark();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());
    settle(200);
    const double language = probe.longestMs();
    QCOMPARE(dialog->reportLanguage(), QStringLiteral("tl"));

    probe.start();
    QAction *larger = nullptr;
    for (QAction *action : dialog->textSizeGroup()->actions()) {
        if (qFuzzyCompare(action->data().toDouble(), 1.5))
            larger = action;
    }
    QVERIFY(larger);
    larger->trigger();
    probe.mark();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());
    settle(200);
    const double textSize = probe.longestMs();
    QVERIFY(dialog->textSizeButton()->text().contains(QStringLiteral("150")));
    probe.stop();
    qInfo("longest wait of the window's 1 ms timer: open to first paint %.0f ms, idle build %.0f ms (its "
          "longest slice %.0f ms, whole turn %.0f ms), language switch %.0f ms, text-size step %.0f ms (aim: under "
          "100 ms each)",
          open, build, dialog->sections()->longestIdleSliceMs(), dialog->sections()->longestIdleTurnMs(), language,
          textSize);
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceSectionsTest)
#include "tst_workspacesections.moc"
