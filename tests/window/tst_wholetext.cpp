// Every letter whole on the main window's cards, on the screens the clinics
// use: 1024 x 768, 1280 x 720 and 1366 x 768 at scale 1, 1366 x 768 at
// scale 1.25, 1600 x 900 at scale 1.5 and 1920 x 1080 at scale 1.5 and 2
// (the program registered for each, with VORNEXA_TEST_SCREEN and
// QT_SCALE_FACTOR).
// The scanner header keeps the client's first letters before the profile
// word beside it, a cut name ending in "…" with the whole on hover; a goal
// of two lines on the profile card is whole or ends in "…".
// During a scan for a client whose name stacks accents above and below
// ("NGUYỄN THỊ BÍCH NGỌC"), in each voice language, the Client profile card
// and the voice card keep every text inside the room it is given, measured
// with the real height of the fonts that draw it and the ink of its
// accents; a shortened text ends in "…"; the voice language selector is
// there and wide enough for each language. A shot of each card is saved
// beside the tests.
// On each of them the whole window lies on the screen: its least size fits
// the screen, no text is drawn over another, every panel of the left column
// can be scrolled to, and every control of the scanner page can be scrolled
// into the window, the page no wider than its pane; the
// welcome headline keeps the contrast of normal text over its picture.

#include "TestSupport.h"
#include "TextRoom.h"
#include "WindowTestSupport.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "charts/VornFrequencyBars.h"
#include "workspace/CameraViewer.h"
#include "workspace/CameraView.h"
#include "workspace/ClinicTheme.h"
#include "workspace/session/ScanSession.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtMath>

#include <cmath>
#include <memory>

#include <xcb/xcb.h>

namespace {

const QString kName = QString::fromUtf8("NGUYỄN THỊ BÍCH NGỌC");
// A name longer than the card's line, and a concern of three lines.
const QString kLongName = QString::fromUtf8("NGUYỄN HUỲNH THỊ NGỌC QUỲNH DELA PEÑA-ÑAÑEZ TRƯƠNG");
const QString kLongConcern = QString::fromUtf8("Mệt mỏi vào buổi chiều và khó ngủ sau ca đêm.\n"
                                               "Đầy bụng sau bữa tối muộn, nhất là trong tuần bận rộn.\n"
                                               "Đau lưng nhẹ khi ngồi lâu ở văn phòng.");

// The window full screen as start-up leaves it; the bare X display has no
// window manager to size it, so it gets the screen's geometry itself.
bool showFullScreen(CameraViewer &window)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    window.setGeometry(screen->geometry());
    window.setWindowState(Qt::WindowFullScreen);
    window.show();
    return QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs())
           && QTest::qWaitFor([&] { return window.size() == screen->geometry().size(); }, vornexa::test::waitBoundMs());
}

// A demo scan running for the given seconds, the window settled after it.
bool runDemoScan(CameraViewer &window, int seconds)
{
    ScanSession *session = window.scanSession();
    session->setDemoMode(true);
    window.updateWorkflowStatus();
    session->requestScan();
    session->startAcquisition();
    for (int second = 0; second < seconds; ++second)
        session->onScanTick();
    return waitUntilSettled(window);
}

double luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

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
    void windowFitsItsScreen_data();
    void windowFitsItsScreen();
    void fullScreenWindowCoversItsScreenToTheDevicePixel();
    void scannerHeaderShowsTheClientsNameBeforeTheProfileWord_data();
    void scannerHeaderShowsTheClientsNameBeforeTheProfileWord();
    void profileCardTextsAreWholeOrEndInAnEllipsis_data();
    void profileCardTextsAreWholeOrEndInAnEllipsis();
    void welcomeHeadlineKeepsItsContrast_data();
    void welcomeHeadlineKeepsItsContrast();
    void microscopePageKeepsItsNoteOnTheWindow();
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
    CameraViewer window;
    QVERIFY(showFullScreen(window));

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

    QVERIFY(runDemoScan(window, 20));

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
        qPrintable(problems.join(QLatin1Char('\n'))), vornexa::test::waitBoundMs());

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
    QVERIFY(left->rect().contains(QRect(telemetry->mapTo(left, QPoint()), telemetry->size())));
    // The column lies inside the window; on a screen lower than it needs,
    // its pane does and the column scrolls there.
    auto *pane = window.findChild<QScrollArea *>(QStringLiteral("leftWorkspacePane"));
    QVERIFY(pane);
    QVERIFY(window.rect().contains(QRect(pane->mapTo(&window, QPoint()), pane->size())));
    if (!pane->verticalScrollBar()->isVisible())
        QVERIFY(window.rect().contains(QRect(left->mapTo(&window, QPoint()), left->size())));
}

