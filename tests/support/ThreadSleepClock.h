#pragma once

// How long the calling thread slept since start(): waited for something (a
// thread to end, a lock, a reply, the disk) rather than running or waiting
// for a core. The kernel keeps the two others apart for each thread
// (/proc/thread-self/schedstat: time on a core, time ready but waiting for
// one), so a machine busy with other work stretches the wall time of plain
// work but not its sleep: a check that nothing was waited for reads this
// instead of the wall clock.

#include <QElapsedTimer>
#include <QFile>
#include <QList>

namespace vornexa::test {

class ThreadSleepClock
{
public:
    // Starts (or starts again) from now. Only the thread that started the
    // clock may read it.
    void start()
    {
        m_startRunNs = readNs(m_startQueuedNs);
        m_wall.start();
    }

    // Wall time since start() less the time on a core and the time ready
    // for one, in ms; the wall time when the kernel keeps no such record.
    double sleptMs() const
    {
        const double wallMs = m_wall.nsecsElapsed() / 1e6;
        qint64 queuedNs = 0;
        const qint64 runNs = readNs(queuedNs);
        if (runNs < 0 || m_startRunNs < 0)
            return wallMs;
        const double awakeMs = ((runNs - m_startRunNs) + (queuedNs - m_startQueuedNs)) / 1e6;
        return wallMs > awakeMs ? wallMs - awakeMs : 0.0;
    }

private:
    // Time on a core (returned) and time ready for one (queuedNs), in ns;
    // -1 when unreadable.
    static qint64 readNs(qint64 &queuedNs)
    {
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        if (fields.size() < 2)
            return -1;
        bool runRead = false;
        bool queuedRead = false;
        const qint64 runNs = fields.at(0).toLongLong(&runRead);
        queuedNs = fields.at(1).toLongLong(&queuedRead);
        return runRead && queuedRead ? runNs : -1;
    }

    QElapsedTimer m_wall;
    qint64 m_startRunNs = -1;
    qint64 m_startQueuedNs = 0;
};

} // namespace vornexa::test
