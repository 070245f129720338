#pragma once

// Packet arrival plans for scan and link tests, written compactly:
// "1000-20000/1000,19999" is 1000, 2000, ..., 20000 and then 19999 (ms).
// Single times and stepped ranges ("from-to/step"), separated by commas.

#include <QString>
#include <QStringList>
#include <QVector>

namespace vornexa::test {

inline QVector<qint64> packetTimes(const QString &plan)
{
    QVector<qint64> times;
    for (const QString &part : plan.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('/'));
        const QStringList bounds = range.first().split(QLatin1Char('-'));
        const qint64 from = bounds.first().toLongLong();
        const qint64 to = bounds.size() > 1 ? bounds.at(1).toLongLong() : from;
        const qint64 step = range.size() > 1 ? std::max<qint64>(range.at(1).toLongLong(), 1) : 1;
        for (qint64 t = from; t <= to; t += step)
            times << t;
    }
    return times;
}

} // namespace vornexa::test
