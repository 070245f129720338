#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The decision_support section: how far the document can be relied on. The
// route of the conversation, the counts of focus systems, up to six
// strongest signals, six named quality gates (the device mapping gate never
// passes and is never required), plan coherence as 25 (goal) + 15 (safety
// context) + 25 (every action tracked) + 35 (every action traced), and the
// fixed safety boundary and non-claims. Counts and copies only; never fails.
QJsonObject buildDecisionSupport(const QJsonObject &analysisQuality, const QJsonObject &contextIntegrity,
                                 const QJsonArray &bodySystems, const QJsonObject &personalizedConsultation);
