#pragma once

#include "knowledge/BodyMassIndex.h"

#include <QJsonObject>
#include <QString>

// The bmi_profile section: the value rounded to one decimal by the one shared
// BMI rounding (roundBmiToTenth), its WHO adult band and Asia-Pacific
// grouping, a display line and a scope statement. The bands read the rounded
// value, the one every text prints, so a printed 25 is never "WHO reference
// range". Without an accepted BMI: the fixed "Not calculated" form.
QJsonObject buildBmiSection(bool bmiAvailable, double bmi);

// The "Not calculated" form for a client whose height and weight are usable
// but who is not eligible for an adult BMI (isAdultBmiEligible): the same
// keys, with a display and scope that say what the BMI requires.
QJsonObject buildIneligibleBmiSection();

// The WHO adult band and the Asia-Pacific grouping of a BMI, read on its
// one-decimal value.
QString bmiClassification(double bmi);
QString bmiAsiaPacificContext(double bmi);
