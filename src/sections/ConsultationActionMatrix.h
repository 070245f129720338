#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The consultation_action_matrix section: up to three focus systems, each
// with why it is shown, one starting action and one thing to track, plus the
// recorded goal, the plan coherence of decision support and a readiness
// verdict ("complete_intake_first" without rows, "ready_to_discuss" from a
// coherence of 85, else "review_open_questions"). The lifestyle pass of the
// consultation area later replaces its sequence and scope. Never fails.
QJsonObject buildConsultationActionMatrix(const QJsonObject &intake, const QJsonArray &bodySystems,
                                          const QJsonObject &personalizedConsultation,
                                          const QJsonObject &decisionSupport);
