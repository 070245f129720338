/*
 * Answers requests to the operator with Qt's stock dialogs and desktop services, keeping no state
 * between calls.
 */
#include "report/ReportHost.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

void DesktopReportHost::playGuidanceCue(const QString &)
{ }

void DesktopReportHost::showMessage(MessageKind kind, const QString &title, const QString &text,
                                    const QString &informativeText, QWidget *parent)
{
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                    QMessageBox::Ok, parent);
    if (!informativeText.isEmpty())
        box.setInformativeText(informativeText);
    // Blocks in a nested event loop until the box closes, so timers and other events still run
    // meanwhile.
    box.exec();
}

QString DesktopReportHost::chooseSaveFileName(QWidget *parent, const QString &title, const QString &defaultName,
                                              const QString &filter)
{
    // A full path as defaultName sets both the starting folder and the proposed name.
    return QFileDialog::getSaveFileName(parent, title, defaultName, filter);
}

void DesktopReportHost::openExternally(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

ReportHost &desktopReportHost()
{
    // Built on the first call and owned here; callers must not delete it.
    static DesktopReportHost host;
    return host;
}

QString documentsFilePath(const QString &fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // An absolute fileName comes back unchanged, without the folder.
    return QDir(folder).filePath(fileName);
}
