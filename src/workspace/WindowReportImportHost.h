#pragma once

#include "workspace/VornReportImportHost.h"

class CameraViewer;

// The main window's side of the device report import: the window is the
// dialogs' parent, its active client is the report's client, its activity
// log, current result, review text, camera view and workflow status take
// what the import produces.
class WindowReportImportHost : public VornReportImportHost
{
public:
    // reviewText and cameraLabel belong to the window and outlive the host;
    // cameraLabel may be null.
    WindowReportImportHost(CameraViewer &window, QString &reviewText, QLabel *cameraLabel);

    QWidget *importParentWidget() override;
    ActiveClient importActiveClient() const override;
    void appendImportActivityLog(const QString &tag, const QString &message) override;
    void setImportedResult(const QJsonObject &record) override;
    void setReportReviewText(const QString &text) override;
    // The window keeps no separate import status line.
    QLabel *importStatusLabel() override { return nullptr; }
    QLabel *cameraViewLabel() override { return m_cameraLabel; }
    void refreshWorkflowStatus() override;

private:
    CameraViewer &m_window;
    QString &m_reviewText;
    QLabel *m_cameraLabel;
};
