/*
 * Walks a page's child widgets type by type and gives the controls their icons, accessible names,
 * minimum sizes and style sheets. Every type but the labels passes through takeUnpolished, which
 * matters because the sheets of buttons and combo boxes are appended to what is there and would
 * grow with each call. Buttons and menu actions share the icons painted by reportActionIcon and
 * fall back on the style's standard ones. Enter is handled apart from the styling, from a key
 * event handed to pressFocusedButtonOnEnter.
 */
#include "charts/ReportControls.h"

#include "charts/ChartColors.h"
#include "charts/ReportListDelegate.h"
#include "charts/ReportPresentation.h"
#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

using namespace vornexa::charts;

namespace {

const char kPolished[] = "reportControlPolished";

// %1 takes the font family, and the leading line break parts these rules from the button's own
// sheet before them. Among rules of equal weight the later one wins, so the order of the states
// counts: a button both checked and disabled shows the disabled colours.
const char kButtonStyle[] =
    "\nQPushButton{font-family:'%1';font-size:10.5pt;font-weight:600;padding:6px 11px;}"
    "QPushButton:focus{border:2px solid #397D57;}"
    "QPushButton:pressed{background:#D8EADF;color:#174B30;}"
    "QPushButton:checked{background:#DDEFE3;color:#205637;border-color:#649B76;}"
    "QPushButton:disabled{color:#718078;background:#EDF2EF;border-color:#CDD9D1;}"
    "QPushButton::menu-indicator{subcontrol-origin:padding;subcontrol-position:center right;right:7px;width:10px;"
    "height:10px;}"
    "QToolTip{color:white;background:#245C3D;border:1px solid #478564;padding:7px;font-size:10pt;}";
// Follows kButtonStyle and so overrides its 11px right padding: the indicator takes 7px + 10px =
// 17px from the right, which leaves 10px between it and the text.
const char kMenuButtonPadding[] = "QPushButton{padding-right:27px;}";
const char kComboStyle[] =
    "QComboBox{font-family:'%1';font-size:10.5pt;padding:6px 26px 6px 10px;color:#234F37;background:white;"
    "border:1px solid #B6CDBC;border-radius:7px;}"
    "QComboBox:focus{border:2px solid #397D57;}"
    "QComboBox:disabled{color:#718078;background:#EDF2EF;}"
    "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:24px;border:0;}"
    "QComboBox QAbstractItemView{background:white;color:#234F37;selection-background-color:#DCEDE2;"
    "selection-color:#173E2A;border:1px solid #AFC9B9;outline:0;padding:4px;font-size:11pt;}"
    "QComboBox QAbstractItemView::item{min-height:30px;padding:6px 10px;}";
const char kLineEditStyle[] =
    "QLineEdit{font-family:'%1';font-size:11pt;color:#264E38;background:white;border:1px solid #AFCAB8;"
    "border-radius:8px;padding:7px 10px;selection-background-color:#CCE5D5;selection-color:#173C29;}"
    "QLineEdit:focus{border:2px solid #3C8156;}"
    "QLineEdit:disabled{color:#75867B;background:#EDF3EF;}";
// The hover rule comes after the selected one, so a selected row under the mouse takes the hover
// background but keeps its selected text colour and border.
const char kListStyle[] =
    "QListWidget{font-family:'%1';font-size:11pt;color:#2C513B;background:#F2F7F3;border:1px solid #C7DACE;"
    "border-radius:8px;padding:4px;outline:0;}"
    "QListWidget::item{background:white;border:1px solid #D0DFD5;border-radius:6px;padding:8px;}"
    "QListWidget::item:selected{color:#17472C;background:#DCEFE2;border:2px solid #518563;}"
    "QListWidget::item:hover{background:#EAF4ED;}"
    "QListWidget::item:focus{border:2px solid #3C8156;}";
const char kMenuStyle[] =
    "QMenu{font-family:'%1';font-size:11pt;color:#244F37;background:#FFFFFF;border:1px solid #AFC9B9;"
    "border-radius:8px;padding:6px;}"
    "QMenu::item{color:#244F37;background:transparent;padding:9px 32px 9px 30px;border-radius:5px;}"
    "QMenu::item:selected{color:#173E2A;background:#DDEEE3;}"
    "QMenu::item:disabled{color:#788A7F;}"
    "QMenu::separator{height:1px;background:#D6E3DB;margin:5px 8px;}"
    "QMenu::icon{padding-left:7px;}"
    "QToolTip{color:white;background:#245C3D;border:1px solid #478564;padding:7px;}";

// Tests and marks in one step: true for the first call on a control, false afterwards. A caller
// that gets true has to finish the styling, as the control is not offered again.
bool takeUnpolished(QObject *control)
{
    if (control->property(kPolished).toBool())
        return false;
    control->setProperty(kPolished, true);
    return true;
}

QIcon standardButtonIcon(const QPushButton *button)
{
    // The object name counts as well as the text, and the first match wins: a checkable "Show
    // details" gets the contents icon, since the apply icon is left to checkable buttons that
    // match no word.
    const QString key = (button->objectName() + QLatin1Char(' ') + button->text()).toLower();
    QStyle::StandardPixmap pixmap = QStyle::SP_ArrowForward;
    if (key.contains(QLatin1String("previous")) || key.contains(QLatin1String("return")))
        pixmap = QStyle::SP_ArrowBack;
    else if (key.contains(QLatin1String("close")) || key.contains(QLatin1String("cancel")))
        pixmap = QStyle::SP_DialogCloseButton;
    else if (key.contains(QLatin1String("show")) || key.contains(QLatin1String("details"))
             || key.contains(QLatin1String("checks")))
        pixmap = QStyle::SP_FileDialogContentsView;
    else if (button->isCheckable())
        pixmap = QStyle::SP_DialogApplyButton;
    return button->style()->standardIcon(pixmap, nullptr, button);
}

void polishButton(QPushButton *button, const QString &family)
{
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(std::max(button->minimumHeight(), 34));

    const QString name = button->objectName();
    if (name == QLatin1String("vornPrintReports"))
        button->setIcon(reportActionIcon(QStringLiteral("print")));
    else if (name == QLatin1String("vornCopySummary"))
        button->setIcon(reportActionIcon(QStringLiteral("copy")));
    else if (name == QLatin1String("vornTextSizeButton"))
        button->setIcon(reportActionIcon(QStringLiteral("text")));
    if (button->icon().isNull())
        button->setIcon(standardButtonIcon(button));

    QString plain = button->text();
    plain.replace(QLatin1String("&&"), QLatin1String("&"));
    if (button->accessibleName().isEmpty())
        button->setAccessibleName(plain);
    if (button->toolTip().isEmpty())
        button->setToolTip(plain);

    // The button's own rules come first, so these win where both set the same property with equal
    // weight. A menu has to be attached before this point for the button to get the wider padding.
    button->setStyleSheet(button->styleSheet() + QString::fromUtf8(kButtonStyle).arg(family)
                          + (button->menu() ? QString::fromUtf8(kMenuButtonPadding) : QString()));
}

void paintIcon(QPainter &painter, const QString &kind, bool disabled)
{
    QPen pen(QColor(disabled ? colors::icons::kDisabled : colors::icons::kAccent), 1.6, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("print")) {
        painter.drawRect(QRectF(5, 2, 10, 5));
        // The filled body, y 7 to 15, is drawn before the lower sheet, y 11 to 18, so that the
        // sheet's fill hides the body's bottom edge where the two overlap.
        painter.setBrush(QColor(disabled ? colors::icons::kDisabledFill : colors::kWhite));
        painter.drawRoundedRect(QRectF(2, 7, 16, 8), 2, 2);
        painter.drawRect(QRectF(5, 11, 10, 7));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(7, 14), QPointF(13, 14));
        painter.drawPoint(QPointF(15, 9));
    } else if (kind == QLatin1String("copy")) {
        painter.drawRoundedRect(QRectF(6, 6, 11, 12), 1, 1);
        painter.drawLine(QPointF(3, 14), QPointF(3, 2));
        painter.drawLine(QPointF(3, 2), QPointF(13, 2));
    } else {
        QFont font(preferredUiFontFamily());
        font.setPointSizeF(11);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 19), Qt::AlignCenter, QStringLiteral("Aa"));
    }
}

} // namespace

