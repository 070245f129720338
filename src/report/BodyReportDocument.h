#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The body report's HTML: the whole document of a section, the overview page,
// the topic pages and their parts. Builders never fail; missing or wrongly
// typed members read as empty. Every inserted text is escaped for HTML,
// apostrophes included (attribute values are single-quoted).

// Section ids: -1 the patient overview, 0 the overview and all 47 topics,
// 1..47 one topic. Anything else gives the "Select one of the 47 report
// categories." page; a model that is not ready gives "Report unavailable".
QString buildReportDocumentHtml(const QJsonObject &scanRecord, const QJsonObject &model, int section);

// The opening of every report document: the style sheet and <body>.
QString reportDocumentStyleSheet();

QString buildClientHeaderHtml(const QJsonObject &scanRecord, const QString &title);
QString buildWellnessOverviewHtml(const QJsonObject &scanRecord, const QJsonObject &model);
QString buildCategoryTopicHtml(const QJsonObject &scanRecord, const QJsonObject &model, int topic);
QString buildMeasurementCardHtml(const QJsonObject &metric);
QString buildPopulationContextHtml(const QJsonObject &statistic);
QString buildSourceReportedValuesHtml(const QJsonArray &readings);

// One of "No result supplied", "Not comparable", "No comparable range",
// "Invalid source range", "Below source range", "Within source range",
// "Above source range". Numbers are read in the C locale.
QString compareWithSourceRange(const QJsonObject &reading);
