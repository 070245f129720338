// What the keyboard does is what the theme draws: the Exit question's
// default button, the one Enter presses, is the one drawn filled; and every
// control of the consent checklist and the client intake that takes the
// keyboard focus shows it as a ring in the theme's focus colour, 2 px wide.

#include "TestSupport.h"

#include "storage/Branding.h"
#include "storage/ClientIntakeRecord.h"
#include "workspace/BoxMessagePresenter.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/ClinicTheme.h"
#include "workspace/DisclaimerDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>

namespace {

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The share of a button's face (its middle row, inside the rounding) in the
// given colour.
double faceShare(QAbstractButton *button, const QColor &colour)
{
    const QImage face = button->grab().toImage();
    const int y = face.height() / 2;
    int inColour = 0;
    int all = 0;
    for (int x = face.width() / 6; x < face.width() * 5 / 6; ++x, ++all) {
        if (near(face.pixelColor(x, y), colour, 6))
            ++inColour;
    }
    return all ? double(inColour) / all : 0.0;
}

// The colours the theme rings a focused control in: the input focus and
// the button focus ring, both from the branding's accent.
QList<QColor> focusColours()
{
    const QColor accent = clinicAccentColor(loadBranding().accentColor);
    return {accent, accent.lighter(118)};
}

// Pixels of the control, as drawn, in one of the focus colours.
int focusPixels(QWidget *widget)
{
    const QImage shot = widget->grab().toImage();
    const QList<QColor> colours = focusColours();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (std::any_of(colours.cbegin(), colours.cend(),
                            [&pixel](const QColor &colour) { return near(pixel, colour, 10); }))
                ++count;
        }
    }
    return count;
}

// Goes round the dialog's focus chain as Tab does and checks every control
// the focus can land on: drawn focused it shows a ring in the focus colour
// of about 2 px all round, which it does not show without the focus.
QStringList controlsWithoutAVisibleFocus(QDialog *dialog, int *visited)
{
    QStringList missing;
    *visited = 0;
    for (QWidget *widget = dialog->nextInFocusChain(); widget != dialog; widget = widget->nextInFocusChain()) {
        if (!widget->isVisibleTo(dialog) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)
            || widget->focusProxy())
            continue;
        ++*visited;
        widget->setFocus(Qt::TabFocusReason);
        if (!widget->hasFocus()) {
            missing << QStringLiteral("%1 %2 takes no focus")
                           .arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
            continue;
        }
        // A tab bar shows its focus on the current tab.
        QRect area = widget->rect();
        if (auto *tabs = qobject_cast<QTabBar *>(widget))
            area = tabs->tabRect(tabs->currentIndex());
        const int perimeter = 2 * (area.width() + area.height());
        const int withFocus = focusPixels(widget);
        widget->clearFocus();
        const int withoutFocus = focusPixels(widget);
        // A ring of 2 px all round, less what the rounded corners take.
        if (withFocus - withoutFocus < perimeter * 3 / 2) {
            missing << QStringLiteral("%1 %2 (%3x%4): %5 ring pixels, %6 without focus")
                           .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(withFocus)
                           .arg(withoutFocus);
        }
    }
    return missing;
}

} // namespace

class KeyboardLookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        installClinicTheme(qApp);
        applyClinicTheme(qApp);
    }
    void theExitQuestionDrawsTheButtonEnterPressesAsTheDefault();
    void consentChecklistShowsWhereTheFocusIs();
    void clientIntakeShowsWhereTheFocusIs();
};

void KeyboardLookTest::theExitQuestionDrawsTheButtonEnterPressesAsTheDefault()
{
    const QColor filled = clinicBrandColor(loadBranding().primaryColor);
    QString why;
    QTimer::singleShot(0, [&why, filled] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            why = QStringLiteral("no question came up");
            return;
        }
        QAbstractButton *cancel = box->button(QMessageBox::Cancel);
        QAbstractButton *yes = box->button(QMessageBox::Yes);
        if (box->defaultButton() != cancel)
            why = QStringLiteral("Cancel is not the default");
        else if (faceShare(cancel, filled) < 0.5)
            why = QStringLiteral("Cancel is not drawn filled");
        else if (faceShare(yes, filled) > 0.1)
            why = QStringLiteral("Yes is drawn filled too");
        // Enter answers with the button drawn as the default.
        QTest::keyClick(box, Qt::Key_Return);
        if (box->isVisible())
            box->reject();
    });
    BoxMessagePresenter presenter;
    const bool yes = presenter.confirm(QStringLiteral("Exit VORNEXA"),
                                       QStringLiteral("Close the wellness consultation workspace?"), nullptr);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(!yes);
}

void KeyboardLookTest::consentChecklistShowsWhereTheFocusIs()
{
    DisclaimerDialog checklist(nullptr);
    checklist.show();
    QVERIFY(QTest::qWaitForWindowActive(&checklist, vornexa::test::waitBoundMs()));
    // Ticked, the boxes are filled; "Confirm and Continue" takes the focus
    // once they all are.
    const QList<QAbstractButton *> buttons = checklist.findChildren<QAbstractButton *>();
    for (QAbstractButton *box : buttons) {
        if (box->isCheckable())
            box->setChecked(true);
    }
    int visited = 0;
    const QStringList missing = controlsWithoutAVisibleFocus(&checklist, &visited);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    // The ten boxes and the four buttons.
    QCOMPARE(visited, 14);
}

void KeyboardLookTest::clientIntakeShowsWhereTheFocusIs()
{
    ActiveClient active;
    ClientRecordDialog intake(ClientRecordDialog::Mode::NewRecord, &active);
    intake.resize(1100, 720);
    intake.show();
    QVERIFY(QTest::qWaitForWindowActive(&intake, vornexa::test::waitBoundMs()));
    // Each page of the intake in turn.
    auto *pages = intake.findChild<QTabWidget *>();
    QVERIFY(pages);
    int visited = 0;
    QStringList missing;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        int onPage = 0;
        const QStringList missingOnPage = controlsWithoutAVisibleFocus(&intake, &onPage);
        for (const QString &control : missingOnPage)
            missing << pages->tabText(page) + QStringLiteral(": ") + control;
        visited += onPage;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    // The fields of every page, the page tabs and the buttons.
    QVERIFY2(visited >= 40, qPrintable(QString::number(visited)));
}

VORNEXA_TEST_MAIN_WIDGETS(KeyboardLookTest)
#include "tst_keyboardlook.moc"
