#include "workspace/WorkspaceFlows.h"

#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"
#include "device/DeviceLinkController.h"
#include "device/DeviceSetupDialog.h"
#include "liveblood/CameraController.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraCard.h"
#include "workspace/CameraView.h"
#include "workspace/CameraViewer.h"
#include "workspace/HeaderClockStrip.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/ResultGate.h"
#include "workspace/ScannerWorkspace.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/session/ScanSessionController.h"

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTimer>

namespace C = MainWindowConstants;

void WorkspaceFlows::startTimersAndCues(CameraViewer &viewer)
{
    // The guide checks every clip of its pack and opens the media player, a
    // few hundred milliseconds of work: it is set up for the welcome cue, or
    // earlier when a narration control is used, never before the window is
    // on screen. Until then the narration card shows the stored state.
    QTimer::singleShot(C::WelcomeCueDelayMs, &viewer, [&viewer] {
        viewer.ensureNarrationGuide();
        viewer.playGuidanceCue(QStringLiteral("app_ready"));
    });
    viewer.m_clockStrip->start();
}

void WorkspaceFlows::onWorkflowStepActivated(CameraViewer &viewer, int step)
{
    switch (step) {
    case 0:
        if (viewer.m_activeClient.name.trimmed().isEmpty())
            viewer.m_newClientButton->click();
        else if (viewer.m_editClientButton->isEnabled())
            viewer.m_editClientButton->click();
        break;
    case 1: viewer.m_prepareDeviceButton->click(); break;
    case 2:
        viewer.refreshClientContext();
        if (viewer.m_startScanButton->isEnabled())
            viewer.m_startScanButton->click();
        else
            viewer.m_startScanButton->setFocus();
        break;
    case 3:
        if (viewer.m_showResultButton->isEnabled())
            viewer.m_showResultButton->click();
        else
            viewer.m_showResultButton->setFocus();
        break;
    default: break;
    }
}

void WorkspaceFlows::startNewClientFlow(CameraViewer &viewer)
{
    viewer.m_newClientButton->setEnabled(false);
    if (viewer.showConsentChecklist()) {
        viewer.openClientRecordDialog(false);
        if (!viewer.m_activeClient.name.isEmpty())
            viewer.m_editClientButton->setEnabled(true);
    }
    viewer.m_newClientButton->setEnabled(true);
}

void WorkspaceFlows::openDetailedResult(CameraViewer &viewer)
{
    // Which condition refused the record is not said; the box is the only
    // sign, and neither the result nor the flag changes.
    if (!resultGateOpens(viewer.m_session->currentResult(), viewer.m_session->scanCompleted())) {
        viewer.showInformation(CameraViewer::tr(C::ResultGateTitle), CameraViewer::tr(C::ResultGateText));
        return;
    }
    viewer.showDetailedVornConsultationResult();
}

void WorkspaceFlows::openDeviceSetup(CameraViewer &viewer)
{
    DeviceSetupDialog::showWellnessDeviceDialog(
        viewer.m_deviceConnection, viewer.m_context.get(), &viewer, [&viewer](DeviceSetupDialog &dialog) {
            dialog.startLiveStateFrom(viewer.m_session->programmedState());
            QObject::connect(&dialog, &DeviceSetupDialog::demoModeChosen, viewer.m_sessionController,
                             &ScanSessionController::applyDemoMode);
            QObject::connect(&dialog, &DeviceSetupDialog::setupSaved, viewer.m_sessionController,
                             &ScanSessionController::applySavedSetup);
            QObject::connect(&dialog, &DeviceSetupDialog::workspaceModeChangeRequested, &viewer,
                             [&viewer] { viewer.applyWorkspaceMode(); });
            QObject::connect(&dialog, &DeviceSetupDialog::demoModeStatusRequested, &viewer, [&viewer] {
                if (viewer.m_mainStatusLabel)
                    viewer.m_mainStatusLabel->setText(QStringLiteral("DEMO MODE · No USB measurement"));
                viewer.refreshClientContext();
            });
        });
    viewer.syncSessionInputs();
    viewer.updateWorkflowStatus();
}

