#pragma once

#include <QList>
#include <QString>

// The reading-progress rules of the result workspace, without widgets.

// 0..1000 for a scroll value within min..max; a span below 2 counts as 1.
int reportProgressValue(int value, int minimum, int maximum);
// The probe line: the value plus a quarter-ish (0.24) of the viewport.
int sectionProbe(int value, int viewportHeight);
// The last section whose top is at or above the probe; 0 when none is.
// Tops below 0 stand for sections not on the page and are skipped.
int currentSectionIndex(const QList<int> &sectionTops, int probe);
// "OVERVIEW  ·  SECTION 1 OF 8"; in Tagalog and Cebuano the words around
// the title and numbers are theirs (the title is given translated).
QString sectionPositionText(const QString &title, int index, int count, const QString &languageCode = QString());
// The index a Previous / Next step moves to among count sections from the
// checked one (-1: none checked counts as 0); equal to the start when it
// would leave the list.
int steppedSection(int checked, int step, int count);
