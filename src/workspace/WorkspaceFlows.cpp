/*
 * Runs the main window's flows: the clicks on the workflow steps, the client form behind its
 * consent checklist, the device setup, the start of a sensor session and the switch between device
 * modes. The flows hold no state of their own; they read the session, the settings and the active
 * client when they run, then ask the window to refresh what it shows. connectScanSession carries
 * the session's signals to the window, the sounds, the guidance and the charts. Call it once per
 * session: its lambda connections add up, so a second call would double each log line and sound.
 */
#include "workspace/WorkspaceFlows.h"

#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"
#include "device/DeviceLinkController.h"
#include "device/DeviceSetupDialog.h"
#include "liveblood/CameraController.h"
#include "narration/GuidanceController.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraCard.h"
#include "workspace/CameraView.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/DisclaimerDialog.h"
#include "workspace/HeaderClockStrip.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/ResultGate.h"
#include "workspace/ScanSoundBank.h"
#include "workspace/ScannerWorkspace.h"
#include "workspace/SessionActionsCard.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceWidgets.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanSessionController.h"
#include "workspace/session/ScannerStatus.h"

#include <QDir>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTimer>

namespace C = MainWindowConstants;

// The session controller and the camera card must already exist, since both are dereferenced here.
// The other parts are not touched until a flow uses them.
WorkspaceFlows::WorkspaceFlows(const Parts &parts)
    : m_parts(parts)
    , m_session(parts.sessionController->session())
    , m_scanner(parts.cameraCard->scannerWorkspace())
{
}

void WorkspaceFlows::startTimersAndCues()
{
    // The guide checks every clip of its pack and opens the media player, a
    // few hundred milliseconds of work: it is set up for the welcome cue, or
    // earlier when a narration control is used, never before the window is
    // on screen. Before that the narration card shows the stored state.
    GuidanceController *guidance = m_parts.guidance;
    // The window is the timer's context object, so the cue is dropped if the window is destroyed
    // before the delay has passed. The lambda copies the guidance pointer and so does not depend
    // on this object.
    QTimer::singleShot(C::kWelcomeCueDelayMs, m_parts.window, [guidance] {
        guidance->ensureGuide();
        guidance->playCue(QStringLiteral("app_ready"));
    });
    m_parts.clockStrip->start();
}

void WorkspaceFlows::onWorkflowStepActivated(int step)
{
    // A step is carried out by clicking the button that does the same work, so both ways run the
    // same slots. click() does nothing on a disabled button, so a step cannot get past a button
    // the window has locked. An index that matches no case is ignored, and the stepper's current
    // step is not moved here.
    SessionActionsCard *actions = m_parts.actionsCard;
    switch (static_cast<WorkflowStep>(step)) {
    case WorkflowStep::Client:
        if (!m_parts.activeClient->hasClient())
            actions->newClientButton()->click();
        else if (actions->editClientButton()->isEnabled())
            actions->editClientButton()->click();
        break;
    case WorkflowStep::Device: actions->prepareDeviceButton()->click(); break;
    case WorkflowStep::Scan:
        // Refreshed before the start button is tested, so whatever the refresh changes on the
        // button already counts in the test.
        m_parts.window->refreshClientContext();
        if (m_scanner->startScanButton()->isEnabled())
            m_scanner->startScanButton()->click();
        else
            m_scanner->startScanButton()->setFocus();
        break;
    case WorkflowStep::Report:
        if (m_scanner->showResultButton()->isEnabled())
            m_scanner->showResultButton()->click();
        else
            m_scanner->showResultButton()->setFocus();
        break;
    }
}

void WorkspaceFlows::startNewClientFlow()
{
    QPushButton *newClient = m_parts.actionsCard->newClientButton();
    // Locked while the checklist and the form are open. The Client step ends in a click on this
    // same button, so it cannot start the flow a second time either.
    newClient->setEnabled(false);
    // The form opens only after the checklist is accepted and confirmed. A refusal skips to the
    // lines that release the button, and the active client stays as it was.
    if (showConsentChecklist()) {
        // The call does not report whether a record was saved, so the active client itself is
        // asked afterwards. A cancelled first form leaves no client, and Edit Client is then not
        // enabled here.
        openClientRecordDialog(false);
        if (m_parts.activeClient->hasClient())
            m_parts.actionsCard->editClientButton()->setEnabled(true);
    }
    newClient->setEnabled(true);
    // What the session allows now (a running scan keeps it disabled).
    m_parts.window->updateWorkflowStatus();
}

