#pragma once

// Keys and texts of the consultation document sections.
namespace SectionsConstants {

// ---- Prevention review text (section "prevention_review") --------------
namespace PreventionText {
inline constexpr char kPreventionConfirmations[] = "confirmations";
inline constexpr char kPreventionTitle[] = "title";
inline constexpr char kPreventionRecorded[] = "recorded";
inline constexpr char kPreventionWhy[] = "why";
inline constexpr char kPreventionAction[] = "action";
inline constexpr char kPreventionScreeningNote[] = "screening_note";
inline constexpr char kPreventionReviewNote[] = "review_note";
inline constexpr char kPreventionUrgentNote[] = "urgent_note";
inline constexpr char kPreventionScope[] = "scope";
// Between a confirmation's title and its recorded value.
inline constexpr char kPreventionTitleSeparator[] = ": ";
} // namespace PreventionText

} // namespace SectionsConstants
