#pragma once

#include <QJsonObject>

// The context_integrity section: answers that seem to contradict each other
// (at most three clarification prompts), the recorded measures whose context
// should be confirmed, the fixed inference boundaries, and an integrity score
// of quality - 7 x invalid - 8 x missing - 3 x prompts, limited to 0..100.
// It judges the intake, never the client's health. Never fails.
QJsonObject buildContextIntegrity(const QJsonObject &intake, const QJsonObject &analysisQuality, bool bmiAvailable);
