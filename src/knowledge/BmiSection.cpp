/*
 * Builds the bmi_profile JSON object and later, when a stored one is to be printed, decides
 * whether its value still stands and which reason replaces it. Building takes the caller's flag as
 * given: eligibility and measurement ranges are not tested at that point. The reading side tests
 * both on the recorded intake, so a section marked available can still be withheld.
 * bmiProfileShown is to be asked first, and bmiProfileWithheldReason only after it refuses.
 */
#include "knowledge/BmiSection.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/BodyMassIndex.h"
#include "knowledge/KnowledgeConstants.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

QJsonArray bmiSources()
{
    return QJsonArray{QLatin1String(KnowledgeConstants::kBmiSourceWho),
                      QLatin1String(KnowledgeConstants::kBmiSourceCdc)};
}

// One decimal without a trailing zero: 22.5 stays 22.5, 30.0 is written 30.
QString shortDecimal(double value)
{
    QString text = QString::number(value, 'f', 1);
    // One fixed decimal means a finite value ends in a point and one digit, so removing two
    // characters takes off exactly the ".0".
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

} // namespace

QString bmiClassification(double unroundedBmi)
{
    // Rounding comes before the comparisons: 24.95 becomes 25.0 and falls in the overweight range,
    // and 18.45 becomes 18.5 and leaves the underweight range.
    const double bmi = roundBmiToTenth(unroundedBmi);
    if (bmi < 18.5)
        return QStringLiteral("Underweight range");
    if (bmi < 25.0)
        return QStringLiteral("WHO reference range");
    if (bmi < 30.0)
        return QStringLiteral("Overweight range");
    return QStringLiteral("Obesity range");
}

QString bmiAsiaPacificContext(double unroundedBmi)
{
    const double bmi = roundBmiToTenth(unroundedBmi);
    if (bmi < 18.5)
        return QStringLiteral("Below adult reference");
    if (bmi < 23.0)
        return QStringLiteral("Within Asia-Pacific reference grouping");
    // This grouping splits the WHO reference range at 23.0, so a BMI of 24 reads "WHO reference
    // range" there and increased-risk here.
    if (bmi < 25.0)
        return QStringLiteral("Asia-Pacific increased-risk grouping");
    return QStringLiteral("Asia-Pacific high-BMI grouping");
}

namespace {

// Leaves out unit and asia_pacific_context, which only the calculated form carries, so a reader
// has to look at available before using them.
QJsonObject unavailableSection(const QString &display, const QString &scope)
{
    using namespace KnowledgeConstants;
    QJsonObject section;
    section.insert(QStringLiteral("available"), false);
    section.insert(QStringLiteral("value"), QJsonValue::Null);
    section.insert(QStringLiteral("classification"), QLatin1String("Not calculated"));
    section.insert(QStringLiteral("display"), display);
    section.insert(QStringLiteral("scope"), scope);
    section.insert(QStringLiteral("source_ids"), bmiSources());
    return section;
}

} // namespace

QJsonObject buildIneligibleBmiSection(const QString &reason)
{
    return unavailableSection(reason, reason);
}

QJsonObject buildBmiSection(bool bmiAvailable, double bmi)
{
    using namespace KnowledgeConstants;
    if (!bmiAvailable)
        return unavailableSection(
            QLatin1String(kBmiUnavailableDisplay),
            QLatin1String("Adult BMI is calculated only when validated age, height, and weight are available."));
    QJsonObject section;
    // Value, band, grouping and display all start from this one rounded number. The band functions
    // round again, which changes nothing: 25.0 stays 25.0.
    const double rounded = roundBmiToTenth(bmi);
    const QString classification = bmiClassification(rounded);
    section.insert(QStringLiteral("available"), true);
    section.insert(QStringLiteral("value"), rounded);
    section.insert(QStringLiteral("unit"), QString::fromUtf8(u8"kg/m\u00b2"));
    section.insert(QStringLiteral("classification"), classification);
    section.insert(QStringLiteral("asia_pacific_context"), bmiAsiaPacificContext(rounded));
    section.insert(QStringLiteral("display"),
                   QString::fromUtf8(u8"%1 kg/m\u00b2 \u00b7 %2").arg(shortDecimal(rounded), classification));
    section.insert(
        QStringLiteral("scope"),
        QLatin1String(
            "Adult screening index only. BMI does not directly measure body fat or diagnose a health problem."));
    section.insert(QStringLiteral("source_ids"), bmiSources());
    return section;
}

bool bmiProfileShown(const QJsonObject &bmiProfile, const QJsonObject &client)
{
    return bmiProfile.value(QStringLiteral("available")).toBool() && isAdultBmiEligible(client)
           && isAdultBmiMeasurementInRange(assessmentFieldNumber(client, assessment::kHeight),
                                           assessmentFieldNumber(client, assessment::kWeight));
}

QString bmiProfileWithheldReason(const QJsonObject &bmiProfile, const QJsonObject &client)
{
    if (bmiProfile.value(QStringLiteral("available")).toBool()) {
        QString reason;
        // Called only for the reason, which stays empty when the measurements pass. Eligibility
        // outranks it below: an ineligible client with a height of 260 cm gets the requirement
        // text, not the range text.
        isAdultBmiMeasurementInRange(assessmentFieldNumber(client, assessment::kHeight),
                                     assessmentFieldNumber(client, assessment::kWeight), &reason);
        return isAdultBmiEligible(client) ? reason : adultBmiRequirementText();
    }
    const QJsonValue display = bmiProfile.value(QStringLiteral("display"));
    const QString shown = display.isString() ? display.toString().trimmed() : QString();
    // Matches the exact text buildBmiSection stores, so changing that constant would make
    // documents already stored return their old display instead of a worked-out reason.
    if (shown == QLatin1String(KnowledgeConstants::kBmiUnavailableDisplay)) {
        // Asked for although both were given: a document written before the
        // engine gave the reason for a height or weight its validation
        // refused, or before the bound on the value was shared.
        return adultBmiWithheldReason(client);
    }
    return shown;
}
