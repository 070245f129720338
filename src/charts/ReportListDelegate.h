#pragma once

// Item delegate of report list widgets: rows wrap their text and span the
// viewport, so long entries read as cards instead of being cut off.

#include <QStyledItemDelegate>

class QListView;

class ReportListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The view is also the parent, so the view deletes the delegate.
    explicit ReportListDelegate(QListView *view);
    ~ReportListDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QListView *m_view = nullptr;
};
