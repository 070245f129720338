#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The estimated wellness habits score, version "wellness-habits-v1": four
// lifestyle answers (movement, sleep quality, stress support, smoking) on
// fixed 0-100 point scales, averaged when at least three are usable.
QJsonObject computeWellnessHabitsScore(const QJsonObject &intake);

// Running state while the four domains are added in their fixed order. The
// total is kept exactly, in whole units of a third of a millionth of a point,
// so the average rounds exact halves the same way on every machine.
struct HabitScoreAccumulator
{
    QJsonArray domains;
    QJsonArray missing;
    qint64 totalUnits = 0;
    int recordedDomains = 0;
};

// The units of the accumulator's total per point.
inline constexpr qint64 kHabitUnitsPerPoint = 3000000;

// Appends one domain record. Points of 0 or more count as recorded and are
// added to the total (pointUnits gives them exactly; pass a negative value to
// have them derived from points); negative points mark the domain missing.
void addHabitDomain(HabitScoreAccumulator &accumulator, const QString &name, const QString &input, double points,
                    const QString &rule, const QString &action, qint64 pointUnits = -1);

// The average of the recorded domains, rounded to a whole number with halves
// away from zero; -1 when nothing is recorded.
int habitScoreAverage(const HabitScoreAccumulator &accumulator);
