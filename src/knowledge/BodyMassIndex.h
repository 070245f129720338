#pragma once

#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <cmath>

// The one BMI formula of the system: weight x 10000 / (height x height),
// with height in centimetres and weight in kilograms. (160 cm and 64 kg give
// exactly 25.) It works on the decimal values as typed, every decimal kept,
// not on a binary quotient that has already lost a half: 180 cm and
// 80.838 kg are exactly 24.95, as are 106 cm and 28.03382 kg, and the result
// is the double roundBmiToTenth takes up to 25.0, as it does for 200 cm and
// 99.8 kg. Callers check their own input ranges first.
double bodyMassIndex(double heightCm, double weightKg);

// The one rounding of a BMI to one decimal, shared by the consultation
// document and the intake assessment so that one record never shows two
// values. Halves go up on the decimal value the number stands for: 200 cm
// and 89.8 kg give 22.45, whose nearest binary value lies just below it, and
// round to 22.5. Negative values round their halves away from zero; values
// that are not finite come back unchanged.
double roundBmiToTenth(double bmi);

// Who gets an adult BMI, the one test of the whole program (the consultation
// document, the intake assessment, the printed summaries). The client is an
// adult (20 to 120 in whole years); not pregnant: the pregnancy status,
// normalised, holds the word "pregnant" without the word "not"; and male, or
// female with a status that excludes pregnancy: "not pregnant",
// "breastfeeding" or "not applicable". A woman without a status, or with
// "Prefer not to say", gets none: the adult bands would misread a pregnancy.
// Height and weight are checked by the caller.
bool isAdultBmiEligible(const QJsonObject &intake);

// Why an eligible measurement still gives no adult BMI, in the words the
// intake assessment shows.
QString adultBmiRequirementText();

// The one decision on whether a height and weight give an adult BMI: the
// engine, the intake assessment and every handout use it. The height and
// weight lie in 100-250 cm and 20-500 kg, both ends included, and the BMI
// they give is one a body can have: above 5 and below 100 kg/m², both
// bounds excluded (pounds typed as kilograms give 101.6 from 160 cm and
// 260 kg; 250 cm and 20 kg give 3.2). The bound reads the BMI as every
// output prints it, roundBmiToTenth of bodyMassIndex: 200 cm and 399.8 kg
// (exactly 99.95) print 100.0 and 250 cm and 31.5 kg (5.04) print 5.0, so
// neither gives one. On false, reason (when given) holds the
// one text every output shows for it: adultBmiRangeText or
// adultBmiImplausibleText. Eligibility is decided by isAdultBmiEligible.
bool isAdultBmiMeasurementInRange(double heightCm, double weightKg, QString *reason = nullptr);

// Why the recorded height and weight give no adult BMI, in the one text every
// output shows for it, read on the intake as recorded (an answer the
// engine's validation refused is still the answer the client gave: 250.1 cm
// is outside the range, not missing). Empty when a height or weight is
// missing or not a positive number (the outputs then ask for both) and when
// the two give a BMI; adultBmiRequirementText for a client
// isAdultBmiEligible refuses; else the reason isAdultBmiMeasurementInRange
// gives.
QString adultBmiWithheldReason(const QJsonObject &intake);

// Why an eligible client with a height and weight outside that range gets no
// adult BMI.
QString adultBmiRangeText();

// Why an eligible client whose height and weight lie in the range but give a
// value no body-mass index can have gets none: the units are to be checked.
QString adultBmiImplausibleText();
