#pragma once

#include "report/ReportHost.h"

class WorkstationContext;

// The report's host inside the main window: cues and messages go through the
// window's shared workstation context (so they follow its guidance settings
// and a test's recording presenter), file names come from the platform's save
// dialog and links open with the desktop's default handler.
class WorkstationReportHost : public ReportHost
{
public:
    explicit WorkstationReportHost(WorkstationContext &context);

    void playGuidanceCue(const QString &cue) override;
    void showMessage(MessageKind kind, const QString &title, const QString &text, const QString &informativeText,
                     QWidget *parent) override;
    QString chooseSaveFileName(QWidget *parent, const QString &title, const QString &defaultName,
                               const QString &filter) override;
    // When the desktop opens nothing (no viewer installed, say), the operator
    // is told which file or address did not open instead of seeing nothing.
    void openExternally(const QUrl &url) override;

    // The file path of a local URL, else the URL as text: what the warning
    // names.
    static QString displayedLocation(const QUrl &url);

private:
    WorkstationContext &m_context;
};
