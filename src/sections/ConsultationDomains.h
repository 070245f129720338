#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The document's consultation_domains: the body-system assessments grouped
// into four fixed domains, each with a conversation attention level 1 to 4
// (0 without members), the mean and highest member level and the names of
// its members at level 3 or 4. Of each body system only id, name and
// wellness_attention_level are read; a missing, non-numeric or fractional
// level counts as 1, and whole levels are clamped to 1..4.
QJsonObject buildConsultationDomains(const QJsonArray &bodySystems);
