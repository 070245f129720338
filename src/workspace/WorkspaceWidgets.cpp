/*
 * Builds labels, pictures and icons for the cards and restyles widgets already on screen. The
 * functions share no state: a label goes to the parent passed in, while pictures and icons are
 * returned as values. A picture that cannot be loaded comes back null, and iconOr then turns to
 * the style instead. setDynamicProperty ends in repolish, so that style sheet rules which select
 * on the property take effect.
 */
#include "workspace/WorkspaceWidgets.h"

#include "platform/PlainTextWidgets.h"
#include "storage/WorkstationSettings.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceColors.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>

namespace C = MainWindowConstants;

namespace WorkspaceWidgets {

QString applicationFolder()
{
    return QCoreApplication::applicationDirPath();
}

QLabel *makeLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QLabel *makeTextLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *label = plainTextLabel(text, parent);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QPixmap scaledPicture(const QString &path, const QSize &box)
{
    QPixmap picture(path);
    if (picture.isNull() || box.width() <= 0 || box.height() <= 0)
        return {};
    // The picture's proportions win over the box: 400 x 200 in a 100 x 100 box gives 100 x 50.
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon iconOr(const QString &path, int size, QStyle::StandardPixmap fallback, QStyle *style)
{
    const QIcon icon = loadScaledIcon(path, size);
    if (!icon.isNull())
        return icon;
    return style->standardIcon(fallback);
}

QIcon tintedIcon(const QIcon &source, const QColor &colour, int side)
{
    // Only the icon's shape is kept; every drawn pixel takes the colour.
    QIcon icon;
    // The doubled size gives high-density screens real pixels: side 20 adds pixmaps of 20 and 40.
    for (const int size : {side, 2 * side}) {
        QPixmap pixmap = source.pixmap(size, size);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        // SourceIn keeps the alpha already in the pixmap and replaces its colour, so transparent
        // parts stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon panelIcon(QStyle *style, QStyle::StandardPixmap kind)
{
    // The style's icons are drawn dark; on the dark scanner panel they are
    // shown in the panel's light text colour.
    const QIcon source = style->standardIcon(kind);
    QIcon icon;
    for (const int side : {23, 46}) {
        QPixmap pixmap = source.pixmap(side, side);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), QColor(QLatin1String(WorkspaceColors::icons::kOnPanel)));
        painter.end();
        // The painter has ended by now; a pixmap should not be copied while it is being painted
        // on.
        icon.addPixmap(pixmap);
    }
    return icon;
}

void setButtonText(QAbstractButton *button, const QString &text)
{
    // A button's text sets its mnemonic as the shortcut; keep the key it has.
    if (!button)
        return;
    // Read before setText, which would replace it: "&Save" makes Alt+S the shortcut, and a text
    // without a mnemonic clears it.
    const QKeySequence shortcut = button->shortcut();
    button->setText(text);
    button->setShortcut(shortcut);
}

void repolish(QWidget *widget)
{
    if (!widget)
        return;
    // A style sheet is not matched again when a property changes; unpolish and polish force that.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void setDynamicProperty(QWidget *widget, const char *name, const QVariant &value)
{
    // Re-polishing restyles the widget: only when the value really changes.
    if (!widget || widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    repolish(widget);
}

} // namespace WorkspaceWidgets
