#include "knowledge/BodyMassIndex.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/TermText.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cmath>

namespace {

// Decimal places kept from each input. A typed height or weight has a few;
// a value with more came from a calculation, and four places keep every
// product below in range for the inputs bodyMassIndex takes exactly.
constexpr int kInputPlaces = 4;
constexpr double kInputScale = 10000.0; // 10^kInputPlaces
// Largest height or weight (cm, kg) computed on the decimal values.
constexpr double kExactInputLimit = 10000.0;

// The value in units of 10^-kInputPlaces, from its shortest decimal text.
qint64 scaledDecimal(double value)
{
    return qint64(std::llround(QString::number(value, 'f', kInputPlaces).toDouble() * kInputScale));
}

} // namespace

double bodyMassIndex(double heightCm, double weightKg)
{
    if (!std::isfinite(heightCm) || !std::isfinite(weightKg) || !(heightCm > 0) || !(weightKg > 0)
        || heightCm > kExactInputLimit || weightKg > kExactInputLimit)
        return weightKg * 10000.0 / (heightCm * heightCm);

    // BMI = W x 10^8 / H^2 with W and H in ten-thousandths; tenths of it are
    // W x 10^9 / H^2, an exact integer quotient (W <= 10^8, H^2 <= 10^16).
    const qint64 weight = scaledDecimal(weightKg);
    const qint64 height = scaledDecimal(heightCm);
    if (weight <= 0 || height <= 0)
        return weightKg * 10000.0 / (heightCm * heightCm);
    const quint64 numerator = quint64(weight) * 1000000000ULL;
    const quint64 denominator = quint64(height) * quint64(height);
    const quint64 wholeTenths = numerator / denominator;
    const quint64 remainder = numerator % denominator;
    // Half up on the exact value: twice the remainder against the divisor.
    const bool roundUp = remainder >= denominator - remainder;
    const double exactTenth = double(wholeTenths + (roundUp ? 1 : 0)) / 10.0;

    // The nearest double to the exact quotient, from its digits: the whole
    // tenths, then further digits of the remainder by long division.
    QString digits = QString::number(wholeTenths / 10) + QLatin1Char('.') + QString::number(wholeTenths % 10);
    quint64 rest = remainder;
    for (int place = 0; place < 17 && rest != 0; ++place) {
        rest *= 10;
        digits += QLatin1Char(char('0' + rest / denominator));
        rest %= denominator;
    }
    double bmi = digits.toDouble();
    // A quotient a hair below a half can share its nearest double with the
    // half itself; step to the neighbouring double that rounds the way the
    // exact value does, so every reader of the one value prints one tenth.
    for (int step = 0; step < 4 && roundBmiToTenth(bmi) != exactTenth; ++step)
        bmi = std::nextafter(bmi, roundBmiToTenth(bmi) > exactTenth ? 0.0 : 1000.0 * bmi);
    return bmi;
}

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

bool isAdultBmiMeasurementInRange(double heightCm, double weightKg, QString *reason)
{
    using namespace assessment;
    if (!(heightCm >= kBmiMinHeightCm && heightCm <= kBmiMaxHeightCm && weightKg >= kBmiMinWeightKg
          && weightKg <= kBmiMaxWeightKg)) {
        if (reason)
            *reason = adultBmiRangeText();
        return false;
    }
    // The bound reads the unrounded value: exactly 100 is no BMI.
    const double bmi = bodyMassIndex(heightCm, weightKg);
    if (!(bmi > KnowledgeConstants::kBmiLowerExclusive && bmi < KnowledgeConstants::kBmiUpperExclusive)) {
        if (reason)
            *reason = adultBmiImplausibleText();
        return false;
    }
    if (reason)
        reason->clear();
    return true;
}

QString adultBmiRangeText()
{
    return QString::fromUtf8(
        "Adult BMI uses a height of 100–250 cm and a weight of 20–500 kg; the recorded values are outside it.");
}

QString adultBmiImplausibleText()
{
    return QString::fromUtf8("The recorded height and weight give a value outside what a body-mass index can be "
                             "(above 5 and below 100); check the units: height in centimetres, weight in "
                             "kilograms.");
}
