// The result workspace on a laptop screen and in its first seconds, on a
// real display: the rail's position names the section in view from the
// first paint, while the sections are still being built, after each jump
// and once the build has ended, with its numbers always whole; the charts
// sit right under their captions; at 1366x768 the header takes one line
// and the frame leaves three quarters of the height to the page. And the
// smaller things: neighbouring cards start their values on one line, the
// body-system count keeps its width, the question cards are as tall as
// their content, the clipped client name shows whole in its tooltip.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "charts/ConsultationDomainCompass.h"
#include "charts/WellnessDriverChart.h"
#include "consultation/ConsultationExplorer.h"
#include "results/BodySystemBrowser.h"
#include "results/ReportPositionLabel.h"
#include "results/ReportPreferences.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/ResultWorkspaceHeader.h"
#include "results/ResultsConstants.h"
#include "results/SectionProgress.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceReadingPosition.h"
#include "results/WorkspaceSectionScheduler.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

const QString kOrganisation = QStringLiteral("Test Clinic");
const QString kLongName = QStringLiteral("Maria Concepción Dela Cruz-Villanueva y Santisteban de los Reyes");

std::unique_ptr<ResultWorkspaceDialog> openWorkspace(RecordingContext *workstation, const QString &language,
                                                     double scale, const QSize &size, const QJsonObject &record)
{
    ReportPreferences preferences(kOrganisation);
    preferences.setReportLanguage(language);
    preferences.setResultTextScale(scale);
    preferences.setSmoothScrolling(false);
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(
        contextFor(record, workstation), ResultWorkspaceDialog::Sections::FirstThenIdle);
    if (dialog) {
        dialog->resize(size);
        dialog->show();
    }
    return dialog;
}

QJsonObject recordWithName(const QString &name)
{
    QJsonObject record = resultFixture(QStringLiteral("full"));
    QJsonObject client = record.value(QStringLiteral("client")).toObject();
    client.insert(QStringLiteral("name"), name);
    record.insert(QStringLiteral("client"), client);
    return record;
}

// The section the reader looks at, from the page itself: the last section
// with cards on the page whose host starts at or above the line a quarter
// down the view (a section with none yet is an empty, hidden host).
int sectionInView(ResultWorkspaceDialog *dialog)
{
    // As painted: an idle slice that has just run has its layout pending.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    const int line = bar->value() + dialog->scrollArea()->viewport()->height() / 4;
    int inView = 0;
    for (int d = 0; d < dialog->sectionCount(); ++d) {
        const QWidget *host = dialog->sections()->host(d);
        if (host->isVisible() && host->y() <= line)
            inView = d;
    }
    return inView;
}

// The rail shows that section: its position text, the checked selector
// item and the Previous / Next states.
bool railShows(ResultWorkspaceDialog *dialog, int section, QString *why)
{
    const QString expected = sectionPositionText(ResultCardBuilders::tr(vornexa::results::kSectionTitles[section]),
                                                 section, dialog->sectionCount(), dialog->reportLanguage());
    if (dialog->positionLabel()->text() != expected) {
        *why = QStringLiteral("label \"%1\", section in view %2").arg(dialog->positionLabel()->text()).arg(section + 1);
        return false;
    }
    if (dialog->sectionSelector()->currentIndex() != section || dialog->previousButton()->isEnabled() != (section > 0)
        || dialog->nextButton()->isEnabled() != (section < dialog->sectionCount() - 1)) {
        *why = QStringLiteral("selector %1, section %2").arg(dialog->sectionSelector()->currentIndex()).arg(section);
        return false;
    }
    return true;
}

// Every position text of the shown language fits whole in the label, so
// the numbers at its end are never cut, and the label lies inside the
// window.
bool numbersWhole(ResultWorkspaceDialog *dialog, QString *why)
{
    auto *label = qobject_cast<ReportPositionLabel *>(dialog->positionLabel());
    const QFontMetrics metrics(label->font());
    for (int section = 0; section < dialog->sectionCount(); ++section) {
        const QString text = sectionPositionText(ResultCardBuilders::tr(vornexa::results::kSectionTitles[section]),
                                                 section, dialog->sectionCount(), dialog->reportLanguage());
        if (metrics.horizontalAdvance(text) > label->contentsRect().width()) {
            *why = QStringLiteral("\"%1\" needs %2 px of %3").arg(text).arg(metrics.horizontalAdvance(text)).arg(
                label->contentsRect().width());
            return false;
        }
    }
    const QRect inWindow(label->mapTo(dialog, QPoint(0, 0)), label->size());
    if (!dialog->rect().contains(inWindow)) {
        *why = QStringLiteral("label outside the window");
        return false;
    }
    return true;
}

