#pragma once

// One consistent look for the controls of a report page: large buttons with
// icons and accessible names, combo boxes, line edits, card-like list rows and
// menus. Each control is styled once; a second call leaves it alone.

#include <QIcon>
#include <QString>

class QObject;

// Styles every control under root that is not yet marked
// "reportControlPolished". A null root does nothing.
void polishReportControls(QObject *root);

// A small vector icon drawn at 40 x 40 device pixels, with a normal and a
// disabled pixmap: "print", "copy", or the "Aa" text-size glyph for any other
// kind.
QIcon reportActionIcon(const QString &kind);
