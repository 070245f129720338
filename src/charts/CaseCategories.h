#pragma once

// Names and colours of the finding and routine categories that the case
// visuals, the snapshot donut and the routine ring share.

#include <QColor>
#include <QString>

namespace vornexa::charts {

inline constexpr int kFindingCategoryCount = 4;
inline constexpr int kRoutineCategoryCount = 5;

// 0 "Discuss first", 1 "Wellness support", 2 "Context available", 3 "Clarify intake".
QString findingCategoryName(int category);
QColor findingCategoryColor(int category);
// Category of a body-system status; any unknown status is 3.
int findingCategoryIndex(const QString &status);

// 0 "Supportive routine", 1 "Observe together", 2 "Build support",
// 3 "Discuss first", 4 "Not recorded / review".
QString routineCategoryName(int category);
QColor routineCategoryColor(int category);
// Category of a driver status; any unknown status is 4.
int routineCategoryIndex(const QString &status);

} // namespace vornexa::charts