int sectionsBuilt(ResultWorkspaceDialog *dialog)
{
    int built = 0;
    for (int d = 0; d < dialog->sectionCount(); ++d)
        built += dialog->isSectionBuilt(d) ? 1 : 0;
    return built;
}

// Waits until the idle build has added a section below the first paint and
// the rail has been brought up to the scroll position after it.
bool railUpdatedOnAGrownPage(ResultWorkspaceDialog *dialog)
{
    auto *reading = dialog->findChild<WorkspaceReadingPosition *>();
    if (!reading)
        return false;
    const int builtAtStart = sectionsBuilt(dialog);
    bool updatedAfterGrowth = false;
    const QMetaObject::Connection connection =
        QObject::connect(reading, &WorkspaceReadingPosition::sectionProgressUpdated, reading, [&] {
            if (sectionsBuilt(dialog) > builtAtStart)
                updatedAfterGrowth = true;
        });
    const bool seen =
        QTest::qWaitFor([&updatedAfterGrowth] { return updatedAfterGrowth; }, vornexa::test::waitBoundMs());
    QObject::disconnect(connection);
    return seen;
}

// Waits until a jump has landed on the section (a glide included).
bool landedOn(ResultWorkspaceDialog *dialog, int section)
{
    return QTest::qWaitFor(
        [dialog, section] { return !dialog->scrollArea()->isGliding() && sectionInView(dialog) == section; },
        vornexa::test::waitBoundMs());
}

// The rail catches up with the view within a few throttle intervals (more
// on a busy machine), while the sections below are still being built.
bool railFollows(ResultWorkspaceDialog *dialog, QString *why)
{
    return QTest::qWaitFor([dialog, why] { return railShows(dialog, sectionInView(dialog), why); },
                           vornexa::test::waitBoundMs());
}

// The widest empty band between a chart and the label above it in its
// panel, against that label's line height; the chart and label named.
bool chartsUnderTheirCaptions(ResultWorkspaceDialog *dialog, QString *why)
{
    QList<QWidget *> charts;
    for (auto *chart : dialog->page()->findChildren<WellnessDriverChart *>())
        charts << chart;
    for (auto *chart : dialog->page()->findChildren<ConsultationDomainCompass *>())
        charts << chart;
    if (charts.isEmpty()) {
        *why = QStringLiteral("no chart");
        return false;
    }
    for (QWidget *chart : qAsConst(charts)) {
        QWidget *panel = chart->parentWidget();
        const QLabel *above = nullptr;
        for (QLabel *label : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->isVisible() && label->geometry().bottom() <= chart->y()
                && (!above || label->geometry().bottom() > above->geometry().bottom()))
                above = label;
        }
        if (!above) {
            *why = QStringLiteral("%1 without a caption").arg(chart->metaObject()->className());
            return false;
        }
        // The label's own box holds its text at the top; what it has below
        // its text is empty space too.
        const int textBottom = above->y() + above->heightForWidth(above->width());
        const int gap = chart->y() - textBottom;
        const int line = above->fontMetrics().lineSpacing();
        if (gap > line) {
            *why = QStringLiteral("%1: %2 px under \"%3\" (a line is %4 px)")
                       .arg(QLatin1String(chart->metaObject()->className()))
                       .arg(gap)
                       .arg(above->text().left(40))
                       .arg(line);
            return false;
        }
    }
    return true;
}

