#pragma once

// How long the thread's event loop was away, as the operator feels it: a
// timer on the thread (1 ms unless given) notes the time between its ticks.
// A tick that comes late means the loop was busy (building, laying out,
// painting) for that long; the longest wait is the longest the window did
// not answer.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <algorithm>

namespace vornexa::test {

class EventLoopGapProbe : public QObject
{
public:
    // One wait between ticks: when it ended (ms since start) and how long.
    struct Gap
    {
        double endMs = 0;
        double ms = 0;
    };

    explicit EventLoopGapProbe(int intervalMs = 1)
        : m_intervalMs(intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }

    // Starts (or starts again) from now: a wait that began before is not
    // counted.
    void start()
    {
        m_gaps.clear();
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    // Ends the wait running now, as if the loop had just come back (for a
    // caller that ran work on the thread itself before it let the loop
    // run).
    void mark() { tick(); }

    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }

    // The longest wait that ended within [fromMs, toMs] (all of them when
    // left out).
    double longestMs(double fromMs = 0, double toMs = 1e300) const
    {
        double longest = 0;
        for (const Gap &gap : m_gaps) {
            if (gap.endMs >= fromMs && gap.endMs <= toMs)
                longest = std::max(longest, gap.ms);
        }
        return longest;
    }
    // How many waits over limitMs ended within [fromMs, toMs].
    int countOver(double limitMs, double fromMs = 0, double toMs = 1e300) const
    {
        int count = 0;
        for (const Gap &gap : m_gaps) {
            if (gap.endMs >= fromMs && gap.endMs <= toMs && gap.ms > limitMs)
                ++count;
        }
        return count;
    }
    // The share of [fromMs, toMs] spent in waits beyond the timer's pace
    // (the loop busy).
    double busyShare(double fromMs, double toMs) const
    {
        double busy = 0;
        for (const Gap &gap : m_gaps) {
            if (gap.endMs >= fromMs && gap.endMs <= toMs && gap.ms > m_intervalMs + 1)
                busy += gap.ms;
        }
        return toMs > fromMs ? busy / (toMs - fromMs) : 0.0;
    }
    const QVector<Gap> &gaps() const { return m_gaps; }

private:
    void tick()
    {
        const double now = elapsedMs();
        const double wait = now - m_last;
        // Waits within a millisecond of the timer's own pace are not kept.
        if (wait > m_intervalMs + 1)
            m_gaps.append({now, wait});
        m_last = now;
    }

    int m_intervalMs = 1;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    QVector<Gap> m_gaps;
};

} // namespace vornexa::test
