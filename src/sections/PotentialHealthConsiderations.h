#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The document's potential_health_considerations: at most three items (a
// low or high adult BMI, a recorded blood pressure to confirm, recorded
// tobacco exposure), or the one fallback item when none applies. The BMI
// thresholds compare the unrounded value; the texts show it rounded to one
// decimal. Of each priority only "topic" and "summary" are read; the intake
// is handed over but every decision rests on the other inputs.
QJsonArray buildPotentialHealthConsiderations(const QJsonObject &intake, const QJsonArray &priorities,
                                              bool bmiAvailable, double bmi);
