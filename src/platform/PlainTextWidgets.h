#pragma once

#include "platform/PlainText.h"

class QLabel;
class QWidget;

// The labels and tool tips of words from outside the program (see
// PlainText.h): each shows its text as written, markup and all.

// A new label that shows text as written.
QLabel *plainTextLabel(const QString &text, QWidget *parent = nullptr);
// Makes label show its text as written, now and whatever it is given later.
void showPlainText(QLabel *label);
// Sets label's text, shown as written.
void setPlainText(QLabel *label, const QString &text);
// Sets widget's tool tip to text, shown as written.
void setPlainToolTip(QWidget *widget, const QString &text);
