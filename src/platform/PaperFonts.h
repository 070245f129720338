#pragma once

#include <QString>
#include <QStringList>

// The fonts of what is drawn for paper (the four pages, the body report,
// the receipts, the mind map). On screen a client's emoji is drawn from a
// colour font, joined sequences whole; on paper that font would draw
// nothing, so every paper font names the outline emoji font right after its
// own family, before any fallback the screen has.

// The family followed by the paper emoji font: for QFont::setFamilies.
QStringList paperFontFamilies(const QString &family);

// The same as a style sheet's font-family value: 'family','Symbola'.
QString paperFontFamilyCss(const QString &family);
