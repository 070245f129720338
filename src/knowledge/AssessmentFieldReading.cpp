/*
 * Reads intake answers as trimmed text, lower-case text or numbers, and tests ages and activity
 * answers on top of that. The field readers all end in assessmentValueText, so an answer that
 * shows nothing counts as missing for each of them. No state is kept between calls.
 */
#include "knowledge/AssessmentFieldReading.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/IntakeAssessment.h"
#include "platform/ShownClientText.h"
#include "platform/TextCharacters.h"

#include <QVariant>

#include <cmath>

QString assessmentValueText(const QJsonValue &value)
{
    // An answer that shows nothing is no answer; half a surrogate pair reads
    // as U+FFFD.
    const QString text = value.toVariant().toString();
    return clientValueShowsNothing(text) ? QString() : wholeCharacterText(text).trimmed();
}

QString assessmentFieldText(const QJsonObject &intake, const QString &key)
{
    return assessmentValueText(intake.value(key));
}

QString assessmentFieldLowerText(const QJsonObject &intake, const QString &key)
{
    return assessmentFieldText(intake, key).toLower();
}

double assessmentFieldNumber(const QJsonObject &intake, const QString &key)
{
    bool ok = false;
    const double number = assessmentFieldText(intake, key).toDouble(&ok);
    // "70 kg" and the empty text do not parse, while "inf" and "nan" do and need the second test.
    if (!ok || !std::isfinite(number))
        return -1.0;
    return number;
}

bool isWholeNumber(double value)
{
    return std::isfinite(value) && std::floor(value) == value;
}

bool isAdultAge(double age)
{
    return isWholeNumber(age) && age >= assessment::kAdultMinAge && age <= assessment::kAdultMaxAge;
}

bool activityAnswersConflict(const QJsonObject &intake)
{
    using namespace assessment;
    const int screenActive = yesNoAnswer(intake, kScreenActive);
    const QString activity = assessmentFieldLowerText(intake, kActivity);
    const double minutes = assessmentFieldNumber(intake, kActivityMinutes);
    if (screenActive == 1)
        return activity == QLatin1String("sedentary");
    // Missing minutes arrive as -1 and fail the lower bound, so they never cause a conflict; 150
    // and 10080 themselves do.
    if (screenActive == 0)
        return activity == QLatin1String("active") || activity == QLatin1String("very active")
               || (minutes >= kGuidanceMinutesPerWeek && minutes <= kMinutesPerWeek);
    return false;
}
