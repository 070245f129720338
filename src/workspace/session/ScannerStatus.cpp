/*
 * Turns one snapshot of the session and device state into what the workspace shows. The
 * constructor walks a chain of conditions once and stores the resulting phase and status line.
 * badgeText reads that stored phase, while workflowStep, nextStepHint and nextStepState test the
 * copied flags again, in an order of their own. The static functions need no object: they
 * translate between phases, names and console labels, or turn seconds into a percentage. The state
 * is copied and not followed, so a changed state needs a new object.
 */
#include "workspace/session/ScannerStatus.h"

#include "workspace/session/ScanConstants.h"

#include <algorithm>

// The first matching branch wins, so a pending scan hides an active one, and both hide a completed
// one. Branches that set no phase keep the member's default, Attention. A stop reason is tested
// before the device checks, so it is shown with phase Attention even when the device is connected
// and on.
ScannerStatus::ScannerStatus(const ScannerState &state)
    : m_state(state)
{
    // Demo mode replaces the whole chain below: connection, packet mapping, programmed state and
    // stop reason have no say in it. With no scan pending, active or completed, the client alone
    // decides between Ready and Attention.
    if (state.demoMode) {
        if (state.scanPending)
            m_phase = ScanPhase::Preparing;
        else if (state.scanActive)
            m_phase = ScanPhase::Running;
        else if (state.scanCompleted)
            m_phase = ScanPhase::Complete;
        else
            m_phase = state.hasClient ? ScanPhase::Ready : ScanPhase::Attention;
        m_status = QStringLiteral("DEMO MODE · Simulated scan · No USB measurement");
        if (!state.hasClient)
            m_status += QStringLiteral(" · Select a client to test");
    } else if (state.scanPending) {
        m_phase = ScanPhase::Preparing;
        m_status = QStringLiteral("Initializing scanner audio… Keep the sensor connected and ON.");
    } else if (state.scanActive) {
        m_phase = ScanPhase::Running;
        m_status = QStringLiteral("Scanning… Keep the sensor connected and in the programmed ON state.");
    } else if (state.scanCompleted) {
        m_phase = ScanPhase::Complete;
        m_status = QStringLiteral("One-minute scan complete. The result is ready below.");
    } else if (!state.lastStopReason.isEmpty()) {
        m_status = state.lastStopReason;
    } else if (!state.hasClient) {
        m_status = QStringLiteral("Create or select a client before scanning.");
    } else if (!state.connected) {
        m_status = QStringLiteral("Connect the configured VORN USB device.");
    } else if (!state.mappingConfigured) {
        m_status = QStringLiteral("Configure the ON and OFF packets in Wellness Device Setup.");
    } else if (state.programmedState == QLatin1String("unknown")) {
        m_status = QStringLiteral("Waiting for a stable programmed ON/OFF signal from the VORN device.");
    } else if (state.programmedState == QLatin1String("on")) {
        m_phase = ScanPhase::Ready;
        m_status = QStringLiteral("Ready for scanning. Press F5 or select Start 60-sec Scan.");
    } else {
        // Reached for "off", and equally for any text other than "unknown" and "on".
        m_status = QStringLiteral("Turn the VORN device ON to enable scanning.");
    }
}

QString ScannerStatus::badgeText() const
{
    QString badge;
    switch (m_phase) {
    case ScanPhase::Preparing: badge = QStringLiteral("INITIALIZING"); break;
    case ScanPhase::Running: badge = QStringLiteral("SCANNING"); break;
    case ScanPhase::Complete: badge = QStringLiteral("COMPLETE"); break;
    case ScanPhase::Ready: badge = QStringLiteral("READY"); break;
    case ScanPhase::Attention: badge = QStringLiteral("SETUP"); break;
    }
    if (m_state.demoMode)
        badge.prepend(QStringLiteral("DEMO · "));
    return badge;
}

