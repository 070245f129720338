#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A font of the characters that show nothing and that the interface fonts
// lack: the direction marks (U+200E, U+200F, U+061C), the embeddings and
// overrides (U+202A-U+202E) and the isolates (U+2066-U+2069) that a client
// types or that isolatedClientLine adds, the zero-width space and the word
// joiners. Given to the interface font as its first fallback, it draws them
// as nothing, as the layout expects, with a line no taller than the
// interface font's own: without it the layout takes each from the first
// installed font that has it (Noto Sans, Noto Sans Arabic), whose lines are
// taller, and a label holding one grows.
//
// The font is made here, in memory (a TrueType font with one empty glyph of
// no width); register it with QFontDatabase::addApplicationFontFromData.

// The characters the font has, in ascending order.
QVector<char32_t> invisibleCharacterFontCharacters();

// The font under the given family name.
QByteArray invisibleCharacterFontData(const QString &family);
