#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QRect;
class QWidget;

// The enlarged visual guide of a body-system page: the anatomy picture as
// large as the screen allows, on its own dark dialog.
class BodySystemImagePreview
{
public:
    struct Sizes
    {
        QSize dialog;
        QSize picture; // the box the picture is scaled into, aspect kept
    };

    // The dialog is the available screen area less 80 px each way, capped at
    // 960 x 780 (null area: no screen, the cap); the picture box is the
    // dialog less 70 x 150, never below 420 x 360.
    static Sizes previewSizes(const QRect *availableArea);

    // Builds the guide for the picture and the system name without running
    // it, sized for the primary screen; the dialog deletes itself on close.
    static QDialog *createBodySystemImagePreview(const QString &imagePath, const QString &systemName,
                                                 QWidget *parent = nullptr);
    // Builds the guide and runs it modally.
    static void showBodySystemImagePreview(const QString &imagePath, const QString &systemName,
                                           QWidget *parent = nullptr);
};
