#pragma once

// The four attention categories in which the consultation explorer groups
// body systems: label i and colour i belong together, by position.

#include <QStringList>

namespace vornexa::charts {

// "Discuss first", "Wellness support", "Context available", "Clarify intake".
const QStringList &attentionCategoryLabels();
// Colour texts ("#RRGGBB"), index-aligned with the labels.
const QStringList &attentionCategoryColors();

} // namespace vornexa::charts
