/*
 * Looks for recorded answers that sit oddly together and turns them into points to confirm,
 * without altering or choosing between the answers. Selected intake answers are first brought to a
 * normalised form, and a few fixed combinations then add prompts. Measurement context and the list
 * of boundaries are gathered separately and do not affect the verdict. Score and status come last
 * because they need the final number of prompts, together with the invalid and missing fields
 * counted in analysisQuality.
 */
#include "sections/ContextIntegrity.h"

#include "sections/SectionsConstants.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermMatching.h"
#include "knowledge/TermText.h"

#include <QJsonArray>
#include <QStringList>

namespace I = SectionsConstants::Integrity;

namespace {

// These labels are chosen by the same conditions as the status codes at the end of the builder; a
// new status needs a label and a branch in both expressions.
constexpr char kLabelReview[] = "Review intake quality before explaining results";
constexpr char kLabelClarify[] = "Usable with a few confirmation questions";
constexpr char kLabelConsistent[] = "Recorded context is internally consistent";

// Plain character pointers allow the table below to be constexpr; field is the intake key and
// label the wording shown.
struct MeasureContext
{
    const char *field;
    const char *label;
    const char *context; // "|"-separated items
};

// The context is split at "|" when used, so an item must not contain that character itself.
constexpr MeasureContext kMeasures[] = {
    {"blood_pressure", "Blood pressure", "repeat reading|date and time|rest period|device and cuff context"},
    {"blood_sugar", "Blood glucose", "fasting or random status|unit|date and time|meter context"},
    {"oxygen_saturation", "Oxygen saturation", "device|date and time|repeat or trend context"},
    {"pulse", "Pulse description", "measurement method|date and time|rest or activity context"},
    {"temperature", "Temperature description", "measurement method|unit|date and time"}};

// Added to the section whatever the intake holds, so the wording must be true of any client; a
// statement that depends on the intake belongs after the loop, as the BMI one does.
constexpr const char *kBoundaries[] = {
    "Blank or invalid intake fields are excluded rather than inferred.",
    "Denied concerns and family-history wording are preserved as context but cannot become affirmative personal "
    "signals.",
    "Population statistics provide public-health context and never become a personal probability.",
    "USB connection and programmable ON/OFF packets do not contain wellness measurements.",
    "Body-system ranking expresses consultation relevance, not organ function, disease severity, or treatment need.",
    "Adult BMI context is used only when validated age, height, and weight support the calculation."};

// Gives answers a common form so that they can be compared with plain literals. The literals used
// below must therefore be written as normalizeTermText would return them.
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
    // Read through text so that a JSON number and a typed number are handled alike. Entries such
    // as "7-8", "about 7" or "6,5" fail to parse, and both sleep checks are then skipped instead
    // of running on a guessed duration.
    const double hours = jsonValueToText(intake.value(QStringLiteral("sleep_hours"))).trimmed().toDouble(&hoursRead);
    if (hoursRead) {
        // The comparison is strict, so good sleep at exactly the limit raises no prompt, while
        // poor sleep at exactly the long limit does. The sentence below spells out "six" hours, so
        // it has to change together with kShortSleepHours.
        if ((sleep == QLatin1String("good") || sleep == QLatin1String("excellent")) && hours < I::kShortSleepHours)
            makeClarificationRecord(prompts, QStringLiteral("sleep-quality-duration"),
                                    QStringLiteral("Confirm sleep quality and duration separately"),
                                    QStringLiteral("The client described sleep quality positively while reporting "
                                                   "fewer than six usual sleep hours. Both may be "
                                                   "true, but the difference should be clarified."),
                                    {QStringLiteral("sleep"), QStringLiteral("sleep_hours")});
        else if (sleep == QLatin1String("poor") && hours >= I::kLongSleepHours)
            makeClarificationRecord(prompts, QStringLiteral("sleep-duration-quality"),
                                    QStringLiteral("Clarify why long sleep still feels poor"),
                                    QStringLiteral("The reported duration is long while sleep quality is poor. Discuss "
                                                   "timing, interruptions, and morning recovery "
                                                   "as separate observations."),
                                    {QStringLiteral("sleep"), QStringLiteral("sleep_hours")});
    }
    // Both answers must equal these words exactly after normalising; a longer answer that merely
    // contains "balanced" does not match.
    if (diet == QLatin1String("balanced") && meals == QLatin1String("irregular"))
        makeClarificationRecord(prompts, QStringLiteral("food-quality-timing"),
                                QStringLiteral("Separate food quality from meal timing"),
                                QStringLiteral("The client selected a balanced food pattern and irregular meal timing. "
                                               "Preserve both answers and discuss them "
                                               "as different parts of the routine."),
                                {QStringLiteral("diet"), QStringLiteral("meals")});
    // Activity is compared as a fixed choice, whereas the movement answer is searched for terms
    // because it may be a longer text. One of the three terms is enough, and several together
    // still add a single prompt.
    if (activity == QLatin1String("active") && !movement.isEmpty()
        && (containsWholeTermOrStem(movement, QStringLiteral("pain"))
            || containsWholeTermOrStem(movement, QStringLiteral("limited"))
            || containsWholeTermOrStem(movement, QStringLiteral("difficult"))))
        makeClarificationRecord(prompts, QStringLiteral("activity-comfort"),
                                QStringLiteral("Confirm which activity remains comfortable"),
                                QStringLiteral("The client selected an active pattern and also recorded a movement "
                                               "limitation. Clarify the type, frequency, "
                                               "and comfort of current activity."),
                                {QStringLiteral("activity"), QStringLiteral("movement_context")});

