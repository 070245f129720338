#pragma once

#include "engine/IntakeEngineResult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The offline rule engine: validates the intake against the knowledge base's
// field rules, evaluates the knowledge base's rules with negation scope and
// assembles the complete consultation document (schema
// "halcyrentix-intake-wellness-v10", all 36 sections) from the section
// builders, the lifestyle-only pass and the consultation brief.
// An empty path selects knowledgeBasePath(). The knowledge base is created,
// seeded and opened under a connection of its own for this one call, and the
// connection is removed again on every path.
IntakeEngineResult buildIntakeWellnessReport(const QJsonObject &intake, const QString &knowledgeBaseFile = QString());

// The same, for callers that also hand over the device readings of a scan.
// Readings never enter the document.
IntakeEngineResult buildIntakeWellnessReport(const QJsonObject &intake, const QJsonArray &readings,
                                             const QString &knowledgeBaseFile = QString());
