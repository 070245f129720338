/*
 * Answers the dialogs' questions about the scan and runs choosers for them; a call that asks the
 * user returns only once that dialog has closed. A cancelled choice comes back as an empty string
 * or false, and callers have to test for it. The preview reaches the printer dialog through a
 * callback, and the choice made there lands in the PrintChoice the caller passed in. The session
 * may be null, while the presenter in use never is, because it falls back to the member box
 * presenter.
 */
#include "workspace/WorkspaceContext.h"

#include "report/A4PrintDialog.h"
#include "report/DocumentsFilePath.h"
#include "report/PagePreviewDialog.h"
#include "report/SystemPrinterDirectory.h"
#include "storage/WorkstationSettings.h"
#include "workspace/session/ScanSession.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QSize>
#include <QUrl>

// The session is kept as a plain pointer and not owned, so it has to outlive the last question
// asked about the scan.
WorkspaceContext::WorkspaceContext(ScanSession *session, std::function<void(const QString &cue)> playCue)
    : m_session(session)
    , m_playCue(std::move(playCue))
{ }

void WorkspaceContext::setMessagePresenter(MessagePresenter *presenter)
{
    m_presenter = presenter ? presenter : &m_boxes;
}

bool WorkspaceContext::scanInProgress() const
{
    // Pending and active both count, so the answer is already true before the scan becomes active.
    // Without a session it is false.
    return m_session && (m_session->scanPending() || m_session->scanActive());
}

bool WorkspaceContext::demoMode() const
{
    return m_session && m_session->demoMode();
}

void WorkspaceContext::playGuidanceCue(const QString &cue)
{
    // Calling an empty std::function throws, so a context built without a callback drops the cue
    // silently.
    if (m_playCue)
        m_playCue(cue);
}

QString WorkspaceContext::chooseFolder(const QString &title, const QString &startFolder, QWidget *parent)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

QString WorkspaceContext::chooseSaveFileName(const QString &title, const QString &proposed, const QString &filter,
                                             QWidget *parent)
{
    // A name without a folder, or in a folder that is gone, would open the
    // dialog in the working directory, which after a desktop start is the
    // program's folder: it opens in the Documents folder (else the home
    // folder) with the proposed name.
    const QFileInfo proposal(proposed);
    // All three tests must hold to keep the proposal as it stands. "scan.pdf" is relative and
    // fails the second; an absolute path whose folder was removed fails the third. Both then keep
    // only their file name, which documentsFilePath places.
    const bool placed = !proposed.isEmpty() && proposal.isAbsolute() && proposal.absoluteDir().exists();
    return QFileDialog::getSaveFileName(parent, title, placed ? proposed : documentsFilePath(proposal.fileName()),
                                        filter);
}

QString WorkspaceContext::chooseOpenFileName(const QString &title, const QString &startFolder, const QString &filter,
                                             QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, title, startFolder, filter);
}

QString WorkspaceContext::chooseItem(const QString &title, const QString &label, const QStringList &items, int current,
                                     QWidget *parent)
{
    bool accepted = false;
    // The false makes the list read-only, so the user can pick only one of the items. The flag,
    // not the text, tells a cancel, since getItem may return the current item's text then too.
    const QString chosen = QInputDialog::getItem(parent, title, label, items, current, false, &accepted);
    return accepted ? chosen : QString();
}

bool WorkspaceContext::choosePrinter(const QString &title, int pageCount, PrintChoice *choice, QWidget *parent)
{
    // The program's own dialog: the toolkit's print dialog would ask the
    // print system on this thread without a time bound.
    A4PrintDialog dialog(systemPrinterDirectory(), title, pageCount, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after acceptance, so a cancel leaves the caller's values untouched. Null suits
    // a caller that needs just the yes or no.
    if (choice)
        *choice = dialog.choice();
    return true;
}

bool WorkspaceContext::previewPrint(const QString &title, const QSize &size, const QVector<QImage> &pages,
                                    PrintChoice *choice, QWidget *parent,
                                    const std::function<QImage(int page, int pixelWidth)> &drawPage)
{
    // The callback holds the caller's pages by reference and the choice by pointer. That holds
    // because exec() below does not return before the preview has closed, and the preview is gone
    // when this method ends.
    PagePreviewDialog preview(
        title, pages,
        [this, &pages, choice](QWidget *over) {
            return choosePrinter(PagePreviewDialog::tr("Print"), pages.size(), choice, over);
        },
        parent);
    if (drawPage)
        preview.setPageDrawer(drawPage);
    preview.resize(size);
    return preview.exec() == QDialog::Accepted;
}

bool WorkspaceContext::openWithDesktop(const QUrl &url)
{
    // True means the desktop took the request, not that the program it started could show the
    // file.
    return QDesktopServices::openUrl(url);
}

WorkstationSettings &WorkspaceContext::settings()
{
    return workstationSettings();
}
