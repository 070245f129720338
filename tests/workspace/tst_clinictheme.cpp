/*
 * Checks the clinic theme from two sides: its helper functions are called with rows of input and
 * expected output, and its polisher is watched at work on real widgets. The polisher is reached
 * either by calling ClinicTheme::polishWidget() or by showing a widget, which makes the installed
 * theme do the same work. The theme is installed once on the shared QApplication, so the tests
 * depend on one application-wide style, palette, font and sheet, and a test that disturbs these
 * has to leave the theme in place again. Several tests set the property "preserveLocalTheme" on a
 * dialog, which tells the polisher to leave most of its local look alone.
 */
#include "workspace/ClinicTheme.h"
#include "workspace/DisclaimerDialog.h"

#include "device/DeviceSetupDialog.h"
#include "device/VornConnection.h"

#include "RecordingContext.h"
#include "TestSupport.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Needed so that the enum can travel in a QVariant, which is how QTest stores the "kind" column of
// iconForCaption_data() and hands it to QFETCH.
Q_DECLARE_METATYPE(ActionIconKind)

namespace {

// The sheet's rules as (selector list, declarations), comments removed.
QList<QPair<QString, QString>> sheetRules(const QString &sheet)
{
    QString text = sheet;
    // The dot also has to match line breaks, or comments over several lines would stay. The lazy
    // quantifier stops at the first closing mark; a greedy one would swallow the rules between two
    // comments.
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QList<QPair<QString, QString>> rules;
    // Takes text without braces as the selector and the next brace pair as the body, which works
    // because these rules do not nest. "A, B { x: 1; }" gives one entry, ("A, B", "x: 1;"); a
    // selector list is not split.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("([^{}]+)\\{([^{}]*)\\}")).globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // simplified() reduces each run of white space to one blank, so the tests can compare
        // selectors and declarations exactly, however the sheet is laid out.
        rules.append({match.captured(1).simplified(), match.captured(2).simplified()});
    }
    return rules;
}

// WCAG contrast ratio of two opaque colours.
qreal contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // Undoes the gamma curve of one channel in the range 0 to 1; the weights in the next line
        // then add up to 1, so white has luminance 1 and black 0.
        const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a), lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. White
    // against black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

// QTest finds the private slots through the meta-object and runs them in the order declared here.
// A slot ending in _data is no test of its own: it fills the table for the slot of the same name,
// which then runs once per row and fetches the columns by name and type.
class TestClinicTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void installSetsStylePaletteAndFont();
    void fontFamilyChoice_data();
    void fontFamilyChoice();
    void applyKeepsDefaultsUnderTheWorkstationName();

    void iconForCaption_data();
    void iconForCaption();
    void everyIconKindHasAStandardIcon();
    void menuActionsGetIcons();
    void aCheckableMenuItemShowsItsState_data();
    void aCheckableMenuItemShowsItsState();

    void buttonPolish_data();
    void buttonPolish();

    void lightPaletteReplacement_data();
    void lightPaletteReplacement();
    void brandAndAccentClamps_data();
    void brandAndAccentClamps();
    void styleSheetCarriesBrandingAndLooks();

    void dialogFitSize_data();
    void dialogFitSize();
    void dialogShrinksOnlyTheDimensionTooLarge_data();
    void dialogShrinksOnlyTheDimensionTooLarge();

    void layoutCaps_data();
    void layoutCaps();
    void formLayoutGetsFormSpacing();
    void localStyleSheets_data();
    void localStyleSheets();
    void preserveLocalTheme_data();
    void preserveLocalTheme();

    void tabStatesKeepTheBarFont();
    void tabScrollArrowsAreVisibleControls();
    void statusLabelLooks_data();
    void statusLabelLooks();
    void consentChecklistButtonHeights_data();
    void consentChecklistButtonHeights();
    void preservedButtonKeepsItsLargerMinimum_data();
    void preservedButtonKeepsItsLargerMinimum();
    void shownDialogMinimumAgainstTheScreen_data();
    void shownDialogMinimumAgainstTheScreen();
    void deviceBannerKeepsItsOrangeWhenShown();
    void filledButtonBoxIconsTakeTheTextWhite_data();
    void filledButtonBoxIconsTakeTheTextWhite();
};

void TestClinicTheme::initTestCase()
{
    // Only installs the theme and does not call applyClinicTheme(), so that the first test can see
    // that installing alone sets the style, palette, font and sheet.
    installClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestClinicTheme::installSetsStylePaletteAndFont()
{
    // The style sheet wraps the style in a proxy; without it the base shows.
    const QString sheet = qApp->styleSheet();
    QVERIFY(!sheet.isEmpty());
    qApp->setStyleSheet(QString());
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    // Put back before going on: the sheet belongs to the whole application, and both the end of
    // this test and the later ones rely on it.
    qApp->setStyleSheet(sheet);

    const QPalette palette = QApplication::palette();
    // Rows are taken from the Active, Inactive and Disabled groups because a palette stores each
    // group separately; a colour set for one group says nothing about the others.
    const struct
    {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        const char *color;
    } expected[] = {
        {QPalette::Active, QPalette::Window, "#F3F6F4"},       {QPalette::Inactive, QPalette::Window, "#F3F6F4"},
        {QPalette::Active, QPalette::WindowText, "#263D30"},   {QPalette::Active, QPalette::ToolTipBase, "#2F7246"},
        {QPalette::Active, QPalette::Button, "#EDF3EE"},       {QPalette::Active, QPalette::BrightText, "#B94250"},
        {QPalette::Active, QPalette::Highlight, "#3D8050"},    {QPalette::Active, QPalette::PlaceholderText, "#829187"},
        {QPalette::Disabled, QPalette::Text, "#93A096"},       {QPalette::Disabled, QPalette::ButtonText, "#93A096"},
        {QPalette::Disabled, QPalette::WindowText, "#93A096"}, {QPalette::Active, QPalette::Text, "#263A2E"},
    };
    for (const auto &row : expected)
        QCOMPARE(palette.color(row.group, row.role).name().toUpper(), QString::fromLatin1(row.color));

    const QFont font = QApplication::font();
    QCOMPARE(font.pointSize(), 10);
    QCOMPARE(font.weight(), 50);
    QVERIFY(font.kerning());
    QCOMPARE(font.hintingPreference(), QFont::PreferFullHinting);
    // The expected family is worked out from the fonts on this machine instead of being fixed. At
    // least one preferred family has to be installed, since otherwise the helper returns
    // "unchanged", which is not the application's font.
    QCOMPARE(font.family(), chooseClinicFontFamily(QFontDatabase().families(), QStringLiteral("unchanged")));
    QVERIFY(!qApp->styleSheet().isEmpty());

    // The polisher is installed: a plain button shown on its own gets a look.
    QPushButton button(QStringLiteral("Remove client"));
    // show() delivers its events before it returns, so the variant can be checked at once without
    // waiting for the window to appear.
    button.show();
    QCOMPARE(button.property("variant").toString(), QStringLiteral("danger"));
}

void TestClinicTheme::fontFamilyChoice_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    // The installed list names Arial first, yet Inter is expected: the theme's order of preference
    // decides, not the order of the list.
    QTest::newRow("first preference wins") << QStringList{"Arial", "Noto Sans", "Inter"} << "Inter";
    // The result is spelled as the theme spells it, "Noto Sans", and not as the installed list has
    // it.
    QTest::newRow("case does not matter") << QStringList{"noto sans", "ARIAL"} << "Noto Sans";
    QTest::newRow("segoe before noto") << QStringList{"Noto Sans", "Segoe UI"} << "Segoe UI";
    // Names are compared as a whole, so "Inter Display" does not count as "Inter" and the search
    // goes on to Arial.
    QTest::newRow("a longer name is not a match") << QStringList{"Inter Display", "Arial"} << "Arial";
    QTest::newRow("none installed keeps the current family") << QStringList{"DejaVu Sans"} << "Current";
    QTest::newRow("empty list") << QStringList{} << "Current";
}

