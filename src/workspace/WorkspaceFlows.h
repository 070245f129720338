#pragma once

struct ActiveClient;
class CameraCard;
class CameraController;
class CameraViewer;
class DeviceLinkController;
class GuidanceController;
class HeaderClockStrip;
class QString;
class ScannerWorkspace;
class ScanSession;
class ScanSessionController;
class ScanSoundBank;
class SessionActionsCard;
class VornActivityChart;
class WorkspaceContext;

// The main window's multi-step flows (the workflow stepper's hand-offs, the
// new-client and prepare-device flows, the client record and device setup
// dialogs, the device mode switch and the scan session's wiring). The window
// keeps one-line members other work calls by name; the steps live here so
// the window stays a shell. The flows reach the window only through its
// public members, and its cards and controllers through the parts it hands
// over, all owned by the window.
class WorkspaceFlows
{
public:
    struct Parts
    {
        CameraViewer *window = nullptr;
        ActiveClient *activeClient = nullptr;
        WorkspaceContext *context = nullptr;
        ScanSessionController *sessionController = nullptr;
        DeviceLinkController *deviceLink = nullptr;
        CameraController *camera = nullptr;
        GuidanceController *guidance = nullptr;
        ScanSoundBank *sounds = nullptr;
        HeaderClockStrip *clockStrip = nullptr;
        SessionActionsCard *actionsCard = nullptr;
        VornActivityChart *activityChart = nullptr;
        CameraCard *cameraCard = nullptr;
    };

    explicit WorkspaceFlows(const Parts &parts);

    void startTimersAndCues();
    // step: the stepper's place of a WorkflowStep.
    void onWorkflowStepActivated(int step);
    void startNewClientFlow();
    void editActiveClient();
    // Shows why the detailed result cannot open yet; false then.
    bool detailedResultMayOpen();
    void openDeviceSetup();
    void startVornSession();
    // The device action's check: device flag, status text, workflow, then
    // the message.
    void checkConfiguredDevice();
    // Every session signal except the result request and the stop of all
    // sounds, which the window answers with its own members.
    void connectScanSession();
    void applyWorkspaceMode();
    // The device action button's place and caption follow the device mode
    // and the connection mode.
    void placeDeviceActionButton();

private:
    bool showConsentChecklist();
    void openClientRecordDialog(bool editMode);
    void showInformation(const QString &title, const QString &text);
    void showWarning(const QString &title, const QString &text);

    Parts m_parts;
    ScanSession *m_session = nullptr;
    ScannerWorkspace *m_scanner = nullptr;
};