void WorkspaceFlows::editActiveClient()
{
    QPushButton *editClient = m_parts.actionsCard->editClientButton();
    editClient->setEnabled(false);
    openClientRecordDialog(true);
    // Released before the status refresh, not after it, so a state the refresh sets on the button
    // is not overwritten.
    editClient->setEnabled(true);
    m_parts.window->updateWorkflowStatus();
}

bool WorkspaceFlows::showConsentChecklist()
{
    DisclaimerDialog checklist(m_parts.window);
    // Closing the dialog with acceptance is not enough; the checklist must also report itself
    // confirmed. The order matters, because isConfirmed() is only meaningful once exec() has
    // returned.
    return checklist.exec() == QDialog::Accepted && checklist.isConfirmed();
}

void WorkspaceFlows::openClientRecordDialog(bool editMode)
{
    CameraViewer *window = m_parts.window;
    // The dialog is created inside this call, so its signals can be connected only in the callback
    // that receives it. The connections end with the dialog.
    ClientRecordDialog::showClientFormDialog(
        window, editMode, m_parts.activeClient, m_parts.context, [window](ClientRecordDialog &dialog) {
            // The scan is reset when the new record starts, before anything is saved. A save by
            // itself only redraws the client summary and the workflow status, so editing a client
            // does not reset the scan through clientSaved.
            QObject::connect(&dialog, &ClientRecordDialog::newRecordStarting, window,
                             [window] { window->resetScanForNewSession(); });
            QObject::connect(&dialog, &ClientRecordDialog::clientSaved, window, [window] {
                window->showClientSummary();
                window->updateWorkflowStatus();
            });
        });
}

// Result and completed flag are both read at the moment of the call, so the answer holds for the
// session as it is now. The message is shown here; a caller just stops on false and needs no text
// of its own.
bool WorkspaceFlows::detailedResultMayOpen()
{
    // Which condition refused the record is not said; the box is the only
    // sign, and neither the result nor the flag changes.
    if (!resultGateOpens(m_session->currentResult(), m_session->scanCompleted())) {
        showInformation(CameraViewer::tr("USB scan required"),
                        CameraViewer::tr("Complete a live 60-second USB scan with packet activity before opening "
                                         "the patient report."));
        return false;
    }
    return true;
}

void WorkspaceFlows::openDeviceSetup()
{
    CameraViewer *window = m_parts.window;
    ScanSessionController *controller = m_parts.sessionController;
    ScanSession *session = m_session;
    // Taken into a local, like the window, controller and session, so the lambdas below capture
    // plain pointers and not this object.
    QLabel *mainStatus = m_scanner->mainStatusLabel();
    DeviceSetupDialog::showWellnessDeviceDialog(
        window->deviceConnection(), *m_parts.context, window,
        [window, controller, session, mainStatus](DeviceSetupDialog &dialog) {
            // Hands the dialog the state already programmed in the session as its starting point,
            // before any of its signals is connected.
            dialog.startLiveStateFrom(session->programmedState());
            // Demo mode and a saved setup go straight to the controller when they are signalled,
            // without waiting for this method to continue.
            QObject::connect(&dialog, &DeviceSetupDialog::demoModeChosen, controller,
                             &ScanSessionController::applyDemoMode);
            QObject::connect(&dialog, &DeviceSetupDialog::setupSaved, controller,
                             &ScanSessionController::applySavedSetup);
            QObject::connect(&dialog, &DeviceSetupDialog::workspaceModeChangeRequested, window,
                             [window] { window->applyWorkspaceMode(); });
            QObject::connect(&dialog, &DeviceSetupDialog::demoModeStatusRequested, window, [window, mainStatus] {
                if (mainStatus)
                    mainStatus->setText(QStringLiteral("DEMO MODE · No USB measurement"));
                window->refreshClientContext();
            });
        });
    // Runs whether or not anything was saved in the dialog. The inputs are synchronised first, so
    // the status refresh after it works from the session's updated values.
    controller->syncSessionInputs();
    window->updateWorkflowStatus();
}

