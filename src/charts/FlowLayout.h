#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Places items left to right at their preferred width and wraps them to a
// new line when the next one does not fit (plain flow), or, with a minimum
// column width set, in a balanced grid of equal-width columns whose rows are
// centred (uniform columns).
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int margin = 0, int horizontalSpacing = -1,
                        int verticalSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

    // 0 (or less) = plain flow; 1 or more = uniform columns at least this wide.
    void setUniformColumnMinimumWidth(int width);
    int uniformColumnMinimumWidth() const { return m_minimumColumnWidth; }
    // Multiplies the minimum column width; kept within 1.0..2.0.
    void setColumnWidthFactor(double factor);
    double columnWidthFactor() const { return m_columnWidthFactor; }

private:
    int doLayout(const QRect &rect, bool testOnly) const;
    int plainFlow(const QRect &rect, bool testOnly) const;
    int uniformColumns(const QRect &rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;
    void relayout();

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    int m_minimumColumnWidth = 0;
    double m_columnWidthFactor = 1.0;
};
