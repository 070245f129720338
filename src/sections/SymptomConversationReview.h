#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The document's symptom_conversation_review. Keeps two things apart:
// - reported symptoms: the client's own wording in concerns,
//   consultation_notes and movement_context (read in that order) found by a
//   fixed vocabulary of 16 body-system areas, with negation and
//   family-history scope closed at sentence ends, plus a "Poor" sleep and a
//   "High" stress answer; at most one entry per area;
// - confirmation questions for the areas whose body system is a focus
//   ("discussion_priority" or "wellness_support"); none of their examples
//   counts as present.
// Nothing is inferred, scored or diagnosed.
QJsonObject buildSymptomConversationReview(const QJsonObject &intake, const QJsonArray &bodySystems);
