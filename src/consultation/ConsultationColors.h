#pragma once

// Named colours of the consultation windows.
namespace ConsultationColors {

inline constexpr char kMindMapCanvas[] = "#f5f8fc";
inline constexpr char kMindMapClientCard[] = "#e8f3ee";
inline constexpr char kMindMapPatternCard[] = "#edf3fc";
inline constexpr char kMindMapRiskCard[] = "#fff2dc";
inline constexpr char kMindMapChangesCard[] = "#e7f5eb";
inline constexpr char kMindMapCardText[] = "#183b46";
inline constexpr char kMindMapConnector[] = "#72988b";


// Discussion categories of the explorer, in category index order.
inline constexpr const char *kDiscussionCategoryColors[] = {"#AD6830", "#357959", "#487B93", "#84928A"};
inline constexpr char kDistributionBackground[] = "#E3EBE6";

} // namespace ConsultationColors
