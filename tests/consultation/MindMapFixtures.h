#pragma once

#include <QJsonObject>
#include <QString>

// The hand-made client and consultation documents of the mind map tests, in
// tests/consultation/data.
QJsonObject mindMapFixture(const QString &fileName);
QJsonObject mindMapClient();
QJsonObject mindMapConsultation();
// The consultation with its scenario list cut to the first `count`, or
// removed altogether when count is negative.
QJsonObject mindMapConsultationWithScenarios(int count);
