#pragma once

#include <QString>

// The scan phase the scanner workspace shows: its badge, status line,
// console state, workflow step and next-step hint follow from it and from
// the session and device state alone, so they are decided here, without a
// window.
enum class ScanPhase { Attention, Preparing, Running, Complete, Ready };

// The four steps of the workflow stepper, by their place in it.
enum class WorkflowStep { Client = 0, Device = 1, Scan = 2, Report = 3 };

// What the scanner workspace's texts depend on.
struct ScannerState
{
    bool demoMode = false;
    bool scanPending = false;
    bool scanActive = false;
    bool scanCompleted = false;
    // Why the last scan stopped; empty when it did not stop early.
    QString lastStopReason;
    bool hasClient = false;
    // The session's device flag and the live link both say connected.
    bool connected = false;
    // ON and OFF packets are both configured.
    bool mappingConfigured = false;
    // "on", "off" or "unknown".
    QString programmedState = QStringLiteral("unknown");
    // The session's device flag, or an imported report stands in for it.
    bool deviceReady = false;
    bool readyToScan = false;
};

class ScannerStatus
{
public:
    explicit ScannerStatus(const ScannerState &state);

    ScanPhase phase() const { return m_phase; }
    // The scan status line under the progress bar.
    QString statusText() const { return m_status; }
    // "SETUP", "INITIALIZING", "SCANNING", "COMPLETE" or "READY", after
    // "DEMO · " in demo mode.
    QString badgeText() const;
    // The step's place in the stepper (a WorkflowStep).
    int workflowStep() const;
    // The session actions' next-step hint and its workflow state.
    QString nextStepHint() const;
    QString nextStepState() const;

    // Seconds of the 60-second scan (clamped to 0..60) as a rounded
    // percentage.
    static int progressPercent(int secondsElapsed);
    // The value of the scannerPhase property for a phase.
    static QString phaseName(ScanPhase phase);
    // The phase of a scannerPhase value; Attention for any other text.
    static ScanPhase phaseFromName(const QString &name);
    // The activity console's state label and its consoleState property.
    static QString consoleText(bool connected, ScanPhase phase);
    static QString consoleState(bool connected, ScanPhase phase);

private:
    ScannerState m_state;
    ScanPhase m_phase = ScanPhase::Attention;
    QString m_status;
};
