// The result workspace's keys on a real display without a window manager:
// F11 switches to windowed and back to full screen, the window taking the
// windowed size and the whole screen each time, and Alt+1-8 jump to their
// sections after each switch, wherever the focus is in the window: on a
// control of the page, on the window itself, or nowhere.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/ReportTextScale.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QWindow>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

enum class Focus { PageControl, Window, Nothing };

void placeFocus(ResultWorkspaceDialog *dialog, Focus focus)
{
    switch (focus) {
    case Focus::PageControl: dialog->sectionSelector()->setFocus(Qt::OtherFocusReason); break;
    case Focus::Window: dialog->setFocus(Qt::OtherFocusReason); break;
    case Focus::Nothing:
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        break;
    }
}

bool focusIsAsPlaced(ResultWorkspaceDialog *dialog, Focus focus)
{
    QWidget *focused = QApplication::focusWidget();
    switch (focus) {
    case Focus::PageControl: return focused == dialog->sectionSelector();
    case Focus::Window: return focused == dialog;
    case Focus::Nothing: return focused == nullptr;
    }
    return false;
}

} // namespace

class WorkspaceKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear(); }
    void keysAnswerAfterEverySwitchWhereverTheFocusIs_data();
    void keysAnswerAfterEverySwitchWhereverTheFocusIs();
    void enterOnAControlThatIsNoButtonKeepsFullScreen_data();
    void enterOnAControlThatIsNoButtonKeepsFullScreen();
    void escapeOnAClosedSelectorDoesWhatTheHelpSays_data();
    void escapeOnAClosedSelectorDoesWhatTheHelpSays();
};

void WorkspaceKeysTest::keysAnswerAfterEverySwitchWhereverTheFocusIs_data()
{
    QTest::addColumn<int>("focus");
    QTest::newRow("on a page control") << int(Focus::PageControl);
    QTest::newRow("on the window itself") << int(Focus::Window);
    QTest::newRow("nowhere") << int(Focus::Nothing);
}

void WorkspaceKeysTest::keysAnswerAfterEverySwitchWhereverTheFocusIs()
{
    QFETCH(int, focus);
    const Focus where = Focus(focus);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->showOnViewerScreen(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QVERIFY(QTest::qWaitForWindowActive(dialog.get(), vornexa::test::waitBoundMs()));
    QTRY_VERIFY(dialog->isFullScreen());

    const QStringList sections{"Overview",       "Wellness Drivers", "Symptom Review",    "Consultation Findings",
                               "Lifestyle Plan", "Client Profile",   "Lifestyle Systems", "47 Body Topics"};
    QStringList clicked;
    for (QPushButton *button : dialog->sectionButtons())
        connect(button, &QPushButton::clicked, this, [&clicked, button] { clicked << button->text(); });

    // The window on the display (as the X server placed it): the whole
    // screen in full screen, the windowed size otherwise, every time.
    QScreen *screen = dialog->windowHandle()->screen();
    const QRect available = screen->availableGeometry();
    const QSize windowed = windowedWorkspaceSize(&available);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->windowHandle()->geometry(), screen->geometry(), vornexa::test::waitBoundMs());

    // Windowed, full screen again, windowed again, full screen again.
    for (int press = 1; press <= 4; ++press) {
        placeFocus(dialog.get(), where);
        QVERIFY(focusIsAsPlaced(dialog.get(), where));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_F11);
        const bool fullScreen = press % 2 == 0;
        QTRY_COMPARE_WITH_TIMEOUT(dialog->isFullScreen(), fullScreen, vornexa::test::waitBoundMs());
        if (fullScreen)
            QTRY_COMPARE_WITH_TIMEOUT(dialog->windowHandle()->geometry(), screen->geometry(),
                                      vornexa::test::waitBoundMs());
        else
            QTRY_COMPARE_WITH_TIMEOUT(dialog->windowHandle()->geometry().size(), windowed,
                                      vornexa::test::waitBoundMs());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get(), vornexa::test::waitBoundMs()));

        for (int section = 0; section < sections.size(); ++section) {
            placeFocus(dialog.get(), where);
            QVERIFY(focusIsAsPlaced(dialog.get(), where));
            clicked.clear();
            QTest::keyClick(dialog->windowHandle(), Qt::Key(Qt::Key_1 + section), Qt::AltModifier);
            QTRY_COMPARE_WITH_TIMEOUT(clicked, QStringList{sections.at(section)}, vornexa::test::waitBoundMs());
        }
    }
}