void WorkspaceFlows::startVornSession()
{
    CameraViewer *window = m_parts.window;
    // Demo mode leaves before the device link is asked, so no device is opened and the session's
    // connected flag stays as it is.
    if (m_session->demoMode()) {
        m_parts.cameraCard->showScanner();
        window->refreshClientContext();
        return;
    }
    const DeviceLinkController::Outcome outcome = m_parts.deviceLink->prepareSession(m_parts.activeClient->hasClient());
    using Step = DeviceLinkController::Outcome::Step;
    // These two outcomes only tell the user what is still needed. Neither the connected flag nor
    // the view on screen changes.
    if (outcome.step == Step::NeedsClient || outcome.step == Step::NeedsSetup) {
        showInformation(outcome.title, outcome.text);
        return;
    }
    if (outcome.step == Step::OpenFailed) {
        // Cleared before the warning goes up, so anything that reads the session while the message
        // is open already finds the device disconnected.
        m_session->setDeviceConnected(false);
        showWarning(outcome.title, outcome.text);
        window->updateWorkflowStatus();
        return;
    }
    // The flag comes from the outcome and is not assumed true, so the scanner view also opens when
    // the link reports no connection yet.
    m_session->setDeviceConnected(outcome.connected);
    window->updateWorkflowStatus();
    m_parts.cameraCard->showScanner();
    // Cleared before the context is refreshed, so the refresh does not find the reason an earlier
    // scan stopped.
    m_session->clearStopReason();
    window->refreshClientContext();
}

void WorkspaceFlows::checkConfiguredDevice()
{
    CameraViewer *window = m_parts.window;
    const DeviceLinkController::Outcome outcome = m_parts.deviceLink->checkConfiguredDevice();
    // Taken over for every outcome, failures included, so a check can also turn a connected
    // session into a disconnected one.
    m_session->setDeviceConnected(outcome.connected);
    // An empty status text means there is nothing new to say, and the text already shown stays. An
    // empty title likewise means no message. The message comes last, so the window behind it
    // already shows the result of the check.
    if (!outcome.statusText.isEmpty())
        window->setDeviceStatusText(outcome.statusText);
    window->updateWorkflowStatus();
    if (!outcome.title.isEmpty())
        m_parts.context->showMessage(outcome.kind, outcome.title, outcome.text, window);
}

// The window is the context object of the connections made here, so they end when it or the
// session is destroyed. The lambdas copy the pointers to the sounds, guidance, context and charts,
// so those must live as long as the connections do.
void WorkspaceFlows::connectScanSession()
{
    ScanSession *session = m_session;
    CameraViewer *v = m_parts.window;
    ScanSoundBank *sounds = m_parts.sounds;
    GuidanceController *guidance = m_parts.guidance;
    WorkspaceContext *context = m_parts.context;
    VornActivityChart *activityChart = m_parts.activityChart;
    VornFrequencyBars *scannerChart = m_scanner->scannerChart();
    QObject::connect(session, &ScanSession::activityLogged, v,
                     [v](const QString &tag, const QString &message) { v->appendActivityLog(tag, message); });
    QObject::connect(session, &ScanSession::informationRequested, v, [v, context](const QString &title, const QString &text) {
        context->showMessage(MessagePresenter::Kind::Information, title, text, v);
    });
    // A record that did not reach the scan history is said on screen, with
    // the file and the store's reason, not only in the log.
    QObject::connect(session, &ScanSession::historySaveFailed, v, [v, context](const QString &error) {
        // Both values go into one arg() call, which replaces the markers in a single pass. With
        // two chained calls, a file path that happened to contain "%2" would have the error text
        // inserted into it.
        context->showMessage(MessagePresenter::Kind::Warning, QStringLiteral("Scan result not saved"),
                             QStringLiteral("The scan result could not be saved in the scan history %1.\n\n%2\n\n"
                                            "The result is shown, but it is not stored.")
                                 .arg(QDir::toNativeSeparators(dataFilePath(QString::fromUtf8(ScanConstants::kHistoryFile))),
                                      error),
                             v);
    });
    m_scanner->bindSession(session);
    QObject::connect(session, &ScanSession::deviceStatusTextChanged, v,
                     [v](const QString &text) { v->setDeviceStatusText(text); });
    // The session only names the sound to play or stop; the bank does the playing, so the session
    // needs no knowledge of audio.
    QObject::connect(session, &ScanSession::soundPlayRequested, v,
                     [sounds](ScanSession::Sound sound) { sounds->play(sound); });
    QObject::connect(session, &ScanSession::soundStopRequested, v,
                     [sounds](ScanSession::Sound sound) { sounds->stop(sound); });
    QObject::connect(session, &ScanSession::clientContextRefreshRequested, v, [v] { v->refreshClientContext(); });
    QObject::connect(session, &ScanSession::workflowStatusRefreshRequested, v, [v] { v->updateWorkflowStatus(); });
    QObject::connect(session, &ScanSession::guidanceCueRequested, v,
                     [guidance](const QString &cue) { guidance->playCue(cue); });
    // The activity chart notes each accepted packet, while the frequency bars pulse only for a
    // packet of a scan and only while they are themselves scanning. A packet that arrives between
    // scans has duringScan false and so moves the activity chart alone.
    QObject::connect(session, &ScanSession::packetAccepted, v, [activityChart, scannerChart](bool duringScan) {
        if (activityChart)
            activityChart->notePacket();
        if (duringScan && scannerChart && scannerChart->isScanning())
            scannerChart->triggerPulse();
    });
}

