/*
 * Scores four lifestyle habits from the intake and averages those that can be scored into one
 * whole number. Each habit is turned into points from 0 to 100, or a negative value when its
 * answer is missing or unusable, and handed to addHabitDomain, which collects the record, the
 * running total and the missing names in one accumulator. The result object is built only after
 * all four have been added, because it copies the accumulator's contents. Eligibility and the
 * number of recorded habits then decide whether the average is shown or only a status text.
 */
#include "knowledge/WellnessHabitsScore.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/AssessmentFieldReading.h"
#include "knowledge/IntakeAssessment.h"

#include <QHash>

#include <cmath>

namespace {

const QString kNotRecorded = QStringLiteral("Not recorded");

QString shownInput(const QString &text)
{
    return text.isEmpty() ? kNotRecorded : text;
}

// The table keys are lower-case, so the answer must be too. An empty or unlisted answer gives -1,
// which addHabitDomain takes as missing, unlike a real score of 0.
double pointsFromTable(const QString &lowerAnswer, const QHash<QString, int> &table)
{
    const auto it = table.constFind(lowerAnswer);
    return it == table.constEnd() ? -1.0 : double(it.value());
}

} // namespace

void addHabitDomain(HabitScoreAccumulator &accumulator, const QString &name, const QString &input, double points,
                    const QString &rule, const QString &action, qint64 pointUnits)
{
    // The record is added in either case, so a missing habit still shows its input, rule and
    // action; only "points" is left out.
    QJsonObject domain{
        {QStringLiteral("name"), name},
        {QStringLiteral("input"), input},
        {QStringLiteral("rule"), rule},
        {QStringLiteral("action"), action},
        {QStringLiteral("available"), points >= 0.0},
    };
    if (points >= 0.0) {
        domain.insert(QStringLiteral("points"), points);
        // The total is kept in whole units so that thirds of a point add up without rounding
        // error. A caller that knows the exact units passes them; a negative pointUnits has them
        // derived from the points.
        accumulator.totalUnits += pointUnits >= 0 ? pointUnits : qint64(std::llround(points * kHabitUnitsPerPoint));
        ++accumulator.recordedDomains;
    } else {
        accumulator.missing.append(name);
    }
    accumulator.domains.append(domain);
}

int habitScoreAverage(const HabitScoreAccumulator &accumulator)
{
    if (accumulator.recordedDomains <= 0)
        return -1;
    // round(total / n) with halves up, on whole units: floor((2t + nU) / 2nU).
    const qint64 denominator = 2 * qint64(accumulator.recordedDomains) * kHabitUnitsPerPoint;
    // For 100 minutes of movement, good sleep, moderate stress and no smoking, the units are 200,
    // 300, 150 and 300 million, in total 950 million. With 3 million units to a point this is
    // (1900 + 12) / 24 = 79.67, cut to 79, the rounded form of 79.17. Cutting rounds down
    // correctly because the total is never negative.
    const qint64 numerator = 2 * accumulator.totalUnits + qint64(accumulator.recordedDomains) * kHabitUnitsPerPoint;
    return int(numerator / denominator);
}