void TestWholeText::windowFitsItsScreen_data()
{
    QTest::addColumn<bool>("withClient");
    QTest::newRow("no client") << false;
    QTest::newRow("long name, three-line concern") << true;
}

void TestWholeText::windowFitsItsScreen()
{
    QFETCH(bool, withClient);
    QScreen *screen = QGuiApplication::primaryScreen();
    CameraViewer window;
    QVERIFY(showFullScreen(window));
    if (withClient) {
        ClientIntakeAnswers answers;
        answers.setValue("name", kLongName);
        answers.setValue("age", QStringLiteral("38"));
        answers.male = false;
        answers.concerns = kLongConcern;
        answers.goal = QString::fromUtf8("Ngủ đủ giấc và giữ năng lượng ổn định suốt cả ngày làm việc");
        applyActiveClient(answers, window.activeClient());
        window.showClientSummary();
        window.updateWorkflowStatus();
    }
    QVERIFY(waitUntilSettled(window));
    window.grab().save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/wholetext-%1-fit-%2.png")
                           .arg(screenName(), withClient ? QStringLiteral("client") : QStringLiteral("empty")));

    // The least size the window asks for fits the screen it is shown on.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    const QSize available = screen->availableGeometry().size();
    QVERIFY2(least.width() <= available.width() && least.height() <= available.height(),
             qPrintable(QStringLiteral("the window needs %1 x %2, the screen has %3 x %4")
                            .arg(least.width())
                            .arg(least.height())
                            .arg(available.width())
                            .arg(available.height())));
    QCOMPARE(window.size(), screen->geometry().size());

    // No text lies over another or is cut by the panel around it, and the
    // profile card's letters are whole (a label takes its room at the next
    // layout pass, which a busy machine may deliver late).
    auto *profile = window.findChild<QFrame *>(QStringLiteral("patientSummaryCard"));
    QVERIFY(profile);
    QStringList problems;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (problems = overlappingTexts(&window) + vornexa::test::textsOutsideTheirRoom(profile)).isEmpty(),
        qPrintable(problems.join(QLatin1Char('\n'))), vornexa::test::waitBoundMs());

    // A text cut for room ends in "…" and shows the whole text on hover:
    // the long name and the three-line concern are cut.
    if (withClient) {
        QLabel *concern = nullptr;
        for (QLabel *label : profile->findChildren<QLabel *>()) {
            const QString full = label->property("fullText").toString();
            if (label->toolTip().contains(QString::fromUtf8("Đau lưng")))
                concern = label;
            if (full.isEmpty() || QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) == full)
                continue;
            QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
            QVERIFY(!label->toolTip().isEmpty());
        }
        QVERIFY(concern && concern->isVisible());
        QVERIFY2(concern->text().endsWith(QChar(0x2026)), qPrintable(concern->text()));
        auto *name = window.findChild<QLabel *>(QStringLiteral("patientPrimaryName"));
        QVERIFY(name && name->isVisible());
        QVERIFY2(name->text().endsWith(QChar(0x2026)), qPrintable(name->text()));
        QVERIFY(name->toolTip().contains(kLongName));
    }

    // Every panel of the left column can be brought into view in its pane,
    // which lies inside the window.
    auto *pane = window.findChild<QScrollArea *>(QStringLiteral("leftWorkspacePane"));
    auto *left = window.findChild<QWidget *>(QStringLiteral("leftWorkspaceColumn"));
    QVERIFY(pane && left);
    QVERIFY(window.rect().contains(QRect(pane->mapTo(&window, QPoint()), pane->size())));
    for (QWidget *panel : left->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!panel->isVisible())
            continue;
        pane->ensureWidgetVisible(panel, 0, 0);
        QTRY_VERIFY2(pane->viewport()->rect().contains(
                         QRect(panel->mapTo(pane->viewport(), QPoint()), panel->size())),
                     qPrintable(QStringLiteral("%1 (%2 px high) cannot be scrolled into the %3 px pane")
                                    .arg(panel->objectName())
                                    .arg(panel->height())
                                    .arg(pane->viewport()->height())));
    }

    // The scanner page is never wider than its pane, which lies inside the
    // window; each of its controls is shown and can be scrolled into view
    // there, whole, when the page is taller than the pane.
    auto *scannerPane = window.findChild<QScrollArea *>(QStringLiteral("vornScannerPane"));
    QVERIFY(scannerPane && scannerPane->isVisible());
    QVERIFY(window.rect().contains(QRect(scannerPane->mapTo(&window, QPoint()), scannerPane->size())));
    QVERIFY(!scannerPane->horizontalScrollBar()->isVisible());
    QWidget *page = scannerPane->widget();
    QVERIFY(page);
    QVERIFY2(page->width() <= scannerPane->viewport()->width(),
             qPrintable(QStringLiteral("the page is %1 px wide in a %2 px pane")
                            .arg(page->width())
                            .arg(scannerPane->viewport()->width())));
    for (const char *name : {"vornStartScanButton", "vornShowResultButton", "vornSoundButton",
                             "vornGenderProfileCard", "vornFrequencyBars", "vornNarrationLanguageCombo"}) {
        auto *control = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(control && control->isVisible(), name);
        scannerPane->ensureWidgetVisible(control, 0, 0);
        QTRY_VERIFY2(scannerPane->viewport()->rect().contains(
                         QRect(control->mapTo(scannerPane->viewport(), QPoint()), control->size())),
                     name);
    }
    window.grab().save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/wholetext-%1-fit-%2-scrolled.png")
                           .arg(screenName(), withClient ? QStringLiteral("client") : QStringLiteral("empty")));
}