void TestClinicTheme::fontFamilyChoice()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QCOMPARE(chooseClinicFontFamily(installed, QStringLiteral("Current")), expected);
}

void TestClinicTheme::applyKeepsDefaultsUnderTheWorkstationName()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // The application is first given a wrong font size and a red highlight, so that the checks
    // below can pass only if applyClinicTheme() really sets both again.
    QFont big = QApplication::font();
    big.setPointSize(13);
    QApplication::setFont(big);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::All, QPalette::Highlight, Qt::red);
    QApplication::setPalette(palette);

    applyClinicTheme(app);
    QCOMPARE(QApplication::font().pointSize(), 10);
    // The red was set for all colour groups, so the Inactive group is looked at here to see that
    // more than the active one is restored.
    QCOMPARE(QApplication::palette().color(QPalette::Inactive, QPalette::Highlight).name().toUpper(),
             QStringLiteral("#3D8050"));
    QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::HighlightedText), QColor(Qt::white));
    // The installed sheet has to equal a freshly built one character for character, so building it
    // twice with the same settings must give the same text. The test also ends with the theme
    // fully applied for those that follow.
    QCOMPARE(app->styleSheet(), buildClinicStyleSheet());
}

void TestClinicTheme::iconForCaption_data()
{
    // Many captions contain words of more than one rule, so these rows fix the order in which the
    // rules are tried. Moving a rule in the theme can change the icon of a caption that seems to
    // have nothing to do with it.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<ActionIconKind>("kind");
    using K = ActionIconKind;
    QTest::newRow("mnemonic removed") << "&Delete record" << K::Trash;
    QTest::newRow("stop") << "Stop" << K::MediaStop;
    QTest::newRow("cancel") << "Cancel" << K::DialogCancel;
    QTest::newRow("exit") << "E&xit" << K::DialogClose;
    QTest::newRow("load with a blank") << "Load settings" << K::BrowserReload;
    // "upload file" contains "load " with its blank and so gets the reload icon, while "Upload"
    // alone has no blank after it and falls through to the open icon. "Load settings" matches by
    // the same rule.
    QTest::newRow("upload contains 'load '") << "Upload file" << K::BrowserReload;
    QTest::newRow("download before load") << "Downloads" << K::ArrowDown;
    QTest::newRow("upload alone opens") << "Upload" << K::DialogOpen;
    // Menu texts carry their shortcut after a tab. Only the part in front of it may be matched, or
    // letters of the shortcut could pick the icon.
    QTest::newRow("shortcut cut at the tab") << "Wellness Device Setup\tCtrl+W" << K::DetailedView;
    QTest::newRow("retry before camera") << "Retry Camera Connection" << K::BrowserReload;
    QTest::newRow("print is save") << "Thermal Printer Setup" << K::DialogSave;
    QTest::newRow("voice") << "Offline Voice Guide" << K::MediaVolume;
    QTest::newRow("uncheck before check all") << "Uncheck All" << K::DialogReset;
    QTest::newRow("continue before confirm") << "Confirm and Continue" << K::ArrowForward;
    // Outer blanks are dropped first, leaving exactly "add". "Add client" matches as a separate
    // word, but "Address" merely starts with the same letters and gets no icon.
    QTest::newRow("add alone") << "  Add  " << K::NewFolder;
    QTest::newRow("add with a word") << "Add client" << K::NewFolder;
    QTest::newRow("address is not add") << "Address" << K::None;
    QTest::newRow("open before camera") << "Open camera" << K::DialogOpen;
    QTest::newRow("camera") << "Camera" << K::Computer;
    QTest::newRow("start") << "Start 60-second scan" << K::MediaPlay;
    QTest::newRow("end session") << "End Session" << K::MediaStop;
    QTest::newRow("show full") << "Show Full Image" << K::TitleBarMaximize;
    QTest::newRow("hide") << "Hide details" << K::TitleBarMinimize;
    QTest::newRow("send before assistant") << "Send to assistant" << K::ArrowForward;
    QTest::newRow("copy") << "Copy" << K::File;
    QTest::newRow("previous") << "Previous" << K::ArrowBack;
    QTest::newRow("test connection") << "Test Connection" << K::DialogApply;
    QTest::newRow("api key") << "API Key" << K::DialogApply;
    QTest::newRow("analysis") << "Analysis" << K::MessageInformation;
    QTest::newRow("therapy") << "Therapy notes" << K::MessageInformation;
    QTest::newRow("database") << "Database" << K::Directory;
    QTest::newRow("starts with no") << "No device" << K::MessageWarning;
    QTest::newRow("not found") << "Device not found" << K::MessageWarning;
    QTest::newRow("no match") << "Something" << K::None;
    QTest::newRow("only blanks") << "   " << K::None;
    // Ampersands count as mnemonic marks and are removed, so nothing is left to match and the
    // result is the same as for an empty caption.
    QTest::newRow("only ampersands") << "&&" << K::None;
    QTest::newRow("empty") << "" << K::None;
}

void TestClinicTheme::iconForCaption()
{
    QFETCH(QString, caption);
    QFETCH(ActionIconKind, kind);
    QCOMPARE(actionIconKindForText(caption), kind);
    // The icon lookup has to agree with the kind: no icon exactly when the kind is None, and a
    // real one for every other row.
    QCOMPARE(actionIconForText(caption).isNull(), kind == ActionIconKind::None);
}

