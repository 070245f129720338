#pragma once

class CameraViewer;

// The main window's multi-step flows (the workflow stepper's hand-offs, the
// new-client and prepare-device flows, the device setup dialog, the device
// mode switch and the scan session's wiring). The window keeps one-line
// members other work calls by name; the steps live here so the window stays
// a shell.
class WorkspaceFlows
{
public:
    static void startTimersAndCues(CameraViewer &viewer);
    static void onWorkflowStepActivated(CameraViewer &viewer, int step);
    static void startNewClientFlow(CameraViewer &viewer);
    static void openDetailedResult(CameraViewer &viewer);
    static void openDeviceSetup(CameraViewer &viewer);
    static void startVornSession(CameraViewer &viewer);
    static void connectScanSession(CameraViewer &viewer);
    static void applyWorkspaceMode(CameraViewer &viewer);
};