void WorkspaceKeysTest::enterOnAControlThatIsNoButtonKeepsFullScreen_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
}

// Every control of the header and the toolbar that takes the focus and is no
// button (the report language and section selectors among them), the page
// and the window itself: Enter there presses no button, so the workspace
// stays full screen and open.
void WorkspaceKeysTest::enterOnAControlThatIsNoButtonKeepsFullScreen()
{
    QFETCH(int, key);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->showOnViewerScreen(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QVERIFY(QTest::qWaitForWindowActive(dialog.get(), vornexa::test::waitBoundMs()));
    QTRY_VERIFY(dialog->isFullScreen());

    QList<QWidget *> controls;
    for (const char *area : {"vornResultHeader", "vornNavigationDock"}) {
        auto *part = dialog->findChild<QWidget *>(QLatin1String(area));
        QVERIFY2(part, area);
        for (QWidget *control : part->findChildren<QWidget *>()) {
            if ((control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->isVisible() && control->isEnabled()
                && !qobject_cast<QAbstractButton *>(control))
                controls << control;
        }
    }
    QVERIFY(controls.contains(dialog->languageSelector()));
    QVERIFY(controls.contains(dialog->sectionSelector()));
    controls << dialog->scrollArea() << dialog.get();

    QStringList pressed;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this,
                [&pressed, button] { pressed << button->objectName() + QLatin1Char(' ') + button->text(); });
    int finished = 0;
    connect(dialog.get(), &QDialog::finished, this, [&finished] { ++finished; });

    for (QWidget *control : qAsConst(controls)) {
        const QString name =
            QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') + control->objectName();
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control->focusProxy() ? control->focusProxy() : control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCoreApplication::processEvents();
        QVERIFY2(pressed.isEmpty(), qPrintable(name + QStringLiteral(": pressed ") + pressed.join(", ")));
        QVERIFY2(dialog->isFullScreen(), qPrintable(name));
        QVERIFY2(dialog->isVisible() && finished == 0, qPrintable(name));
    }
    // A selector's open list closed with Escape or chosen with Enter: the
    // list takes the key, the window stays full screen and open.
    for (int closing : {int(Qt::Key_Escape), key}) {
        QComboBox *selector = dialog->sectionSelector();
        selector->setFocus(Qt::TabFocusReason);
        selector->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(static_cast<QWidget *>(selector->view()), Qt::Key(closing));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCoreApplication::processEvents();
        // (Enter on the list picks the section: its hidden section button.)
        QVERIFY2(pressed.filter(QStringLiteral("vornResult")).isEmpty(), qPrintable(pressed.join(", ")));
        QVERIFY2(dialog->isFullScreen(), closing == Qt::Key_Escape ? "Escape" : "Enter");
        QVERIFY(dialog->isVisible() && finished == 0);
    }
    // The full-screen button itself still answers Enter when it has the focus.
    QPushButton *fullScreen = dialog->fullScreenButton();
    fullScreen->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fullScreen));
    QTest::keyClick(fullScreen, Qt::Key(key));
    QTRY_VERIFY(!dialog->isFullScreen());
}

void WorkspaceKeysTest::escapeOnAClosedSelectorDoesWhatTheHelpSays_data()
{
    QTest::addColumn<QString>("selector");
    QTest::newRow("report language") << QStringLiteral("language");
    QTest::newRow("section") << QStringLiteral("section");
}

// "Esc: leave full screen; press again to close", with the focus on a
// selector whose list is closed (after a language change the focus is
// there): the first Escape leaves full screen, the second closes.
void WorkspaceKeysTest::escapeOnAClosedSelectorDoesWhatTheHelpSays()
{
    QFETCH(QString, selector);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->showOnViewerScreen(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QVERIFY(QTest::qWaitForWindowActive(dialog.get(), vornexa::test::waitBoundMs()));
    QTRY_VERIFY(dialog->isFullScreen());
    int finished = 0;
    connect(dialog.get(), &QDialog::finished, this, [&finished] { ++finished; });

    QComboBox *box = selector == QLatin1String("language") ? dialog->languageSelector() : dialog->sectionSelector();
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    QVERIFY(!box->view()->isVisible());
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isFullScreen(), vornexa::test::waitBoundMs());
    QVERIFY(dialog->isVisible());
    QCOMPARE(finished, 0);

    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    QTRY_COMPARE(finished, 1);
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceKeysTest)
#include "tst_workspacekeys.moc"