int ScannerStatus::workflowStep() const
{
    if (!m_state.hasClient)
        return int(WorkflowStep::Client);
    // Tested before the scan flags, the reverse of the constructor's order: a state with both
    // scanCompleted and scanActive set gives the Report step but the Running phase.
    if (m_state.scanCompleted)
        return int(WorkflowStep::Report);
    // A demo scan needs no device; a running scan is the scan step.
    if (m_state.deviceReady || m_state.demoMode || m_state.scanPending || m_state.scanActive)
        return int(WorkflowStep::Scan);
    return int(WorkflowStep::Device);
}

QString ScannerStatus::nextStepHint() const
{
    if (m_state.scanPending)
        return QStringLiteral("STATUS  ·  INITIALIZING DEVICE");
    if (m_state.scanActive)
        return QStringLiteral("STATUS  ·  SCAN IN PROGRESS");
    if (m_state.scanCompleted)
        return QStringLiteral("NEXT  ·  OPEN RESULTS");
    if (!m_state.hasClient)
        return QStringLiteral("NEXT  ·  CREATE CLIENT");
    if (m_state.readyToScan)
        return QStringLiteral("NEXT  ·  START 60-SEC SCAN");
    if (m_state.deviceReady)
        return QStringLiteral("NEXT  ·  CONFIRM DEVICE IS ON");
    return QStringLiteral("NEXT  ·  PREPARE DEVICE");
}

QString ScannerStatus::nextStepState() const
{
    if (m_state.scanPending || m_state.scanActive)
        return QStringLiteral("active");
    if (m_state.scanCompleted)
        return QStringLiteral("complete");
    if (m_state.hasClient && m_state.readyToScan)
        return QStringLiteral("ready");
    return QStringLiteral("attention");
}

QString ScannerStatus::phaseName(ScanPhase phase)
{
    switch (phase) {
    case ScanPhase::Preparing: return QStringLiteral("preparing");
    case ScanPhase::Running: return QStringLiteral("running");
    case ScanPhase::Complete: return QStringLiteral("complete");
    case ScanPhase::Ready: return QStringLiteral("ready");
    case ScanPhase::Attention: break;
    }
    return QStringLiteral("attention");
}

ScanPhase ScannerStatus::phaseFromName(const QString &name)
{
    // Comparing through phaseName keeps both directions on one set of words. Attention is left out
    // because it is the fallback anyway.
    for (const ScanPhase phase : {ScanPhase::Preparing, ScanPhase::Running, ScanPhase::Complete, ScanPhase::Ready}) {
        if (name == phaseName(phase))
            return phase;
    }
    return ScanPhase::Attention;
}

QString ScannerStatus::consoleText(bool connected, ScanPhase phase)
{
    if (!connected)
        return QStringLiteral("OFFLINE");
    switch (phase) {
    case ScanPhase::Preparing: return QStringLiteral("INITIALIZING");
    case ScanPhase::Running: return QStringLiteral("LIVE");
    case ScanPhase::Complete: return QStringLiteral("COMPLETE");
    case ScanPhase::Ready: return QStringLiteral("READY");
    case ScanPhase::Attention: break;
    }
    return QStringLiteral("STANDBY");
}

QString ScannerStatus::consoleState(bool connected, ScanPhase phase)
{
    if (!connected)
        return QStringLiteral("offline");
    // Attention is the one phase whose console word differs from its phaseName.
    return phase == ScanPhase::Attention ? QStringLiteral("standby") : phaseName(phase);
}

int ScannerStatus::progressPercent(int secondsElapsed)
{
    // With 60 seconds, 20 gives 2030 / 60 = 33 and 40 gives 4030 / 60 = 67. The clamp keeps the
    // result within 0..100: -5 gives 0 and 75 gives 100.
    const int seconds = std::clamp(secondsElapsed, 0, ScanConstants::kScanSeconds);
    // Rounded half up in integers: (s * 100 + 30) / 60.
    return (seconds * 100 + ScanConstants::kScanSeconds / 2) / ScanConstants::kScanSeconds;
}
