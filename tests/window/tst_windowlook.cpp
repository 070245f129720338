// The main window full screen on the X display, as an operator sees it
// through idle, a saved client, a running scan and a completed one: buttons
// that cannot be used look it, the status badge keeps its pill, the scan's
// progress text is drawn on the bar, no label's text is cut, and names in
// Chinese, Japanese and Korean show as glyphs. Run at 1920 x 1080 and at
// 1366 x 768 (VORNEXA_TEST_SCREEN); each shot is saved beside the tests.

#include "RecordingContext.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "device/DeviceSetupDialog.h"
#include "device/VornConnection.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"
#include "storage/ClientIntakeRecord.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClientSummaryCard.h"
#include "workspace/ClinicTheme.h"
#include "workspace/session/ScanSession.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUdpSocket>

namespace {

// Whether some pixel of the image lies within tolerance of the colour in
// every channel.
int pixelsNear(const QImage &image, const QColor &colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
                && qAbs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

QString sizeName()
{
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void showClient(CameraViewer &window, const QString &name)
{
    ClientIntakeAnswers answers;
    answers.setValue("name", name);
    answers.setValue("age", QStringLiteral("47"));
    answers.setValue("height", QStringLiteral("158"));
    answers.setValue("weight", QStringLiteral("61"));
    answers.male = false;
    answers.concerns = QStringLiteral("Low energy in the afternoons and interrupted sleep after late meals, "
                                      "especially during busy weeks at work");
    answers.goal = QStringLiteral("Steadier energy through the whole day, a regular bedtime and lighter evening "
                                  "meals that still keep hunger away");
    applyActiveClient(answers, window.activeClient());
    window.showClientSummary();
    window.updateWorkflowStatus();
}

} // namespace

class TestWindowLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowThroughTheSession_data();
    void windowThroughTheSession();
    void buttonsLookDisabledWhenDisabled();
    void deviceSetupColdAndReopenedOnALiveDevice();
    void voiceGuideDialog();
    void namesInEastAsianScriptsShowAsGlyphs_data();
    void namesInEastAsianScriptsShowAsGlyphs();
    void theClientLineStaysOnOneLine_data();
    void theClientLineStaysOnOneLine();

private:
    std::unique_ptr<CameraViewer> fullScreenWindow();
};

void TestWindowLook::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Needs an X display.");
    installClinicTheme(qApp);
    applyClinicTheme(qApp);
}

std::unique_ptr<CameraViewer> TestWindowLook::fullScreenWindow()
{
    // Full screen as start-up leaves it; the bare X display has no window
    // manager to size the window, so it gets the screen's geometry itself.
    QScreen *screen = QGuiApplication::primaryScreen();
    auto window = std::make_unique<CameraViewer>();
    window->setGeometry(screen->geometry());
    window->setWindowState(Qt::WindowFullScreen);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get(), vornexa::test::waitBoundMs()))
        return nullptr;
    return window;
}

void TestWindowLook::windowThroughTheSession_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("badgeBackground"); // of "SELECT CLIENT" / "ACTIVE"
    QTest::addColumn<QString>("progressText");
    QTest::newRow("idle") << "idle"
                          << "#FFF4DB" << QString::fromUtf8("0%  ·  Ready for a 01:00 scan");
    QTest::newRow("client saved") << "client"
                                  << "#E5F3E8" << QString::fromUtf8("0%  ·  Ready for a 01:00 scan");
    QTest::newRow("scanning") << "scanning"
                              << "#E5F3E8" << QString::fromUtf8("50%  ·  00:30 remaining");
    QTest::newRow("complete") << "complete"
                              << "#E5F3E8" << QString();
}

