#include "charts/FlowLayout.h"
#include "workspace/ClinicTheme.h"
#include "workspace/SystemMonitorWidget.h"
#include "workspace/WorkflowStepper.h"

#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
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

// Lays out and paints what the window has pending at once, as the next
// turns of the event loop would, so the display holds it as shown.
void paintNow(QWidget *window)
{
    QCoreApplication::sendPostedEvents();
    window->repaint();
}

// Shows the window at the top left and grabs it from the X display.
QImage grabShown(QWidget *window, const QString &name, qreal *ratio)
{
    window->move(0, 0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window, vornexa::test::waitBoundMs()))
        return QImage();
    paintNow(window);
    const QPixmap pixmap = window->windowHandle()->screen()->grabWindow(window->winId());
    *ratio = pixmap.devicePixelRatio();
    const QImage shot = pixmap.toImage();
    const QString path = QStringLiteral(VORNEXA_TEST_BIN_DIR "/%1.png").arg(name);
    if (shot.save(path))
        qInfo().noquote() << "Saved" << QDir::toNativeSeparators(path);
    return shot;
}

// Whether a colour close to the given one (each channel within tolerance)
// occurs inside a rectangle of the window (window coordinates).
bool showsColourNear(const QImage &shot, const QRect &rect, const QColor &colour, int tolerance, qreal ratio)
{
    const QRect area(rect.topLeft() * ratio, rect.size() * ratio);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
                && qAbs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

// The darkest grey level inside a rectangle of the window.
int darkestGrey(const QImage &shot, const QRect &rect, qreal ratio)
{
    const QRect area(rect.topLeft() * ratio, rect.size() * ratio);
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = qMin(darkest, qGray(shot.pixel(x, y)));
    }
    return darkest;
}

// How many pixels lie between the first and the last column with dark ink
// inside a rectangle of the window.
int inkWidth(const QImage &shot, const QRect &rect, qreal ratio)
{
    const QRect area(rect.topLeft() * ratio, rect.size() * ratio);
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(shot.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? 0 : qRound((last - first + 1) / ratio);
}

QTabWidget *captionTabs(int current)
{
    auto *tabs = new QTabWidget;
    tabs->tabBar()->setUsesScrollButtons(true);
    for (const char *caption : {"Client details", "Measures", "Lifestyle answers", "Diabetes screening", "Personalize",
                                "Concerns", "Background"})
        tabs->addTab(new QLabel(QString::fromLatin1(caption)), QString::fromLatin1(caption));
    tabs->setCurrentIndex(current);
    return tabs;
}

} // namespace

// A sample window with the theme applied, grabbed from the real X display.
class TestThemeScreenshot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowAndPrimaryButtonColours();
    void selectedTabCaptionIsWhole_data();
    void selectedTabCaptionIsWhole();
    void tabScrollArrowsAreDrawn();
    void statusLabelColours();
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
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    paintNow(&window);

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
    QCOMPARE(shot.pixelColor(cancel->mapTo(&window, QPoint(4, cancel->height() / 2)) * ratio).name().toUpper(),
             QStringLiteral("#FFFFFF"));
    QCOMPARE(shot.pixelColor(danger->mapTo(&window, QPoint(4, danger->height() / 2)) * ratio).name().toUpper(),
             QStringLiteral("#B83A4B"));
}

void TestThemeScreenshot::selectedTabCaptionIsWhole_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("documentMode");
    QTest::newRow("long caption, document mode") << 3 << true;
    QTest::newRow("long caption, framed") << 2 << false;
    QTest::newRow("first tab") << 0 << false;
}