void TestWholeText::fullScreenWindowCoversItsScreenToTheDevicePixel()
{
    // Asked of the X server itself: the window's rectangle in device pixels
    // is the screen's, not one pixel past it where the scale does not divide
    // the screen (1600 px at 150 %), also when it comes back to full screen.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    QVERIFY(!xcb_connection_has_error(connection));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto deviceRect = [connection, root](xcb_window_t id) {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &free);
        const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
            xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr),
            &free);
        if (!geometry || !origin)
            return QRect();
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    };
    const QRect screen = deviceRect(root);
    QVERIFY(!screen.isEmpty());

    CameraViewer window;
    QVERIFY(showFullScreen(window));
    QTRY_COMPARE(deviceRect(xcb_window_t(window.winId())), screen);
    // Out of full screen and back (what F11 does).
    window.showNormal();
    QTRY_VERIFY(!window.isFullScreen());
    window.showFullScreen();
    QTRY_VERIFY(window.isFullScreen());
    QTRY_COMPARE(deviceRect(xcb_window_t(window.winId())), screen);
}

void TestWholeText::scannerHeaderShowsTheClientsNameBeforeTheProfileWord_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    const QString shortName = QString::fromUtf8("Đặng Thị Mai");
    for (const char *language : {"en", "tl", "cb"}) {
        QTest::addRow("%s, accented name", language) << QString::fromLatin1(language) << kName;
        QTest::addRow("%s, long name", language) << QString::fromLatin1(language) << kLongName;
        QTest::addRow("%s, short name", language) << QString::fromLatin1(language) << shortName;
    }
}