void TestWindowLook::windowThroughTheSession()
{
    QFETCH(QString, state);
    QFETCH(QString, badgeBackground);
    QFETCH(QString, progressText);

    std::unique_ptr<CameraViewer> window = fullScreenWindow();
    QVERIFY(window);
    QTRY_COMPARE(window->size(), QGuiApplication::primaryScreen()->geometry().size());
    if (state != QLatin1String("idle"))
        showClient(*window, QStringLiteral("Alexandria Maria Lourdes Santos-Villanueva"));
    if (state == QLatin1String("scanning") || state == QLatin1String("complete")) {
        ScanSession *session = window->scanSession();
        session->setDemoMode(true);
        window->updateWorkflowStatus();
        session->requestScan();
        session->startAcquisition();
        const int ticks = state == QLatin1String("complete") ? 60 : 30;
        for (int tick = 0; tick < ticks; ++tick)
            session->onScanTick();
    }
    // The scan's own one-second ticks go on while the window settles: the
    // progress text is read at the chosen second.
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("vornMainProgress"));
    QVERIFY(progress);
    if (!progressText.isEmpty())
        QCOMPARE(progress->text(), progressText);
    // The progress bar moves to its value in a short animation.
    QTRY_VERIFY_WITH_TIMEOUT(progress->findChildren<QPropertyAnimation *>().isEmpty(), vornexa::test::waitBoundMs());
    QVERIFY(waitUntilSettled(*window));

    const QImage shot = window->grab().toImage();
    const QString path = QStringLiteral(VORNEXA_TEST_BIN_DIR "/windowlook-%1-%2.png").arg(sizeName(), state);
    if (shot.save(path))
        qInfo().noquote() << "Saved" << QDir::toNativeSeparators(path);

    // The status badge keeps its pill on the white card.
    auto *badge = window->findChild<QLabel *>(QStringLiteral("patientRecordStatus"));
    QVERIFY(badge && badge->isVisible());
    const QImage badgeImage = badge->grab().toImage();
    QVERIFY2(pixelsNear(badgeImage, QColor(badgeBackground), 2) > badgeImage.width() * badgeImage.height() / 4,
             qPrintable(badge->text()));

    // The scan progress text is drawn on the bar, in the bar's light text.
    QVERIFY(progress->isVisible());
    QVERIFY(progress->height() >= 30);
    QVERIFY2(pixelsNear(progress->grab().toImage(), QColor(QStringLiteral("#F3FFF6")), 24) > 20,
             qPrintable(progress->text()));

    // The client card's values as the label lays them out (its indent
    // included): every line is whole inside the label.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->property("patientFieldValue").toBool() || !label->isVisible())
            continue;
        const int needed =
            label->fontMetrics()
                .boundingRect(QRect(0, 0, ClientSummaryCard::textWidth(label), 100000), Qt::TextWordWrap, label->text())
                .height();
        QVERIFY2(needed <= label->contentsRect().height(), qPrintable(QStringLiteral("\"%1\" needs %2 px, shown in %3")
                                                                          .arg(label->text())
                                                                          .arg(needed)
                                                                          .arg(label->contentsRect().height())));
        // A text fitted to its lines is the whole text or ends in "…".
        const QString full = label->property("fullText").toString();
        if (!full.isEmpty()) {
            QVERIFY2(QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) == full
                         || label->text().endsWith(QChar(0x2026)),
                     qPrintable(label->text()));
        }
    }
    // No label or button text is cut: each needs no more than it is shown in.
    // A label takes its new width at the next layout pass, which on a busy
    // machine may come after the first look; a text that stays cut off fails.
    QStringList problems;
    QTRY_VERIFY2_WITH_TIMEOUT((problems = cutOffTexts(window.get())).isEmpty(),
                              qPrintable(problems.join(QLatin1Char('\n'))), vornexa::test::waitBoundMs());
}

