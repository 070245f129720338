#pragma once

#include <QJsonObject>
#include <QString>

// HTML fragments (styling in element attributes only, for the toolkit's
// rich-text engine) and plain text of the habits score and the consultation
// plan. Every text taken from a section is escaped in HTML, including single
// quotes, since attribute values are quoted with them; plain text escapes
// nothing.
QString buildWellnessScoreHtml(const QJsonObject &score);
QString buildWellnessScoreText(const QJsonObject &score);
QString buildConsultationPlanHtml(const QJsonObject &plan);
QString buildConsultationPlanText(const QJsonObject &plan);

// <, >, &, " and ' written as entities.
QString escapeAssessmentHtml(const QString &text);