QIcon reportActionIcon(const QString &kind)
{
    QIcon icon;
    for (bool disabled : {false, true}) {
        QPixmap pixmap(40, 40);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // paintIcon draws in a square of 20 units, doubled here to the pixmap's 40 pixels; its 1.6
        // pen comes out 3.2 pixels wide.
        painter.scale(2.0, 2.0);
        paintIcon(painter, kind, disabled);
        painter.end();
        icon.addPixmap(pixmap, disabled ? QIcon::Disabled : QIcon::Normal, QIcon::Off);
    }
    return icon;
}

bool pressFocusedButtonOnEnter(QWidget *window, QKeyEvent *event)
{
    if (!window || !event || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    // Accepted before the focus is looked at, so the key goes no further even when there is
    // nothing to press.
    event->accept();
    QWidget *focused = QApplication::focusWidget();
    auto *button = qobject_cast<QAbstractButton *>(focused);
    // QAbstractButton also covers check boxes and radio buttons, hence the narrower casts.
    // isAncestorOf turns down a focused button of another window. animateClick clicks a moment
    // later, so the button's action has not run yet when this returns.
    if (button && (qobject_cast<QPushButton *>(focused) || qobject_cast<QToolButton *>(focused))
        && window->isAncestorOf(button) && button->isEnabled())
        button->animateClick();
    return true;
}

void polishReportControls(QObject *root)
{
    if (!root)
        return;
    const QString family = preferredUiFontFamily();

    // Labels carry no mark and are looked at on each call. Under Qt::AutoText, Qt guesses from the
    // text whether it is rich text; a label whose format was chosen explicitly keeps it.
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->textFormat() == Qt::AutoText)
            showPlainText(label);
    }

    // The empty text is tested first, so an icon-only button is not marked and a later call still
    // styles it if it has gained a text by then.
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        // Icon-only buttons keep their own look.
        if (button->text().isEmpty() || !takeUnpolished(button))
            continue;
        polishButton(button, family);
    }

    for (QComboBox *combo : root->findChildren<QComboBox *>()) {
        if (!takeUnpolished(combo))
            continue;
        // The popup list sits in a window of its own, so the property goes on that window rather
        // than on the combo box.
        if (combo->view() && combo->view()->window())
            combo->view()->window()->setProperty(platform::kPreserveLocalThemeProperty, true);
        combo->setIconSize(QSize(20, 20));
        combo->setMinimumHeight(std::max(combo->minimumHeight(), 34));
        combo->setStyleSheet(combo->styleSheet() + QString::fromUtf8(kComboStyle).arg(family));
    }

    for (QLineEdit *edit : root->findChildren<QLineEdit *>()) {
        if (!takeUnpolished(edit))
            continue;
        edit->setProperty(platform::kPreserveLocalThemeProperty, true);
        edit->setMinimumHeight(36);
        edit->setStyleSheet(QString::fromUtf8(kLineEditStyle).arg(family));
        if (edit->accessibleName().isEmpty())
            edit->setAccessibleName(edit->placeholderText());
    }

    for (QListWidget *list : root->findChildren<QListWidget *>()) {
        if (!takeUnpolished(list))
            continue;
        list->setProperty(platform::kPreserveLocalThemeProperty, true);
        list->setWordWrap(true);
        // Wrapped rows differ in height, which uniform sizes would ignore by using one row's size
        // for all.
        list->setUniformItemSizes(false);
        // Lays the rows out again when the view is resized, since ReportListDelegate works out
        // their height from the viewport's width.
        list->setResizeMode(QListView::Adjust);
        list->setItemDelegate(new ReportListDelegate(list));
        list->setIconSize(QSize(22, 22));
        list->setSpacing(2);
        list->setStyleSheet(QString::fromUtf8(kListStyle).arg(family));
    }

    for (QMenu *menu : root->findChildren<QMenu *>()) {
        if (!takeUnpolished(menu))
            continue;
        menu->setProperty(platform::kPreserveLocalThemeProperty, true);
        menu->setStyleSheet(QString::fromUtf8(kMenuStyle).arg(family));
        // Covers the actions present now: the menu is already marked, so a later call gives no
        // icon to one added afterwards.
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            if (text.contains(QLatin1String("print A4")) || text.contains(QLatin1String("58 mm")))
                action->setIcon(reportActionIcon(QStringLiteral("print")));
            if (action->icon().isNull() && !action->isCheckable())
                action->setIcon(menu->style()->standardIcon(QStyle::SP_ArrowForward, nullptr, menu));
            // Set per action, this overrides an application or platform default that hides icons
            // in menus.
            action->setIconVisibleInMenu(true);
        }
    }
}
