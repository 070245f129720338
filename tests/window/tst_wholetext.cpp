// Every letter whole on the main window's cards, on the two screens the
// clinics use: 1366 x 768 at scale 1 and 1920 x 1080 at scale 1.5 (the
// program registered twice, with VORNEXA_TEST_SCREEN and QT_SCALE_FACTOR).
// During a scan for a client whose name stacks accents above and below
// ("NGUYỄN THỊ BÍCH NGỌC"), in each voice language, the Client profile card
// and the voice card keep every text inside the room it is given, measured
// with the real height of the fonts that draw it and the ink of its
// accents; a shortened text ends in "…"; the voice language selector is
// there and wide enough for each language. A shot of each card is saved
// beside the tests.

#include "TestSupport.h"
#include "TextRoom.h"
#include "WindowTestSupport.h"

#include "storage/ClientIntakeRecord.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"
#include "workspace/session/ScanSession.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace {

const QString kName = QString::fromUtf8("NGUYỄN THỊ BÍCH NGỌC");

QString screenName()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    return QStringLiteral("%1x%2-x%3").arg(size.width()).arg(size.height()).arg(screen->devicePixelRatio());
}

void saveShot(QWidget *widget, const QString &name)
{
    const QString path = QStringLiteral(VORNEXA_TEST_BIN_DIR "/wholetext-%1-%2.png").arg(screenName(), name);
    if (widget->grab().save(path))
        qInfo().noquote() << "Saved" << QDir::toNativeSeparators(path);
}

} // namespace

class TestWholeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cardsKeepEveryLetterWholeDuringAScan_data();
    void cardsKeepEveryLetterWholeDuringAScan();
};

void TestWholeText::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Needs an X display.");
    installClinicTheme(qApp);
    applyClinicTheme(qApp);
}

void TestWholeText::cardsKeepEveryLetterWholeDuringAScan_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("tl") << "tl";
    QTest::newRow("cb") << "cb";
}

void TestWholeText::cardsKeepEveryLetterWholeDuringAScan()
{
    QFETCH(QString, language);
    QScreen *screen = QGuiApplication::primaryScreen();
    CameraViewer window;
    window.setGeometry(screen->geometry());
    window.setWindowState(Qt::WindowFullScreen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.size(), screen->geometry().size());

    ClientIntakeAnswers answers;
    answers.setValue("name", kName);
    answers.setValue("age", QStringLiteral("52"));
    answers.setValue("height", QStringLiteral("155"));
    answers.setValue("weight", QStringLiteral("58"));
    answers.male = false;
    answers.concerns = QString::fromUtf8("Mệt mỏi vào buổi chiều, khó ngủ sau ca đêm và đầy bụng sau bữa tối muộn, "
                                         "nhất là trong những tuần bận rộn");
    answers.goal = QString::fromUtf8("Ngủ đủ giấc, ăn tối nhẹ hơn và giữ năng lượng ổn định suốt cả ngày làm việc "
                                     "ở văn phòng");
    applyActiveClient(answers, window.activeClient());
    window.showClientSummary();
    window.updateWorkflowStatus();
    auto *voiceLanguage = window.findChild<QComboBox *>(QStringLiteral("vornNarrationLanguageCombo"));
    QVERIFY(voiceLanguage);
    voiceLanguage->setCurrentIndex(voiceLanguage->findData(language));

    ScanSession *session = window.scanSession();
    session->setDemoMode(true);
    window.updateWorkflowStatus();
    session->requestScan();
    session->startAcquisition();
    for (int second = 0; second < 20; ++second)
        session->onScanTick();
    QVERIFY(waitUntilSettled(window));

    window.grab().save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/wholetext-%1-window-%2.png").arg(screenName(), language));
    auto *profile = window.findChild<QFrame *>(QStringLiteral("patientSummaryCard"));
    auto *voice = window.findChild<QFrame *>(QStringLiteral("vornNarrationCard"));
    QVERIFY(profile && profile->isVisible());
    QVERIFY(voice && voice->isVisible());

    // The voice language can be seen and changed at this size.
    QVERIFY(voiceLanguage->isVisible());
    QCOMPARE(voiceLanguage->currentData().toString(), language);
    QVERIFY(voice->rect().contains(QRect(voiceLanguage->mapTo(voice, QPoint(0, 0)), voiceLanguage->size())));

    saveShot(profile, QStringLiteral("profile-card-%1").arg(language));
    saveShot(voice, QStringLiteral("voice-card-%1").arg(language));
    // A label takes its new width and height at the next layout pass, which
    // on a busy machine may come after the first look; a text that stays
    // outside its room fails.
    QStringList problems;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (problems = vornexa::test::textsOutsideTheirRoom(profile) + vornexa::test::textsOutsideTheirRoom(voice))
            .isEmpty(),
        qPrintable(problems.join(QLatin1Char('\n'))), 20000);

    // The name shows whole; a concern or goal shortened to its lines ends
    // in "…", the whole text in its tooltip.
    auto *name = window.findChild<QLabel *>(QStringLiteral("patientPrimaryName"));
    QVERIFY(name);
    QCOMPARE(name->text(), kName);
    int shortened = 0;
    for (QLabel *label : profile->findChildren<QLabel *>()) {
        const QString full = label->property("fullText").toString();
        if (full.isEmpty() || !label->isVisible())
            continue;
        const QString shown = QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (shown == full)
            continue;
        ++shortened;
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY(!label->toolTip().isEmpty());
    }
    QVERIFY2(shortened > 0, "the long concern and goal are shortened to their lines");

    // The room comes from the column: each of its panels has at least the
    // height its contents need (the client card as tall as its rows), and
    // the column, the chart at its foot included, lies inside the window.
    auto *left = window.findChild<QWidget *>(QStringLiteral("leftWorkspaceColumn"));
    QVERIFY(left);
    for (QWidget *panel : left->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!panel->isVisible())
            continue;
        const int needed =
            panel->hasHeightForWidth() ? panel->heightForWidth(panel->width()) : qMax(panel->minimumHeight(), 0);
        QVERIFY2(panel->height() >= needed,
                 qPrintable(
                     QStringLiteral("%1: %2 px, needs %3").arg(panel->objectName()).arg(panel->height()).arg(needed)));
    }
    auto *telemetry = window.findChild<QWidget *>(QStringLiteral("vornLiveTelemetry"));
    QVERIFY(telemetry && telemetry->isVisible());
    QVERIFY(window.rect().contains(QRect(left->mapTo(&window, QPoint()), left->size())));
    QVERIFY(left->rect().contains(QRect(telemetry->mapTo(left, QPoint()), telemetry->size())));
}

VORNEXA_TEST_MAIN_WIDGETS(TestWholeText)
#include "tst_wholetext.moc"
