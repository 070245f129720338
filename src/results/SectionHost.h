#pragma once

#include <QWidget>

// One section of the report page, holding its cards in a column. The page
// asks it only for its height at the page's width, which it measures once
// after its own content or its width changed: a card added to one section,
// or a panel opened in it, lays out that section alone, and the page never
// measures a section's cards again at the narrower width a size hint would
// use. Its height follows its content a layout pass later.
class SectionHost : public QWidget
{
public:
    explicit SectionHost(QWidget *parent = nullptr);

    // The page does not ask for a height at a width: the section gives the
    // one it measured at the width it is laid out at.
    bool hasHeightForWidth() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How many times the section measured its content (each lays out the
    // text of every card it holds that changed).
    int measureCount() const { return m_measures; }

protected:
    bool event(QEvent *event) override;

private:
    // The width the page's column gives its sections.
    int columnWidth() const;
    void measure() const;

    mutable int m_width = -1;
    mutable int m_height = 0;
    mutable int m_minimumWidth = 0;
    mutable bool m_dirty = true;
    mutable int m_measures = 0;
};
