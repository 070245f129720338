#pragma once

// A clock a test moves by hand: a steady reading in milliseconds and the
// wall time that moves with it. Code under test takes its readings through
// two functions (steady ms, now), which the clock hands out.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

namespace vornexa::test {

class FakeClock
{
public:
    explicit FakeClock(qint64 steadyMs = 0,
                       const QDateTime &wallAtStart = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC))
        : m_steadyStart(steadyMs)
        , m_steadyMs(steadyMs)
        , m_wallAtStart(wallAtStart)
    { }

    qint64 steadyMs() const { return m_steadyMs; }
    // The wall time: the start time plus the steady time gone by.
    QDateTime now() const { return m_wallAtStart.addMSecs(m_steadyMs - m_steadyStart); }

    void advance(qint64 ms) { m_steadyMs += ms; }
    void setSteadyMs(qint64 ms) { m_steadyMs = ms; }

    std::function<qint64()> steadyFunction() const
    {
        return [this] { return steadyMs(); };
    }
    std::function<QDateTime()> nowFunction() const
    {
        return [this] { return now(); };
    }
    // A clock struct with the two readings as its first two members (for
    // example ScanSession::Clock).
    template<typename Clock> Clock as() const { return Clock{steadyFunction(), nowFunction()}; }

private:
    qint64 m_steadyStart;
    qint64 m_steadyMs;
    QDateTime m_wallAtStart;
};

} // namespace vornexa::test
