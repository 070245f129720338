#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Dialog sizes that fit the screen they open on: a dialog asks for its
// preferred size and gets at most the screen's available area less a margin
// on each axis (room for the window frame and title bar), so no part of it,
// its buttons least of all, opens below the screen's edge.
namespace DialogScreenFit {

// The margin kept free on each axis of the available area, in pixels.
inline constexpr int kScreenMargin = 48;

// wanted, capped to available less margin on each axis; a null or empty
// area (no screen) leaves wanted as it is.
QSize fittedSize(const QSize &wanted, const QRect &available, int margin = kScreenMargin);

// The available area of the screen that shows parent (the primary screen
// without a parent or without a window), or an empty rect without a screen.
QRect availableArea(const QWidget *parent);

// Resizes dialog to wanted and caps its minimum size, both fitted to the
// screen of parent.
void fitDialog(QWidget *dialog, const QSize &wanted, const QSize &minimum, const QWidget *parent);

} // namespace DialogScreenFit
