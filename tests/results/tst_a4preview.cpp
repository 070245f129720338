// The A4 preview as the operator opens it from the result workspace, on a
// real X display of a small screen and of a large one at scale 2: the pages
// fill the view's width when it opens and again when the window's width
// changes, can be enlarged and fitted again, and the window keeps answering
// while they are drawn (while it opens, its longest wait is printed, not
// judged; while it zooms, the wait is judged against a plain dialog's
// measured in the same run).

#include "EventLoopGapProbe.h"
#include "ModalScript.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "report/PagePreviewDialog.h"
#include "results/ResultPrintActions.h"
#include "workspace/WorkspaceContext.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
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

// The probe's pace: the window's loop is looked at every 10 ms.
constexpr int kProbeMs = 10; // ms
// How many times the plain dialog's wait the preview's may be. A zoom step
// leaves one such paint (and a layout of four fixed sizes) on the window's
// thread; pages scaled or drawn there at 300 % take tens to hundreds of
// times as long, and a busy machine slows both alike.
constexpr double kPlainMargin = 5;
constexpr int kPlainPaints = 4;
constexpr int kZoomTries = 3;

// What a zoom step leaves on the window's thread: the page's last picture
// painted enlarged to the new zoom, smoothly, only where the view shows it.
class EnlargedPicture : public QWidget
{
public:
    EnlargedPicture(const QImage &picture, double zoom, QWidget *parent)
        : QWidget(parent)
        , m_picture(picture)
        , m_zoom(zoom)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int width = qRound(this->width() * m_zoom);
        painter.drawImage(QRect(0, 0, width, width * m_picture.height() / m_picture.width()), m_picture);
        ++paints;
    }

private:
    QImage m_picture;
    double m_zoom = 1;
};

// The plain dialog's bound: the longest wait of the window's loop while a
// dialog of the preview's size paints a page picture of the preview's
// width enlarged to 300 %, a few times as the zoom presses are made, then
// again at the pace the zoom is waited for until at least durationMs have
// passed: as long as the zoom was watched, so a busy machine has as many
// chances to hold either loop.
double plainDialogLongestMs(const QSize &size, int pictureWidth, double durationMs)
{
    QImage picture(pictureWidth, qRound(pictureWidth * std::sqrt(2.0)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setPixelSize(std::max(8, pictureWidth / 60));
        painter.setFont(font);
        for (int y = font.pixelSize(); y < picture.height(); y += font.pixelSize() * 2)
            painter.drawText(font.pixelSize(), y, QStringLiteral("Wellness consultation: page text as printed."));
    }
    QDialog plain;
    auto *layout = new QVBoxLayout(&plain);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new EnlargedPicture(picture, 3.0, &plain);
    layout->addWidget(page);
    plain.resize(size);
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain))
        return -1;
    vornexa::test::EventLoopGapProbe probe(kProbeMs);
    probe.start();
    for (int round = 0; round < kPlainPaints; ++round) {
        page->update();
        QCoreApplication::processEvents();
    }
    if (!QTest::qWaitFor([page] { return page->paints >= kPlainPaints; }, vornexa::test::waitBoundMs()))
        return -1;
    while (probe.elapsedMs() < durationMs) {
        page->update();
        QTest::qWait(kProbeMs);
    }
    probe.stop();
    return probe.longestMs();
}

} // namespace

