#pragma once

#include "report/ReportHost.h"

class WorkstationContext;

// The desktop's message boxes, save dialog and URL handler for the result
// workspace, with the narration cues of the main window's voice guide.
class WorkspaceReportHost : public DesktopReportHost
{
public:
    explicit WorkspaceReportHost(WorkstationContext *workstation);

    void playGuidanceCue(const QString &cue) override;

private:
    WorkstationContext *m_workstation = nullptr;
};