QJsonObject computeWellnessHabitsScore(const QJsonObject &intake)
{
    using namespace assessment;

    const double age = assessmentFieldNumber(intake, kAge);
    // Eligibility does not stop the scoring below: the habits are still listed for a person
    // outside the model, and only the final number is withheld.
    const bool eligible =
        isAdultAge(age) && assessmentFieldLowerText(intake, kPregnancyStatus) != QLatin1String("pregnant");

    HabitScoreAccumulator accumulator;

    // Movement: recorded moderate minutes against the 150-minute guidance.
    const QString minutesText = assessmentFieldText(intake, kActivityMinutes);
    const double minutes = assessmentFieldNumber(intake, kActivityMinutes);
    // Minutes below zero or beyond the length of a week are treated as missing, not capped.
    const bool minutesInWeek = minutes >= 0.0 && minutes <= kMinutesPerWeek;
    const bool conflict = activityAnswersConflict(intake);
    // Both stay negative unless the answer is usable, so a conflict or an impossible number of
    // minutes leaves movement out of the average instead of counting it as 0.
    double movementPoints = -1.0;
    qint64 movementUnits = -1;
    if (!conflict && minutesInWeek) {
        if (minutes >= kGuidanceMinutesPerWeek) {
            movementPoints = 100.0;
            movementUnits = 100 * kHabitUnitsPerPoint;
        } else {
            // Points for the record, possibly a repeating fraction: 100 minutes give 66.67. The
            // average uses the exact units set next, 200,000,000 for the same answer.
            movementPoints = minutes / kGuidanceMinutesPerWeek * 100.0;
            // minutes / 150 x 100 points = minutes x 2/3 points = minutes x 2,000,000 units.
            movementUnits = qint64(std::llround(minutes * (kHabitUnitsPerPoint * 100 / 150)));
        }
    }
    // The recorded minutes are shown even when they are excluded, and the rule text then gives the
    // conflict as the reason.
    addHabitDomain(
        accumulator, QStringLiteral("Movement"),
        minutesText.isEmpty() ? kNotRecorded : minutesText + QStringLiteral(" min/week"), movementPoints,
        conflict ? QStringLiteral("Activity answers conflict; confirm them before scoring.")
                 : QStringLiteral("Moderate minutes / 150 × 100, capped at 100. No extra points above 150 minutes."),
        QStringLiteral(
            "Choose a manageable movement goal that fits your ability; build up gradually with your practitioner."),
        movementUnits);

    static const QHash<QString, int> sleepPoints{{QStringLiteral("excellent"), 100},
                                                 {QStringLiteral("good"), 100},
                                                 {QStringLiteral("average"), 50},
                                                 {QStringLiteral("poor"), 0}};
    addHabitDomain(accumulator, QStringLiteral("Sleep quality"), shownInput(assessmentFieldText(intake, kSleep)),
                   pointsFromTable(assessmentFieldLowerText(intake, kSleep), sleepPoints),
                   QStringLiteral("Good/Excellent = 100; Average = 50; Poor = 0. Hours are not inferred."),
                   QStringLiteral("Agree on a regular sleep routine and discuss persistent tiredness or poor sleep."));

    static const QHash<QString, int> stressPoints{
        {QStringLiteral("low"), 100}, {QStringLiteral("moderate"), 50}, {QStringLiteral("high"), 0}};
    addHabitDomain(
        accumulator, QStringLiteral("Stress support"), shownInput(assessmentFieldText(intake, kStress)),
        pointsFromTable(assessmentFieldLowerText(intake, kStress), stressPoints),
        QStringLiteral("Low = 100; Moderate = 50; High = 0. Self-report, not a mental-health test."),
        QStringLiteral("Choose one manageable source of stress and a support or recovery step for this week."));

    // "Occasionally" scores the same 0 as "yes". Both count as recorded and lower the average,
    // whereas an unknown answer would drop out of it.
    static const QHash<QString, int> smokingPoints{
        {QStringLiteral("no"), 100}, {QStringLiteral("yes"), 0}, {QStringLiteral("occasionally"), 0}};
    addHabitDomain(
        accumulator, QStringLiteral("Smoking"), shownInput(assessmentFieldText(intake, kSmoking)),
        pointsFromTable(assessmentFieldLowerText(intake, kSmoking), smokingPoints),
        QStringLiteral("No = 100; Yes/Occasionally = 0. Other nicotine exposure is not assessed."),
        QStringLiteral("If you smoke, ask about support to stop. If you do not, keep your smoke-free routine."));

    // Coverage multiplies before it divides, since integer division of 3 by 4 would give 0; three
    // recorded habits give 75.
    QJsonObject score{
        {QStringLiteral("version"), QString(kHabitsVersion)},
        {QStringLiteral("title"), QStringLiteral("Estimated wellness habits score")},
        {QStringLiteral("domains"), accumulator.domains},
        {QStringLiteral("missing"), accumulator.missing},
        {QStringLiteral("recorded_domains"), accumulator.recordedDomains},
        {QStringLiteral("total_domains"), kHabitDomainCount},
        {QStringLiteral("coverage_percent"), accumulator.recordedDomains * 100 / kHabitDomainCount},
        {QStringLiteral("eligible"), eligible},
        {QStringLiteral("method"),
         QStringLiteral("Average the available domain points and round to a whole number. At least 3 of 4 are "
                        "required. Missing/conflicting answers are excluded.")},
        {QStringLiteral("notice"),
         QStringLiteral("App-defined habits estimate; not clinically validated and not a diagnosis or disease "
                        "probability. Population statistics do not set your score. Symptoms and screening findings "
                        "still need review.")},
    };

    // "numeric_value" exists only on this branch, so a reader must test for the key. Missing
    // habits do not count as 0: points of 100, 100 and 50 average 83 over three habits.
    if (eligible && accumulator.recordedDomains >= kMinScoredDomains) {
        score.insert(QStringLiteral("numeric_value"), habitScoreAverage(accumulator));
        // "One habit missing" is true only while the minimum is one below the number of habits;
        // changing either constant means changing this text.
        score.insert(QStringLiteral("status"), accumulator.recordedDomains == kHabitDomainCount
                                                   ? QStringLiteral("All four habits recorded")
                                                   : QStringLiteral("Provisional — one habit missing"));
    } else {
        // Ineligibility is reported ahead of missing answers, so nobody is asked for more intake
        // that could not lead to a score.
        score.insert(QStringLiteral("status"),
                     eligible ? QStringLiteral("More intake needed — record at least three habits")
                              : QStringLiteral("Not scored — this model covers adults 20+ outside pregnancy"));
    }
    return score;
}
