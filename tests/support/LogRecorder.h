#pragma once

// Collects the log lines of a stretch of a test, formatted as the program
// prints them ("[Camera] ..."), instead of letting them reach the output.

#include "platform/LogFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

namespace vornexa::test {

class LogRecorder
{
public:
    LogRecorder()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogRecorder::record);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    // Every line so far, and the warnings alone.
    QStringList lines;
    QStringList warnings;

    // How many warnings so far match the pattern.
    int warningsMatching(const QString &pattern) const
    {
        const QRegularExpression expression(pattern);
        int count = 0;
        for (const QString &line : warnings)
            count += expression.match(line).hasMatch() ? 1 : 0;
        return count;
    }

private:
    static LogRecorder *&current()
    {
        static LogRecorder *recorder = nullptr;
        return recorder;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (LogRecorder *recorder = current()) {
            const QString line = formatLogLine(context.category, message);
            recorder->lines << line;
            if (type == QtWarningMsg)
                recorder->warnings << line;
        }
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace vornexa::test
