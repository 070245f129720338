#pragma once

#include "storage/WorkstationContext.h"
#include "workspace/BoxMessagePresenter.h"

#include <functional>

class ScanSession;

// The main window's side of the dialogs' context: the scan state comes from
// the window's scan session, cues go through the window's guidance, and
// messages through a presenter (message boxes unless a test puts its own
// presenter in place); files are chosen with the platform's dialogs, printers
// with the program's own print dialog and preview (never the toolkit's,
// which wait on the print system), and files are opened with the desktop's
// handler.
class WorkspaceContext : public WorkstationContext
{
public:
    WorkspaceContext(ScanSession *session, std::function<void(const QString &cue)> playCue);

    // Not owned; nullptr goes back to message boxes.
    void setMessagePresenter(MessagePresenter *presenter);

    bool scanInProgress() const override;
    bool demoMode() const override;
    void playGuidanceCue(const QString &cue) override;
    MessagePresenter &messages() override { return *m_presenter; }
    QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent) override;
    QString chooseSaveFileName(const QString &title, const QString &proposed, const QString &filter,
                               QWidget *parent) override;
    QString chooseOpenFileName(const QString &title, const QString &startFolder, const QString &filter,
                               QWidget *parent) override;
    QString chooseItem(const QString &title, const QString &label, const QStringList &items, int current,
                       QWidget *parent) override;
    bool choosePrinter(const QString &title, int pageCount, PrintChoice *choice, QWidget *parent) override;
    bool previewPrint(const QString &title, const QSize &size, const QVector<QImage> &pages, PrintChoice *choice,
                      QWidget *parent, const std::function<QImage(int page, int pixelWidth)> &drawPage) override;
    WorkstationSettings &settings() override;

protected:
    bool openWithDesktop(const QUrl &url) override;

private:
    ScanSession *m_session;
    std::function<void(const QString &cue)> m_playCue;
    BoxMessagePresenter m_boxes;
    MessagePresenter *m_presenter = &m_boxes;
};
