/*
 * Arranges layout items in wrapped lines or in a grid, and computes the height that either
 * arrangement needs for a given width. Measuring and placing run through the same code:
 * heightForWidth calls doLayout with testOnly set, setGeometry calls it without, so the two must
 * not drift apart. The minimum column width selects the mode, and the setters that change the grid
 * ask for a new layout.
 */
#include "charts/FlowLayout.h"

#include <QWidget>

#include <cmath>

FlowLayout::FlowLayout(QWidget *parent, int margin, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

// The items belong to the layout and are deleted here. Deleting a widget's item does not delete
// the widget, which belongs to its parent widget.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return m_items.size();
}

// Qt walks a layout by raising the index until it gets null, so an index out of range must return
// null and not assert.
QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// Hands the item over to the caller, who must delete it. Null on an empty list is also what ends
// the destructor's loop.
QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

// The zero height of the rectangle does not matter, as neither arrangement reads it.
int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

// Items can wrap down to one per line, so the width must hold just the widest minimum, not their
// sum. The height that wrapping needs comes from heightForWidth.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::horizontalSpacing() const
{
    return m_horizontalSpacing >= 0 ? m_horizontalSpacing : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_verticalSpacing >= 0 ? m_verticalSpacing : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

// A negative width becomes 0, which switches back to plain flow.
void FlowLayout::setUniformColumnMinimumWidth(int width)
{
    m_minimumColumnWidth = qMax(width, 0);
    relayout();
}

// With a minimum of 200, a factor of 1.5 makes the grid count columns as if each needed 300. Plain
// flow ignores it.
void FlowLayout::setColumnWidthFactor(double factor)
{
    m_columnWidthFactor = qBound(1.0, factor, 2.0);
    relayout();
}

// invalidate() drops what the layout has cached, and updateGeometry() tells the layout around the
// widget that its size needs may have changed. A layout not yet set on a widget has none to
// notify.
void FlowLayout::relayout()
{
    invalidate();
    if (QWidget *widget = parentWidget())
        widget->updateGeometry();
}

// A negative spacing means "ask the surroundings": the style for a layout on a widget, the outer
// layout's spacing for a nested one, -1 with no parent.
int FlowLayout::smartSpacing(QStyle::PixelMetric metric) const
{
    QObject *parentObject = parent();
    if (!parentObject)
        return -1;
    if (parentObject->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(parentObject);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout *>(parentObject)->spacing();
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    return m_minimumColumnWidth < 1 ? plainFlow(rect, testOnly) : uniformColumns(rect, testOnly);
}

int FlowLayout::plainFlow(const QRect &rect, bool testOnly) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    const int hs = horizontalSpacing();
    const int vs = verticalSpacing();
    // One past the last pixel, unlike QRect::right(), so an item that ends exactly at the edge
    // still fits.
    const int right = area.left() + area.width();

    int x = area.left();
    int y = area.top();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int w = qMax(qMin(hint.width(), area.width()), 0);
        int h = hint.height();
        if (item->hasHeightForWidth())
            h = qMax(h, item->heightForWidth(w));
        // The height test keeps the first item of a line from wrapping onto another empty line.
        // With width 100, spacing 10 and three items 40 wide, x runs 0, 50, 100, and the third
        // wraps.
        if (x + w > right && lineHeight > 0) {
            x = area.left();
            y = y + lineHeight + vs;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(x, y, w, h));
        x = x + w + hs;
        lineHeight = qMax(lineHeight, h);
    }
    return y + lineHeight - rect.top() + margins.bottom();
}

int FlowLayout::uniformColumns(const QRect &rect, bool testOnly) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    QList<QLayoutItem *> items;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            items.append(item);
    }
    const int n = items.size();
    if (n == 0)
        return margins.top() + margins.bottom();

    const int hs = qMax(horizontalSpacing(), 0);
    const int vs = qMax(verticalSpacing(), 0);
    const int available = qMax(area.width(), 0);

    // k columns need k widths and k - 1 gaps; adding one gap to both sides turns that into a
    // division. With 620 available, gap 10 and minimum 200, 630 / 210 gives 3.
    int columns = int((hs + available) / (m_minimumColumnWidth * m_columnWidthFactor + hs));
    columns = qMax(qMin(columns, n), 1);
    // Keeps the row count but evens out the columns: 4 items in 3 columns need 2 rows, so 2
    // columns are used, giving 2 + 2 instead of 3 + 1.
    const int rows = (n + columns - 1) / columns;
    columns = (n + rows - 1) / rows;
    const int columnWidth = qMax((available - (columns - 1) * hs) / columns, 0);

    // One height serves all rows, taken from the tallest item at the final column width.
    int rowHeight = 0;
    for (QLayoutItem *item : items) {
        const int preferred = item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
        rowHeight = qMax(rowHeight, qMax(item->minimumSize().height(), preferred));
    }

    if (!testOnly) {
        for (int i = 0; i < n; ++i) {
            const int row = i / columns;
            const int column = i % columns;
            // The last row may be short and is centred: 5 items in 3 columns of 200 with gap 10
            // leave 2 there, which start at (620 - 400 - 10) / 2 = 105.
            const int inRow = qMin(columns, n - columns * row);
            const int x =
                area.left() + (available - columnWidth * inRow - (inRow - 1) * hs) / 2 + (columnWidth + hs) * column;
            const int y = area.top() + row * (rowHeight + vs);
            items.at(i)->setGeometry(QRect(x, y, columnWidth, rowHeight));
        }
    }
    return margins.top() + rowHeight * rows + (rows - 1) * vs + margins.bottom();
}