void TestWindowLook::buttonsLookDisabledWhenDisabled()
{
    std::unique_ptr<CameraViewer> window = fullScreenWindow();
    QVERIFY(window);
    QVERIFY(waitUntilSettled(*window));
    const QStringList workflowButtons{"New Client", "Prepare Device", "Edit Client"};
    QList<QPushButton *> buttons;
    for (const QString &text : workflowButtons) {
        QPushButton *button = buttonWithText(window.get(), text);
        QVERIFY2(button, qPrintable(text));
        buttons << button;
    }
    for (const char *name : {"vornStartScanButton", "vornShowResultButton", "vornSoundButton"}) {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        buttons << button;
    }
    for (QPushButton *button : qAsConst(buttons)) {
        const QString name = button->objectName() + QLatin1Char(' ') + button->text();
        const bool was = button->isEnabled();
        button->setEnabled(true);
        const QImage enabled = button->grab().toImage();
        button->setEnabled(false);
        const QImage disabled = button->grab().toImage();
        button->setEnabled(was);
        QVERIFY2(!enabled.isNull() && enabled.size() == disabled.size(), qPrintable(name));
        // Not a few pixels of text colour: the face itself changes.
        int changed = 0;
        for (int y = 0; y < enabled.height(); ++y) {
            for (int x = 0; x < enabled.width(); ++x) {
                if (enabled.pixel(x, y) != disabled.pixel(x, y))
                    ++changed;
            }
        }
        QVERIFY2(changed > enabled.width() * enabled.height() / 3,
                 qPrintable(QStringLiteral("%1: %2 of %3 pixels differ")
                                .arg(name)
                                .arg(changed)
                                .arg(enabled.width() * enabled.height())));
    }
}

namespace {

void saveShot(QWidget *widget, const QString &name)
{
    const QString path = QStringLiteral(VORNEXA_TEST_BIN_DIR "/windowlook-%1-%2.png").arg(sizeName(), name);
    if (widget->grab().save(path))
        qInfo().noquote() << "Saved" << QDir::toNativeSeparators(path);
}

} // namespace

void TestWindowLook::deviceSetupColdAndReopenedOnALiveDevice()
{
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();
    const QString endpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);

    VornConnection link;
    vornexa::test::RecordingContext context;
    {
        DeviceSetupDialog cold(&link, context);
        cold.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cold, vornexa::test::waitBoundMs()));
        deliverLayoutRequests();
        saveShot(&cold, QStringLiteral("device-setup-cold"));
        QCOMPARE(cold.findChild<QLabel *>(QStringLiteral("connectionBanner"))->text(),
                 QString::fromUtf8("\u25CF  DISCONNECTED"));
    }

    // The window's link streams; the dialog opened again shows it.
    QVERIFY(link.openFromSettings(endpoint));
    QUdpSocket device;
    device.writeDatagram(QByteArray::fromHex("a501"), QHostAddress::LocalHost, port);
    QTRY_VERIFY(link.isConnected());
    DeviceSetupDialog reopened(&link, context);
    reopened.startLiveStateFrom(QStringLiteral("on"));
    reopened.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reopened, vornexa::test::waitBoundMs()));
    QCOMPARE(reopened.findChild<QLabel *>(QStringLiteral("connectionBanner"))->text(),
             QString::fromUtf8("\u25CF  CONNECTED \u00B7 TRANSPORT OPEN"));
    device.writeDatagram(QByteArray::fromHex("a501"), QHostAddress::LocalHost, port);
    QTRY_VERIFY(!reopened.findChild<QLineEdit *>(QStringLiteral("livePacketEdit"))->text().isEmpty());
    deliverLayoutRequests();
    saveShot(&reopened, QStringLiteral("device-setup-reopened"));
}

