// The main window's proportions on a real X display at the clinics' screen
// sizes, set up as start-up does it (theme, settings, branding): the scanner
// square fills its column with no empty strip beside it, blank brand
// captions leave their height to the activity console, and the scanner
// panel's compact rules reach its controls on a live resize.

#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "storage/Branding.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"
#include "workspace/LayoutRules.h"
#include "workspace/session/ScanSession.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>

namespace {

bool onX11()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// The window over the given area at the top left of the screen, as start-up
// leaves it when the area is the whole screen.
void showOver(CameraViewer &window, const QSize &area)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    window.setGeometry(QRect(screen->geometry().topLeft(), area));
    if (area == screen->geometry().size())
        window.setWindowState(Qt::WindowFullScreen);
    window.show();
}

QRect rectIn(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

} // namespace

class TestWorkspaceSizing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void squareFittedSizes_data();
    void squareFittedSizes();
    void scannerSquareFillsItsColumn_data();
    void scannerSquareFillsItsColumn();
    void widenedScannerPaneGoesBackToItsSquare();
    void blankBrandCaptionsTakeNoHeight();
    void compactRulesReachThePanelControlsOnALiveResize();
    void timerCardKeepsItsWidthAtTheEnd_data();
    void timerCardKeepsItsWidthAtTheEnd();
};

void TestWorkspaceSizing::initTestCase()
{
    installClinicTheme(qApp);
    loadWorkstationSettings();
    applyBrandingGlobals();
    applyClinicTheme(qApp);
}

void TestWorkspaceSizing::squareFittedSizes_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("leftMinimum");
    QTest::addColumn<QList<int>>("expected");
    // 1920 x 1080 full screen: the pane is 62 px wider than its square.
    QTest::newRow("wide pane") << QList<int>{766, 1118} << 1056 << 400 << QList<int>{828, 1056};
    QTest::newRow("pane as wide as tall") << QList<int>{500, 700} << 700 << 400 << QList<int>{500, 700};
    QTest::newRow("narrow pane kept") << QList<int>{500, 600} << 700 << 400 << QList<int>{500, 600};
    // The left column never goes below its minimum; the total stays.
    QTest::newRow("left below minimum") << QList<int>{300, 900} << 800 << 400 << QList<int>{400, 800};
    QTest::newRow("no height yet") << QList<int>{500, 700} << 0 << 400 << QList<int>{500, 700};
    QTest::newRow("one pane") << QList<int>{900} << 500 << 400 << QList<int>{900};
}

void TestWorkspaceSizing::squareFittedSizes()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, height);
    QFETCH(int, leftMinimum);
    QFETCH(QList<int>, expected);
    QCOMPARE(LayoutRules::squareFittedSizes(sizes, height, leftMinimum), expected);
}

void TestWorkspaceSizing::scannerSquareFillsItsColumn_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

void TestWorkspaceSizing::scannerSquareFillsItsColumn()
{
    if (!onX11())
        QSKIP("Needs the X display that scripts/test.sh provides.");
    QFETCH(QSize, area);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.width() < area.width() || screen.height() < area.height())
        QSKIP("The display is smaller than this area.");

    CameraViewer window;
    showOver(window, area);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    QTRY_COMPARE(window.size(), area);

    auto *card = window.findChild<QWidget *>(QStringLiteral("cameraCard"));
    auto *left = window.findChild<QWidget *>(QStringLiteral("leftWorkspaceColumn"));
    auto *splitter = window.findChild<QSplitter *>(QStringLiteral("mainWorkspaceSplitter"));
    QVERIFY(card && left && splitter);
    // The square takes the whole height of the splitter and the whole width
    // of its pane: its right edge is the splitter's, and only the handle
    // lies between it and the left column.
    const QRect splitterRect = rectIn(splitter, &window);
    QTRY_COMPARE(rectIn(card, &window).right(), splitterRect.right());
    const QRect cardRect = rectIn(card, &window);
    QCOMPARE(cardRect.top(), splitterRect.top());
    QCOMPARE(cardRect.height(), splitterRect.height());
    QCOMPARE(cardRect.width(), cardRect.height());
    QCOMPARE(cardRect.left() - rectIn(left, &window).right() - 1, splitter->handleWidth());
    // The window's own margin is all there is beside the splitter.
    QCOMPARE(area.width() - 1 - splitterRect.right(), splitterRect.left());
}

