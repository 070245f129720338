/*
 * Turns a stream of on/off classifications into one stable state by counting a run of opposite
 * readings, the candidate, and switching once the run is long enough. A switch, a reset or a
 * reading of the current state drops the candidate, so no run spans them.
 */
#include "device/core/OnOffStateTracker.h"

#include "device/core/DeviceConstants.h"

OnOffStateTracker::OnOffStateTracker(int requiredCount, qint64 longestIntervalMs)
    : m_requiredCount(requiredCount < 1 ? 1 : requiredCount)
    , m_longestIntervalMs(longestIntervalMs < 1 ? 1 : longestIntervalMs)
    , m_stableState(QString::fromUtf8(DeviceConstants::kStateUnknown))
{ }

void OnOffStateTracker::clearCandidate()
{
    m_candidate.clear();
    m_candidateCount = 0;
    m_lastCandidateTimeMs = 0;
}

void OnOffStateTracker::reset()
{
    m_stableState = QString::fromUtf8(DeviceConstants::kStateUnknown);
    clearCandidate();
}

bool OnOffStateTracker::observe(const QString &classification, qint64 timeMs)
{
    const QString state = classification.trimmed().toLower();
    if (state != QLatin1String(DeviceConstants::kStateOn) && state != QLatin1String(DeviceConstants::kStateOff))
        return false;

    if (m_stableState == QLatin1String(DeviceConstants::kStateUnknown)) {
        m_stableState = state;
        clearCandidate();
        return true;
    }
    // From stable "on" with a required count of 3, the readings off, off, on, off leave the count
    // at 1, not 3.
    if (state == m_stableState) {
        clearCandidate();
        return false;
    }

    // A last time of 0 stands for no candidate, so times must be above 0 for a run to grow. A
    // clock that steps back restarts the run too.
    const bool windowBroken = m_lastCandidateTimeMs <= 0 || timeMs < m_lastCandidateTimeMs
                              || timeMs - m_lastCandidateTimeMs > m_longestIntervalMs;
    if (state != m_candidate || windowBroken) {
        m_candidate = state;
        m_candidateCount = 1;
        m_lastCandidateTimeMs = timeMs;
        // A required count of 1 changes on the first observation.
        if (m_candidateCount < m_requiredCount)
            return false;
    } else {
        ++m_candidateCount;
        m_lastCandidateTimeMs = timeMs;
        if (m_candidateCount < m_requiredCount)
            return false;
    }

    m_stableState = m_candidate;
    clearCandidate();
    return true;
}
