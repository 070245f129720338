#pragma once

#include <QJsonValue>
#include <QString>

// How a client's typed value is shown, on every output alike: the A4
// documents, the reports, the summaries and their receipts, the workspace.
// The stored value stays as typed; these are rules of showing.
// - A control character (BEL, ESC, U+0019-U+001F, …) is drawn nowhere: it
//   is left out and the characters around it stay as typed. A tab is a
//   blank.
// - A typed line or paragraph break (CR, LF, NEL, VT, FF, U+2028, U+2029)
//   inside a one-line value reads as one blank: no two words glued, no word
//   split, no line added. A break at either end shows nothing.
// - U+FDD0 and U+FDD1, which a text layout reads as the start and end of a
//   frame (and the consultation documents use to mark a client's words),
//   show as the invisible word joiner U+2060, so they never open or close a
//   line of a page or a screen.
// Call it where an output inserts a client's value, before any mark of the
// output's own is added.

// The value on one line.
QString shownClientLine(const QString &value);

// A value the output shows line by line as typed (an answer over several
// lines): each line as shownClientLine shows it; a line that held only
// characters drawn nowhere is left out, so it adds no entry. A line the
// client left blank stays.
QString shownClientText(const QString &value);

// Every string of a JSON value (a client's record, or a document that
// quotes the client's words beside the program's) as shownClientText shows
// it; keys, numbers and the program's own texts stay as they are.
QJsonValue shownClientStrings(const QJsonValue &value);