// Four "+" presses take the pages to 300 %: the window keeps answering
// while they are drawn again (no wait of its loop far above a plain
// dialog's that only paints an enlarged page, measured before and after in
// the same run), and the page in view ends up drawn with at least as many
// pixels as it is shown with (sharp, at any screen scale).
void A4PreviewTest::zoomTo300PercentKeepsTheWindowAnsweringAndDrawsThePagesSharp()
{
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));

    vornexa::test::EventLoopGapProbe probe(kProbeMs);
    bool looked = false;
    double longest = 0;
    double bound = 0;
    int shown = 0;
    int drawn = 0;
    ModalScript script({[&](QWidget *modal) {
        auto *preview = qobject_cast<PagePreviewDialog *>(modal);
        QVERIFY(preview);
        auto *zoomIn = child<QPushButton>(modal, "pagePreviewZoomIn");
        // Pages drawn on the window's thread hold it in every try; a busy
        // machine holds it now and then: up to three tries, the first one
        // within the bound ends them.
        for (int attempt = 1; attempt <= kZoomTries; ++attempt) {
            preview->fitToWidth();
            // Drawn at the view's width first.
            QTRY_VERIFY_WITH_TIMEOUT(preview->shownPixelWidth() > 0
                                         && preview->pictureWidth(0) == preview->shownPixelWidth(),
                                     vornexa::test::waitBoundMs());
            const double plainBefore = plainDialogLongestMs(modal->size(), preview->pictureWidth(0), 0);
            QVERIFY(plainBefore >= 0);
            probe.start();
            for (int press = 0; press < 4; ++press) {
                QTest::mouseClick(zoomIn, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            QCOMPARE(preview->zoom(), 3.0);
            QTRY_VERIFY_WITH_TIMEOUT(preview->pictureWidth(0) >= preview->shownPixelWidth(),
                                     vornexa::test::waitBoundMs());
            probe.stop();
            longest = probe.longestMs();
            const double zoomMs = probe.elapsedMs();
            shown = preview->shownPixelWidth();
            drawn = preview->pictureWidth(0);
            // The machine's load may change during the zoom: the plain
            // dialog is measured again after it, and the larger of the two
            // makes the bound. A plain paint quicker than the probe's pace
            // counts as two of its ticks: the probe cannot see less.
            const double plainAfter = plainDialogLongestMs(modal->size(), shown / 3, zoomMs);
            QVERIFY(plainAfter >= 0);
            const double plainLongest = std::max(plainBefore, plainAfter);
            bound = kPlainMargin * std::max(plainLongest, 2.0 * kProbeMs);
            qInfo("300 %%, try %d: page shown %d px wide, drawn %d px wide; longest wait of the window's loop %.0f ms, "
                  "of a plain dialog's %.0f ms",
                  attempt, shown, drawn, longest, plainLongest);
            if (longest <= bound)
                break;
        }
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
    // A check that failed in the script ends the preview; the wait ends
    // with it.
    QTRY_VERIFY_WITH_TIMEOUT((looked || QTest::currentTestFailed()) && !QApplication::activeModalWidget(),
                             4 * vornexa::test::waitBoundMs());
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(longest <= bound, qPrintable(QStringLiteral("%1 ms, bound %2 ms").arg(longest).arg(bound)));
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
        QTRY_VERIFY_WITH_TIMEOUT(widestSheet(view).sheet * 2 >= widestSheet(view).view, vornexa::test::waitBoundMs());
        say(QStringLiteral("opened"), widestSheet(view));
        const int opened = widestSheet(view).sheet;

        // Narrower and wider windows: the pages follow.
        const QSize size = modal->size();
        modal->resize(qMax(modal->minimumSizeHint().width(), size.width() * 2 / 3), size.height());
        QTRY_VERIFY_WITH_TIMEOUT(widestSheet(view).sheet < opened, vornexa::test::waitBoundMs());
        say(QStringLiteral("narrower"), widestSheet(view));
        modal->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(widestSheet(view).sheet, opened, vornexa::test::waitBoundMs());

        // Enlarged, the page is wider than the view and scrolls sideways;
        // fitted again, it is as it opened.
        auto *zoomIn = child<QPushButton>(modal, "pagePreviewZoomIn");
        zoomIn->click();
        zoomIn->click();
        QTRY_VERIFY_WITH_TIMEOUT(view->horizontalScrollBar()->maximum() > 0, vornexa::test::waitBoundMs());
        QTest::keyClick(modal, Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(widestSheet(view).sheet, opened, vornexa::test::waitBoundMs());
        view->viewport()->grab().save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/a4preview-%1x%2.png")
                                          .arg(QGuiApplication::primaryScreen()->size().width())
                                          .arg(QGuiApplication::primaryScreen()->size().height()));
        looked = true;
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    }});

    probe.start();
    actions.previewA4Consultation();
    probe.mark();
    // A check that failed in the script ends the preview; the wait ends
    // with it.
    QTRY_VERIFY_WITH_TIMEOUT((looked || QTest::currentTestFailed()) && !QApplication::activeModalWidget(),
                             4 * vornexa::test::waitBoundMs());
    if (QTest::currentTestFailed())
        return;
    probe.stop();
    qInfo("preview opened after %.0f ms; longest wait of the window's loop meanwhile: %.0f ms", openedAfterMs,
          probe.longestMs(0, openedAfterMs));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY(presenter.shown.isEmpty());
}

VORNEXA_TEST_MAIN_WIDGETS(A4PreviewTest)
#include "tst_a4preview.moc"
