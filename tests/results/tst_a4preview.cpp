// The A4 preview as the operator opens it from the result workspace, on a
// real X display of a small screen and of a large one at scale 2: the pages
// fill the view's width when it opens and again when the window's width
// changes, can be enlarged and fitted again, and the window keeps answering
// while they are drawn (its longest wait is printed, not judged).

#include "EventLoopGapProbe.h"
#include "ModalScript.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "report/PagePreviewDialog.h"
#include "results/ResultPrintActions.h"
#include "workspace/WorkspaceContext.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>

#include <memory>

using vornexa::test::child;
using vornexa::test::ModalScript;
using vornexa::test::RecordingMessagePresenter;
using vornexa::test::resultFixture;

namespace {

// The widest run of sheet-white pixels across the view at the height of the
// first page's middle, in device pixels, and the view's width.
struct SheetRun
{
    int sheet = 0;
    int view = 0;
};

SheetRun widestSheet(QScrollArea *view)
{
    const QImage picture = view->viewport()->grab().toImage();
    SheetRun run;
    run.view = picture.width();
    // A row a little down the first page: its margin is white, across the
    // page's whole width.
    const int y = std::min(picture.height() - 1, qRound(40 * picture.devicePixelRatio()));
    int current = 0;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, y);
        const bool white = colour.red() > 235 && colour.green() > 235 && colour.blue() > 235;
        current = white ? current + 1 : 0;
        run.sheet = std::max(run.sheet, current);
    }
    return run;
}

} // namespace

class A4PreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesFillTheViewAndFollowItsWidth();
    void zoomTo300PercentKeepsTheWindowAnsweringAndDrawsThePagesSharp();
    void closingTheWorkspaceWhilePagesAreDrawnDropsThem();
};

namespace {

// Far above any paint or layout of the preview on a busy machine, far below
// the seconds a page scaled on the window's thread took at 300 %.
constexpr double kLongestAnswerMs = 1500;

} // namespace

// Four "+" presses take the pages to 300 %: the window keeps answering
// while they are drawn again, and the page in view ends up drawn with at
// least as many pixels as it is shown with (sharp, at any screen scale).
void A4PreviewTest::zoomTo300PercentKeepsTheWindowAnsweringAndDrawsThePagesSharp()
{
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));

    vornexa::test::EventLoopGapProbe probe;
    bool looked = false;
    double longest = 0;
    int shown = 0;
    int drawn = 0;
    ModalScript script({[&](QWidget *modal) {
        auto *preview = qobject_cast<PagePreviewDialog *>(modal);
        QVERIFY(preview);
        // Drawn at the width it opened with first.
        QTRY_VERIFY_WITH_TIMEOUT(
            preview->shownPixelWidth() > 0 && preview->pictureWidth(0) >= preview->shownPixelWidth(), 60000);
        auto *zoomIn = child<QPushButton>(modal, "pagePreviewZoomIn");
        probe.start();
        for (int press = 0; press < 4; ++press) {
            QTest::mouseClick(zoomIn, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        QCOMPARE(preview->zoom(), 3.0);
        QTRY_VERIFY_WITH_TIMEOUT(preview->pictureWidth(0) >= preview->shownPixelWidth(), vornexa::test::waitBoundMs());
        probe.stop();
        longest = probe.longestMs();
        shown = preview->shownPixelWidth();
        drawn = preview->pictureWidth(0);
        child<QScrollArea>(modal, "pagePreviewPages")
            ->viewport()
            ->grab()
            .save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/a4preview-300-%1x%2.png")
                      .arg(QGuiApplication::primaryScreen()->size().width())
                      .arg(QGuiApplication::primaryScreen()->size().height()));
        looked = true;
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    }});

    actions.previewA4Consultation();
    QTRY_VERIFY_WITH_TIMEOUT(looked && !QApplication::activeModalWidget(), 2 * vornexa::test::waitBoundMs());
    qInfo("300 %%: page shown %d px wide, drawn %d px wide; longest wait of the window's loop %.0f ms", shown, drawn,
          longest);
    QVERIFY2(longest < kLongestAnswerMs, qPrintable(QString::number(longest)));
    QVERIFY(drawn >= shown);
    QVERIFY(presenter.shown.isEmpty());
}

// The workspace may close while the preview's document and pages are still
// made: they are made on a thread it does not wait for, and what they give
// reaches nobody (no preview opens for a workspace that went).
void A4PreviewTest::closingTheWorkspaceWhilePagesAreDrawnDropsThem()
{
    vornexa::test::RecordingContext context;
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    auto actions = std::make_unique<ResultPrintActions>(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));
    actions->previewA4Consultation();
    QVERIFY(actions->isPreparingPreview());
    actions.reset();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(120000));
    QCoreApplication::processEvents();
    QVERIFY(context.previewTitles.isEmpty());
    QVERIFY(context.presenter.shown.isEmpty());
}

void A4PreviewTest::pagesFillTheViewAndFollowItsWidth()
{
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));

    vornexa::test::EventLoopGapProbe probe;
    QStringList problems;
    bool looked = false;
    double openedAfterMs = 0;
    ModalScript script({[&](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("pagePreviewDialog"));
        openedAfterMs = probe.elapsedMs();
        auto *view = child<QScrollArea>(modal, "pagePreviewPages");
        const auto say = [&problems](const QString &what, const SheetRun &run) {
            // At least half the view's width: a page that can be read.
            if (run.sheet * 2 < run.view)
                problems << QStringLiteral("%1: a page %2 px wide in a view %3 px wide")
                                .arg(what)
                                .arg(run.sheet)
                                .arg(run.view);
        };
        // As it opens.
        QTRY_VERIFY(widestSheet(view).sheet * 2 >= widestSheet(view).view);
        say(QStringLiteral("opened"), widestSheet(view));
        const int opened = widestSheet(view).sheet;

        // Narrower and wider windows: the pages follow.
        const QSize size = modal->size();
        modal->resize(qMax(modal->minimumSizeHint().width(), size.width() * 2 / 3), size.height());
        QTRY_VERIFY(widestSheet(view).sheet < opened);
        say(QStringLiteral("narrower"), widestSheet(view));
        modal->resize(size);
        QTRY_COMPARE(widestSheet(view).sheet, opened);

        // Enlarged, the page is wider than the view and scrolls sideways;
        // fitted again, it is as it opened.
        auto *zoomIn = child<QPushButton>(modal, "pagePreviewZoomIn");
        zoomIn->click();
        zoomIn->click();
        QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);
        QTest::keyClick(modal, Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(widestSheet(view).sheet, opened);
        view->viewport()->grab().save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/a4preview-%1x%2.png")
                                          .arg(QGuiApplication::primaryScreen()->size().width())
                                          .arg(QGuiApplication::primaryScreen()->size().height()));
        looked = true;
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    }});

    probe.start();
    actions.previewA4Consultation();
    probe.mark();
    QTRY_VERIFY_WITH_TIMEOUT(looked && !QApplication::activeModalWidget(), vornexa::test::waitBoundMs());
    probe.stop();
    qInfo("preview opened after %.0f ms; longest wait of the window's loop meanwhile: %.0f ms", openedAfterMs,
          probe.longestMs(0, openedAfterMs));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY(presenter.shown.isEmpty());
}

VORNEXA_TEST_MAIN_WIDGETS(A4PreviewTest)
#include "tst_a4preview.moc"