void TestClinicTheme::everyIconKindHasAStandardIcon()
{
    // Walks the enum by its integer values, so it covers the kinds from DialogCancel to
    // MessageWarning without gaps. A kind added outside these two ends is tested only once the
    // bounds are moved.
    for (int k = int(ActionIconKind::DialogCancel); k <= int(ActionIconKind::MessageWarning); ++k)
        QVERIFY2(!iconForActionKind(ActionIconKind(k)).isNull(), qPrintable(QString::number(k)));
    QVERIFY(iconForActionKind(ActionIconKind::None).isNull());
}

void TestClinicTheme::menuActionsGetIcons()
{
    QMenu menu;
    const QIcon own = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
    // The caption "Delete" would get an icon by itself, so this action shows whether an icon that
    // is already there survives.
    QAction *withIcon = menu.addAction(own, QStringLiteral("Delete"));
    QAction *plain = menu.addAction(QStringLiteral("Offline Voice Guide\tF7"));
    QAction *separator = menu.addSeparator();
    QAction *unknown = menu.addAction(QStringLiteral("Something"));
    // Switched off on purpose, so that the check below proves applyActionIcons() turns it on, even
    // for an action whose icon it keeps.
    withIcon->setIconVisibleInMenu(false);

    applyActionIcons(&menu);
    // The cache key identifies the icon's content, so an equal key means the action still has its
    // own icon and not a similar one found for its caption.
    QCOMPARE(withIcon->icon().cacheKey(), own.cacheKey());
    QVERIFY(withIcon->isIconVisibleInMenu());
    QVERIFY(!plain->icon().isNull());
    QVERIFY(plain->isIconVisibleInMenu());
    QVERIFY(separator->icon().isNull());
    QVERIFY(unknown->icon().isNull());

    // An action added later reaches the polisher through ActionAdded.
    menu.show();
    // addAction() sends its event to the menu before returning, so the icon must be there on the
    // very next line.
    QAction *later = menu.addAction(QStringLiteral("Print receipt"));
    QVERIFY(!later->icon().isNull());
    QVERIFY(later->isIconVisibleInMenu());
}

void TestClinicTheme::aCheckableMenuItemShowsItsState_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("ownIcon");
    QTest::addColumn<bool>("exclusive");
    // The reading menu's switch, with the icon the workspace gives it.
    QTest::newRow("smooth scrolling, its own icon") << QStringLiteral("Smooth scrolling") << true << false;
    // An icon the theme finds for the caption ("voice").
    QTest::newRow("an icon from its caption") << QStringLiteral("Voice captions") << false << false;
    QTest::newRow("one of a group, its own icon") << QStringLiteral("Standard text \u00b7 100%") << true << true;
}

void TestClinicTheme::aCheckableMenuItemShowsItsState()
{
    QFETCH(QString, caption);
    QFETCH(bool, ownIcon);
    QFETCH(bool, exclusive);
    QMenu menu;
    QAction *plain = menu.addAction(QApplication::style()->standardIcon(QStyle::SP_DialogHelpButton),
                                    QStringLiteral("Keyboard shortcuts"));
    // Both ways an icon can arrive are covered: set by the caller, or left out so that the theme
    // finds one for the caption when the menu is polished.
    QAction *action = ownIcon ? menu.addAction(QApplication::style()->standardIcon(QStyle::SP_BrowserReload), caption)
                              : menu.addAction(caption);
    action->setCheckable(true);
    QActionGroup group(&menu);
    if (exclusive) {
        group.addAction(action);
        group.addAction(menu.addAction(QStringLiteral("Large text \u00b7 124%")))->setCheckable(true);
    }
    // The theme polishes the menu as it opens.
    menu.popup(QPoint(40, 40));
    QVERIFY(QTest::qWaitForWindowExposed(&menu, vornexa::test::waitBoundMs()));
    QVERIFY(!action->icon().isNull());
    // The neighbour that cannot be checked must go on showing its icon, so hiding the icons of the
    // whole menu would not pass.
    QVERIFY(plain->isIconVisibleInMenu());

    // The row's check column as the menu draws it, on and off.
    const QRect row = menu.actionGeometry(action);
    const auto checkColumn = [&menu, row] {
        // Cuts out the left end of the row, 8 pixels wider than the row is high, so the pictures
        // are compared where the check mark or icon is drawn and not over the full width.
        return menu.grab(QRect(row.left(), row.top(), row.height() + 8, row.height())).toImage();
    };
    action->setChecked(true);
    const QImage on = checkColumn();
    // In an exclusive group the item is turned off by checking the other member, which is how it
    // happens in use; a single switch is simply unchecked.
    if (exclusive)
        group.actions().last()->setChecked(true);
    else
        action->setChecked(false);
    QVERIFY(!action->isChecked());
    const QImage off = checkColumn();
    QVERIFY2(on != off, "the item looks the same checked and unchecked");
    // Opened again, the menu still shows the check.
    menu.close();
    action->setChecked(true);
    menu.popup(QPoint(40, 40));
    QVERIFY(QTest::qWaitForWindowExposed(&menu, vornexa::test::waitBoundMs()));
    // The menu is opened at the same point with the same item checked, so the column must match
    // the first picture pixel for pixel. This catches a second polish that brings the icon back
    // over the check mark.
    QCOMPARE(checkColumn(), on);
    menu.close();
}

void TestClinicTheme::buttonPolish_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("presetVariant");
    // Names of boolean properties to set on the button, joined by "+"; empty sets none. In the
    // same way an empty presetVariant leaves the property unset, so the theme has to choose the
    // variant from the caption.
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("minimumHeight");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("delete is danger") << "&Delete record"
                                      << ""
                                      << ""
                                      << "danger" << 34 << true;
    QTest::newRow("stop is danger") << "  Stop  "
                                    << ""
                                    << ""
                                    << "danger" << 34 << true;
    QTest::newRow("end session is danger") << "End session"
                                           << ""
                                           << ""
                                           << "danger" << 34 << true;
    QTest::newRow("cancel is secondary") << "Cancel"
                                         << ""
                                         << ""
                                         << "secondary" << 34 << true;
    QTest::newRow("replay is secondary") << "Replay cue"
                                         << ""
                                         << ""
                                         << "secondary" << 34 << true;
    // This caption matches both groups of words. Danger has to be tested first, so that a button
    // which also discards something does not look harmless.
    QTest::newRow("danger before secondary") << "Clear and exit"
                                             << ""
                                             << ""
                                             << "danger" << 34 << true;
    QTest::newRow("others are primary") << "Save"
                                        << ""
                                        << ""
                                        << "primary" << 34 << true;
    QTest::newRow("no caption is primary") << ""
                                           << ""
                                           << ""
                                           << "primary" << 34 << false;
    QTest::newRow("preset variant kept") << "Delete"
                                         << "tonal"
                                         << ""
                                         << "tonal" << 34 << true;
    // The minimum heights are 34 by default, 36 with the workflow flag and 28 with compactAction.
    // The next row sets both flags and expects 28, so the compact flag has to be looked at first.
    QTest::newRow("workflow height") << "Next"
                                     << ""
                                     << "workflow"
                                     << "primary" << 36 << true;
    QTest::newRow("compact wins over workflow") << "Next"
                                                << ""
                                                << "compactAction+workflow"
                                                << "primary" << 28 << true;
}