    // The helper receives the whole intake along with the output array, so the table order is the
    // order in which measures are considered. What it adds is reported only and costs no points.
    QJsonArray measures;
    for (const MeasureContext &measure : kMeasures)
        makeContextToConfirmRecord(intake, measures, QString::fromUtf8(measure.field), QString::fromUtf8(measure.label),
                                   QString::fromUtf8(measure.context).split(QLatin1Char('|')));

    QJsonArray boundaries;
    for (const char *boundary : kBoundaries)
        boundaries.append(QString::fromUtf8(boundary));
    // Comes last, after the fixed statements, and tells the reader that the BMI context is absent
    // rather than overlooked.
    if (!bmiAvailable)
        boundaries.append(QStringLiteral("No BMI context was calculated for this intake."));

    // Missing lists count as 0 through toArray, but a missing or fractional quality_percent
    // becomes 0 and pulls the score down to the lower bound.
    const int invalid = analysisQuality.value(QStringLiteral("invalid_fields")).toArray().size();
    const int missing = analysisQuality.value(QStringLiteral("missing_required")).toArray().size();
    const int quality = analysisQuality.value(QStringLiteral("quality_percent")).toInt();
    // Starts from the intake quality and takes off a fixed cost per invalid field, missing field
    // and prompt. The bounds matter when deductions exceed the quality, which would otherwise give
    // a negative score, or when the quality itself is above 100.
    const int score = qBound(
        0, quality - I::kInvalidCost * invalid - I::kMissingCost * missing - I::kPromptCost * prompts.size(), 100);
    // Status follows the counts and not the score, and field problems outrank prompts. One missing
    // field and no prompts gives review; no field problems and two prompts gives clarify; none of
    // either gives consistent. A high score can therefore stand beside a review status.
    const bool review = invalid > 0 || missing > 0;
    const char *status = review ? I::kStatusReview : prompts.isEmpty() ? I::kStatusConsistent : I::kStatusClarify;
    const char *label = review ? kLabelReview : prompts.isEmpty() ? kLabelConsistent : kLabelClarify;

    QJsonObject section;
    section.insert(QStringLiteral("integrity_score"), score);
    section.insert(QStringLiteral("status"), QString::fromUtf8(status));
    section.insert(QStringLiteral("label"), QString::fromUtf8(label));
    section.insert(QStringLiteral("clarification_prompts"), prompts);
    section.insert(QStringLiteral("measurement_context"), measures);
    section.insert(QStringLiteral("boundaries"), boundaries);
    // Both counts are reported beside the score so that its deductions can be traced; the third
    // factor is the length of clarification_prompts.
    section.insert(QStringLiteral("invalid_value_count"), invalid);
    section.insert(QStringLiteral("missing_required_count"), missing);
    section.insert(
        QStringLiteral("scope"),
        QStringLiteral("Input integrity and explainability only \u2014 not health status or diagnostic certainty."));
    return section;
}
