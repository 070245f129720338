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
#include <limits>

namespace {

// Whole numbers wide enough for the BMI of two typed decimals: a height of
// up to 17 significant digits squared, or a weight times a power of ten.
using Wide = unsigned __int128;

// Largest height or weight (cm, kg) computed on the decimal values.
constexpr double kExactInputLimit = 10000.0;

// A positive decimal as digits and the number of them after the point.
struct TypedDecimal
{
    Wide digits = 0;
    int places = 0;
};

// The decimal a typed value stands for: the shortest text that reads back
// as the same double ("28.03382", not 28.033819999...), every place kept.
bool typedDecimal(double value, TypedDecimal *decimal)
{
    const QByteArray text = QString::number(value, 'f', QLocale::FloatingPointShortest).toLatin1();
    Wide digits = 0;
    int places = 0;
    bool afterPoint = false;
    for (const char c : text) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9' || __builtin_mul_overflow(digits, Wide(10), &digits)
            || __builtin_add_overflow(digits, Wide(c - '0'), &digits))
            return false;
        if (afterPoint)
            ++places;
    }
    decimal->digits = digits;
    decimal->places = places;
    return digits > 0;
}

// value x 10^exponent, false when it does not fit.
bool timesPowerOfTen(Wide value, int exponent, Wide *result)
{
    for (int i = 0; i < exponent; ++i) {
        if (__builtin_mul_overflow(value, Wide(10), &value))
            return false;
    }
    *result = value;
    return true;
}

// Tenths of the BMI as an exact fraction numerator / denominator of whole
// numbers, from the decimal inputs as typed; false when a product does not
// fit (more digits than any typed value has).
bool bmiTenthsFraction(double heightCm, double weightKg, Wide *numerator, Wide *denominator)
{
    TypedDecimal height;
    TypedDecimal weight;
    if (!typedDecimal(heightCm, &height) || !typedDecimal(weightKg, &weight))
        return false;
    // Tenths of W x 10^4 / H^2 with W = w x 10^-wp and H = h x 10^-hp:
    // w x 10^(5 + 2 hp - wp) / h^2.
    Wide squared = 0;
    if (__builtin_mul_overflow(height.digits, height.digits, &squared))
        return false;
    const int exponent = 5 + 2 * height.places - weight.places;
    if (exponent >= 0) {
        *denominator = squared;
        return timesPowerOfTen(weight.digits, exponent, numerator);
    }
    *numerator = weight.digits;
    return timesPowerOfTen(squared, -exponent, denominator);
}

} // namespace

double bodyMassIndex(double heightCm, double weightKg)
{
    const double plain = weightKg * 10000.0 / (heightCm * heightCm);
    if (!std::isfinite(heightCm) || !std::isfinite(weightKg) || !(heightCm > 0) || !(weightKg > 0)
        || heightCm > kExactInputLimit || weightKg > kExactInputLimit)
        return plain;

    Wide numerator = 0;
    Wide denominator = 0;
    // The long division below multiplies a remainder by ten.
    if (!bmiTenthsFraction(heightCm, weightKg, &numerator, &denominator)
        || denominator > std::numeric_limits<Wide>::max() / 10)
        return plain;
    const Wide wholeTenths = numerator / denominator;
    const Wide remainder = numerator % denominator;
    if (wholeTenths >= Wide(std::numeric_limits<qint64>::max()))
        return plain;
    // Half up on the exact value: twice the remainder against the divisor.
    const bool roundUp = remainder >= denominator - remainder;
    const quint64 tenths = quint64(wholeTenths);
    const double exactTenth = double(tenths + (roundUp ? 1 : 0)) / 10.0;

    // The nearest double to the exact quotient, from its digits: the whole
    // tenths, then further digits of the remainder by long division.
    QString digits = QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
    Wide rest = remainder;
    for (int place = 0; place < 17 && rest != 0; ++place) {
        rest *= 10;
        digits += QLatin1Char(char('0' + int(rest / denominator)));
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
    // The bound reads the value every output prints, one decimal rounded
    // half up: 99.95 prints as 100.0 and 5.04 as 5.0, so neither is a BMI.
    const double shown = roundBmiToTenth(bodyMassIndex(heightCm, weightKg));
    if (!(shown > KnowledgeConstants::kBmiLowerExclusive && shown < KnowledgeConstants::kBmiUpperExclusive)) {
        if (reason)
            *reason = adultBmiImplausibleText();
        return false;
    }
    if (reason)
        reason->clear();
    return true;
}

QString adultBmiWithheldReason(const QJsonObject &intake)
{
    const double height = assessmentFieldNumber(intake, assessment::kHeight);
    const double weight = assessmentFieldNumber(intake, assessment::kWeight);
    if (!(height > 0) || !(weight > 0))
        return QString();
    if (!isAdultBmiEligible(intake))
        return adultBmiRequirementText();
    QString reason;
    isAdultBmiMeasurementInRange(height, weight, &reason);
    return reason;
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