void TestClinicTheme::buttonPolish()
{
    QFETCH(QString, caption);
    QFETCH(QString, presetVariant);
    QFETCH(QString, flag);
    QFETCH(QString, variant);
    QFETCH(int, minimumHeight);
    QFETCH(bool, hasIcon);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(caption);
    layout->addWidget(button);
    // A local sheet is given on purpose, because the polisher has to clear it for the theme's
    // sheet to decide the button's look.
    button->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
    if (!presetVariant.isEmpty())
        button->setProperty("variant", presetVariant);
    for (const QString &name : flag.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        button->setProperty(name.toLatin1().constData(), true);

    // Called directly on a button that has not been shown, so the checks up to window.show() see
    // the result of exactly one polish.
    ClinicTheme::polishWidget(button);
    QCOMPARE(button->property("variant").toString(), variant);
    // Only outer blanks go: "  Stop  " becomes "Stop", while "&Delete record" keeps its ampersand
    // and with it the keyboard mnemonic.
    QCOMPARE(button->text(), caption.trimmed());
    QVERIFY(button->styleSheet().isEmpty());
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->minimumHeight(), minimumHeight);
    QCOMPARE(button->iconSize(), QSize(17, 17));
    QCOMPARE(!button->icon().isNull(), hasIcon);

    // Shown again (and so polished again) nothing changes.
    window.show();
    QCOMPARE(button->property("variant").toString(), variant);
    QCOMPARE(button->minimumHeight(), minimumHeight);
}

void TestClinicTheme::lightPaletteReplacement_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first pair") << "color: #D8E7EC;"
                                << "color: #304438;";
    QTest::newRow("window background") << "background: #0B151B;"
                                       << "background: #F4F8F3;";
    QTest::newRow("last pair") << "border: 1px solid #18313B;"
                               << "border: 1px solid #294A35;";
    // Each colour has its own replacement, and all those found in a text are exchanged in one
    // call, whatever property they stand in.
    QTest::newRow("several in one rule") << "QLabel { color: #F1F7F9; background: #12352E; }"
                                         << "QLabel { color: #1D3928; background: #E5F3E8; }";
    // Only the upper-case spelling is replaced, so a style text in lower case passes through
    // unchanged.
    QTest::newRow("case sensitive") << "color: #d8e7ec;"
                                    << "color: #d8e7ec;";
    QTest::newRow("unnamed colours stay") << "color: #123456;"
                                          << "color: #123456;";
    // The conversion must leave this colour alone, whereas styleSheetCarriesBrandingAndLooks()
    // demands that the finished sheet no longer contains it; replacing it belongs to the building
    // of the sheet.
    QTest::newRow("branding tokens stay") << "background: #087F8C;"
                                          << "background: #087F8C;";
}

void TestClinicTheme::lightPaletteReplacement()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(convertToLightPalette(input), expected);
}

void TestClinicTheme::brandAndAccentClamps_data()
{
    QTest::addColumn<bool>("accent");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expectedName"); // empty: check lightness only
    // HSL lightness on Qt's scale of 0 to 255. The value -1 means that the row compares only the
    // name.
    QTest::addColumn<int>("lightness");

    QTest::newRow("brand default") << false << "#3D8050"
                                   << "#3D8050" << -1;
    QTest::newRow("brand legacy teal") << false << "#087F8C"
                                       << "#3D8050" << -1;
    QTest::newRow("brand legacy teal lower case") << false << "#087f8c"
                                                  << "#3D8050" << -1;
    QTest::newRow("brand invalid") << false << "not a colour"
                                   << "#3D8050" << -1;
    QTest::newRow("brand empty") << false << ""
                                 << "#3D8050" << -1;
    // A brand colour that is too dark goes up to 95 and not just to the lowest lightness allowed.
    // The next row shows that 75 is still accepted as it is: each channel of #4B4B4B is 0x4B = 75.
    QTest::newRow("brand nearly black raised") << false << "#0A1A10"
                                               << "" << 95;
    QTest::newRow("brand at the low edge kept") << false << "#4B4B4B"
                                                << "#4B4B4B" << 75;
    QTest::newRow("brand too light lowered") << false << "#E0F0E0"
                                             << "" << 115;
    // With eight digits Qt reads the first two as alpha, here 0x80. The alpha is dropped and the
    // remaining #3D8050 is kept.
    QTest::newRow("brand translucent made opaque") << false << "#803D8050"
                                                   << "#3D8050" << -1;
    QTest::newRow("accent default") << true << "#6FA86E"
                                    << "#6FA86E" << -1;
    QTest::newRow("accent legacy") << true << "#32B5A4"
                                   << "#6FA86E" << -1;
    // The accent has its own limits: black is raised to 110 and white lowered to 130, both lighter
    // than the values used for the brand.
    QTest::newRow("accent black raised") << true << "#000000"
                                         << "" << 110;
    QTest::newRow("accent white lowered") << true << "#FFFFFF"
                                          << "" << 130;
}

void TestClinicTheme::brandAndAccentClamps()
{
    QFETCH(bool, accent);
    QFETCH(QString, input);
    QFETCH(QString, expectedName);
    QFETCH(int, lightness);

    const QColor color = accent ? clinicAccentColor(input) : clinicBrandColor(input);
    QCOMPARE(color.alpha(), 255);
    if (!expectedName.isEmpty())
        QCOMPARE(color.name().toUpper(), expectedName);
    if (lightness >= 0) {
        QCOMPARE(color.toHsl().lightness(), lightness);
        const QColor original(input);
        // Greys have no hue, so hue and saturation are compared only for coloured input. The small
        // tolerances allow for rounding when a colour goes from HSL to whole RGB steps and back.
        if (original.toHsl().hslSaturation() > 0) {
            QVERIFY(qAbs(color.toHsl().hslHue() - original.toHsl().hslHue()) <= 1);
            QVERIFY(qAbs(color.toHsl().hslSaturation() - original.toHsl().hslSaturation()) <= 2);
        }
    }
}