// The widest empty band between two neighbours in a workspace card's column,
// against a line of the text above it: a label counts as tall as its text at
// its width, any other widget as tall as it is. What a card leaves below its
// last item (a grid row as tall as its tallest card) or at a stretch of its
// own (a button kept at the card's foot) is no band.
bool cardsWithoutBands(ResultWorkspaceDialog *dialog, QString *why)
{
    int columns = 0;
    for (QVBoxLayout *column : dialog->page()->findChildren<QVBoxLayout *>()) {
        auto *card = qobject_cast<QFrame *>(column->parentWidget());
        // The workspace's own cards; the consultation explorer's are its own.
        if (!card || !card->isVisible() || !card->objectName().startsWith(QLatin1String("vorn")))
            continue;
        ++columns;
        int contentBottom = -1;
        const QWidget *previous = nullptr;
        for (int i = 0; i < column->count(); ++i) {
            QLayoutItem *item = column->itemAt(i);
            if (item->spacerItem()) {
                contentBottom = -1;
                continue;
            }
            if (item->isEmpty())
                continue;
            const QRect box = item->geometry();
            const int line = (previous ? previous : card)->fontMetrics().lineSpacing();
            if (contentBottom >= 0 && box.top() - contentBottom > line) {
                const auto name = [](const QWidget *widget) {
                    const auto *label = qobject_cast<const QLabel *>(widget);
                    return !widget ? QStringLiteral("a layout")
                                   : label ? QStringLiteral("\"%1\"").arg(label->text().left(40))
                                           : QString::fromLatin1(widget->metaObject()->className());
                };
                *why = QStringLiteral("%1 px of empty space between %2 and %3 in %4 (a line is %5 px)")
                           .arg(box.top() - contentBottom)
                           .arg(name(previous), name(item->widget()), card->objectName())
                           .arg(line);
                return false;
            }
            const auto *label = qobject_cast<const QLabel *>(item->widget());
            contentBottom =
                !label
                    ? box.bottom() + 1
                    : box.top() + (label->wordWrap() ? label->heightForWidth(box.width()) : label->sizeHint().height());
            previous = item->widget();
        }
    }
    if (columns == 0) {
        *why = QStringLiteral("no card");
        return false;
    }
    return true;
}

// The window of the rows fills the screen the program runs on: it is
// registered once on a laptop's 1366 x 768 screen and once on a 1920 x 1080
// one (tests/results/CMakeLists.txt), so that each run stays a few minutes
// long.
QSize screenSize()
{
    return QGuiApplication::primaryScreen()->size();
}

bool waitForWholeBuild(ResultWorkspaceDialog *dialog)
{
    return QTest::qWaitFor(
        [dialog] { return dialog->isSectionBuilt(dialog->sectionCount() - 1) && dialog->isPageSettled(); },
        vornexa::test::waitBoundMs());
}

} // namespace

class WorkspaceLaptopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QSettings(kOrganisation, QStringLiteral("ReportPreferences")).clear(); }
    void theRailDescribesTheSectionInViewFromTheFirstPaint_data();
    void theRailDescribesTheSectionInViewFromTheFirstPaint();
    void neighbouringCardsStartTheirValuesOnOneLine();
    void theBodySystemCountKeepsItsWidth();
    void questionCardsAreAsTallAsTheirContent();
    void theHeaderGoesBackToItsFullFormOnATallWindow();
    void everyTextSizeStepKeepsTheReadingPosition_data();
    void everyTextSizeStepKeepsTheReadingPosition();
    void aLongNameWithoutABlankNeverWidensTheWindow();
};

void WorkspaceLaptopTest::theRailDescribesTheSectionInViewFromTheFirstPaint_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("language");
    const QSize size = screenSize();
    for (double scale : {1.0, 1.24, 1.5}) {
        for (const char *language : {"en", "tl", "cb"}) {
            QTest::addRow("%dx%d %d%% %s", size.width(), size.height(), int(scale * 100), language)
                << size << scale << QString::fromLatin1(language);
        }
    }
}

