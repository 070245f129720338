#pragma once

// One consistent look for the controls of a report page: large buttons with
// icons and accessible names, combo boxes, line edits, card-like list rows and
// menus. Each control is styled once; a second call leaves it alone.

#include <QIcon>
#include <QString>

class QKeyEvent;
class QObject;
class QWidget;

// Styles every control under root that is not yet marked
// "reportControlPolished". A null root does nothing.
void polishReportControls(QObject *root);

// Enter in a window whose buttons are polished here: they are no auto-default
// buttons, so none takes Enter by itself and the window gives Enter to no
// default button either. Presses the focused push or tool button of window,
// and nothing else: Enter on a selector, a field or the page presses nothing.
// True when the key was Enter or Return (accepted, for no other handler).
bool pressFocusedButtonOnEnter(QWidget *window, QKeyEvent *event);

// A small vector icon drawn at 40 x 40 device pixels, with a normal and a
// disabled pixmap: "print", "copy", or the "Aa" text-size glyph for any other
// kind.
QIcon reportActionIcon(const QString &kind);
