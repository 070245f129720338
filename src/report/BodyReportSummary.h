#pragma once

#include <QJsonObject>
#include <QString>

// The body report's plain-text summary for a thermal receipt: brand, the
// "WELLNESS CONSULTATION SUMMARY" header, client lines, the habits score, the
// four measurement checks and the consultation plan, in English. Empty when
// the body report is not ready for the record.
QString buildConsultationSummaryText(const QJsonObject &scanRecord);
