#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// How the intake assessment, its habits score, its plan and its panels read
// one intake value. yesNoAnswer (IntakeAssessment.h) follows the same rules.

// The value as the toolkit converts it through a variant to a string,
// trimmed: a string gives itself, a number its shortest decimal form ("70",
// "1.5"), a boolean "true" or "false"; missing, null, arrays and objects give
// the empty text.
QString assessmentValueText(const QJsonValue &value);
QString assessmentFieldText(const QJsonObject &intake, const QString &key);
QString assessmentFieldLowerText(const QJsonObject &intake, const QString &key);

// The text parsed as a C-locale double; -1 when it does not parse or is not
// finite, which every range test of the assessment rejects.
double assessmentFieldNumber(const QJsonObject &intake, const QString &key);

// True for a finite number without a fractional part.
bool isWholeNumber(double value);

// A client the calculations cover by age: a whole number of years, 20 to 120.
bool isAdultAge(double age);

// The physical-activity answers contradict each other: the screening answer
// says active while the Lifestyle choice is "sedentary", or it says not
// active while the choice is "active"/"very active" or 150 to 10080 weekly
// minutes are recorded. An unanswered screening question never conflicts.
bool activityAnswersConflict(const QJsonObject &intake);
