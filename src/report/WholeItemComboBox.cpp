#include "report/WholeItemComboBox.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

WholeItemComboBox::WholeItemComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize WholeItemComboBox::sizeHint() const
{
    QSize size = QComboBox::sizeHint();
    size.setWidth(std::max(size.width(), wholeItemWidth()));
    return size;
}

QSize WholeItemComboBox::minimumSizeHint() const
{
    QSize size = QComboBox::minimumSizeHint();
    size.setWidth(std::max(size.width(), wholeItemWidth()));
    return size;
}

int WholeItemComboBox::wholeItemWidth() const
{
    // What the style keeps around the text field at a generous width; the
    // text itself is drawn a pixel inside the field on each side.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 1000, std::max(height(), 20));
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int around = option.rect.width() - field.width() + 2;
    int longest = 0;
    for (int i = 0; i < count(); ++i) {
        int needed = fontMetrics().horizontalAdvance(itemText(i));
        if (!itemIcon(i).isNull())
            needed += iconSize().width() + 4;
        longest = std::max(longest, needed);
    }
    return longest + around;
}
