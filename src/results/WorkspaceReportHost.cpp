/*
 * Forwards narration cues to the workstation context, and drops them silently when there is none.
 */
#include "results/WorkspaceReportHost.h"

#include "storage/WorkstationContext.h"

WorkspaceReportHost::WorkspaceReportHost(WorkstationContext *workstation)
    : m_workstation(workstation)
{ }

void WorkspaceReportHost::playGuidanceCue(const QString &cue)
{
    if (m_workstation)
        m_workstation->playGuidanceCue(cue);
}
