// Every state of the workspace's controls can be seen: the icons of checked
// toolbar buttons against their checked fill (a contrast table and the
// painted buttons), the check of the Smooth scrolling switch in the reading
// menu, and a rail position label that keeps its width from section to
// section.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/ResultsColors.h"
#include "results/ResultsConstants.h"
#include "results/StateIcons.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

const QString kOrganisation = QStringLiteral("Test Clinic");

std::unique_ptr<ResultWorkspaceDialog> buildWorkspace(RecordingContext *workstation)
{
    ResultWorkspaceContext context;
    context.record = resultFixture(QStringLiteral("full"));
    context.completed = true;
    context.workstation = workstation;
    context.preferencesOrganisation = kOrganisation;
    return ResultWorkspaceDialog::build(context);
}

// The background a rule of the window style sheet gives, or an invalid colour.
QColor styleSheetBackground(const QString &selector)
{
    const QRegularExpression rule(QRegularExpression::escape(selector)
                                  + QStringLiteral("\\s*\\{[^}]*background:\\s*(#[0-9A-Fa-f]{6})"));
    const QRegularExpressionMatch match = rule.match(ResultWorkspaceDialog::windowStyleSheet());
    return match.hasMatch() ? QColor(match.captured(1)) : QColor();
}

// How many pixels of the image reach the ratio against the colour.
int pixelsContrasting(const QImage &image, const QColor &against, double ratio)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (StateIcons::contrastRatio(QColor(image.pixel(x, y)), against) >= ratio)
                ++count;
    return count;
}

} // namespace

class WorkspaceStatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The workspace's file icons are installed beside the program.
    void initTestCase() { QVERIFY(QDir::setCurrent(QStringLiteral(VORNEXA_BIN_DIR))); }
    void cleanup() { QSettings(kOrganisation, QStringLiteral("ReportPreferences")).clear(); }
    void contrastRatiosFollowTheGuidelines_data();
    void contrastRatiosFollowTheGuidelines();
    void checkedToolbarIconsStandOutFromTheirFill_data();
    void checkedToolbarIconsStandOutFromTheirFill();
    void theSmoothScrollingSwitchShowsItsCheck();
    void theRailPositionKeepsItsWidthFromSectionToSection();
};

void WorkspaceStatesTest::contrastRatiosFollowTheGuidelines_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << "#000000"
                                    << "#FFFFFF" << 21.0;
    QTest::newRow("same colour") << "#397B80"
                                 << "#397B80" << 1.0;
    QTest::newRow("order does not matter") << "#FFFFFF"
                                           << "#777777" << 4.48;
    QTest::newRow("white on the checked teal") << "#FFFFFF"
                                               << "#275963" << 7.79;
    // The icon as it was: dark green on the checked teal.
    QTest::newRow("dark green on the checked teal") << "#2F7246"
                                                    << "#275963" << 1.34;
}

void WorkspaceStatesTest::contrastRatiosFollowTheGuidelines()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(StateIcons::contrastRatio(QColor(first), QColor(second)) - ratio) < 0.05,
             qPrintable(QString::number(StateIcons::contrastRatio(QColor(first), QColor(second)))));
}

void WorkspaceStatesTest::checkedToolbarIconsStandOutFromTheirFill_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::newRow("Client View") << "vornPresentationMode";
    QTest::newRow("Focus areas only") << "vornFocusFilter";
}

