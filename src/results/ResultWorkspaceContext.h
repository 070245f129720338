#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <functional>

class OfflineNarrationGuide;
class QWidget;
class WorkstationContext;

// What the main window hands the result workspace: its current result and
// scan state, the lazily made offline guide, the shared workstation context
// (messages, settings) and the call that opens the workspace again after a
// change of the report language.
struct ResultWorkspaceContext
{
    QJsonObject record;     // the current scan result record
    bool completed = false; // a completed result is loaded
    QString sessionId;
    QDateTime scanTime;
    // Makes the guide when it was not made yet; returns null when there is
    // none to make. Unset means no guide.
    std::function<OfflineNarrationGuide *()> ensureGuide;
    // Messages, save dialogs, opened files and cues of the workspace and its
    // print and export actions; required.
    WorkstationContext *workstation = nullptr;
    QPointer<QWidget> viewer;
    // Runs the workspace again from the start (queued by the workspace with
    // a zero delay on the viewer after the language-change code).
    std::function<void()> reopen;
    // The record is in the scan history; false after a failed save, which
    // the header then says.
    bool recordSaved = true;
    // The report preferences organisation; empty reads the branding.
    QString preferencesOrganisation;
};