void TestClinicTheme::styleSheetCarriesBrandingAndLooks()
{
    const QString blocks = clinicStyleSheetBlocks();
    // Guards the next comparison: an empty or cut-off text would also come through the conversion
    // unchanged.
    QVERIFY(blocks.size() > 10000);
    // The blocks are written in the colours they show: the conversion of the
    // old dark reference colours must not touch them.
    QCOMPARE(convertToLightPalette(blocks), blocks);

    const QString sheet = buildClinicStyleSheet();
    for (const char *token : {"#087F8C", "#066B76", "#055762", "#1698A5", "#46B7C1"})
        QVERIFY2(!sheet.contains(QLatin1String(token)), token);

    // The default colours, from which the expected hover, pressed and focus shades are worked out
    // below. The test therefore needs the branding to be at its defaults; with another brand
    // colour these texts would not be in the sheet.
    const QColor brand(QStringLiteral("#3D8050"));
    const QColor accent(QStringLiteral("#6FA86E"));
    const QString expected[] = {
        // default button, hover, pressed, focus ring and input focus
        QStringLiteral("background: #3D8050;"),
        QStringLiteral("background: %1;").arg(brand.darker(118).name().toUpper()),
        QStringLiteral("background: %1;").arg(brand.darker(138).name().toUpper()),
        QStringLiteral("border: 2px solid %1;").arg(accent.lighter(118).name().toUpper()),
        QStringLiteral("border: 2px solid #6FA86E;"),
        // a few looks that other windows rely on
        QStringLiteral("QPushButton[variant=\"danger\"]"),
        QStringLiteral("QLabel[role=\"statusWarning\"]"),
        QStringLiteral("#vornActivityStateLabel[consoleState=\"running\"]"),
        QStringLiteral("#primaryActionsHint[workflowState=\"attention\"]"),
        QStringLiteral("min-width: 420px;"),
        QStringLiteral("min-width: 96px;"),
    };
    for (const QString &text : expected)
        QVERIFY2(sheet.contains(text), qPrintable(text));
}

void TestClinicTheme::dialogFitSize_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("fit");
    // The fit is the available size less 32 in width and 48 in height: 1366 - 32 = 1334 and 768 -
    // 48 = 720.
    QTest::newRow("laptop") << QSize(1366, 768) << QSize(1334, 720);
    QTest::newRow("offscreen screen") << QSize(800, 600) << QSize(768, 552);
    QTest::newRow("full hd") << QSize(1920, 1080) << QSize(1888, 1032);
    // The result never goes below 480 x 360. Here 400 - 32 = 368 and 300 - 48 = 252 are both
    // raised to it, so the dialog may be larger than the screen.
    QTest::newRow("tiny screen floored") << QSize(400, 300) << QSize(480, 360);
    // Each dimension is limited by itself: 500 - 32 = 468 is raised to 480, while 900 - 48 = 852
    // stays.
    QTest::newRow("floored width only") << QSize(500, 900) << QSize(480, 852);
}

void TestClinicTheme::dialogFitSize()
{
    QFETCH(QSize, available);
    QFETCH(QSize, fit);
    QCOMPARE(clinicDialogFitSize(available), fit);
}

void TestClinicTheme::dialogShrinksOnlyTheDimensionTooLarge_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expectedMinimum");
    QTest::addColumn<QSize>("expectedSize");
    // Minimum and size are limited separately in each dimension. The fit is 1334 x 720, so the
    // minimum 1500 x 400 becomes 1334 x 400 and the size 1600 x 900 becomes 1334 x 720.
    QTest::newRow("both too large") << QSize(1366, 768) << QSize(1500, 400) << QSize(1600, 900) << QSize(1334, 400)
                                    << QSize(1334, 720);
    QTest::newRow("only too tall") << QSize(1366, 768) << QSize(0, 0) << QSize(600, 900) << QSize(0, 0)
                                   << QSize(600, 720);
    QTest::newRow("fits already") << QSize(1366, 768) << QSize(300, 200) << QSize(640, 480) << QSize(300, 200)
                                  << QSize(640, 480);
    QTest::newRow("offscreen screen") << QSize(800, 600) << QSize(900, 700) << QSize(900, 700) << QSize(768, 552)
                                      << QSize(768, 552);
    // A dialog's own minimum (the client record dialog's 720 x 480) stays
    // wherever it fits; only a screen too small for it lowers it.
    QTest::newRow("own minimum kept on a laptop")
        << QSize(1366, 768) << QSize(720, 480) << QSize(740, 620) << QSize(720, 480) << QSize(740, 620);
    // The exact edge: 752 - 32 = 720 and 528 - 48 = 480, equal to the minimum, so nothing is
    // lowered.
    QTest::newRow("own minimum kept where it just fits")
        << QSize(752, 528) << QSize(720, 480) << QSize(720, 480) << QSize(720, 480) << QSize(720, 480);
    // One step further: 640 - 32 = 608 and 480 - 48 = 432 are below the dialog's minimum but above
    // the 480 x 360 floor, so both the minimum and the size go down to 608 x 432.
    QTest::newRow("own minimum lowered on a small screen")
        << QSize(640, 480) << QSize(720, 480) << QSize(800, 600) << QSize(608, 432) << QSize(608, 432);
    QTest::newRow("tiny screen lowers to the floor only")
        << QSize(400, 300) << QSize(720, 480) << QSize(720, 480) << QSize(480, 360) << QSize(480, 360);
}

void TestClinicTheme::dialogShrinksOnlyTheDimensionTooLarge()
{
    QFETCH(QSize, available);
    QFETCH(QSize, minimum);
    QFETCH(QSize, size);
    QFETCH(QSize, expectedMinimum);
    QFETCH(QSize, expectedSize);

    QDialog dialog;
    dialog.setProperty("preserveLocalTheme", true); // keep the polisher out of this one
    dialog.setMinimumSize(minimum);
    dialog.resize(size);
    // Checks the starting point, because Qt raises a requested size to the minimum; a row with a
    // size below its minimum would otherwise test something else.
    QCOMPARE(dialog.size(), size);
    // Qt does not let a widget become smaller than its minimum, so the expected size can be
    // reached only if the minimum is lowered before the resize.
    fitDialogToAvailableSize(&dialog, available);
    QCOMPARE(dialog.minimumSize(), expectedMinimum);
    QCOMPARE(dialog.size(), expectedSize);
}

void TestClinicTheme::layoutCaps_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("expectedMargin");
    QTest::addColumn<int>("expectedSpacing");
    // Margins are capped at 12 in a window and at 8 in a child widget, spacing at 6 in both. These
    // are upper limits only: smaller values, even a spacing of 0, stay as they are.
    QTest::newRow("window margins capped at 12") << true << 20 << 10 << 12 << 6;
    QTest::newRow("window small margins kept") << true << 5 << 3 << 5 << 3;
    QTest::newRow("child margins capped at 8") << false << 20 << 6 << 8 << 6;
    QTest::newRow("child small margins kept") << false << 4 << 0 << 4 << 0;
    // A spacing of -1 leaves the choice to the style in Qt. It must not be taken for a small value
    // to be kept, so it becomes 6.
    QTest::newRow("unset spacing becomes 6") << false << 8 << -1 << 8 << 6;
}

