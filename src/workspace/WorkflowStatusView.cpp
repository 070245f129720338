/*
 * Reads the scan session, the device link and the active client, and pushes what they say into the
 * widgets. refreshClientContext() is the full pass: it fills the scanner workspace and the charts,
 * then calls the other two methods, which can also be called alone. No scan state is kept here, so
 * widgets change only when one of these methods is called. The controller, the client, the column
 * and the scanner workspace are used unchecked and must outlive this object; the stepper may be
 * null.
 */
#include "workspace/WorkflowStatusView.h"

#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ActivityConsole.h"
#include "workspace/ClientSummaryCard.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/ScannerWorkspace.h"
#include "workspace/SessionActionsCard.h"
#include "workspace/WorkflowStepper.h"
#include "workspace/WorkspaceColumn.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/ScanSessionController.h"
#include "workspace/session/ScannerStatus.h"
#include "workspace/session/SessionActionAvailability.h"

#include <QPushButton>

#include <algorithm>

namespace C = MainWindowConstants;

WorkflowStatusView::WorkflowStatusView(ScanSessionController *controller, const ActiveClient *client,
                                       const Views &views)
    : m_controller(controller)
    , m_client(client)
    , m_views(views)
{ }

void WorkflowStatusView::updateConsoleStatus(bool connected, bool mappingConfigured, const QString &phase)
{
    // The programmed state is reported only once a mapping is configured; before that a fixed word
    // takes its place.
    const QString stateText =
        mappingConfigured ? m_controller->session()->programmedState() : QStringLiteral("not_configured");
    m_views.column->console()->reportStatus(connected, mappingConfigured, stateText, m_client->name, m_client->sex,
                                            phase);
}

void WorkflowStatusView::updateWorkflowIndicators(bool importedReport)
{
    const bool hasClient = m_client->hasClient();
    // Without a client the name stays empty, and the client card gets that empty name.
    const QString name = hasClient ? m_client->name.trimmed() : QString();

    const ScannerStatus scanner(m_controller->scannerState(importedReport));
    if (m_views.stepper)
        m_views.stepper->setCurrentStep(scanner.workflowStep());
    SessionActionsCard *actions = m_views.column->actionsCard();
    actions->setNextStep(scanner.nextStepHint(), scanner.nextStepState());

    ScanSession *session = m_controller->session();
    // A pending scan counts as busy just like an active one, so the actions already change before
    // the scan proper begins.
    actions->applyAvailability(
        SessionActionAvailability::decide(hasClient, session->scanPending() || session->scanActive()));
    m_views.column->clientCard()->showClientState(name);
}

void WorkflowStatusView::refreshClientContext(bool importedReport)
{
    ScanSession *session = m_controller->session();
    ScannerWorkspace *scannerView = m_views.scanner;
    const WorkstationSettings &settings = workstationSettings();
    const bool connected = m_controller->linkConnected();
    // Both packets are needed: with only one of them set, the mapping counts as not configured.
    const bool mapping = !settings.configuredOnPacketHex.isEmpty() && !settings.configuredOffPacketHex.isEmpty();

    scannerView->showClientProfile(m_client->name.trimmed(), m_client->sex);
    const ScannerStatus scanner(m_controller->scannerState(importedReport));
    const QString phase = ScannerStatus::phaseName(scanner.phase());
    const bool running = session->scanPending() || session->scanActive();
    // Elapsed time, 0 when idle. A completed scan is tested first and shows the full duration; for
    // a duration of 60 with 45 remaining, a running one shows 15. The lower bound covers a
    // remaining time above the duration.
    int seconds = 0;
    if (session->scanCompleted())
        seconds = C::kScanDurationSeconds;
    else if (running)
        seconds = std::max(0, C::kScanDurationSeconds - session->remainingSeconds());
    scannerView->showStatus(scanner, seconds);

    if (QPushButton *start = scannerView->startScanButton())
        start->setEnabled(!running && m_controller->isReadyToScan());
    if (QPushButton *result = scannerView->showResultButton())
        result->setEnabled(session->scanCompleted());

    // Unlike the buttons, the charts animate only for an active scan, not for a pending one.
    if (VornFrequencyBars *bars = scannerView->scannerChart())
        bars->setScanning(session->scanActive());
    if (VornActivityChart *activity = m_views.column->activityChart()) {
        activity->setLinked(connected);
        activity->setScanning(session->scanActive());
        double fraction = 0.0;
        if (session->scanCompleted())
            fraction = 1.0;
        else if (running)
            fraction = double(C::kScanDurationSeconds - session->remainingSeconds()) / C::kScanDurationSeconds;
        activity->setProgress(std::clamp(fraction, 0.0, 1.0));
    }

    updateConsoleStatus(connected, mapping, phase);
    // The stepper and the next-step hint follow the same scan and device
    // state, so they never lag behind the scanner workspace.
    updateWorkflowIndicators(importedReport);
}