void TestThemeScreenshot::selectedTabCaptionIsWhole()
{
    QFETCH(int, current);
    QFETCH(bool, documentMode);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QTabWidget *tabs = captionTabs(current);
    tabs->setDocumentMode(documentMode);
    layout->addWidget(tabs);
    window.resize(1100, 160); // every tab fits: no scroll arrows over the captions
    qreal ratio = 1;
    const QImage shot = grabShown(&window, QStringLiteral("theme-tabs-%1").arg(current), &ratio);
    QVERIFY(!shot.isNull());

    QTabBar *bar = tabs->tabBar();
    for (QToolButton *arrow : bar->findChildren<QToolButton *>())
        QVERIFY(!arrow->isVisible());
    const QRect tab(bar->mapTo(&window, bar->tabRect(current).topLeft()), bar->tabRect(current).size());
    QVERIFY(tab.width() > 40);

    // The caption is drawn: dark ink in the middle of the tab ...
    const QRect middle(tab.left() + 14, tab.top() + 2, tab.width() - 28, tab.height() - 6);
    QVERIFY(darkestGrey(shot, middle, ratio) < 120);
    // ... and all of it: the caption as the style draws it for a selected
    // tab with room to spare is no wider than in the tab itself. A caption
    // drawn heavier than it was measured would be cut off at both ends.
    QStyleOptionTab option;
    option.initFrom(bar);
    option.shape = bar->shape();
    option.text = bar->tabText(current);
    option.state |= QStyle::State_Selected;
    option.position = QStyleOptionTab::Middle;
    option.rect = QRect(0, 0, tab.width() + 200, tab.height());
    QImage free(option.rect.size(), QImage::Format_ARGB32);
    free.fill(Qt::white);
    {
        QPainter painter(&free);
        bar->style()->drawControl(QStyle::CE_TabBarTabLabel, &option, &painter, bar);
    }
    const int freeInk = inkWidth(free, QRect(QPoint(0, 0), free.size()), 1);
    const int tabInk = inkWidth(shot, middle.adjusted(-14, 0, 14, 0), ratio);
    QVERIFY(freeInk > 40);
    QVERIFY2(tabInk >= freeInk - 1,
             qPrintable(QStringLiteral("%1 of %2 px of the caption shown").arg(tabInk).arg(freeInk)));
    // The selected tab is marked by the brand underline.
    QVERIFY(showsColourNear(shot, QRect(tab.left() + 10, tab.bottom() - 3, tab.width() - 20, 4),
                            QColor(QStringLiteral("#3D8050")), 6, ratio));
}

void TestThemeScreenshot::tabScrollArrowsAreDrawn()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QTabWidget *tabs = captionTabs(0);
    layout->addWidget(tabs);
    window.resize(420, 160);
    qreal ratio = 1;
    const QImage shot = grabShown(&window, QStringLiteral("theme-tab-arrows"), &ratio);
    QVERIFY(!shot.isNull());

    QToolButton *left = tabs->tabBar()->findChild<QToolButton *>(QStringLiteral("ScrollLeftButton"));
    QToolButton *right = tabs->tabBar()->findChild<QToolButton *>(QStringLiteral("ScrollRightButton"));
    QVERIFY(left && right);
    QVERIFY(left->isVisible() && right->isVisible());
    QVERIFY(!left->isEnabled()); // at the first tab
    QVERIFY(right->isEnabled());

    const auto area = [&window](QWidget *w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    // The usable arrow: a framed white button with a dark green chevron.
    QVERIFY(showsColourNear(shot, area(right), QColor(QStringLiteral("#FFFFFF")), 0, ratio));
    QVERIFY(showsColourNear(shot, area(right), QColor(QStringLiteral("#9FBAA3")), 8, ratio));
    QVERIFY(showsColourNear(shot, area(right), QColor(QStringLiteral("#2F7246")), 24, ratio));
    QVERIFY(darkestGrey(shot, area(right), ratio) < 120);
    // The arrow with nowhere to go is drawn, but quieter.
    QVERIFY(darkestGrey(shot, area(left), ratio) > 150);
    QVERIFY(showsColourNear(shot, area(left), QColor(QStringLiteral("#B4C5B7")), 24, ratio));
}

void TestThemeScreenshot::statusLabelColours()
{
    // Like the voice guide dialog: its own look kept, status in a white card.
    QDialog dialog;
    dialog.setProperty("preserveLocalTheme", true);
    auto *layout = new QVBoxLayout(&dialog);
    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *cardLayout = new QVBoxLayout(card);
    auto *ready = new QLabel(QStringLiteral("Ready and verified"));
    ready->setProperty("status", QStringLiteral("ready"));
    auto *warning = new QLabel(QStringLiteral("Narration pack unavailable"));
    warning->setProperty("status", QStringLiteral("warning"));
    cardLayout->addWidget(ready);
    cardLayout->addWidget(warning);
    layout->addWidget(card);
    dialog.resize(420, 160);
    qreal ratio = 1;
    const QImage shot = grabShown(&dialog, QStringLiteral("theme-status-labels"), &ratio);
    QVERIFY(!shot.isNull());

    const auto area = [&dialog](QWidget *w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
    QVERIFY(showsColourNear(shot, area(ready), QColor(QStringLiteral("#2F7550")), 10, ratio));
    QVERIFY(!showsColourNear(shot, area(ready), QColor(QStringLiteral("#8A641F")), 10, ratio));
    QVERIFY(showsColourNear(shot, area(warning), QColor(QStringLiteral("#8A641F")), 10, ratio));
    QVERIFY(!showsColourNear(shot, area(warning), QColor(QStringLiteral("#2F7550")), 10, ratio));
    // On the card's white.
    QVERIFY(showsColourNear(shot, area(ready), QColor(QStringLiteral("#FFFFFF")), 0, ratio));
}

VORNEXA_TEST_MAIN_WIDGETS(TestThemeScreenshot)
#include "tst_themescreenshot.moc"