void WorkspaceLaptopTest::theRailDescribesTheSectionInViewFromTheFirstPaint()
{
    QFETCH(QSize, size);
    QFETCH(double, scale);
    QFETCH(QString, language);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        openWorkspace(&workstation, language, scale, size, recordWithName(kLongName));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QString why;

    // Open, with the later sections still to come.
    QVERIFY(!dialog->isSectionBuilt(dialog->sectionCount() - 1));
    QVERIFY2(railShows(dialog.get(), 0, &why), qPrintable(why));
    QVERIFY(railUpdatedOnAGrownPage(dialog.get()));
    QVERIFY(!dialog->isSectionBuilt(dialog->sectionCount() - 1));
    QVERIFY2(railShows(dialog.get(), 0, &why), qPrintable(why));
    QVERIFY2(numbersWhole(dialog.get(), &why), qPrintable(why));

    // The frame on a laptop screen: one header line with the whole name in
    // its tooltip, and the page keeps three quarters of the height.
    auto *header = dialog->header();
    auto *title = header->titleLabel();
    if (size.height() <= 800) {
        QVERIFY(header->isCompact());
        QVERIFY(title->height() < 2 * title->fontMetrics().lineSpacing());
        QVERIFY(title->toolTip().contains(kLongName));
        const int frame = dialog->scrollArea()->mapTo(dialog.get(), QPoint(0, 0)).y();
        QVERIFY2(frame <= size.height() / 4, qPrintable(QString::number(frame)));
    } else {
        QVERIFY(!header->isCompact());
    }

    // Each jump lands on its section and the rail names it, built or not.
    QComboBox *selector = dialog->sectionSelector();
    for (int section = 1; section < selector->count(); ++section) {
        Q_EMIT selector->activated(section);
        // The jump lands once the sections above it have settled; the last
        // ones may sit below a page that cannot scroll that far.
        const QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
        QVERIFY(
            QTest::qWaitFor([&] { return sectionInView(dialog.get()) == section || bar->value() >= bar->maximum(); },
                            vornexa::test::waitBoundMs()));
        const int inView = sectionInView(dialog.get());
        if (bar->value() < bar->maximum())
            QCOMPARE(inView, section);
        QVERIFY2(railFollows(dialog.get(), &why), qPrintable(why));
    }

    // Back to the top before the idle build ends; the rail follows the view
    // while the rest is built and after.
    Q_EMIT selector->activated(0);
    QVERIFY(landedOn(dialog.get(), 0));
    QVERIFY2(railFollows(dialog.get(), &why), qPrintable(why));
    QVERIFY(waitForWholeBuild(dialog.get()));
    QVERIFY2(railFollows(dialog.get(), &why), qPrintable(why));
    QVERIFY2(numbersWhole(dialog.get(), &why), qPrintable(why));
    QVERIFY2(chartsUnderTheirCaptions(dialog.get(), &why), qPrintable(why));
    QVERIFY2(cardsWithoutBands(dialog.get(), &why), qPrintable(why));
}

void WorkspaceLaptopTest::neighbouringCardsStartTheirValuesOnOneLine()
{
    // A concern long enough to wrap beside a short goal.
    QJsonObject record = resultFixture(QStringLiteral("full"));
    QJsonObject client = record.value(QStringLiteral("client")).toObject();
    client.insert(QStringLiteral("concerns"),
                  QStringLiteral("Tired most afternoons, occasional heartburn after late meals, trouble falling "
                                 "asleep after night shifts and a stiff neck most mornings"));
    client.insert(QStringLiteral("wellness_goals"), QStringLiteral("Sleep better"));
    record.insert(QStringLiteral("client"), client);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        openWorkspace(&workstation, QStringLiteral("en"), 1.24, QSize(1366, 768), record);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QTRY_VERIFY(dialog->explorer());
    auto *grid = dialog->explorer()->findChild<QGridLayout *>(QStringLiteral("consultationContextGrid"));
    QVERIFY(grid);
    QTRY_VERIFY(dialog->isPageSettled());
    const auto labelsOf = [grid](int column) {
        return grid->itemAtPosition(0, column)->widget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    };
    for (int column = 0; column < 2; ++column)
        QVERIFY(labelsOf(column).size() >= 2);
    const auto valueTop = [&labelsOf](int column) { return labelsOf(column).at(1)->y(); };
    // The cards' layouts run on the turns after the page settled.
    QTRY_COMPARE_WITH_TIMEOUT(valueTop(1), valueTop(0), vornexa::test::waitBoundMs());
    QVERIFY(grid->itemAtPosition(0, 0)->widget()->findChildren<QLabel *>().at(1)->height()
            > grid->itemAtPosition(0, 1)->widget()->findChildren<QLabel *>().at(1)->height());
}