void TestWholeText::scannerHeaderShowsTheClientsNameBeforeTheProfileWord()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    CameraViewer window;
    QVERIFY(showFullScreen(window));
    ClientIntakeAnswers answers;
    answers.setValue("name", name);
    answers.setValue("age", QStringLiteral("41"));
    answers.male = false;
    answers.goal = QString::fromUtf8("Mas daghang kusog sa hapon ug maayong tulog");
    applyActiveClient(answers, window.activeClient());
    window.showClientSummary();
    window.updateWorkflowStatus();
    auto *voiceLanguage = window.findChild<QComboBox *>(QStringLiteral("vornNarrationLanguageCombo"));
    QVERIFY(voiceLanguage);
    voiceLanguage->setCurrentIndex(voiceLanguage->findData(language));
    QVERIFY(waitUntilSettled(window));

    auto *banner = window.findChild<QLabel *>(QStringLiteral("vornClientContextLabel"));
    QVERIFY(banner && banner->isVisible());
    saveShot(banner, QStringLiteral("client-banner-%1-%2").arg(language).arg(name.size()));
    const QString prefix = QString::fromUtf8("CLIENT · ");
    const QString upper = name.toUpper();
    const QString profileWord = QStringLiteral("FEMALE PROFILE");
    const QChar ellipsis(0x2026);
    // The line is refitted at the layout pass that gives the label its
    // width, which a busy machine may deliver late.
    const auto problem = [&]() -> QString {
        const QString text = banner->text();
        if (!text.startsWith(prefix))
            return QStringLiteral("\"%1\" does not start with the client prefix").arg(text);
        const int width = banner->contentsRect().width() - 2 * banner->margin();
        if (banner->fontMetrics().horizontalAdvance(text) > width)
            return QStringLiteral("\"%1\" is wider than its %2 px").arg(text).arg(width);
        // The name is what follows the prefix, up to the bullet (or the
        // line's end when the profile word has left it).
        QString shown = text.mid(prefix.size());
        const int bullet = shown.indexOf(QChar(0x2022));
        if (bullet >= 0)
            shown = shown.left(bullet);
        shown = shown.trimmed();
        if (shown == upper)
            return {};
        if (!shown.endsWith(ellipsis))
            return QStringLiteral("the cut name \"%1\" does not end in \"…\"").arg(shown);
        const QString letters = shown.chopped(1).trimmed();
        if (letters.isEmpty() || !upper.startsWith(letters))
            return QStringLiteral("\"%1\" shows no letter of the name").arg(text);
        if (!banner->toolTip().contains(name, Qt::CaseInsensitive))
            return QStringLiteral("\"%1\": the tooltip \"%2\" lacks the whole name").arg(text, banner->toolTip());
        // The profile word keeps its whole width only once the name has
        // its first letters.
        if (text.endsWith(profileWord) && letters.size() < qMin(8, upper.size()))
            return QStringLiteral("\"%1\": the profile word is whole while the name has %2 letters")
                .arg(text)
                .arg(letters.size());
        if (!text.endsWith(profileWord) && !banner->toolTip().contains(profileWord))
            return QStringLiteral("the profile word is cut and not in the tooltip \"%1\"").arg(banner->toolTip());
        return {};
    };
    QString found;
    QTRY_VERIFY2_WITH_TIMEOUT((found = problem()).isEmpty(), qPrintable(found), vornexa::test::waitBoundMs());
}

void TestWholeText::profileCardTextsAreWholeOrEndInAnEllipsis_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("concern");
    QTest::addColumn<QString>("goal");
    const QString twoLineGoal = QString::fromUtf8("Mas daghang kusog sa hapon ug maayong tulog");
    const QString shortConcern = QString::fromUtf8("Kapoy sa hapon");
    for (const char *language : {"en", "tl", "cb"}) {
        QTest::addRow("%s, two-line goal", language) << QString::fromLatin1(language) << shortConcern << twoLineGoal;
        QTest::addRow("%s, goal typed on two lines", language)
            << QString::fromLatin1(language) << shortConcern
            << QString::fromUtf8("Mas daghang kusog sa hapon\nug maayong tulog");
        QTest::addRow("%s, three-line concern", language) << QString::fromLatin1(language) << kLongConcern
                                                           << twoLineGoal;
    }
}

