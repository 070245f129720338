#pragma once

#include <QString>

// Debounces ON/OFF classifications into a stable programmed state. The first
// ON or OFF after construction or reset is taken at once; a later change
// needs `requiredCount` equal classifications of the new state, each at most
// `longestIntervalMs` after the previous one. "unknown" is ignored.
class OnOffStateTracker
{
public:
    OnOffStateTracker(int requiredCount, qint64 longestIntervalMs);

    // True exactly when the stable state has just changed.
    bool observe(const QString &classification, qint64 timeMs);
    void reset();

    QString stableState() const { return m_stableState; }
    int requiredCount() const { return m_requiredCount; }
    qint64 longestIntervalMs() const { return m_longestIntervalMs; }

private:
    void clearCandidate();

    int m_requiredCount;
    qint64 m_longestIntervalMs;
    QString m_stableState;
    QString m_candidate;
    int m_candidateCount = 0;
    qint64 m_lastCandidateTimeMs = 0;
};
