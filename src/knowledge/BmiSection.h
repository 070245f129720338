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
// but who gets no adult BMI: not eligible (isAdultBmiEligible), or a height
// or weight outside the adult range. The same keys, with a display and scope
// that say why: the reason given.
QJsonObject buildIneligibleBmiSection(const QString &reason = adultBmiRequirementText());

// The WHO adult band and the Asia-Pacific grouping of a BMI, read on its
// one-decimal value.
QString bmiClassification(double bmi);
QString bmiAsiaPacificContext(double bmi);
