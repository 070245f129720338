#pragma once

#include <QComboBox>

// A selector at least as wide as its longest item in its current font, so
// no item is drawn cut off: a selector draws its text clipped, never
// elided. Its items may change language and its font size afterwards; the
// width follows both.
class WholeItemComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit WholeItemComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The width the longest item needs with the selector's own frame,
    // arrow and padding around its text field.
    int wholeItemWidth() const;
};
