#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// The reading rules of the result workspace, without widgets.

// The scale lowered to 2 and raised to 1; not a finite number is the
// default 1.12.
double clampReportTextScale(double scale);
// The preset a (clamped) saved scale checks at start: 1.75 or more 2.0,
// 1.37 or more 1.5, 1.2 or more 1.24, 1.06 or more 1.12, else 1.0.
double textScalePreset(double scale);
// "Text · 124%" for 1.24.
QString textSizeButtonText(double scale);
// The index a step moves to among count entries from current (-1 when none
// is checked counts as 0), kept within the ends.
int steppedIndex(int current, int step, int count);
// The windowed size of the workspace on an available screen area; null
// when there is no screen: 1280 x 860.
QSize windowedWorkspaceSize(const QRect *availableArea);
