#pragma once

// The clickable donut of the case visuals: saved discussion topics in the
// four finding categories. A click on a segment reports its category, a click
// in the hole reports -1 (all); the owner then selects it. Counts, not a
// health score.

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>

class WellnessSnapshot : public QWidget
{
    Q_OBJECT

public:
    explicit WellnessSnapshot(const QList<int> &counts, QWidget *parent = nullptr);
    ~WellnessSnapshot() override;

    void setCategorySelectedHandler(std::function<void(int)> handler);
    void setSelectedCategory(int category);
    int selectedCategory() const { return m_selectedCategory; }
    QSize sizeHint() const override;
    QRectF chartRect() const;
    // The category a press at this position reports: -1 for the hole, a
    // category index on the ring, or -2 when the press reports nothing.
    int categoryAt(const QPointF &position) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int total() const;

    std::function<void(int)> m_categorySelectedHandler;
    QList<int> m_counts;
    int m_selectedCategory = -1;
};