void TestWorkspaceSizing::widenedScannerPaneGoesBackToItsSquare()
{
    if (!onX11())
        QSKIP("Needs the X display that scripts/test.sh provides.");
    CameraViewer window;
    showOver(window, QSize(1366, 768));
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *splitter = window.findChild<QSplitter *>(QStringLiteral("mainWorkspaceSplitter"));
    QVERIFY(splitter);
    QTRY_COMPARE(splitter->sizes().value(1), splitter->height());

    // The operator drags the handle: the panes keep that width ...
    const int total = splitter->width() - splitter->handleWidth();
    splitter->setSizes({total - splitter->height() - 120, splitter->height() + 120});
    QVERIFY(waitUntilSettled(window));
    QCOMPARE(splitter->sizes().value(1), splitter->height() + 120);
    // ... also when a saved client re-lays the window out at its size ...
    window.showClientSummary();
    QVERIFY(waitUntilSettled(window));
    QCOMPARE(splitter->sizes().value(1), splitter->height() + 120);

    // ... until the window itself changes size.
    window.resize(1300, 740);
    QTRY_COMPARE(window.size(), QSize(1300, 740));
    QTRY_COMPARE(splitter->sizes().value(1), splitter->height());
}

void TestWorkspaceSizing::blankBrandCaptionsTakeNoHeight()
{
    if (!onX11())
        QSKIP("Needs the X display that scripts/test.sh provides.");
    // The default branding has no address, phone, e-mail or website.
    CameraViewer window;
    showOver(window, QSize(1920, 1080));
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *address = window.findChild<QLabel *>(QStringLiteral("workspaceBrandAddress"));
    auto *contact = window.findChild<QLabel *>(QStringLiteral("workspaceBrandContact"));
    auto *tagline = window.findChild<QLabel *>(QStringLiteral("workspaceBrandTagline"));
    auto *left = window.findChild<QWidget *>(QStringLiteral("leftWorkspaceColumn"));
    QVERIFY(address && contact && tagline && left);
    QTRY_VERIFY(left->width() > 579);
    QVERIFY(address->text().isEmpty() && contact->text().isEmpty());
    // Shown by the width rule, but with no height to take.
    QVERIFY(address->isVisible() && contact->isVisible());
    QCOMPARE(address->height(), 0);
    QCOMPARE(contact->height(), 0);
    QVERIFY(tagline->isVisible());
    QVERIFY(tagline->height() > 0);

    auto *brand = window.findChild<QWidget *>(QStringLiteral("workspaceBrandIdentity"));
    auto *log = window.findChild<QPlainTextEdit *>(QStringLiteral("vornActivityLog"));
    const int brandHeight = brand->height();
    const int logHeight = log->height();

    // Text in them: their lines come back at the next layout pass, and the
    // console gives up the height they take.
    address->setText(QStringLiteral("12 Mabini Street, Cebu City"));
    contact->setText(QStringLiteral("Phone: +63 32 555 0100"));
    window.resize(window.width(), window.height() - 1);
    QTRY_VERIFY(address->height() > 0 && contact->height() > 0);
    QTRY_VERIFY(brand->height() > brandHeight);
    QVERIFY(log->height() < logHeight);
}