void WorkspaceLaptopTest::theBodySystemCountKeepsItsWidth()
{
    RecordingContext workstation;
    for (const char *language : {"en", "tl", "cb"}) {
        std::unique_ptr<ResultWorkspaceDialog> dialog = openWorkspace(
            &workstation, QString::fromLatin1(language), 1.5, QSize(1366, 768), resultFixture(QStringLiteral("full")));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
        dialog->ensureAllSections();
        auto *browser = dialog->findChild<BodySystemBrowser *>();
        QVERIFY(browser);
        QTRY_VERIFY(dialog->isPageSettled());
        auto *count = dialog->findChild<QLabel *>(QStringLiteral("vornSystemPosition"));
        QVERIFY(count);
        const int width = count->width();
        const int focusLeft = browser->focusFilter()->x();
        for (const QString &search : {QStringLiteral("s"), QStringLiteral("sleep"), QStringLiteral("no such system")}) {
            browser->searchField()->setText(search);
            QApplication::processEvents();
            QCOMPARE(count->width(), width);
            QCOMPARE(browser->focusFilter()->x(), focusLeft);
            QVERIFY2(count->fontMetrics().horizontalAdvance(count->text()) <= count->contentsRect().width(),
                     qPrintable(count->text()));
        }
    }
}

void WorkspaceLaptopTest::questionCardsAreAsTallAsTheirContent()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = openWorkspace(&workstation, QStringLiteral("en"), 1.24,
                                                                  QSize(1366, 768), resultFixture(QStringLiteral("full")));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QVERIFY(waitForWholeBuild(dialog.get()));
    // The cards' layouts run on the turns after the build; the first card
    // taller than its content, if any, is named.
    int cards = 0;
    QString tooTall;
    const auto cardsFit = [&] {
        cards = 0;
        tooTall.clear();
        for (QFrame *card : dialog->page()->findChildren<QFrame *>()) {
            if (!card->property("symptomQuestionCard").toBool())
                continue;
            ++cards;
            const int content = card->layout()->totalHeightForWidth(card->width());
            if (card->height() > content + 2 && tooTall.isEmpty())
                tooTall = QStringLiteral("%1 > %2").arg(card->height()).arg(content);
        }
        return tooTall.isEmpty();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(cardsFit(), qPrintable(tooTall), vornexa::test::waitBoundMs());
    QVERIFY(cards >= 2);
}

void WorkspaceLaptopTest::theHeaderGoesBackToItsFullFormOnATallWindow()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = openWorkspace(
        &workstation, QStringLiteral("en"), 1.0, QSize(1366, 768), recordWithName(kLongName));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    auto *header = dialog->header();
    QVERIFY(header->isCompact());
    dialog->resize(1366, 1000);
    QTRY_VERIFY(!header->isCompact());
    QVERIFY(header->titleLabel()->toolTip().isEmpty());
    QVERIFY(header->findChild<QLabel *>(QStringLiteral("vornResultEyebrow"))->isVisible());
    // The full name wraps whole.
    QTRY_VERIFY(header->titleLabel()->height() >= header->titleLabel()->heightForWidth(header->titleLabel()->width()));
}

// A 2,000-letter name typed without a blank: every section built, the
// window stays as wide as the screen and its Close button on it.
void WorkspaceLaptopTest::aLongNameWithoutABlankNeverWidensTheWindow()
{
    RecordingContext workstation;
    const QString name = QStringLiteral("Mariaconcepcion").repeated(134).left(2000);
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        openWorkspace(&workstation, QStringLiteral("en"), 1.0, QSize(1366, 768), recordWithName(name));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    dialog->ensureAllSections();
    QCoreApplication::processEvents();
    QVERIFY2(dialog->minimumSizeHint().width() <= 1366, qPrintable(QString::number(dialog->minimumSizeHint().width())));
    QTRY_COMPARE(dialog->width(), 1366);
    auto *close = dialog->findChild<QPushButton *>(QStringLiteral("vornResultCloseButton"));
    QVERIFY(close);
    const QRect onWindow(close->mapTo(dialog.get(), QPoint(0, 0)), close->size());
    QVERIFY2(dialog->rect().contains(onWindow),
             qPrintable(QStringLiteral("%1,%2").arg(onWindow.x()).arg(onWindow.right())));
    // No label of the page is wider than the window.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisibleTo(dialog.get()))
            QVERIFY2(label->minimumSizeHint().width() <= 1366,
                     qPrintable(label->objectName() + QLatin1Char(' ') + label->text().left(60)));
    }
}

