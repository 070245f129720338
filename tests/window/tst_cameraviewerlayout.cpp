// The main window on a real X display at the sizes clinics use: at full
// screen on 1920 x 1080 and in a 1366 x 768 area, no visible caption, value
// or button text is cut off, and the two columns do not overlap.

#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "storage/ClientIntakeRecord.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"
#include "workspace/session/ScanSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

class TestCameraViewerLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nothingIsCutOff_data();
    void nothingIsCutOff();
};

void TestCameraViewerLayout::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Needs the X display that scripts/test.sh provides.");
    installClinicTheme(qApp);
    applyClinicTheme(qApp);
}

void TestCameraViewerLayout::nothingIsCutOff_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("withClient");
    QTest::addColumn<int>("demoSeconds"); // -1: no scan
    QTest::newRow("1920x1080 empty") << QSize(1920, 1080) << false << -1;
    QTest::newRow("1920x1080 client") << QSize(1920, 1080) << true << -1;
    QTest::newRow("1920x1080 demo running") << QSize(1920, 1080) << true << 25;
    QTest::newRow("1366x768 empty") << QSize(1366, 768) << false << -1;
    QTest::newRow("1366x768 client") << QSize(1366, 768) << true << -1;
    QTest::newRow("1366x768 demo running") << QSize(1366, 768) << true << 25;
    QTest::newRow("1366x768 demo complete") << QSize(1366, 768) << true << 60;
}

void TestCameraViewerLayout::nothingIsCutOff()
{
    QFETCH(QSize, area);
    QFETCH(bool, withClient);
    QFETCH(int, demoSeconds);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    if (screen->geometry().width() < area.width() || screen->geometry().height() < area.height())
        QSKIP("The display is smaller than this area.");

    CameraViewer window;
    window.showNormal();
    window.setGeometry(QRect(screen->geometry().topLeft(), area));
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    QTRY_COMPARE(window.size(), area);
    // The scanner page is put in place a moment after the window shows.
    QTRY_VERIFY(window.findChild<QWidget *>(QStringLiteral("vornMainWorkspace"))->isVisible());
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

    // A label takes its new width at the next layout pass, which on a busy
    // machine may come after the first look; a text that stays cut off fails.
    QStringList problems;
    QTRY_VERIFY2_WITH_TIMEOUT((problems = cutOffTexts(&window)).isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))),
                              vornexa::test::waitBoundMs());

    // Whatever the countdown shows, the title beside it keeps its width.
    auto *title = window.findChild<QLabel *>(QStringLiteral("vornWorkspaceTitle"));
    const int titleLines = title->height() / QFontMetrics(title->font()).lineSpacing();
    QVERIFY2(titleLines <= 2, qPrintable(QStringLiteral("title takes %1 lines").arg(titleLines)));

    // The columns sit side by side inside the window.
    auto *left = window.findChild<QWidget *>(QStringLiteral("leftWorkspaceColumn"));
    auto *card = window.findChild<QWidget *>(QStringLiteral("cameraCard"));
    const QRect leftRect(left->mapTo(&window, QPoint()), left->size());
    const QRect cardRect(card->mapTo(&window, QPoint()), card->size());
    QVERIFY(!leftRect.intersects(cardRect));
    QVERIFY(window.rect().contains(leftRect));
    QVERIFY(window.rect().contains(cardRect));
}

VORNEXA_TEST_MAIN_WIDGETS(TestCameraViewerLayout)
#include "tst_cameraviewerlayout.moc"
