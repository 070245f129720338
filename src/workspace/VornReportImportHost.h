#pragma once

#include "storage/ClientIntakeRecord.h"

#include <QJsonObject>
#include <QString>

class QLabel;
class QWidget;

// What the device report import needs of the main window besides its
// shared context (which carries the import's warnings). The window
// implements it (or hands an adapter) and keeps ownership of everything.
class VornReportImportHost
{
public:
    virtual ~VornReportImportHost() = default;

    // Parent of the file dialog, the message boxes and the review dialog.
    virtual QWidget *importParentWidget() = 0;
    // The active client's identity (name, age, sex, height, weight).
    virtual ActiveClient importActiveClient() const = 0;
    virtual void appendImportActivityLog(const QString &tag, const QString &message) = 0;
    // The window's current result: the record of the last successful import.
    virtual void setImportedResult(const QJsonObject &record) = 0;
    // reportReviewText: the imported file as trimmed text.
    virtual void setReportReviewText(const QString &text) = 0;
    // The hidden status label and the camera view label; either may be null.
    virtual QLabel *importStatusLabel() = 0;
    virtual QLabel *cameraViewLabel() = 0;
    virtual void refreshWorkflowStatus() = 0;
};