void WorkspaceLaptopTest::everyTextSizeStepKeepsTheReadingPosition_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("section"); // jumped to first; -1: a place in the middle of a section
    const QSize size = screenSize();
    for (const char *way : {"Ctrl+=", "Ctrl+-", "menu"}) {
        for (int section : {4, -1}) {
            QTest::addRow("%dx%d %s %s", size.width(), size.height(), way,
                          section < 0 ? "mid-section" : qPrintable(QStringLiteral("section %1").arg(section + 1)))
                << size << QString::fromLatin1(way) << section;
        }
    }
}

void WorkspaceLaptopTest::everyTextSizeStepKeepsTheReadingPosition()
{
    QFETCH(QSize, size);
    QFETCH(QString, way);
    QFETCH(int, section);
    // Ctrl+- and the menu's steps start from the largest size, Ctrl+= from
    // the smallest.
    const bool larger = way != QLatin1String("Ctrl+-");
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = openWorkspace(
        &workstation, QStringLiteral("en"), larger ? 1.0 : 2.0, size, resultFixture(QStringLiteral("full")));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    dialog->activateWindow();
    QVERIFY(waitForWholeBuild(dialog.get()));
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    SmoothReportScrollArea *scroll = dialog->scrollArea();

    // The reader's place: the section's first card where a jump left it, or
    // the widget at the top of the view in the middle of a section.
    if (section >= 0) {
        Q_EMIT dialog->sectionSelector()->activated(section);
        QVERIFY(landedOn(dialog.get(), section));
    } else {
        bar->setValue(bar->maximum() / 3);
    }
    QTest::qWait(300);
    const SmoothReportScrollArea::ReadingPosition place =
        section >= 0 ? SmoothReportScrollArea::ReadingPosition{dialog->sectionTarget(dialog->sectionButtons().at(
                                                                   vornexa::results::kSelectorSectionOrder[section])),
                                                               0}
                     : scroll->readingPosition();
    QVERIFY(place.widget);
    const int offset = scroll->offsetOf(place.widget);
    const int inView = dialog->sectionSelector()->currentIndex();

    const QList<QAction *> presets = dialog->textSizeGroup()->actions();
    for (int step = 1; step < presets.size(); ++step) {
        const int preset = larger ? step : presets.size() - 1 - step;
        if (way == QLatin1String("menu")) {
            presets.at(preset)->trigger();
        } else {
            // The keys reach the workspace from the page, where the reader is.
            scroll->setFocus();
            QTest::keyClick(scroll, larger ? Qt::Key_Equal : Qt::Key_Minus, Qt::ControlModifier);
        }
        QVERIFY(presets.at(preset)->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());
        // The page settles over a few more turns; the place is held until
        // then and stays after.
        QTest::qWait(400);
        // A widget of ordinary height keeps its top where it was; one taller
        // than the view that starts above it (its text reflowing inside)
        // still runs across the view's top.
        const int now = scroll->offsetOf(place.widget);
        const QString where = QStringLiteral("%1 %: %2 px from the view's top, was %3 px (%4, %5 px high)")
                                  .arg(qRound(presets.at(preset)->data().toDouble() * 100))
                                  .arg(now)
                                  .arg(offset)
                                  .arg(QLatin1String(place.widget->metaObject()->className()))
                                  .arg(place.widget->height());
        if (place.within >= 0)
            QVERIFY2(now <= 0 && now + place.widget->height() > 0, qPrintable(where));
        else
            QVERIFY2(qAbs(now - offset) <= 4, qPrintable(where));
        // After a jump the section stays the one in view; in the middle of
        // a section, smaller text may bring the next one up into the view.
        if (section >= 0)
            QCOMPARE(dialog->sectionSelector()->currentIndex(), inView);
    }
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceLaptopTest)
#include "tst_workspacelaptop.moc"
