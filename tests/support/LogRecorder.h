#pragma once

// Collects the log lines of a stretch of a test, formatted as the program
// prints them ("[Camera] ..."), instead of letting them reach the output.

#include "platform/LogFormat.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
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
        QMutexLocker lock(&mutex());
        current() = nullptr;
    }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    // Every line so far, and the warnings alone. Lines logged on other
    // threads arrive as they are logged: read these two once those threads
    // are done, or through the functions below.
    QStringList lines;
    QStringList warnings;

    // How many warnings so far match the pattern.
    int warningsMatching(const QString &pattern) const
    {
        const QRegularExpression expression(pattern);
        QMutexLocker lock(&mutex());
        int count = 0;
        for (const QString &line : warnings)
            count += expression.match(line).hasMatch() ? 1 : 0;
        return count;
    }

    // The lines so far that match the pattern, from any thread; with
    // offTheMainThread, only those logged on another thread than the
    // application's.
    QStringList linesMatching(const QString &pattern, bool offTheMainThread = false) const
    {
        const QRegularExpression expression(pattern);
        QMutexLocker lock(&mutex());
        QStringList found;
        for (const QString &line : offTheMainThread ? m_offMainThread : lines)
            if (expression.match(line).hasMatch())
                found << line;
        return found;
    }

private:
    static LogRecorder *&current()
    {
        static LogRecorder *recorder = nullptr;
        return recorder;
    }
    static QMutex &mutex()
    {
        static QMutex lock;
        return lock;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        QMutexLocker lock(&mutex());
        if (LogRecorder *recorder = current()) {
            const QString line = formatLogLine(context.category, message);
            recorder->lines << line;
            if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
                recorder->m_offMainThread << line;
            if (type == QtWarningMsg)
                recorder->warnings << line;
        }
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_offMainThread;
};

} // namespace vornexa::test