void WorkspaceStatesTest::checkedToolbarIconsStandOutFromTheirFill()
{
    QFETCH(QString, objectName);
    const QColor fill = styleSheetBackground(QStringLiteral("QPushButton#%1:checked").arg(objectName));
    QVERIFY(fill.isValid());
    const QColor icon(QLatin1String(vornexa::results::colors::icons::kOnFill));
    QVERIFY(StateIcons::contrastRatio(icon, fill) >= 3.0);

    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = buildWorkspace(&workstation);
    QVERIFY(dialog);
    dialog->resize(1366, 768);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    auto *button = dialog->findChild<QPushButton *>(objectName);
    QVERIFY(button);
    button->setChecked(true);
    QVERIFY(button->isChecked());

    // The checked form of the icon is drawn in the light colour only.
    const QImage checked = button->icon().pixmap(button->iconSize(), QIcon::Normal, QIcon::On).toImage();
    int opaque = 0;
    for (int y = 0; y < checked.height(); ++y) {
        for (int x = 0; x < checked.width(); ++x) {
            const QColor pixel = checked.pixelColor(x, y);
            if (pixel.alpha() < 128)
                continue;
            ++opaque;
            QVERIFY2(StateIcons::contrastRatio(QColor(pixel.rgb()), fill) >= 3.0, qPrintable(pixel.name()));
        }
    }
    QVERIFY(opaque > 20);

    // On screen: the icon's part of the button holds light pixels beside
    // the white text, and the plain icon stays for the unchecked state.
    const auto iconBandContrasts = [button, fill] {
        const QImage painted = button->grab().toImage();
        return pixelsContrasting(painted.copy(0, 0, painted.width() / 3, painted.height()), fill, 3.0);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(iconBandContrasts() > 20, qPrintable(objectName), vornexa::test::waitBoundMs());
    const QImage plain = button->icon().pixmap(button->iconSize(), QIcon::Normal, QIcon::Off).toImage();
    QVERIFY(plain != checked);
}

void WorkspaceStatesTest::theSmoothScrollingSwitchShowsItsCheck()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = buildWorkspace(&workstation);
    QVERIFY(dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QAction *smooth = dialog->smoothScrollingAction();
    QVERIFY(smooth->isCheckable());
    // The action keeps its icon; the menu shows the check in its place.
    QVERIFY(!smooth->icon().isNull());
    QMenu *menu = dialog->textSizeButton()->menu();
    QVERIFY(menu);
    menu->popup(QPoint(40, 40));
    QVERIFY(QTest::qWaitForWindowExposed(menu, vornexa::test::waitBoundMs()));
    const QRect row = menu->actionGeometry(smooth);
    const auto checkColumn = [menu, row] {
        return menu->grab(QRect(row.left(), row.top(), row.height() + 8, row.height())).toImage();
    };
    smooth->setChecked(true);
    const QImage on = checkColumn();
    smooth->setChecked(false);
    const QImage off = checkColumn();
    QVERIFY(on != off);
    // Unchecked, the column is an empty box, not the reload icon's colours.
    const QColor background = off.pixelColor(1, 1);
    int coloured = 0;
    for (int y = 0; y < off.height(); ++y)
        for (int x = 0; x < off.width(); ++x)
            if (off.pixelColor(x, y).hsvSaturation() > 80 && off.pixelColor(x, y) != background)
                ++coloured;
    QVERIFY2(coloured < 10, qPrintable(QString::number(coloured)));
    menu->close();
}

void WorkspaceStatesTest::theRailPositionKeepsItsWidthFromSectionToSection()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = buildWorkspace(&workstation);
    QVERIFY(dialog);
    dialog->resize(1366, 768);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QLabel *position = dialog->positionLabel();
    QWidget *language = dialog->findChild<QWidget *>(QStringLiteral("vornReportLanguage"));
    QVERIFY(position && language);
    const int width = position->width();
    const int languageLeft = language->x();
    for (QPushButton *section : dialog->sectionButtons()) {
        section->click();
        QTRY_VERIFY(position->text().contains(QStringLiteral("SECTION")));
        QApplication::processEvents();
        QCOMPARE(position->width(), width);
        QCOMPARE(language->x(), languageLeft);
        // The text fits whole.
        QVERIFY(position->fontMetrics().horizontalAdvance(position->text()) <= position->contentsRect().width());
    }
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceStatesTest)
#include "tst_workspacestates.moc"
