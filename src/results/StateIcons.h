#pragma once

#include <QIcon>

class QColor;

// Icons that stay readable in every state of their button. A checked
// toolbar button takes a dark fill, on which the icon's own dark colours
// vanish: its checked state gets the same shape in a light colour.
namespace StateIcons {

// The contrast ratio of two colours as the web's accessibility guidelines
// define it: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, lighter
// over darker; 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor &first, const QColor &second);

// source as it is when unchecked, and its shape filled with checkedColour
// when checked, at side x side pixels.
QIcon withCheckedColour(const QIcon &source, const QColor &checkedColour, int side);

} // namespace StateIcons
