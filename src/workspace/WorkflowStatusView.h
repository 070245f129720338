#pragma once

#include <QString>

class ScanSessionController;
class ScannerWorkspace;
class WorkflowStepper;
class WorkspaceColumn;
struct ActiveClient;

// Shows the scan and client state everywhere the window shows it: the
// scanner workspace's profile, status and buttons, the charts, the console
// status, the stepper, the next-step hint, the client buttons and the
// client card's state. It is given every widget it shows (the column's
// cards, the scanner workspace, the stepper) and looks none up. It decides
// nothing: ScannerStatus does.
class WorkflowStatusView
{
public:
    struct Views
    {
        WorkspaceColumn *column = nullptr;
        ScannerWorkspace *scanner = nullptr;
        WorkflowStepper *stepper = nullptr;
    };

    WorkflowStatusView(ScanSessionController *controller, const ActiveClient *client, const Views &views);

    // importedReport: a device report was imported for the session.
    void refreshClientContext(bool importedReport);
    void updateWorkflowIndicators(bool importedReport);
    void updateConsoleStatus(bool connected, bool mappingConfigured, const QString &phase);

private:
    ScanSessionController *m_controller;
    const ActiveClient *m_client;
    Views m_views;
};
