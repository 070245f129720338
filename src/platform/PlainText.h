#pragma once

#include <QString>

// Words from outside the program (a device's product name, a library's or
// the print system's error, a narration pack's refusal or version, a file
// name, a client's value) are shown as written wherever they appear: never
// read as markup, never opening a link or a picture. Every label and tool
// tip that can hold such words takes them through PlainTextWidgets.h, or,
// where only the tool tip's text is given (an item, an action), through
// plainToolTip.

// A tool tip that shows text as written. The toolkit guesses rich text from
// a tool tip's own text, so text that could read as markup is escaped into
// a paragraph that keeps its blanks and line breaks; text without "<" or
// "&" is returned as it is.
QString plainToolTip(const QString &text);
