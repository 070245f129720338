#pragma once

#include <QJsonObject>
#include <QString>

// The intake assessment, model "intake-47-v4": adult BMI, diabetes-screening
// points, waist-to-height ratio, weekly activity, the 47 context panels, the
// habits score, the draft consultation plan and the input fingerprint.
QJsonObject buildIntakeAssessment(const QJsonObject &intake);
// The same against a given evidence pack (the compiled-in one is used above).
QJsonObject buildIntakeAssessment(const QJsonObject &intake, const QJsonObject &pack);
QString assessmentInputFingerprint(const QJsonObject &intake);
int yesNoAnswer(const QJsonObject &intake, const QString &key);
QJsonObject makeMetricRecord(const QString &name, const QString &value, const QString &interpretation,
                             const QString &method, const QString &source);
