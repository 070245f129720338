// Report control styling on real widgets: each control is styled once,
// buttons get their icon by name then by caption keyword, accessible texts
// lose the doubled ampersand, and list rows are sized as cards.

#include "TestSupport.h"

#include "charts/ReportControls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Renders an icon to pixels, because QIcon has no equality operator and two separately built icons
// can only be compared by what they draw. Both sides go through the same size and the same ARGB32
// format; QImage treats images of different formats as unequal even when they look alike.
QImage iconImage(const QIcon &icon, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(20, 20), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Looks for an exact match, alpha included. Blended edge pixels of an antialiased line do not
// count, so a hit means at least one fully opaque pixel was drawn in that colour.
bool containsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestReportControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsGetTheirIconByNameThenByCaptionKeyword_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<int>("icon");
        // The caption shows the text rule as well as the icon: the button must keep the close icon
        // while its name and tooltip read "Save & close".
        QTest::newRow("close with a doubled ampersand")
            << ""
            << "Save && close" << false << int(QStyle::SP_DialogCloseButton);
        // This row and the next share a caption and differ only in the checkable flag, so the flag
        // alone decides between the two fallback icons. They also pin that the word "print" in a
        // button caption does not select the print icon.
        QTest::newRow("checkable without a keyword") << ""
                                                     << "Large print" << true << int(QStyle::SP_DialogApplyButton);
        QTest::newRow("not checkable without a keyword") << ""
                                                         << "Large print" << false << int(QStyle::SP_ArrowForward);
        QTest::newRow("details") << ""
                                 << "More details" << false << int(QStyle::SP_FileDialogContentsView);
        QTest::newRow("return at the start") << ""
                                             << "Return to overview" << false << int(QStyle::SP_ArrowBack);
        // The keyword "Previous" sits in the object name here, so this is the one row in which the
        // name is not empty.
        QTest::newRow("keyword in the object name") << "reportPreviousSection"
                                                    << "Back" << false << int(QStyle::SP_ArrowBack);
        // Checkable on purpose: the caption keyword must win over the fallback for checkable
        // buttons.
        QTest::newRow("cancel") << ""
                                << "Cancel" << true << int(QStyle::SP_DialogCloseButton);
    }
    void buttonsGetTheirIconByNameThenByCaptionKeyword()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, checkable);
        QFETCH(int, icon);
        QWidget root;
        auto *button = new QPushButton(text, &root);
        button->setObjectName(name);
        button->setCheckable(checkable);
        polishReportControls(&root);
        // The expected icon is taken from the button's own style, so the comparison holds under
        // whichever platform style runs the test.
        QCOMPARE(iconImage(button->icon()),
                 iconImage(button->style()->standardIcon(QStyle::StandardPixmap(icon), nullptr, button)));
        // In a button caption "&&" stands for one literal ampersand, which a screen reader or
        // tooltip would otherwise show twice. Captions without it must come through unchanged.
        QString plain = text;
        plain.replace(QStringLiteral("&&"), QStringLiteral("&"));
        QCOMPARE(button->accessibleName(), plain);
        QCOMPARE(button->toolTip(), plain);
        QCOMPARE(button->property("reportControlPolished").toBool(), true);
        QCOMPARE(button->minimumHeight(), 34);
        QCOMPARE(button->iconSize(), QSize(20, 20));
    }

    void namedActionButtonsGetTheDrawnIcons()
    {
        QWidget root;
        auto *print = new QPushButton(QStringLiteral("Print / Export"), &root);
        print->setObjectName(QStringLiteral("vornPrintReports"));
        auto *copy = new QPushButton(QStringLiteral("Copy"), &root);
        copy->setObjectName(QStringLiteral("vornCopySummary"));
        // Has neither text nor menu, and polishing must leave such a button alone.
        auto *iconOnly = new QPushButton(&root);
        polishReportControls(&root);
        QCOMPARE(iconImage(print->icon()), iconImage(reportActionIcon(QStringLiteral("print"))));
        QCOMPARE(iconImage(copy->icon()), iconImage(reportActionIcon(QStringLiteral("copy"))));
        // An invalid variant means the property was never set, which is stricter than reading it
        // as false.
        QVERIFY(!iconOnly->property("reportControlPolished").isValid());
        QVERIFY(iconOnly->styleSheet().isEmpty());
    }

    void aButtonWithAMenuGetsExtraRightPadding()
    {
        QWidget root;
        auto *button = new QPushButton(QStringLiteral("Print / Export"), &root);
        // The menu has to be attached before polishing, since a button that is already styled is
        // not styled again and would miss the wider padding.
        button->setMenu(new QMenu(button));
        auto *plain = new QPushButton(QStringLiteral("Copy"), &root);
        polishReportControls(&root);
        // The padding rule must come last: in a style sheet a later rule of equal weight overrides
        // an earlier one.
        QVERIFY(button->styleSheet().endsWith(QStringLiteral("QPushButton{padding-right:27px;}")));
        QVERIFY(!plain->styleSheet().contains(QStringLiteral("padding-right:27px")));
    }

    // Puts one control of each styled kind under one root, polishes twice and compares the style
    // sheets and menu entries, then checks what the first call did. Appending to an existing style
    // sheet is the step that would grow on every call without the guard.
    void asecondCallChangesNothingTheFirstStyled()
    {
        QWidget root;
        auto *layout = new QVBoxLayout(&root);
        auto *button = new QPushButton(QStringLiteral("Show details"), &root);
        // Set before polishing, to prove that a control's own style is extended and not replaced.
        button->setStyleSheet(QStringLiteral("color:#123456;"));
        button->setMenu(new QMenu(button));
        layout->addWidget(button);
        auto *combo = new QComboBox(&root);
        combo->addItem(QStringLiteral("One"));
        layout->addWidget(combo);
        auto *edit = new QLineEdit(&root);
        edit->setPlaceholderText(QStringLiteral("Search topics"));
        layout->addWidget(edit);
        auto *list = new QListWidget(&root);
        list->addItem(QStringLiteral("Row"));
        layout->addWidget(list);
        auto *menu = new QMenu(&root);
        // The three actions cover the three outcomes checked below: a receipt caption gets the
        // print icon, a checkable action keeps no icon, and a caption like "Open" falls back to
        // the forward arrow.
        QAction *print = menu->addAction(QStringLiteral("Save 58 mm receipt"));
        QAction *checkable = menu->addAction(QStringLiteral("Large text"));
        checkable->setCheckable(true);
        QAction *other = menu->addAction(QStringLiteral("Open"));
        menu->addSeparator();

        polishReportControls(&root);
        const QList<QWidget *> controls{button, combo, edit, list, menu};
        QStringList first;
        for (QWidget *control : controls)
            first << control->styleSheet();
        // A separator is an action too, so this list holds four entries, and a second call that
        // added or replaced one would show up.
        const QList<QAction *> menuActions = menu->actions();
        polishReportControls(&root);
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls.at(i)->styleSheet(), first.at(i));
        QCOMPARE(menu->actions(), menuActions);

        QVERIFY(button->styleSheet().startsWith(QStringLiteral("color:#123456;\nQPushButton{font-family:'")));
        // The placeholder serves as accessible name because the edit was given none of its own.
        QCOMPARE(edit->accessibleName(), QStringLiteral("Search topics"));
        QCOMPARE(edit->minimumHeight(), 36);
        QCOMPARE(list->property("preserveLocalTheme").toBool(), true);
        QVERIFY(list->wordWrap());
        QCOMPARE(iconImage(print->icon()), iconImage(reportActionIcon(QStringLiteral("print"))));
        QVERIFY(checkable->icon().isNull());
        QVERIFY(checkable->isIconVisibleInMenu());
        QCOMPARE(iconImage(other->icon()), iconImage(menu->style()->standardIcon(QStyle::SP_ArrowForward)));
    }

    void actionIconsAreDrawnAtDoubleResolutionWithADisabledPen()
    {
        for (const QString &kind : {QStringLiteral("print"), QStringLiteral("copy"), QStringLiteral("text")}) {
            const QIcon icon = reportActionIcon(kind);
            // Controls show these icons at 20 x 20, so a 40 x 40 pixmap is twice that in each
            // direction.
            QVERIFY(icon.availableSizes().contains(QSize(40, 40)));
            const QImage normal = icon.pixmap(QSize(40, 40)).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage disabled =
                icon.pixmap(QSize(40, 40), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(normal.size(), QSize(40, 40));
            QVERIFY2(containsColour(normal, QColor(0x35, 0x6D, 0x4C)), qPrintable(kind));
            QVERIFY2(containsColour(disabled, QColor(0x86, 0x99, 0x8D)), qPrintable(kind));
            // The normal green must be gone entirely, so the disabled icon cannot be the normal
            // one with some grey added.
            QVERIFY2(!containsColour(disabled, QColor(0x35, 0x6D, 0x4C)), qPrintable(kind));
            // The bottom left corner stays transparent, so the icon brings no background of its
            // own.
            QCOMPARE(normal.pixelColor(0, 39).alpha(), 0);
        }
    }

    void listRowsSpanTheViewportAndWrapTheirText()
    {
        QWidget root;
        auto *list = new QListWidget(&root);
        list->addItem(QStringLiteral("One short line"));
        // Turns 600 letters into 50 words of 12 with a space after each, giving word wrap places
        // to break.
        list->addItem(QString(600, QLatin1Char('w'))
                          .replace(QRegularExpression(QStringLiteral("(w{12})")), QStringLiteral("\\1 ")));
        polishReportControls(&root);
        root.resize(600, 400);
        root.show();
        QAbstractItemDelegate *delegate = list->itemDelegate();
        // The list sits in no layout, so these sizes stay as set. The wide pass tests the viewport
        // rule, the narrow one the floor: at 70 the viewport less 8 is at most 62, so the row must
        // report 80.
        for (int width : {460, 70}) {
            list->resize(width, 300);
            QCoreApplication::processEvents();
            const int viewport = list->viewport()->width();
            QStyleOptionViewItem option;
            option.initFrom(list);
            const QSize hint = delegate->sizeHint(option, list->model()->index(0, 0));
            QCOMPARE(hint.width(), std::max(viewport - 8, 80));
            // One short line fits a wide row; a narrow one wraps it taller.
            if (width > 200)
                QCOMPARE(hint.height(), 58);
            const QSize tall = delegate->sizeHint(option, list->model()->index(1, 0));
            QVERIFY(tall.height() > 58);
        }
    }

    // Has no check of its own; it passes when the call returns without crashing.
    void aNullRootDoesNothing() { polishReportControls(nullptr); }
};

VORNEXA_TEST_MAIN_WIDGETS(TestReportControls)
#include "tst_reportcontrols.moc"
