#pragma once

// Small helpers the main window's cards share.

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QVariant>

class QAbstractButton;
class QLabel;
class QPixmap;

class QWidget;

namespace WorkspaceWidgets {

// The folder of the program, where the installed assets live.
QString applicationFolder();
QLabel *makeLabel(const QString &text, const QString &objectName, QWidget *parent);
// A label for client, imported or stored text (names, concerns, branding),
// named: plainTextLabel (platform/PlainTextWidgets.h), so an <img> in the
// text cannot make it open that file on every repaint. A label that needs
// rich text sets it and escapes every value it inserts.
QLabel *makeTextLabel(const QString &text, const QString &objectName, QWidget *parent);
// The picture scaled into the box, or a null pixmap.
QPixmap scaledPicture(const QString &path, const QSize &box);
// The icon at path, or the style's standard icon.
QIcon iconOr(const QString &path, int size, QStyle::StandardPixmap fallback, QStyle *style);
// The style's icon recoloured in the dark scanner panel's light text colour.
// The icon's shape in one colour (for a dark button or panel), at the side
// given and twice it.
QIcon tintedIcon(const QIcon &source, const QColor &colour, int side);
QIcon panelIcon(QStyle *style, QStyle::StandardPixmap kind);
// Sets a button's text and keeps the shortcut it has.
void setButtonText(QAbstractButton *button, const QString &text);
void repolish(QWidget *widget);
// Sets a dynamic property and re-polishes, only when the value changes.
void setDynamicProperty(QWidget *widget, const char *name, const QVariant &value);

} // namespace WorkspaceWidgets
