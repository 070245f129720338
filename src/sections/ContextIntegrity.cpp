#include "sections/ContextIntegrity.h"

#include "sections/SectionsConstants.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermMatching.h"
#include "knowledge/TermText.h"

#include <QJsonArray>
#include <QStringList>

namespace I = SectionsConstants::Integrity;

namespace {

QString comparedForm(const QJsonObject &intake, const char *key)
{
    return normalizeTermText(jsonValueToText(intake.value(QLatin1String(key))));
}

} // namespace

QJsonObject buildContextIntegrity(const QJsonObject &intake, const QJsonObject &analysisQuality, bool bmiAvailable)
{
    const QString sleep = comparedForm(intake, "sleep");
    const QString diet = comparedForm(intake, "diet");
    const QString meals = comparedForm(intake, "meals");
    const QString activity = comparedForm(intake, "activity");
    const QString movement = comparedForm(intake, "movement_context");

    QJsonArray prompts;
    bool hoursRead = false;
    const double hours = jsonValueToText(intake.value(QStringLiteral("sleep_hours"))).trimmed().toDouble(&hoursRead);
    if (hoursRead) {
        if ((sleep == QLatin1String("good") || sleep == QLatin1String("excellent")) && hours < I::kShortSleepHours)
            makeClarificationRecord(prompts, QStringLiteral("sleep-quality-duration"),
                                    QString::fromUtf8(I::kSleepQualityTitle), QString::fromUtf8(I::kSleepQualityDetail),
                                    {QStringLiteral("sleep"), QStringLiteral("sleep_hours")});
        else if (sleep == QLatin1String("poor") && hours >= I::kLongSleepHours)
            makeClarificationRecord(
                prompts, QStringLiteral("sleep-duration-quality"), QString::fromUtf8(I::kSleepDurationTitle),
                QString::fromUtf8(I::kSleepDurationDetail), {QStringLiteral("sleep"), QStringLiteral("sleep_hours")});
    }
    if (diet == QLatin1String("balanced") && meals == QLatin1String("irregular"))
        makeClarificationRecord(prompts, QStringLiteral("food-quality-timing"), QString::fromUtf8(I::kFoodTitle),
                                QString::fromUtf8(I::kFoodDetail), {QStringLiteral("diet"), QStringLiteral("meals")});
    if (activity == QLatin1String("active") && !movement.isEmpty()
        && (containsWholeTermOrStem(movement, QStringLiteral("pain"))
            || containsWholeTermOrStem(movement, QStringLiteral("limited"))
            || containsWholeTermOrStem(movement, QStringLiteral("difficult"))))
        makeClarificationRecord(prompts, QStringLiteral("activity-comfort"), QString::fromUtf8(I::kActivityTitle),
                                QString::fromUtf8(I::kActivityDetail),
                                {QStringLiteral("activity"), QStringLiteral("movement_context")});

    QJsonArray measures;
    for (const I::MeasureContext &measure : I::kMeasures)
        makeContextToConfirmRecord(intake, measures, QString::fromUtf8(measure.field), QString::fromUtf8(measure.label),
                                   QString::fromUtf8(measure.context).split(QLatin1Char('|')));

    QJsonArray boundaries;
    for (const char *boundary : I::kBoundaries)
        boundaries.append(QString::fromUtf8(boundary));
    if (!bmiAvailable)
        boundaries.append(QString::fromUtf8(I::kNoBmiBoundary));

    const int invalid = analysisQuality.value(QStringLiteral("invalid_fields")).toArray().size();
    const int missing = analysisQuality.value(QStringLiteral("missing_required")).toArray().size();
    const int quality = analysisQuality.value(QStringLiteral("quality_percent")).toInt();
    const int score = qBound(
        0, quality - I::kInvalidCost * invalid - I::kMissingCost * missing - I::kPromptCost * prompts.size(), 100);
    const bool review = invalid > 0 || missing > 0;
    const char *status = review ? I::kStatusReview : prompts.isEmpty() ? I::kStatusConsistent : I::kStatusClarify;
    const char *label = review ? I::kLabelReview : prompts.isEmpty() ? I::kLabelConsistent : I::kLabelClarify;

    QJsonObject section;
    section.insert(QStringLiteral("integrity_score"), score);
    section.insert(QStringLiteral("status"), QString::fromUtf8(status));
    section.insert(QStringLiteral("label"), QString::fromUtf8(label));
    section.insert(QStringLiteral("clarification_prompts"), prompts);
    section.insert(QStringLiteral("measurement_context"), measures);
    section.insert(QStringLiteral("boundaries"), boundaries);
    section.insert(QStringLiteral("invalid_value_count"), invalid);
    section.insert(QStringLiteral("missing_required_count"), missing);
    section.insert(QStringLiteral("scope"), QString::fromUtf8(I::kScope));
    return section;
}
