// The main window full screen on a 1366 x 768 display, the smallest the
// clinics use, at scale 1 and 1.25 (the program registered for each): the
// activity log still shows several events at once while every panel of the
// left column keeps its texts whole; at 1.25 the column scrolls in its pane.

#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "storage/ClientIntakeRecord.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"
#include "workspace/session/ScanSession.h"

#include <QApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QtMath>

namespace {

// Heights of the left column's panels, for a failure message.
QString columnHeights(const QWidget *column)
{
    QStringList parts;
    const QList<QWidget *> panels = column->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *panel : panels) {
        if (panel->isVisible())
            parts << QStringLiteral("%1=%2")
                         .arg(panel->objectName().isEmpty() ? QString::fromLatin1(panel->metaObject()->className())
                                                            : panel->objectName())
                         .arg(panel->height());
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

class TestWorkspaceSmallScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void activityLogShowsFourLines_data();
    void activityLogShowsFourLines();
};

void TestWorkspaceSmallScreen::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Needs an X display of 1366 x 768.");
    installClinicTheme(qApp);
    applyClinicTheme(qApp);
}

void TestWorkspaceSmallScreen::activityLogShowsFourLines_data()
{
    QTest::addColumn<bool>("withClient");
    QTest::addColumn<int>("demoSeconds"); // -1: no scan
    QTest::newRow("no client") << false << -1;
    QTest::newRow("client") << true << -1;
    QTest::newRow("demo running") << true << 25;
}

void TestWorkspaceSmallScreen::activityLogShowsFourLines()
{
    QFETCH(bool, withClient);
    QFETCH(int, demoSeconds);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    if (screen->geometry().size() * screen->devicePixelRatio() != QSize(1366, 768))
        QSKIP("Runs on a display of 1366 x 768 (VORNEXA_TEST_SCREEN=1366x768x24).");

    // Full screen as start-up leaves it; the bare X display has no window
    // manager to size the window, so it gets the screen's geometry itself.
    CameraViewer window;
    window.setGeometry(screen->geometry());
    window.setWindowState(Qt::WindowFullScreen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    QTRY_COMPARE(window.size(), screen->geometry().size());
    if (withClient) {
        ClientIntakeAnswers answers;
        answers.setValue("name", QStringLiteral("Maria Lourdes Santos-Villanueva"));
        answers.setValue("age", QStringLiteral("47"));
        answers.male = false;
        answers.concerns = QStringLiteral("Low energy in the afternoons and interrupted sleep after late meals, "
                                          "especially during busy weeks at work");
        answers.goal = QStringLiteral("Steadier energy through the day and a regular bedtime");
        applyActiveClient(answers, window.activeClient());
        window.showClientSummary();
        window.updateWorkflowStatus();
    }
    if (demoSeconds >= 0) {
        ScanSession *session = window.scanSession();
        session->setDemoMode(true);
        window.updateWorkflowStatus();
        session->requestScan();
        session->startAcquisition();
        for (int second = 0; second < demoSeconds; ++second)
            session->onScanTick();
    }
    QVERIFY(waitUntilSettled(window));

    auto *left = window.findChild<QWidget *>(QStringLiteral("leftWorkspaceColumn"));
    auto *log = window.findChild<QPlainTextEdit *>(QStringLiteral("vornActivityLog"));
    QVERIFY(left && log);
    const QString heights = columnHeights(left);

    // Four whole lines of events at once, inside the document's margin.
    const int lineSpacing = log->fontMetrics().lineSpacing();
    const int textHeight = log->viewport()->height() - 2 * qCeil(log->document()->documentMargin());
    QVERIFY2(log->viewport()->height() >= 4 * lineSpacing && textHeight >= 4 * lineSpacing,
             qPrintable(QStringLiteral("log viewport %1 px (%2 px for text) for lines of %3 px; %4")
                            .arg(log->viewport()->height())
                            .arg(textHeight)
                            .arg(lineSpacing)
                            .arg(heights)));

    // The column is not squeezed below what its panels need, and none of
    // their texts is cut off.
    QVERIFY2(left->minimumSizeHint().height() <= left->height(),
             qPrintable(QStringLiteral("column needs %1 px, has %2; %3")
                            .arg(left->minimumSizeHint().height())
                            .arg(left->height())
                            .arg(heights)));
    // A label takes its new width at the next layout pass, which on a busy
    // machine may come after the first look; a text that stays cut off fails.
    QStringList problems;
    QTRY_VERIFY2_WITH_TIMEOUT((problems = cutOffTexts(&window)).isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))),
                              vornexa::test::waitBoundMs());

    // The whole column lies inside the window, the chart at its foot
    // included; at 125 % the column's pane does, and the chart is scrolled
    // to there.
    auto *telemetry = window.findChild<QWidget *>(QStringLiteral("vornLiveTelemetry"));
    auto *pane = window.findChild<QScrollArea *>(QStringLiteral("leftWorkspacePane"));
    QVERIFY(telemetry && telemetry->isVisible() && pane);
    QVERIFY(left->rect().contains(QRect(telemetry->mapTo(left, QPoint()), telemetry->size())));
    QVERIFY(window.rect().contains(QRect(pane->mapTo(&window, QPoint()), pane->size())));
    if (screen->devicePixelRatio() == 1.0) {
        QVERIFY(window.rect().contains(QRect(left->mapTo(&window, QPoint()), left->size())));
    } else {
        pane->ensureWidgetVisible(telemetry, 0, 0);
        QTRY_VERIFY(pane->viewport()->rect().contains(
            QRect(telemetry->mapTo(pane->viewport(), QPoint()), telemetry->size())));
    }
}

VORNEXA_TEST_MAIN_WIDGETS(TestWorkspaceSmallScreen)
#include "tst_workspacesmallscreen.moc"