void WorkspaceFlows::applyWorkspaceMode()
{
    CameraViewer *window = m_parts.window;
    const WorkstationSettings &settings = workstationSettings();
    const bool vorn = settings.deviceMode == QLatin1String(C::kDeviceModeVorn);
    // Done before the modes part ways, so the button's caption and place are right for the early
    // return below as well.
    placeDeviceActionButton();
    if (!vorn) {
        // The argument is true for the microscope mode alone; any further mode that is not the
        // sensor passes false. This branch leaves the camera and the device link as they are.
        m_parts.cameraCard->showMicroscope(settings.deviceMode == QLatin1String(C::kDeviceModeMicroscope));
        window->showDoctorPlaceholder();
        window->updateWorkflowStatus();
        return;
    }
    // The camera never runs in the sensor workspace.
    m_parts.camera->stopForDeviceMode();

    // A copy, not a reference, so the status text below speaks of the endpoint as it was before
    // the link was opened.
    const QString endpoint = settings.configuredDeviceEndpoint;
    // The result is not looked at: the scanner view opens whether or not the link comes up.
    m_parts.deviceLink->openConfiguredWhenDown();

    m_parts.cameraCard->showScanner();
    m_parts.cameraCard->liveView()->showReportWorkspaceNotice();
    // Chosen by whether an endpoint is configured, not by whether the device answered, which is
    // why the second text asks the user to check it.
    window->setDeviceStatusText(endpoint.isEmpty()
                                    ? QStringLiteral("VORN USB sensor is not configured")
                                    : QStringLiteral("VORN sensor configured · select Check VORN Device"));
    window->refreshClientContext();
    window->updateWorkflowStatus();
}

void WorkspaceFlows::placeDeviceActionButton()
{
    const WorkstationSettings &settings = workstationSettings();
    const bool vorn = settings.deviceMode == QLatin1String(C::kDeviceModeVorn);
    // Needed together with the sensor mode. A sensor with any other connection mode keeps the
    // device action in the row.
    const bool usbLive = settings.connectionMode == QLatin1String(C::kConnectionModeUsbLive);

    // The caption and tooltip follow the device workflow and the connection
    // mode.
    QPushButton *deviceAction = m_parts.actionsCard->deviceActionButton();
    const DeviceLinkController::DeviceAction action = DeviceLinkController::deviceActionFor(settings);
    // Caption and tooltip are set even when the button is about to leave the row, so they are
    // already right when a later change of settings brings it back.
    WorkspaceWidgets::setButtonText(deviceAction, DeviceLinkController::deviceActionCaption(action));
    deviceAction->setToolTip(DeviceLinkController::deviceActionToolTip(action));

    // The row holds New Client, Prepare Device, the device action and Edit
    // Client in this order; for the live USB sensor the device action leaves
    // the row and stays a hidden child of the window.
    if (vorn && usbLive)
        m_parts.actionsCard->detachDeviceAction(m_parts.window);
    else
        m_parts.actionsCard->attachDeviceAction();
}

void WorkspaceFlows::showInformation(const QString &title, const QString &text)
{
    // Sent through the context, so a presenter put in place there receives the flows' messages
    // too. The window is the parent.
    m_parts.context->showMessage(MessagePresenter::Kind::Information, title, text, m_parts.window);
}

void WorkspaceFlows::showWarning(const QString &title, const QString &text)
{
    m_parts.context->showMessage(MessagePresenter::Kind::Warning, title, text, m_parts.window);
}
