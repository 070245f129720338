#pragma once

#include "knowledge/BodyMassIndex.h"

#include <QJsonObject>
#include <QString>

// The bmi_profile section: WHO adult band and Asia-Pacific grouping of the
// unrounded BMI, the value rounded to one decimal by the one shared BMI
// rounding (roundBmiToTenth), a display line and a scope statement.
// Without an accepted BMI: the fixed "Not calculated" form.
QJsonObject buildBmiSection(bool bmiAvailable, double bmi);

// The WHO adult band and the Asia-Pacific grouping of an unrounded BMI.
QString bmiClassification(double bmi);
QString bmiAsiaPacificContext(double bmi);
