#include "results/PageLabel.h"

#include "results/ResultsConstants.h"

#include <algorithm>

namespace K = vornexa::results;

QSize PageLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (wordWrap())
        size.setWidth(std::min(size.width(), K::kWidestWrappedWord));
    return size;
}

QSize PageLabel::sizeHint() const
{
    // Only a label holding such a word prefers less than it would: every
    // other label keeps the width it asks for.
    QSize size = QLabel::sizeHint();
    if (wordWrap() && QLabel::minimumSizeHint().width() > K::kWidestWrappedWord)
        size.setWidth(std::min(size.width(), K::kWidestWrappedWord));
    return size;
}
