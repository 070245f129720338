#pragma once

#include "knowledge/BodyMassIndex.h"

#include <QJsonObject>
#include <QString>

// The bmi_profile section: WHO adult band and Asia-Pacific grouping of the
// unrounded BMI, the value rounded to one decimal, a display line and a
// scope statement. Without an accepted BMI: the fixed "Not calculated" form.
QJsonObject buildBmiSection(bool bmiAvailable, double bmi);

// roundBmiToTenth, the one BMI rounding of the system, comes with this
// header for the section's callers.

// The WHO adult band and the Asia-Pacific grouping of an unrounded BMI.
QString bmiClassification(double bmi);
QString bmiAsiaPacificContext(double bmi);
