/*
 * Derives each row's size from the viewport's width and the height of its wrapped text.
 */
#include "charts/ReportListDelegate.h"

#include <QFontMetrics>
#include <QListView>

#include <algorithm>

ReportListDelegate::ReportListDelegate(QListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{ }

ReportListDelegate::~ReportListDelegate() = default;

QSize ReportListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const int viewportWidth = m_view && m_view->viewport() ? m_view->viewport()->width() : 0;
    // A 400 px viewport leaves 340 px for text; 54 px of wrapped text then makes a row 78 px high.
    // The minimums cover a missing or narrow viewport.
    const QRect bounds(0, 0, std::max(viewportWidth - 60, 60), 10000);
    const int textHeight = QFontMetrics(item.font).boundingRect(bounds, Qt::TextWordWrap, item.text).height();
    return QSize(std::max(viewportWidth - 8, 80), std::max(textHeight + 24, 58));
}
