#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The personalized_consultation section: the client's recorded context as
// labelled lists, how complete it is, how prepared the consultation is, the
// leading body systems linked to the client's goal, up to three first
// actions with one tracker each, and the words for the conversation (script,
// timeline, agenda and a plain-text summary). Built in one pass from the
// cleaned intake, the body systems, the consultation summary section and the
// intake validation result; bmi is read only when bmiAvailable. Never fails.
QJsonObject buildPersonalizedConsultation(const QJsonObject &intake, const QJsonArray &bodySystems,
                                          const QJsonObject &consultationSummary, const QJsonObject &analysisQuality,
                                          bool bmiAvailable, double bmi);

// "23 · within adult Asia-Pacific reference grouping": the BMI printed to one
// decimal, grouped on the unrounded value; "Not calculated" without a BMI.
QString bmiContextText(bool bmiAvailable, double bmi);

// How many first actions the readiness answer allows: 3 for "ready to
// begin", 2 for "considering", else 1 (tested on the normalised text).
int readinessStepCount(const QString &readiness);

// The consultation preparation score, 0..100, in whole numbers only:
// (45 x quality + 35 x coverage + 1000 per bonus + 50) / 100, so an exact
// half such as 48.5 always rounds up.
int consultationPreparationScore(int qualityPercent, int coveragePercent, bool safetyContextComplete,
                                 bool goalRecorded);

// The mean of whole percentages, halves up, in integer arithmetic.
int meanPercentHalfUp(const QList<int> &percents);
