#include "workspace/ClinicTheme.h"
#include "workspace/FlowLayout.h"
#include "workspace/SystemMonitorWidget.h"
#include "workspace/WorkflowStepper.h"

#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Whether a colour occurs anywhere inside a widget's area of the shot.
bool showsColour(const QImage &shot, QWidget *window, QWidget *widget, const QString &colour, qreal ratio)
{
    const QRect area(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (shot.pixelColor(x, y).name().compare(colour, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

// A sample window with the theme applied, grabbed from the real X display.
class TestThemeScreenshot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowAndPrimaryButtonColours();
};

void TestThemeScreenshot::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (scripts/test.sh provides one)");
    installClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
    applyClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestThemeScreenshot::windowAndPrimaryButtonColours()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Theme sample"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(24, 24, 24, 24);

    auto *eyebrow = new QLabel(QStringLiteral("CLIENT SESSION"));
    eyebrow->setProperty("role", QStringLiteral("eyebrow"));
    auto *title = new QLabel(QStringLiteral("Wellness consultation"));
    title->setProperty("role", QStringLiteral("title"));
    auto *subtitle = new QLabel(QStringLiteral("Educational wellness information only."));
    subtitle->setProperty("role", QStringLiteral("subtitle"));
    layout->addWidget(eyebrow);
    layout->addWidget(title);
    layout->addWidget(subtitle);

    auto *stepper = new WorkflowStepper;
    stepper->setCurrentStep(2);
    layout->addWidget(stepper);

    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *cardLayout = new QVBoxLayout(card);
    auto *name = new QLineEdit;
    name->setPlaceholderText(QStringLiteral("Client name"));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Female"), QStringLiteral("Male")});
    auto *typed = new QLineEdit(QStringLiteral("Ada Lovelace"));
    cardLayout->addWidget(name);
    cardLayout->addWidget(typed);
    cardLayout->addWidget(combo);
    auto *statusRow = new FlowLayout(nullptr, 0, 6, 6);
    for (const char *role : {"statusSuccess", "statusWarning", "statusInfo", "statusError"}) {
        auto *pill = new QLabel(QString::fromLatin1(role).mid(6).toUpper());
        pill->setProperty("role", QString::fromLatin1(role));
        statusRow->addWidget(pill);
    }
    cardLayout->addLayout(statusRow);
    layout->addWidget(card);

    auto *buttons = new FlowLayout(nullptr, 0, 8, 8);
    auto *primary = new QPushButton(QStringLiteral("Save report"));
    primary->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(primary);
    for (const char *caption : {"Cancel", "Delete record", "Next"}) {
        auto *button = new QPushButton(QString::fromLatin1(caption));
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    auto *tonal = new QPushButton(QStringLiteral("Replay"));
    tonal->setProperty("variant", QStringLiteral("tonal"));
    tonal->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(tonal);
    layout->addLayout(buttons);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("vornMainWorkspace"));
    panel->setMinimumHeight(110);
    auto *panelLayout = new QHBoxLayout(panel);
    auto *monitor = new SystemMonitorWidget;
    monitor->setMinimumSize(240, 100);
    monitor->updateMetrics();
    panelLayout->addStretch();
    panelLayout->addWidget(monitor);
    layout->addWidget(panel);

    window.resize(760, 620);
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);

    QScreen *screen = window.windowHandle()->screen();
    QPixmap pixmap = screen->grabWindow(window.winId());
    QVERIFY(!pixmap.isNull());
    const QImage shot = pixmap.toImage();
    const QString path = QStringLiteral(VORNEXA_TEST_BIN_DIR "/theme-sample.png");
    QVERIFY(shot.save(path));
    qInfo().noquote() << "Saved" << QDir::toNativeSeparators(path);
    const qreal ratio = pixmap.devicePixelRatio();

    // The window's own background is the palette's window colour.
    QCOMPARE(shot.pixelColor(QPoint(6, 6) * ratio).name().toUpper(), QStringLiteral("#F3F6F4"));

    // A primary button is filled with the brand colour (inside its border and
    // left of its icon and text).
    QCOMPARE(primary->property("variant").toString(), QStringLiteral("primary"));
    const QPoint inside = primary->mapTo(&window, QPoint(4, primary->height() / 2));
    QCOMPARE(shot.pixelColor(inside * ratio).name().toUpper(), QStringLiteral("#3D8050"));

    // Typed text is dark; a placeholder hint is quieter, not like typed text.
    QVERIFY(showsColour(shot, &window, typed, QStringLiteral("#293D31"), ratio));
    QVERIFY(!showsColour(shot, &window, typed, QStringLiteral("#829187"), ratio));
    QVERIFY(showsColour(shot, &window, name, QStringLiteral("#829187"), ratio));
    QVERIFY(!showsColour(shot, &window, name, QStringLiteral("#293D31"), ratio));

    // A danger button is red, a secondary one white.
    QPushButton *cancel = nullptr;
    QPushButton *danger = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Cancel"))
            cancel = button;
        else if (button->text() == QLatin1String("Delete record"))
            danger = button;
    }
    QVERIFY(cancel && danger);
    QCOMPARE(shot.pixelColor(cancel->mapTo(&window, QPoint(4, cancel->height() / 2)) * ratio)
                 .name().toUpper(),
             QStringLiteral("#FFFFFF"));
    QCOMPARE(shot.pixelColor(danger->mapTo(&window, QPoint(4, danger->height() / 2)) * ratio)
                 .name().toUpper(),
             QStringLiteral("#B83A4B"));
}

VORNEXA_TEST_MAIN_WIDGETS(TestThemeScreenshot)
#include "tst_themescreenshot.moc"
