#pragma once

#include <QList>

class QSplitter;
class QWidget;

// How the main window divides and fills the screen: the splitter's sizes,
// the scanner pane fitted to its square, the client grid's size class, and
// the left-column captions hidden below their widths.
namespace LayoutRules {

// Left and right splitter sizes for an available screen width; a negative
// width means there is no screen.
QList<int> splitterSizesFor(int availableScreenWidth);
// The splitter sizes (left, right) with the right pane no wider than the
// scanner frame's square of the given height; the width it gives up goes to
// the left column (kept at least leftMinimum). Other sizes unchanged.
QList<int> squareFittedSizes(const QList<int> &sizes, int scannerHeight, int leftMinimum);
// Gives the splitter's scanner pane the width of its height (never below
// the frame's own minimum width), keeping the left pane at leftMinimum.
void fitScannerToSquare(QSplitter *splitter, QWidget *scannerFrame, int leftMinimum);
// 0 narrow, 1 medium, 2 wide for a left-column width.
int clientSizeClassFor(int leftColumnWidth);
// Shows the window's left-column captions that fit the column width; a
// blank caption takes no height.
void applyColumnRules(QWidget *window, int columnWidth);

} // namespace LayoutRules
