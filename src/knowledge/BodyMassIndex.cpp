#include "knowledge/BodyMassIndex.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/TermText.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cmath>

double roundBmiToTenth(double bmi)
{
    if (!std::isfinite(bmi))
        return bmi;
    const double magnitude = std::fabs(bmi);
    // Past this size a double holds no tenths of its own; there is nothing
    // left to round.
    if (magnitude >= 1e15)
        return bmi;

    // The shortest decimal text that reads back as the same double is the
    // decimal value the number stands for ("22.45", not 22.4499999...).
    const QByteArray text = QString::number(magnitude, 'f', QLocale::FloatingPointShortest).toLatin1();
    const int point = text.indexOf('.');
    const QByteArray whole = point < 0 ? text : text.left(point);
    const QByteArray fraction = point < 0 ? QByteArray() : text.mid(point + 1);

    qint64 tenths = whole.toLongLong() * 10;
    if (!fraction.isEmpty())
        tenths += fraction.at(0) - '0';
    if (fraction.size() > 1 && fraction.at(1) >= '5')
        tenths += 1;
    const double rounded = static_cast<double>(tenths) / 10.0;
    return bmi < 0 ? -rounded : rounded;
}

bool isAdultBmiEligible(const QJsonObject &intake)
{
    using namespace assessment;
    if (!isAdultAge(assessmentFieldNumber(intake, kAge)))
        return false;
    const QString status = normalizeTermText(assessmentFieldText(intake, kPregnancyStatus));
    const QStringList words = status.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.contains(QLatin1String("pregnant")) && !words.contains(QLatin1String("not")))
        return false;
    const QString gender = assessmentFieldLowerText(intake, kGender);
    if (gender == QLatin1String("male"))
        return true;
    if (gender != QLatin1String("female"))
        return false;
    for (const char *excluding : kStatusesExcludingPregnancy)
        if (status == QLatin1String(excluding))
            return true;
    return false;
}

QString adultBmiRequirementText()
{
    return QString::fromUtf8(
        "Requires age 20–120, valid height (cm), weight (kg), and explicit pregnancy status for women.");
}