void TestClinicTheme::layoutCaps()
{
    QFETCH(bool, window);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(int, expectedMargin);
    QFETCH(int, expectedSpacing);

    QWidget top;
    auto *child = new QWidget(&top);
    // The same layout is put either on the top-level widget or on its child, since that decides
    // which margin cap applies. Neither is shown, so only the direct call below polishes it.
    QWidget *target = window ? &top : child;
    auto *layout = new QVBoxLayout(target);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);

    ClinicTheme::polishWidget(target);
    QCOMPARE(layout->contentsMargins(), QMargins(expectedMargin, expectedMargin, expectedMargin, expectedMargin));
    QCOMPARE(layout->spacing(), expectedSpacing);
}

void TestClinicTheme::formLayoutGetsFormSpacing()
{
    QDialog dialog;
    auto *form = new QFormLayout(&dialog);
    // One margin is already small, to show that each side is capped by itself: the three of 30
    // come down to 12 and the 2 stays.
    form->setContentsMargins(30, 2, 30, 30);
    form->setHorizontalSpacing(20);
    form->setVerticalSpacing(20);
    form->addRow(QStringLiteral("Name"), new QLineEdit);

    dialog.show();
    QCOMPARE(form->contentsMargins(), QMargins(12, 2, 12, 12));
    QCOMPARE(form->horizontalSpacing(), 8);
    QCOMPARE(form->verticalSpacing(), 6);
    QCOMPARE(form->labelAlignment(), Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(form->formAlignment() & Qt::AlignTop);
    QCOMPARE(form->fieldGrowthPolicy(), QFormLayout::AllNonFixedFieldsGrow);
    // The line edit in the row is polished along with the dialog, since showing the dialog shows
    // its children too.
    QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget()->minimumHeight(), 32);
}

void TestClinicTheme::localStyleSheets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("kept");
    QTest::newRow("pure white background goes") << "widget"
                                                << "background: #ffffff;" << false;
    QTest::newRow("short white upper case goes") << "widget"
                                                 << "QFrame { background-color: #FFF; }" << false;
    QTest::newRow("keyword white goes") << "widget"
                                        << "background:white" << false;
    // A near-white background is treated like white, and the whole sheet goes with it, including
    // the red border.
    QTest::newRow("near white goes") << "widget"
                                     << "background: #F7FDF8; border: 1px solid red;" << false;
    QTest::newRow("border only stays") << "widget"
                                       << "border: 1px solid #ffffff;" << true;
    QTest::newRow("dark background stays") << "widget"
                                           << "background: #123456;" << true;
    // "#fff4ed" begins with the same characters as the short white "#fff", so the colour has to be
    // compared up to its end and not by its beginning.
    QTest::newRow("orange tint that starts like white stays")
        << "widget"
        << "QLabel { color:#9a3412; background:#fff4ed; border:1px solid #fdba8c; }" << true;
    QTest::newRow("keyword whitesmoke is no white keyword") << "widget"
                                                            << "background:whitesmoke;" << true;
    // A sheet is not saved by having a tint first. The search must go on past "#fff4ed" and find
    // the complete "#fff" behind it, although that one stands in border-color.
    QTest::newRow("white after a tint goes") << "widget"
                                             << "background: #fff4ed; border-color: #fff;" << false;
    // A label with text loses any local sheet, whatever its colours, while one without text is
    // treated like a plain widget and loses only a white one.
    QTest::newRow("label with text always goes") << "label"
                                                 << "color: red;" << false;
    QTest::newRow("picture label keeps its sheet") << "picture"
                                                   << "border: 2px solid red;" << true;
    QTest::newRow("picture label on white goes") << "picture"
                                                 << "background: #fff;" << false;
    QTest::newRow("line edit goes") << "lineedit"
                                    << "color: red;" << false;
}

void TestClinicTheme::localStyleSheets()
{
    QFETCH(QString, kind);
    QFETCH(QString, sheet);
    QFETCH(bool, kept);

    QWidget window;
    QWidget *target = nullptr;
    if (kind == QLatin1String("label"))
        target = new QLabel(QStringLiteral("Text"), &window);
    else if (kind == QLatin1String("picture"))
        target = new QLabel(&window);
    else if (kind == QLatin1String("lineedit"))
        target = new QLineEdit(&window);
    else
        target = new QWidget(&window);
    target->setStyleSheet(sheet);
    ClinicTheme::polishWidget(target);
    // It is all or nothing: the sheet is either left exactly as written or removed completely,
    // never edited.
    QCOMPARE(target->styleSheet(), kept ? sheet : QString());
}

void TestClinicTheme::preserveLocalTheme_data()
{
    QTest::addColumn<bool>("onDialog");
    QTest::newRow("on the dialog itself") << true;
    QTest::newRow("on the child's window") << false;
}

