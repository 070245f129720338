#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The draft consultation plan, version "offline-consultation-v1": what the
// practitioner should confirm (checks) and discuss (actions), from fixed
// rules over the intake and the four calculations of the assessment. It never
// infers a diagnosis from free text.
QJsonObject buildConsultationPlan(const QJsonObject &intake, const QJsonObject &assessment);

// Appends one action record {id, title, reason, action, source}.
void appendConsultationAction(QJsonArray &actions, const QString &id, const QString &title, const QString &reason,
                              const QString &action, const QString &source);
