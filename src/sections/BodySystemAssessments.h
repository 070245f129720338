#pragma once

#include "knowledge/RuleEvaluation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

// The document's body_systems: one BodySystemAssessment per enabled row of
// body_systems, with status, attention level, evidence, coverage and
// explanation confidence, ordered for the consultation (focus statuses
// first, then relevance points, then display order).
//
// Every body-system rule is evaluated against fieldTexts and fieldNumbers and
// filed in evidenceMap (when given), matched or not, so denied and
// family-history mentions stay visible in the language interpretation. Of
// analysisQuality only "quality_percent" is read.
//
// A failing query (the systems, a rules or a guidance query) gives an empty
// array and its error text in error; systems already built are dropped.
QJsonArray buildBodySystemAssessments(QSqlDatabase database, const QJsonObject &intake, const FieldTexts &fieldTexts,
                                      const FieldNumbers &fieldNumbers, const QJsonObject &analysisQuality,
                                      EvidenceMap *evidenceMap, QString *error = nullptr);
