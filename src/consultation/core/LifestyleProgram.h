#pragma once

#include <QJsonObject>

// The lifestyle-only pass every consultation document goes through before it
// is used: the document made product-neutral, its 90-day program marked
// lifestyle-only (a program of an older version gets neutral follow-up
// checkpoints ending on days 7, 15, 30, 60, 90, then 90), and the action
// matrix given the lifestyle sequence and scope. Sections that are absent,
// empty or not objects stay as they are. A second pass changes nothing.
// Returns a new document; never fails.
QJsonObject buildLifestyleProgram(const QJsonObject &document);