void TestWholeText::profileCardTextsAreWholeOrEndInAnEllipsis()
{
    QFETCH(QString, language);
    QFETCH(QString, concern);
    QFETCH(QString, goal);
    CameraViewer window;
    QVERIFY(showFullScreen(window));
    auto *voiceLanguage = window.findChild<QComboBox *>(QStringLiteral("vornNarrationLanguageCombo"));
    QVERIFY(voiceLanguage);
    voiceLanguage->setCurrentIndex(voiceLanguage->findData(language));
    ClientIntakeAnswers answers;
    answers.setValue("name", QString::fromUtf8("Maricel Dela Peña"));
    answers.setValue("age", QStringLiteral("34"));
    answers.male = false;
    answers.concerns = concern;
    answers.goal = goal;
    applyActiveClient(answers, window.activeClient());
    window.showClientSummary();
    window.updateWorkflowStatus();
    QVERIFY(waitUntilSettled(window));

    auto *profile = window.findChild<QFrame *>(QStringLiteral("patientSummaryCard"));
    QVERIFY(profile && profile->isVisible());
    saveShot(profile, QStringLiteral("profile-goal-%1-%2").arg(language).arg(concern.size()));
    // Every text is whole in its room, or is cut and ends in "…" with the
    // whole text on hover (at the next layout pass on a busy machine).
    const auto problems = [&] {
        QStringList found = vornexa::test::textsOutsideTheirRoom(profile);
        for (QLabel *label : profile->findChildren<QLabel *>()) {
            const QString full = label->property("fullText").toString();
            if (full.isEmpty() || !label->isVisible())
                continue;
            if (QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) == full)
                continue;
            if (!label->text().endsWith(QChar(0x2026)))
                found << QStringLiteral("\"%1\" is cut without \"…\"").arg(label->text());
            else if (label->toolTip().isEmpty())
                found << QStringLiteral("\"%1\" has no tooltip").arg(label->text());
        }
        return found;
    };
    QStringList found;
    QTRY_VERIFY2_WITH_TIMEOUT((found = problems()).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))),
                              vornexa::test::waitBoundMs());

    // The same once the theme is applied again over the fitted texts, with
    // a larger type for the client's words, as a clinic's own style may.
    const QString theme = qApp->styleSheet();
    const auto restoreTheme = qScopeGuard([theme] { qApp->setStyleSheet(theme); });
    qApp->setStyleSheet(theme + QStringLiteral("\nQLabel[patientConcern=\"true\"] { font-size: 17px; }"));
    QVERIFY(waitUntilSettled(window));
    saveShot(profile, QStringLiteral("profile-goal-restyled-%1-%2").arg(language).arg(concern.size()));
    QTRY_VERIFY2_WITH_TIMEOUT((found = problems()).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))),
                              vornexa::test::waitBoundMs());

    // The same while a scan runs, when the scanner page's texts change.
    QVERIFY(runDemoScan(window, 5));
    saveShot(profile, QStringLiteral("profile-goal-scan-%1-%2").arg(language).arg(concern.size()));
    QTRY_VERIFY2_WITH_TIMEOUT((found = problems()).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))),
                              vornexa::test::waitBoundMs());
}

void TestWholeText::welcomeHeadlineKeepsItsContrast_data()
{
    QTest::addColumn<bool>("white");
    QTest::newRow("installed picture") << false;
    QTest::newRow("white photograph") << true;
}

