// The main window under the application theme as start-up sets it up: the
// theme's rules reach the widgets they are written for.

#include "TestSupport.h"

#include "storage/Branding.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTest>

namespace {

// The badge colour of each console state.
QColor consoleBadgeColour(const QString &state)
{
    static const QHash<QString, QColor> colours{{"offline", QColor("#4A2028")},   {"standby", QColor("#49391B")},
                                                {"attention", QColor("#49391B")}, {"preparing", QColor("#16453A")},
                                                {"ready", QColor("#17482B")},     {"running", QColor("#7BE09A")},
                                                {"complete", QColor("#A1E7B2")}};
    return colours.value(state);
}

} // namespace

class TestWorkspaceLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void consoleStateLabelWearsItsStateColour();
    void compactScannerShrinksTheWorkspaceTitle();

private:
    std::unique_ptr<CameraViewer> window;
};

void TestWorkspaceLook::initTestCase()
{
    installClinicTheme(qApp);
    loadWorkstationSettings();
    applyBrandingGlobals();
    applyClinicTheme(qApp);
    window = std::make_unique<CameraViewer>();
    window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), vornexa::test::waitBoundMs()));
}

void TestWorkspaceLook::consoleStateLabelWearsItsStateColour()
{
    auto *label = window->findChild<QLabel *>("vornActivityStateLabel");
    QVERIFY(label);
    // The console sits in the left column, outside the scanner panel.
    QVERIFY(!window->findChild<QWidget *>("vornMainWorkspace")->isAncestorOf(label));

    // Every state the window sets; the label is re-polished on each change.
    const QList<QString> states{"offline", "attention", "preparing", "ready", "running", "complete"};
    for (const QString &state : states) {
        label->setProperty("consoleState", state);
        label->style()->unpolish(label);
        label->style()->polish(label);
        const QImage picture = label->grab().toImage();
        // Inside the border and the rounded corner, left of the text.
        const QColor seen = picture.pixelColor(4 * picture.devicePixelRatio(), picture.height() / 2);
        QVERIFY2(seen == consoleBadgeColour(state),
                 qPrintable(state + ": " + seen.name() + " instead of " + consoleBadgeColour(state).name()));
    }
}

void TestWorkspaceLook::compactScannerShrinksTheWorkspaceTitle()
{
    QWidget *workspace = window->findChild<QWidget *>("vornMainWorkspace");
    auto *title = window->findChild<QLabel *>("vornWorkspaceTitle");
    QVERIFY(workspace && title);

    // A scanner column narrower than 610 px is compact.
    window->resize(900, 640);
    QTRY_VERIFY(workspace->property("compact").toBool());
    // The window re-polishes the panel itself when it turns compact; its
    // labels take the panel's new state when they are polished again.
    title->style()->unpolish(title);
    title->style()->polish(title);
    QCOMPARE(title->font().pointSizeF(), 15.0);

    window->resize(1900, 1000);
    QTRY_VERIFY(!workspace->property("compact").toBool());
    title->style()->unpolish(title);
    title->style()->polish(title);
    QVERIFY(title->font().pointSizeF() > 15.0);
}

VORNEXA_TEST_MAIN_WIDGETS(TestWorkspaceLook)
#include "tst_workspacelook.moc"
