#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The 47-topic body report, schema "vorn-body-report-47-v2", rebuilt on
// demand from a scan result record and never stored.
//
// Not ready: exactly {ready: false, message}. Ready: exactly {schema, ready,
// categories, intake_assessment, assessment_origin, unassigned,
// mapped_readings, populated_categories}, where categories holds the
// assessment's panels in order, each with the scan readings of its topic
// under "readings".
QJsonObject buildBodyReportModel(const QJsonObject &scanRecord);

// The 47 topics {number, name, kind} in number order; kind "summary" for
// topic 45, "source_panel" for the others.
QJsonArray bodySystemCatalog();

// The topic (1..47) a device reading belongs to, or 0 for none.
int bodySystemNumberForReading(const QJsonObject &reading);

// Lower case, trimmed, every character outside a-z and 0-9 removed.
QString normalizedReportKey(const QString &text);

// The catalogue name of topics 1..47, else "Your wellness overview".
QString categoryNameByNumber(int number);

// "07  Lung function" for 1 or more; the bare category name for 0 or less.
QString formatCategoryTitle(int number);

// The model's categories entry at a position, or an empty object when the
// model holds fewer entries (never out of range).
QJsonObject reportCategoryAt(const QJsonObject &model, int index);