void TestClinicTheme::preserveLocalTheme()
{
    QFETCH(bool, onDialog);

    QDialog dialog;
    // A white background, a padded caption, wide margins and an oversized dialog are all things
    // the polisher would change without the flag, so each of them shows whether the flag is
    // obeyed.
    const QString dialogSheet = QStringLiteral("QDialog { background: #FFFFFF; }");
    dialog.setStyleSheet(dialogSheet);
    dialog.setProperty("preserveLocalTheme", true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    auto *button = new QPushButton(QStringLiteral(" Delete "));
    const QString buttonSheet = QStringLiteral("QPushButton { background: #fff; }");
    button->setStyleSheet(buttonSheet);
    layout->addWidget(button);
    auto *label = new QLabel(QStringLiteral("Kept"));
    label->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(label);
    // A plain widget that merely carries an action. Icons for actions are expected even in a
    // dialog that keeps its own look, as both branches check.
    auto *menuButton = new QWidget;
    QAction *action = new QAction(QStringLiteral("Print"), menuButton);
    menuButton->addAction(action);
    layout->addWidget(menuButton);
    dialog.resize(1600, 900);

    // The button has no flag of its own, so the polisher has to ask the window the button belongs
    // to. This branch leaves the dialog hidden and ends early, which keeps the two ways of
    // reaching the polisher apart.
    if (!onDialog) {
        // Only the window carries the flag; polish the child on its own.
        ClinicTheme::polishWidget(button);
        ClinicTheme::polishWidget(menuButton);
        QCOMPARE(button->styleSheet(), buttonSheet);
        QVERIFY(!action->icon().isNull());
        return;
    }
    dialog.show();
    QCOMPARE(dialog.styleSheet(), dialogSheet);
    QCOMPARE(layout->contentsMargins(), QMargins(24, 24, 24, 24));
    QCOMPARE(layout->spacing(), 14);
    // The dialog keeps its 1600 x 900 even on a smaller screen, because fitting to the screen is
    // skipped too.
    QCOMPARE(dialog.size(), QSize(1600, 900));
    QCOMPARE(button->styleSheet(), buttonSheet);
    QCOMPARE(button->text(), QStringLiteral(" Delete "));
    // The variant must stay unset and not just be neutral, since the sheet's variant rules would
    // otherwise apply to the button.
    QVERIFY(!button->property("variant").isValid());
    QCOMPARE(label->styleSheet(), QStringLiteral("color: red;"));
    QVERIFY(!action->icon().isNull());
}

void TestClinicTheme::tabStatesKeepTheBarFont()
{
    // A tab is measured in the tab bar's font; a state that draws its caption
    // heavier or larger (the selected tab, say) gets it cut off at both ends.
    const QString sheet = buildClinicStyleSheet();
    const auto rules = sheetRules(sheet);
    int tabRules = 0;
    bool selectedMarked = false;
    for (const auto &rule : rules) {
        if (!rule.first.contains(QLatin1String("QTabBar::tab")))
            continue;
        ++tabRules;
        // Looks for the bare word "font", so that font-size, font-weight and font-family are
        // refused as well as the shorthand.
        QVERIFY2(!rule.second.contains(QLatin1String("font")), qPrintable(rule.first + " { " + rule.second + " }"));
        // Compared as a whole selector: the underline has to stand in a rule for exactly this
        // state, so putting it into a selector list would need a change here.
        if (rule.first == QLatin1String("QTabBar::tab:selected"))
            selectedMarked = rule.second.contains(QLatin1String("border-bottom: 2px solid #3D8050;"));
    }
    // Without this count the loop would also pass on a sheet with no tab rules at all.
    QVERIFY(tabRules >= 3);
    // The selected tab is still told apart: the brand underline.
    QVERIFY(selectedMarked);
}

void TestClinicTheme::tabScrollArrowsAreVisibleControls()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget;
    tabs->tabBar()->setUsesScrollButtons(true);
    for (const char *caption : {"Client details", "Measures", "Lifestyle answers", "Diabetes screening", "Personalize",
                                "Concerns", "Background"})
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    layout->addWidget(tabs);
    // 360 pixels are far too few for seven captions, which makes the tab bar show its scroll
    // buttons.
    window.resize(360, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));

    // These are the tab bar's own two buttons, one for each direction, found as its children
    // because QTabBar does not hand them out.
    const auto arrows = tabs->tabBar()->findChildren<QToolButton *>();
    QCOMPARE(arrows.size(), 2);
    for (QToolButton *arrow : arrows) {
        QVERIFY2(arrow->isVisible(), qPrintable(arrow->objectName()));
        // Wide enough to aim at on a touch screen, not a sliver.
        QVERIFY2(arrow->width() >= 24, qPrintable(QString::number(arrow->width())));
        QVERIFY(arrow->height() >= 24);
    }

    // Framed, on white, with the theme's own chevrons (which must load).
    bool framed = false;
    QStringList images;
    for (const auto &rule : sheetRules(buildClinicStyleSheet())) {
        // Needs this exact selector for the frame. The rules for the arrow images start with the
        // same text followed by "::", which is why they are matched by their beginning below.
        if (rule.first == QLatin1String("QTabBar QToolButton"))
            framed = rule.second.contains(QLatin1String("background: #FFFFFF;"))
                     && rule.second.contains(QLatin1String("border: 1px solid #"));
        if (rule.first.startsWith(QLatin1String("QTabBar QToolButton::"))) {
            const QRegularExpressionMatch url =
                QRegularExpression(QStringLiteral("url\\(([^)]+)\\)")).match(rule.second);
            if (url.hasMatch())
                images << url.captured(1);
        }
    }
    QVERIFY(framed);
    QCOMPARE(images.size(), 4);
    // Asked first, so that a missing SVG image plugin is reported as such and not as a chevron
    // that does not load.
    QVERIFY(QImageReader::supportedImageFormats().contains("svg"));
    for (const QString &image : qAsConst(images))
        QVERIFY2(!QImage(image).isNull(), qPrintable(image));
}

void TestClinicTheme::statusLabelLooks_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("colour"); // empty: the plain label colour
    QTest::newRow("ready is green") << "ready"
                                    << "#2F7550";
    QTest::newRow("warning is amber") << "warning"
                                      << "#8A641F";
    // A status without a rule of its own must look like any other label, so the expected colour is
    // taken from the caption beside it and not written down here.
    QTest::newRow("other values stay plain") << "unknown"
                                             << "";
}

void TestClinicTheme::statusLabelLooks()
{
    QFETCH(QString, status);
    QFETCH(QString, colour);

    // As the voice guide dialog builds it: its own look kept, the status
    // label in a white card next to a plain caption.
    QDialog dialog;
    dialog.setProperty("preserveLocalTheme", true);
    auto *layout = new QVBoxLayout(&dialog);
    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *grid = new QGridLayout(card);
    auto *caption = new QLabel(QStringLiteral("PACK STATUS"));
    auto *label = new QLabel(QStringLiteral("Ready and verified"));
    // Set before the dialog is first shown, because a sheet's property selectors are evaluated
    // when a widget is styled; a later change would not show until it is styled again.
    label->setProperty("status", status);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(label, 0, 1);
    layout->addWidget(card);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));

    // The sheet's text colour ends up in the label's palette once it has been styled, so it can be
    // read there without looking at pixels.
    const QColor shown = label->palette().color(QPalette::WindowText);
    if (colour.isEmpty()) {
        QCOMPARE(shown, caption->palette().color(QPalette::WindowText));
        QCOMPARE(label->font().weight(), caption->font().weight());
        return;
    }
    QCOMPARE(shown.name().toUpper(), colour);
    QVERIFY(label->font().weight() >= QFont::Bold);
    // Readable on the white card (normal text needs 4.5:1).
    const qreal ratio = contrastRatio(shown, Qt::white);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
}

void TestClinicTheme::consentChecklistButtonHeights_data()
{
    QTest::addColumn<bool>("preserve");
    QTest::addColumn<int>("height");
    // The checklist asks for 44 px buttons, but the polisher gives every
    // themed push button its own minimum; only a window that keeps its local
    // look keeps its own sizes.
    QTest::newRow("themed: the polisher's height") << false << 34;
    QTest::newRow("local look kept: its own height") << true << 44;
}

void TestClinicTheme::consentChecklistButtonHeights()
{
    QFETCH(bool, preserve);
    QFETCH(int, height);

    DisclaimerDialog dialog;
    if (preserve)
        dialog.setProperty("preserveLocalTheme", true);
    const QList<QPushButton *> buttons = {dialog.checkAllButton(), dialog.uncheckAllButton(), dialog.confirmButton(),
                                          dialog.cancelButton()};
    // Confirms the dialog's own 44 before any show, so that a 34 found later can only come from
    // the polisher.
    for (QPushButton *button : buttons)
        QCOMPARE(button->minimumHeight(), 44);

    for (int round = 0; round < 2; ++round) {
        // Shown twice: every show polishes again, the result stays.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        for (QPushButton *button : buttons) {
            QCOMPARE(button->minimumHeight(), height);
            QCOMPARE(button->height(), height);
            // When the local look is kept, only the check and uncheck buttons have a sheet of
            // their own; confirm and cancel have none in either case.
            const bool ownSheet =
                preserve && (button == dialog.checkAllButton() || button == dialog.uncheckAllButton());
            QCOMPARE(!button->styleSheet().isEmpty(), ownSheet);
        }
        QCOMPARE(dialog.styleSheet().isEmpty(), !preserve);
        dialog.hide();
    }
}

