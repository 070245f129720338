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

// Whether an output prints the bmi_profile's BMI for this client: the section
// has one and the one decision still gives it (isAdultBmiEligible,
// isAdultBmiMeasurementInRange on the recorded height and weight). A record
// written before a test was shared keeps its document, and no handout shows a
// BMI the intake assessment withholds.
bool bmiProfileShown(const QJsonObject &bmiProfile, const QJsonObject &client);

// Why an output shows no adult BMI, for a profile bmiProfileShown refuses:
// empty when a height or weight is missing or not a positive number (the
// section then says "Height and weight required"), else the one reason the
// decision gives (adultBmiWithheldReason on the recorded intake). A record
// written before the decision was shared gets the reason the decision gives
// now.
QString bmiProfileWithheldReason(const QJsonObject &bmiProfile, const QJsonObject &client);