void TestWholeText::welcomeHeadlineKeepsItsContrast()
{
    QFETCH(bool, white);
    CameraViewer window;
    QVERIFY(showFullScreen(window));
    QVERIFY(waitUntilSettled(window));
    auto *shown = window.findChild<VornFrequencyBars *>(QStringLiteral("vornFrequencyBars"));
    QVERIFY(shown && shown->isVisible() && !shown->isScanning());
    // The scanner panel at the size the window gives it on this screen,
    // with the installed welcome picture (light walls and all), or with a
    // photograph as bright as there can be.
    QTemporaryDir folder;
    QString pictures = QStringLiteral(VORNEXA_BIN_DIR "/assets/images/scan-anatomy/");
    if (white) {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(Qt::white);
        QVERIFY(photo.save(folder.filePath(QStringLiteral("wellness-welcome-v1.png"))));
        pictures = folder.path() + QLatin1Char('/');
    }
    VornFrequencyBars chart(pictures);
    QVERIFY(chart.hasWelcomeImage());
    chart.resize(shown->size());
    const QImage image = chart.grab().toImage();
    image.save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/wholetext-%1-welcome-%2.png")
                   .arg(screenName(), white ? QStringLiteral("white") : QStringLiteral("installed")));
    const QRectF headline = chart.welcomeHeadlineBox();
    const qreal scale = image.devicePixelRatio();
    const QRect box =
        QRectF(headline.topLeft() * scale, headline.size() * scale).toAlignedRect().intersected(image.rect());
    QVERIFY(!box.isEmpty());

    // The headline's letters are the light columns of its box, their
    // smoothed edges the columns next to them; every other column is the
    // picture beside them, which keeps the contrast of normal text (4.5:1)
    // against the light headline.
    QVector<double> lightest(box.width(), 0.0);
    for (int x = box.left(); x <= box.right(); ++x) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            lightest[x - box.left()] = qMax(lightest[x - box.left()], luminance(image.pixelColor(x, y)));
    }
    const int edge = qCeil(3 * scale);
    int groundColumns = 0;
    double lightestGround = 0;
    for (int i = 0; i < lightest.size(); ++i) {
        bool nearLetter = false;
        for (int j = qMax(0, i - edge); j <= qMin(int(lightest.size()) - 1, i + edge); ++j)
            nearLetter = nearLetter || lightest.at(j) > 0.8;
        if (nearLetter)
            continue;
        ++groundColumns;
        lightestGround = qMax(lightestGround, lightest.at(i));
    }
    QVERIFY2(groundColumns > box.width() / 10,
             qPrintable(QStringLiteral("only %1 of %2 columns are ground").arg(groundColumns).arg(box.width())));
    const double ratio = 1.05 / (lightestGround + 0.05);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("contrast %1:1").arg(ratio, 0, 'f', 2)));
}

void TestWholeText::microscopePageKeepsItsNoteOnTheWindow()
{
    // The microscope workspace: the live view with its welcome picture and
    // the morphology note beside it share the right pane's square.
    workstationSettings().deviceMode = QStringLiteral("microscope");
    CameraViewer window;
    QVERIFY(showFullScreen(window));
    QVERIFY(waitUntilSettled(window));
    window.applyWorkspaceMode();
    auto *note = window.findChild<QWidget *>(QStringLiteral("morphologyNotePanel"));
    auto *view = window.findChild<CameraView *>(QStringLiteral("cameraViewLabel"));
    QVERIFY(note && view);
    QTRY_VERIFY(note->isVisible() && view->welcomePictureShown());
    const auto inWindow = [&window](const QWidget *widget) {
        return window.rect().contains(QRect(widget->mapTo(&window, QPoint()), widget->size()));
    };
    // The note's buttons and the view lie in the window, and the welcome
    // picture is painted for the view's present size.
    QTRY_VERIFY(inWindow(note));
    for (const char *name : {"explainSessionButton", "clearMarkersButton"}) {
        auto *button = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(button && button->isVisible() && inWindow(button), name);
    }
    QVERIFY(inWindow(view));
    QTRY_COMPARE(view->pixmap(Qt::ReturnByValue).size(), view->contentsRect().size());
    QStringList problems;
    QTRY_VERIFY2_WITH_TIMEOUT((problems = overlappingTexts(&window)).isEmpty(),
                              qPrintable(problems.join(QLatin1Char('\n'))), vornexa::test::waitBoundMs());
    window.grab().save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/wholetext-%1-microscope.png").arg(screenName()));
    workstationSettings().deviceMode = QStringLiteral("vorn");
}

VORNEXA_TEST_MAIN_WIDGETS(TestWholeText)
#include "tst_wholetext.moc"
