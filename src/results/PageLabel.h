#pragma once

#include <QLabel>

// A label of the result workspace. A word wider than a narrow column (a
// long name or answer typed without a blank) never sets the label's least
// or preferred width: the label keeps its column's width and the word runs
// to its edge, so no value the client typed widens the window or pushes
// its Close button off the screen.
class PageLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};