void TestClinicTheme::preservedButtonKeepsItsLargerMinimum_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<bool>("ownLarger");
    QTest::newRow("larger than the sheet's") << 50 << true;
    QTest::newRow("none: the sheet's minimum") << 0 << false;
    QTest::newRow("smaller: the sheet's minimum") << 20 << false;
}

void TestClinicTheme::preservedButtonKeepsItsLargerMinimum()
{
    QFETCH(int, own);
    QFETCH(bool, ownLarger);

    QDialog dialog;
    dialog.setProperty("preserveLocalTheme", true);
    auto *layout = new QVBoxLayout(&dialog);
    auto *plain = new QPushButton(QStringLiteral("Plain"));
    auto *button = new QPushButton(QStringLiteral("Sized"));
    // Only the height differs between the rows. The width of 120 is there to show that adjusting
    // the height leaves the other dimension alone.
    button->setMinimumSize(120, own);
    layout->addWidget(plain);
    layout->addWidget(button);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));

    // The sheet's push button minimum, as an untouched button gets it.
    const int sheetMinimum = plain->minimumHeight();
    QVERIFY(sheetMinimum >= 32);
    // The larger of the two wins: 50 stays 50, while 0 and 20 end up at whatever the untouched
    // button got from the sheet.
    QCOMPARE(button->minimumHeight(), ownLarger ? own : sheetMinimum);
    QCOMPARE(button->minimumWidth(), 120);

    // The flag taken away: the theme's own height applies again.
    dialog.hide();
    // The property still exists but is false, so its value has to be read and not just its
    // presence. The height then becomes 34 even where the button had asked for 50.
    dialog.setProperty("preserveLocalTheme", false);
    dialog.show();
    QCOMPARE(button->minimumHeight(), 34);
}

void TestClinicTheme::shownDialogMinimumAgainstTheScreen_data()
{
    QTest::addColumn<bool>("preserve");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("expectedMinimum");
    // The offscreen screen is 800 x 600: dialogs fit into 768 x 552.
    QTest::newRow("own minimum that fits is kept") << false << QSize(720, 480) << QSize(720, 480);
    // Lowered per dimension to the fit for this screen: 900 becomes 800 - 32 = 768 and 560 becomes
    // 600 - 48 = 552.
    QTest::newRow("own minimum too large is lowered") << false << QSize(900, 560) << QSize(768, 552);
    QTest::newRow("local look keeps even a large one") << true << QSize(900, 560) << QSize(900, 560);
}

void TestClinicTheme::shownDialogMinimumAgainstTheScreen()
{
    QFETCH(bool, preserve);
    QFETCH(QSize, minimum);
    QFETCH(QSize, expectedMinimum);

    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // The expected sizes are worked out for this one screen size, so on any other the test is
    // skipped instead of failing.
    if (screen->availableSize() != QSize(800, 600))
        QSKIP("needs the offscreen platform's 800 x 600 screen");

    QDialog dialog;
    if (preserve)
        dialog.setProperty("preserveLocalTheme", true);
    dialog.setMinimumSize(minimum);
    dialog.resize(minimum);
    dialog.show();
    QCOMPARE(dialog.minimumSize(), expectedMinimum);
    // The dialog may be larger than its minimum, for instance when the style asks for more, so
    // only the lower limit is checked here and the upper one below.
    QVERIFY(dialog.width() >= expectedMinimum.width() && dialog.height() >= expectedMinimum.height());
    if (!preserve) {
        QVERIFY(dialog.width() <= 768);
        QVERIFY(dialog.height() <= 552);
    }
}

void TestClinicTheme::deviceBannerKeepsItsOrangeWhenShown()
{
    // The disconnected banner's tint "#fff4ed" starts like white "#fff": the
    // polisher must not take it for white on any show.
    VornConnection link;
    vornexa::test::RecordingContext context;
    DeviceSetupDialog dialog(&link, context);
    auto *banner = dialog.findChild<QLabel *>(QStringLiteral("connectionBanner"));
    QVERIFY(banner);
    for (int shown = 0; shown < 2; ++shown) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        // The sheet and the drawn pixel are both checked: the text could survive while another
        // rule paints over it. The pixel lies 4 below the top edge, halfway across, to hit the
        // background and not the writing.
        QVERIFY(banner->styleSheet().contains(QLatin1String("#fff4ed")));
        const QImage image = banner->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, 4).name(), QStringLiteral("#fff4ed"));
        dialog.hide();
    }
}

void TestClinicTheme::filledButtonBoxIconsTakeTheTextWhite_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("inBox");
    QTest::addColumn<bool>("white");
    QTest::newRow("primary in a button box") << "primary" << true << true;
    QTest::newRow("danger in a button box") << "danger" << true << true;
    QTest::newRow("secondary in a button box keeps its icon") << "secondary" << true << false;
    QTest::newRow("primary outside a box keeps its icon") << "primary" << false << false;
}

void TestClinicTheme::filledButtonBoxIconsTakeTheTextWhite()
{
    QFETCH(QString, variant);
    QFETCH(bool, inBox);
    QFETCH(bool, white);
    // An olive icon, as the style draws its dialog icons.
    QPixmap olive(17, 17);
    olive.fill(QColor(QStringLiteral("#6B6B1F")));
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *box = new QDialogButtonBox(&dialog);
    layout->addWidget(box);
    auto *button = new QPushButton(QIcon(olive), QStringLiteral("OK"));
    // A variant that is already set is kept by the polisher, so the row decides it and not the
    // caption "OK".
    button->setProperty("variant", variant);
    if (inBox)
        box->addButton(button, QDialogButtonBox::AcceptRole);
    else
        layout->addWidget(button);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    dialog.hide();
    dialog.show(); // polished again: tinted once, still white
    const QImage icon = button->icon().pixmap(17, 17).toImage();
    // The icon is one solid colour, so its centre pixel speaks for all of it. White is expected
    // only where the button is filled and also sits in a button box; the other rows must keep the
    // olive unchanged.
    QCOMPARE(icon.pixelColor(8, 8).name(), white ? QStringLiteral("#ffffff") : QStringLiteral("#6b6b1f"));
}

VORNEXA_TEST_MAIN_WIDGETS(TestClinicTheme)
#include "tst_clinictheme.moc"
