/*
 * Passes the report's cues and messages to the shared context and its file and link requests to
 * Qt's desktop services, turning a link that fails to open into a warning through that same
 * context.
 */
#include "report/WorkstationReportHost.h"

#include "report/ReportConstants.h"
#include "storage/WorkstationContext.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

using namespace ReportConstants;

// Held by reference, so the context must outlive this host.
WorkstationReportHost::WorkstationReportHost(WorkstationContext &context)
    : m_context(context)
{ }

void WorkstationReportHost::playGuidanceCue(const QString &cue)
{
    m_context.playGuidanceCue(cue);
}

void WorkstationReportHost::showMessage(MessageKind kind, const QString &title, const QString &text,
                                        const QString &informativeText, QWidget *parent)
{
    // Any kind other than Warning is shown as Information, including one added to MessageKind
    // later.
    const MessagePresenter::Kind presented =
        kind == MessageKind::Warning ? MessagePresenter::Kind::Warning : MessagePresenter::Kind::Information;
    m_context.messages().showDetailedMessage(presented, title, text, informativeText, parent);
}

QString WorkstationReportHost::chooseSaveFileName(QWidget *parent, const QString &title, const QString &defaultName,
                                                  const QString &filter)
{
    // Blocks until the dialog closes; a cancelled dialog gives an empty string, which callers must
    // check before writing.
    return QFileDialog::getSaveFileName(parent, title, defaultName, filter);
}

void WorkstationReportHost::openExternally(const QUrl &url)
{
    // True means only that the desktop took the request; the viewer may still fail afterwards,
    // with no warning here.
    if (QDesktopServices::openUrl(url))
        return;
    m_context.showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8(kOpenFailedTitle),
                          QString::fromUtf8(kOpenFailedText).arg(displayedLocation(url)));
}

QString WorkstationReportHost::displayedLocation(const QUrl &url)
{
    // A file URL for /tmp/a.pdf gives /tmp/a.pdf, while a web or mail URL keeps its scheme.
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}
