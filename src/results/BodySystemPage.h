#pragma once

#include <QJsonObject>
#include <QString>

class QFrame;
class QWidget;
struct WorkspaceBuild;

// One explanation page of the body-system browser: header with the status
// chip and the narration button, the visual guide, the four-step attention
// scale, the collapsible analysis details, the plain-language summary, the
// questions to discuss and the simple wellness support.
class BodySystemPage
{
public:
    // Builds the page (QWidget "vornBodySystemPage") for one body system at
    // its attention level (1..4) with its attention label and anatomy
    // picture. The page's details toggle and panel join the dialog's Client
    // View lists when build.dialog is the result workspace.
    static QWidget *buildBodySystemPage(const QJsonObject &system, int level, const QString &attentionLabel,
                                        const QString &imagePath, const WorkspaceBuild &build);
};
