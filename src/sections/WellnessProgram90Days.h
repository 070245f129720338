#pragma once

#include <QJsonObject>

// The wellness_program_90_days section: the lifestyle plan's seven-day
// starter actions spaced over five phases ("Days 1–7" to "Days 61–90"),
// rotating the non-blank actions as phase i takes action i mod n. Its version
// "consultation-lifestyle-program-v2" keeps its phases through the
// consultation area's lifestyle pass. States no health outcome; never fails.
QJsonObject buildWellnessProgram90Days(const QJsonObject &intake, const QJsonObject &lifestylePlan);
