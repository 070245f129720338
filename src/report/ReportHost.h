#pragma once

#include "consultation/core/PdfFileName.h"

#include <QString>

class QUrl;
class QWidget;

// What the body report's page and the printer dialogs need of the window
// that opens them: a narration cue, a message to the operator, a file name
// to save to, and opening a link or file with the desktop. The main window's
// shared context implements it; tests put a recorder in its place so that no
// test waits for a modal box.
class ReportHost
{
public:
    enum class MessageKind { Information, Warning };

    virtual ~ReportHost() = default;

    // Plays the cue when automatic guidance is on; otherwise nothing.
    virtual void playGuidanceCue(const QString &cue) = 0;
    // Returns when the operator has seen the message. informativeText may be
    // empty.
    virtual void showMessage(MessageKind kind, const QString &title, const QString &text,
                             const QString &informativeText, QWidget *parent) = 0;
    // The chosen file, or empty when the operator cancelled.
    virtual QString chooseSaveFileName(QWidget *parent, const QString &title, const QString &defaultName,
                                       const QString &filter) = 0;
    virtual void openExternally(const QUrl &url) = 0;
};

// Message boxes, the platform's save dialog and the desktop's URL handler;
// plays no cues (a page without a window has no narration guide).
class DesktopReportHost : public ReportHost
{
public:
    void playGuidanceCue(const QString &cue) override;
    void showMessage(MessageKind kind, const QString &title, const QString &text, const QString &informativeText,
                     QWidget *parent) override;
    QString chooseSaveFileName(QWidget *parent, const QString &title, const QString &defaultName,
                               const QString &filter) override;
    void openExternally(const QUrl &url) override;
};

// A process-wide DesktopReportHost for callers without a host of their own.
ReportHost &desktopReportHost();

// The file name in the operator's Documents folder (the home folder when
// there is none): what a save dialog proposes, since the working directory
// of a desktop start may be the program's folder.
QString documentsFilePath(const QString &fileName);
