#pragma once

#include "consultation/ConsultationReportResult.h"
#include "consultation/core/ConsultationReportHtml.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// Builds the four HTML pages of a report; buildConsultationReportHtml is the
// one the workstation uses.
using ConsultationPageBuilder = std::function<QStringList(
    const QJsonObject &sessionRecord, const QJsonObject &consultation, const QString &headerHtml,
    const QString &fontFamily, ReportPageLayout layout, const QString &language)>;

// The four-page A4 consultation summary of one session or scan record as a
// PDF. Runs the rule engine when the record carries no consultation, paints
// the pages in memory, retries with the compact pages and then with the
// compact pages whose allergies line is shortened between entries, and only
// then replaces the target atomically (its only write to the disk): a
// failure leaves an existing target byte for byte. An empty outputPath writes
// <data root>/reports/<cleaned session id>.pdf.
ConsultationReportResult createConsultationPdf(const QJsonObject &sessionRecord, const QString &outputPath,
                                               const QString &language);

// The same with another page builder.
ConsultationReportResult createConsultationPdf(const QJsonObject &sessionRecord, const QString &outputPath,
                                               const QString &language, const ConsultationPageBuilder &pageBuilder);

// An intake-only session ("halcyrentix-intake-session-v1", a new session id,
// created now) turned into the four-page PDF; the rule engine always runs.
ConsultationReportResult createIntakeSessionPdf(const QJsonObject &clientIntake, const QString &outputPath,
                                                const QString &language);

// The intake session record createIntakeSessionPdf builds.
QJsonObject buildIntakeSessionRecord(const QJsonObject &clientIntake);
