/*
 * Reads a stat file and reduces its aggregate processor line to an idle count and a total.
 * readProcessorTimes fetches the text and hands it to parseProcessorTimes, which needs no file of
 * its own. Each failure returns false, puts its reason in error when one is given, and leaves
 * times untouched.
 */
#include "platform/ProcessorTimes.h"

#include <QFile>
#include <QList>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString defaultProcessorStatPath()
{
    return QStringLiteral("/proc/stat");
}

bool parseProcessorTimes(const QByteArray &statText, ProcessorTimes *times, QString *error)
{
    // The aggregate line: "cpu  user nice system idle iowait irq softirq
    // steal guest guest_nice". Kernels before 2.6 stop after idle; later
    // fields are optional.
    const QList<QByteArray> lines = statText.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Comparing the whole first field passes over the per-processor lines such as "cpu0".
        if (fields.isEmpty() || fields.first() != "cpu")
            continue;
        if (fields.size() < 5) {
            setError(error, QStringLiteral("The cpu line has too few fields."));
            return false;
        }
        // Zeroed so that values[4] adds nothing to idle when the line stops before iowait.
        quint64 values[8] = {};
        // Stops after steal: Linux already counts guest time in user and nice, so adding the guest
        // fields would count it twice.
        const int usable = qMin(fields.size() - 1, 8);
        for (int i = 0; i < usable; ++i) {
            bool ok = false;
            values[i] = fields.at(i + 1).toULongLong(&ok);
            if (!ok) {
                setError(error, QStringLiteral("The cpu line holds a field that is not a number."));
                return false;
            }
        }
        quint64 total = 0;
        for (int i = 0; i < usable; ++i)
            total += values[i];
        if (times) {
            // "cpu 10 0 5 80 5" gives idle 80 + 5 = 85 and total 100.
            times->idle = values[3] + values[4];
            times->total = total;
        }
        return true;
    }
    setError(error, QStringLiteral("No cpu line was found."));
    return false;
}

bool readProcessorTimes(ProcessorTimes *times, const QString &statPath, QString *error)
{
    QFile file(statPath);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot read %1: %2").arg(statPath, file.errorString()));
        return false;
    }
    // /proc files report size 0; read until the end instead of by size.
    const QByteArray text = file.readAll();
    return parseProcessorTimes(text, times, error);
}