void TestWorkspaceSizing::compactRulesReachThePanelControlsOnALiveResize()
{
    if (!onX11())
        QSKIP("Needs the X display that scripts/test.sh provides.");
    CameraViewer window;
    showOver(window, QSize(1900, 1000));
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    QWidget *workspace = window.findChild<QWidget *>(QStringLiteral("vornMainWorkspace"));
    auto *title = window.findChild<QLabel *>(QStringLiteral("vornWorkspaceTitle"));
    auto *countdown = window.findChild<QLabel *>(QStringLiteral("vornCountdownLabel"));
    auto *start = window.findChild<QPushButton *>(QStringLiteral("vornStartScanButton"));
    auto *narration = window.findChild<QWidget *>(QStringLiteral("vornNarrationCard"));
    QVERIFY(workspace && title && countdown && start && narration);
    QTRY_VERIFY(!workspace->property("compact").toBool());
    const qreal wideTitle = title->font().pointSizeF();
    const qreal wideCountdown = countdown->font().pointSizeF();
    const qreal wideButton = start->font().pointSizeF();
    const int wideNarrationHeight = narration->maximumHeight();
    QVERIFY(wideTitle > 15.0);
    QVERIFY(wideCountdown > 19.0);
    QVERIFY(wideButton != 8.5);

    // Nothing but the resize: the children take the compact rules at once.
    window.resize(900, 640);
    QTRY_VERIFY(workspace->property("compact").toBool());
    QCOMPARE(title->font().pointSizeF(), 15.0);
    QCOMPARE(countdown->font().pointSizeF(), 19.0);
    QCOMPARE(start->font().pointSizeF(), 8.5);
    QVERIFY(narration->maximumHeight() < wideNarrationHeight);

    window.resize(1900, 1000);
    QTRY_VERIFY(!workspace->property("compact").toBool());
    QCOMPARE(title->font().pointSizeF(), wideTitle);
    QCOMPARE(countdown->font().pointSizeF(), wideCountdown);
    QCOMPARE(start->font().pointSizeF(), wideButton);
    QCOMPARE(narration->maximumHeight(), wideNarrationHeight);
}

void TestWorkspaceSizing::timerCardKeepsItsWidthAtTheEnd_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("1366x768") << QSize(1366, 768);
    // A compact scanner panel, with its smaller countdown.
    QTest::newRow("900x760") << QSize(900, 760);
}

void TestWorkspaceSizing::timerCardKeepsItsWidthAtTheEnd()
{
    if (!onX11())
        QSKIP("Needs the X display that scripts/test.sh provides.");
    QFETCH(QSize, area);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.width() < area.width() || screen.height() < area.height())
        QSKIP("The display is smaller than this area.");
    CameraViewer window;
    showOver(window, area);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    QTRY_COMPARE(window.size(), area);
    ClientIntakeAnswers answers;
    answers.setValue("name", QStringLiteral("Maria Santos"));
    answers.setValue("age", QStringLiteral("42"));
    answers.male = false;
    applyActiveClient(answers, window.activeClient());
    window.showClientSummary();
    window.updateWorkflowStatus();

    auto *card = window.findChild<QWidget *>(QStringLiteral("vornTimerCard"));
    auto *countdown = window.findChild<QLabel *>(QStringLiteral("vornCountdownLabel"));
    auto *title = window.findChild<QLabel *>(QStringLiteral("vornWorkspaceTitle"));
    QVERIFY(card && countdown && title);
    // The scanner page is put in place a moment after the window shows; on a
    // busy machine that can come after the first steps below.
    QTRY_VERIFY(card->isVisible());

    ScanSession *session = window.scanSession();
    session->setDemoMode(true);
    window.updateWorkflowStatus();
    session->requestScan();
    session->startAcquisition();
    for (int second = 0; second < 30; ++second)
        session->onScanTick();
    QTRY_COMPARE(countdown->text(), QStringLiteral("00:30"));
    QVERIFY(waitUntilSettled(window));
    QTRY_VERIFY(card->width() >= card->minimumSizeHint().width());
    if (area.width() < 1000)
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("vornMainWorkspace"))->property("compact").toBool());
    const int runningWidth = card->width();
    const int runningTitleHeight = title->height();

    // The word shown at the end is set smaller instead of widening the card
    // and pushing the workspace title onto another line.
    for (int second = 30; second < 60; ++second)
        session->onScanTick();
    QTRY_COMPARE(countdown->text(), QStringLiteral("DEMO COMPLETE"));
    QVERIFY(waitUntilSettled(window));
    QVERIFY2(card->width() <= runningWidth,
             qPrintable(QStringLiteral("%1 px, %2 px while counting").arg(card->width()).arg(runningWidth)));
    QCOMPARE(title->height(), runningTitleHeight);
    QVERIFY(QFontMetrics(countdown->font()).horizontalAdvance(countdown->text()) <= countdown->contentsRect().width());
}

VORNEXA_TEST_MAIN_WIDGETS(TestWorkspaceSizing)
#include "tst_workspacesizing.moc"
