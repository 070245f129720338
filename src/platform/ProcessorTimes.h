#pragma once

#include <QByteArray>
#include <QString>

// Cumulative processor time of all processors since boot, in the kernel's
// clock ticks (USER_HZ). Only differences between two samples mean anything.
struct ProcessorTimes
{
    quint64 idle = 0;  // idle + iowait
    quint64 total = 0; // every busy and idle field, guest time excluded (it is
                       // already counted in user and nice)
};

// The default source of the counters.
QString defaultProcessorStatPath();

// Reads the aggregate "cpu" line of a /proc/stat style file. Returns false
// and leaves times untouched when the file cannot be read or has no usable
// "cpu" line.
bool readProcessorTimes(ProcessorTimes *times, const QString &statPath = defaultProcessorStatPath(),
                        QString *error = nullptr);

// Parses the text of a /proc/stat style file (see readProcessorTimes).
bool parseProcessorTimes(const QByteArray &statText, ProcessorTimes *times, QString *error = nullptr);
