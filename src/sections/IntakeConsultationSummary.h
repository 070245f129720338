#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The document's consultation_summary: headline, overview sentence, the names
// of up to three leading body systems ("discussion_priority" or
// "wellness_support") and up to three first discussion points, each capped
// on its own, plus the validation's one-sentence summary.
QJsonObject buildIntakeConsultationSummary(const QJsonArray &bodySystems, const QJsonObject &analysisQuality);
