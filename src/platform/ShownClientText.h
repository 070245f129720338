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
// - A noncharacter (U+FFFE, U+FFFF, U+1FFFE, U+FDD0-U+FDEF, …) is drawn
//   nowhere either, so U+FDD0 and U+FDD1, which a text layout reads as the
//   start and end of a frame (and the consultation documents use to mark a
//   client's words), never open or close a line of a page or a screen. So
//   are the word joiner and the invisible operators (U+2060-U+2064): the
//   fonts the outputs use lack them, and the fallback font that draws
//   nothing for them would make the line taller.
// - Half of a surrogate pair without its other half reads as U+FFFD.
// - A letter keeps at most kShownMarksPerCharacter combining marks, so a
//   stack of marks stays within its own line.
// - A value that shows nothing (blanks, invisible and blank-looking
//   characters only: U+200B, U+2060, U+2800, U+3164, U+115F, U+FEFF, …)
//   is no value: it is shown as an empty text, and an output prints what it
//   prints for an empty answer.
// Call it where an output inserts a client's value, before any mark of the
// output's own is added.

// Combining marks shown on one letter; more are left out.
constexpr int kShownMarksPerCharacter = 3;

// The value on one line.
QString shownClientLine(const QString &value);

// A value the output shows line by line as typed (an answer over several
// lines): each line as shownClientLine shows it; a line that held only
// characters drawn nowhere is left out, so it adds no entry. A line the
// client left blank stays (empty).
QString shownClientText(const QString &value);

// Every string of a JSON value (a client's record, or a document that
// quotes the client's words beside the program's) as shownClientText shows
// it; keys, numbers and the program's own texts stay as they are.
QJsonValue shownClientStrings(const QJsonValue &value);

// True when nothing of the value would be seen: the value is no value (a
// name of only invisible characters is no name).
bool clientValueShowsNothing(const QString &value);

// A shown value set into a line of the program's text, so that it never
// changes the direction or the order of anything around it: a value that
// could (right-to-left letters, Arabic digits, a direction mark of its own)
// is set between a first-strong isolate (U+2068) and its end (U+2069),
// after a left-to-right mark so that a line it begins stays the program's
// left-to-right line; every embedding, override or isolate the value opens
// is closed at its end, and an isolate end the value did not open is left
// out (it would end the value's own isolate). Inside, the value keeps its
// characters and its own direction. Any other value is returned as it is.
// Each entry of a list is isolated on its own, before the entries are
// joined.
QString isolatedClientLine(const QString &shown);

// A piece of an isolated value (one cut to a budget) with every isolate,
// embedding and override it leaves open closed at its end, so that what
// the output adds after it ("[...]") stands outside.
QString closedClientDirection(const QString &text);

// A shown value over several lines, each line isolated on its own.
QString isolatedClientText(const QString &shown);

// True when the text holds a character that can change the direction of
// the text around it: the values isolatedClientLine sets apart.
bool turnsTextAround(const QString &text);

// True for a character a reader does not see: a blank, a control, a
// format character (the zero-width space, the direction marks, isolates
// and embeddings, the byte-order mark, …), a noncharacter, a variation
// selector and the characters that look blank (U+2800, the Hangul fillers,
// the grapheme joiner, …). Budgets and cuts never count them.
bool isInvisibleCharacter(char32_t c);

// True for a character that opens or closes a run of its own direction: an
// embedding, an override, an isolate or the end of one (U+202A-U+202E,
// U+2066-U+2069). It shows nothing; the direction marks (U+200E, U+200F,
// U+061C) are not among them.
bool isDirectionControl(char32_t c);
