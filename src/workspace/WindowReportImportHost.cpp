/*
 * Passes each request of the import straight on to the window or its scan session and holds only
 * references, so the window must outlive it.
 */
#include "workspace/WindowReportImportHost.h"

#include "workspace/CameraViewer.h"
#include "workspace/session/ScanSession.h"

WindowReportImportHost::WindowReportImportHost(CameraViewer &window, QString &reviewText, QLabel *cameraLabel)
    : m_window(window)
    , m_reviewText(reviewText)
    , m_cameraLabel(cameraLabel)
{ }

QWidget *WindowReportImportHost::importParentWidget()
{
    return &m_window;
}

ActiveClient WindowReportImportHost::importActiveClient() const
{
    // The import gets its own copy. activeClient() must point to a client, as it is dereferenced
    // unchecked.
    return *m_window.activeClient();
}

void WindowReportImportHost::appendImportActivityLog(const QString &tag, const QString &message)
{
    m_window.appendActivityLog(tag, message);
}

void WindowReportImportHost::setImportedResult(const QJsonObject &record)
{
    m_window.scanSession()->adoptImportedResult(record);
}

void WindowReportImportHost::setReportReviewText(const QString &text)
{
    // Writes through the reference into the string given to the constructor.
    m_reviewText = text;
}

void WindowReportImportHost::refreshWorkflowStatus()
{
    m_window.updateWorkflowStatus();
}