void TestWindowLook::voiceGuideDialog()
{
    OfflineNarrationGuide guide;
    OfflineVoiceGuideDialog dialog(&guide);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    deliverLayoutRequests();
    saveShot(&dialog, QStringLiteral("voice-guide"));
    const QStringList problems = cutOffTexts(&dialog);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestWindowLook::namesInEastAsianScriptsShowAsGlyphs_data()
{
    // Two names of the same length per script: drawn as glyphs they differ,
    // drawn as missing-glyph boxes they would be the same picture.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Chinese") << QString::fromUtf8("王秀英") << QString::fromUtf8("李美玲");
    QTest::newRow("Japanese") << QString::fromUtf8("やまだ はなこ") << QString::fromUtf8("さとう みさき");
    QTest::newRow("Korean") << QString::fromUtf8("김민수") << QString::fromUtf8("이서연");
}

void TestWindowLook::namesInEastAsianScriptsShowAsGlyphs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    std::unique_ptr<CameraViewer> window = fullScreenWindow();
    QVERIFY(window);
    auto *name = window->findChild<QLabel *>(QStringLiteral("patientPrimaryName"));
    QVERIFY(name);
    showClient(*window, first);
    QTRY_COMPARE(name->text(), first);
    const QImage one = name->grab().toImage();
    showClient(*window, second);
    QTRY_COMPARE(name->text(), second);
    const QImage two = name->grab().toImage();
    QVERIFY(one != two);
}

void TestWindowLook::theClientLineStaysOnOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << QStringLiteral("Ana Reyes");
    QTest::newRow("long, Latin") << QStringLiteral("Maria Lourdes Santos-Villanueva de la Paz Reyes y Mendoza");
    QTest::newRow("long, Arabic and Latin")
        << QString::fromUtf8("عبد الرحمن بن محمد الأنصاري Santos-Villanueva de la Cruz");
    QTest::newRow("Vietnamese with marks") << QString::fromUtf8("NGUYỄN THỊ BÍCH NGỌC TRẦN LÊ PHẠM HOÀNG");
}

void TestWindowLook::theClientLineStaysOnOneLine()
{
    QFETCH(QString, name);
    std::unique_ptr<CameraViewer> window = fullScreenWindow();
    QVERIFY(window);
    auto *line = window->findChild<QLabel *>(QStringLiteral("vornClientContextLabel"));
    QVERIFY(line);
    showClient(*window, name);
    // The scanner page comes to the front once the workspace mode is applied.
    QTRY_VERIFY(line->isVisible());
    QTRY_VERIFY(line->text().startsWith(QStringLiteral("CLIENT · ")));
    window->grab().save(QStringLiteral(VORNEXA_TEST_BIN_DIR "/client-line-%1-%2.png")
                            .arg(sizeName(), QString::fromLatin1(QTest::currentDataTag())
                                                 .remove(QLatin1Char(','))
                                                 .replace(QLatin1Char(' '), QLatin1Char('-'))));

    // One line, whole in its width; the words after the name stay whole.
    const QFontMetrics metrics(line->font());
    QVERIFY(!line->wordWrap());
    QVERIFY2(line->height() < 2 * metrics.lineSpacing(), qPrintable(QString::number(line->height())));
    QVERIFY2(metrics.horizontalAdvance(line->text()) <= line->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px text in %2 px")
                            .arg(metrics.horizontalAdvance(line->text()))
                            .arg(line->contentsRect().width())));
    QVERIFY2(line->text().endsWith(QStringLiteral("    •    FEMALE PROFILE")), qPrintable(line->text()));
    // A name cut to its room ends in "…" and is read whole in the tooltip.
    QString shown = line->text().mid(QStringLiteral("CLIENT · ").size());
    shown.chop(QStringLiteral("    •    FEMALE PROFILE").size());
    // The marks that keep the name's own direction, and the joiner that
    // keeps a cut Arabic letter in its joined form, are not drawn.
    shown.remove(QChar(0x200E)).remove(QChar(0x2068)).remove(QChar(0x2069)).remove(QChar(0x200D));
    // The active client's name is kept in capitals.
    const QString active = window->activeClient()->name;
    QCOMPARE(active, name.toUpper());
    if (shown == active) {
        QVERIFY(line->toolTip().isEmpty());
    } else {
        QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
        QVERIFY2(active.startsWith(shown.chopped(1).trimmed()), qPrintable(shown));
        QCOMPARE(line->toolTip(), active);
    }
}

VORNEXA_TEST_MAIN_WIDGETS(TestWindowLook)
#include "tst_windowlook.moc"
