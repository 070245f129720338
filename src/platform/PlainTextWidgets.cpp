#include "platform/PlainTextWidgets.h"

#include <QLabel>

QLabel *plainTextLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setPlainText(label, text);
    return label;
}

void showPlainText(QLabel *label)
{
    // A label reads markup from its text unless told otherwise, and then
    // loads the pictures and follows the links that text names.
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
}

void setPlainText(QLabel *label, const QString &text)
{
    showPlainText(label);
    label->setText(text);
}

void setPlainToolTip(QWidget *widget, const QString &text)
{
    widget->setToolTip(plainToolTip(text));
}