void WorkspaceFlows::startVornSession(CameraViewer &viewer)
{
    if (viewer.m_session->demoMode()) {
        viewer.m_cameraCard->showScanner();
        viewer.refreshClientContext();
        return;
    }
    const DeviceLinkController::Outcome outcome =
        viewer.m_deviceLink->prepareSession(!viewer.m_activeClient.name.trimmed().isEmpty());
    using Step = DeviceLinkController::Outcome::Step;
    if (outcome.step == Step::NeedsClient || outcome.step == Step::NeedsSetup) {
        viewer.showInformation(outcome.title, outcome.text);
        return;
    }
    if (outcome.step == Step::OpenFailed) {
        viewer.m_session->setDeviceConnected(false);
        viewer.showWarning(outcome.title, outcome.text);
        viewer.updateWorkflowStatus();
        return;
    }
    viewer.m_session->setDeviceConnected(outcome.connected);
    viewer.updateWorkflowStatus();
    viewer.m_cameraCard->showScanner();
    viewer.m_session->clearStopReason();
    viewer.refreshClientContext();
}

void WorkspaceFlows::connectScanSession(CameraViewer &viewer)
{
    ScanSession *session = viewer.m_session;
    CameraViewer *v = &viewer;
    QObject::connect(session, &ScanSession::activityLogged, v,
                     [v](const QString &tag, const QString &message) { v->appendActivityLog(tag, message); });
    QObject::connect(session, &ScanSession::informationRequested, v,
                     [v](const QString &title, const QString &text) { v->showInformation(title, text); });
    viewer.m_scannerWorkspace->bindSession(session);
    QObject::connect(session, &ScanSession::deviceStatusTextChanged, v,
                     [v](const QString &text) { v->setDeviceStatusText(text); });
    QObject::connect(session, &ScanSession::soundPlayRequested, v,
                     [v](ScanSession::Sound sound) { v->playScanSound(sound); });
    QObject::connect(session, &ScanSession::soundStopRequested, v,
                     [v](ScanSession::Sound sound) { v->stopScanSound(sound); });
    QObject::connect(session, &ScanSession::allSoundsStopRequested, v, [v] { v->stopScanSounds(); });
    QObject::connect(session, &ScanSession::clientContextRefreshRequested, v, [v] { v->refreshClientContext(); });
    QObject::connect(session, &ScanSession::workflowStatusRefreshRequested, v, [v] { v->updateWorkflowStatus(); });
    QObject::connect(session, &ScanSession::openResultRequested, v, [v] { v->openDetailedResult(); });
    QObject::connect(session, &ScanSession::guidanceCueRequested, v,
                     [v](const QString &cue) { v->playGuidanceCue(cue); });
    QObject::connect(session, &ScanSession::packetAccepted, v, [v](bool duringScan) {
        if (v->m_activityChart)
            v->m_activityChart->notePacket();
        if (duringScan && v->m_scannerChart && v->m_scannerChart->isScanning())
            v->m_scannerChart->triggerPulse();
    });
}

void WorkspaceFlows::applyWorkspaceMode(CameraViewer &viewer)
{
    const WorkstationSettings &settings = workstationSettings();
    const bool vorn = settings.deviceMode == QLatin1String(C::DeviceModeVorn);
    if (QLabel *subtitle = viewer.findChild<QLabel *>(QStringLiteral("workspaceSubtitle"))) {
        subtitle->setText(vorn ? QStringLiteral("VORN scanning · Client context · Offline wellness reporting")
                               : QStringLiteral("Client context · Wellness education and reporting"));
    }
    viewer.placeDeviceActionButton();
    if (!vorn) {
        viewer.m_cameraCard->showMicroscope(settings.deviceMode == QLatin1String(C::DeviceModeMicroscope));
        viewer.showDoctorPlaceholder();
        viewer.updateWorkflowStatus();
        return;
    }
    // The camera never runs in the sensor workspace.
    viewer.m_camera->stopForDeviceMode();

    const QString endpoint = settings.configuredDeviceEndpoint;
    viewer.m_deviceLink->openConfiguredWhenDown();

    viewer.m_cameraCard->showScanner();
    viewer.m_cameraViewLabel->showReportWorkspaceNotice();
    viewer.setDeviceStatusText(endpoint.isEmpty()
                                   ? QStringLiteral("VORN USB sensor is not configured")
                                   : QStringLiteral("VORN sensor configured · select Check VORN Device"));
    viewer.refreshClientContext();
    viewer.updateWorkflowStatus();
}
