#pragma once

// A wrapped label of the report page whose text holds a word wider than the
// label (a pasted link, a long name, a word typed without spaces). The
// label's own wrap breaks only between words, so the rest of such a word
// would run past the label's edge and be cut off there; these lay the text
// out, measure it and paint it breaking that word between two characters as
// a reader sees them (never inside a letter with its accents, an emoji
// sequence or a flag). Every other label keeps its own wrap.

class QLabel;

// Whether the label's text, wrapped at its width, has a word wider than the
// room the label lays its text out in.
bool labelNeedsWordBreaks(const QLabel *label);

// The height the label needs at this width with its over-wide words broken,
// its padding and margins included.
int labelHeightWithWordBreaks(const QLabel *label, int width);

// Paints the label (its frame, then its text with the over-wide words
// broken) from its paint event.
void paintLabelWithWordBreaks(QLabel *label);
