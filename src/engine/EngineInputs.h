#pragma once

#include "knowledge/RuleEvaluation.h"

#include <QJsonObject>

// The lookup maps the engine builds from the cleaned intake before it runs
// any rule, shared with the benchmark and the tests so they feed the section
// builders exactly what the engine does.

// The 16 text fields as text (empty when missing or not text), then
// conditions_text, concern_goal_text ("concerns. wellness_goals", the
// separator standing even when both are empty), client_narrative and
// goal_text.
FieldTexts buildFieldTexts(const QJsonObject &cleanedIntake);

// Adult BMI: only for a client eligible for one (isAdultBmiEligible) whose
// height and weight give one (isAdultBmiMeasurementInRange: the adult range,
// and a value above 5 and below 100). bmi stays 0 when an input is missing or
// no adult BMI is given. unavailableReason, when given, says why a usable
// height and weight give no adult BMI (the client is not eligible, the values
// are outside the range, or they give no value a BMI can have); it stays
// empty when a measurement is missing.
void computeBmi(const QJsonObject &cleanedIntake, bool *available, double *bmi, QString *unavailableReason = nullptr);

// bmi (when accepted, rounded to one decimal: the BMI rules read the printed
// value), bp_systolic and bp_diastolic (when the blood pressure
// parses) and sleep_hours (when readable).
FieldNumbers buildFieldNumbers(const QJsonObject &cleanedIntake, bool bmiAvailable, double bmi);
