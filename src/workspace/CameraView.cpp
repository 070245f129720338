/*
 * Switches one label between a painted welcome picture, a camera frame and a text notice. The
 * property kPropPlaceholderActive is the state they share: painting the welcome picture sets it,
 * the other two clear it, and the resize handler reads it so that only the welcome picture is
 * painted again for a new size. The gender, the photograph's path and the painted size are kept
 * from call to call, so a repaint shows the same photograph.
 */
#include "workspace/CameraView.h"

#include "workspace/MainWindowConstants.h"
#include "workspace/WelcomePicture.h"
#include "workspace/WorkspaceColors.h"
#include "workspace/WorkspaceWidgets.h"

#include <QApplication>
#include <QPixmap>

namespace C = MainWindowConstants;

CameraView::CameraView(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("cameraViewLabel"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setStyleSheet(QLatin1String(C::kCameraLabelSheet));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(320, 240);
    setScaledContents(false);
}

bool CameraView::welcomePictureShown() const
{
    return property(C::kPropPlaceholderActive).toBool();
}

bool CameraView::showWelcomePicture(const QString &gender)
{
    const QSize size = WelcomePicture::pictureSize(contentsRect().size());
    m_gender = gender;
    // The size alone decides: a call with another gender at the same size also returns here, and
    // the photograph already chosen stays.
    if (welcomePictureShown() && size == m_pictureSize)
        return false;
    // The photograph is chosen once and kept for the window's lifetime.
    if (m_picturePath.isEmpty())
        m_picturePath = WelcomePicture::choosePhotograph(
            WorkspaceWidgets::applicationFolder() + QLatin1String(C::kDoctorPhotoFolder), gender);
    const QImage picture = WelcomePicture::paint(size, m_picturePath, QApplication::font());
    setAlignment(Qt::AlignCenter);
    setPixmap(QPixmap::fromImage(picture));
    setProperty(C::kPropPlaceholderActive, true);
    m_pictureSize = size;
    update();
    return true;
}

void CameraView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // After a frame or the notice the property is false, so a resize cannot put the welcome
    // picture over them.
    if (welcomePictureShown())
        showWelcomePicture(m_gender);
}

void CameraView::showLiveFrame(const QImage &picture)
{
    setProperty(C::kPropPlaceholderActive, false);
    setPixmap(QPixmap::fromImage(picture));
}

void CameraView::showReportWorkspaceNotice()
{
    // The old picture and its flag go before the text is set, so a later resize leaves the notice
    // standing.
    setPixmap(QPixmap());
    setProperty(C::kPropPlaceholderActive, false);
    setText(QStringLiteral(
                "<div style='text-align:center'>"
                "<div style='font-size:22px; font-weight:bold; color:%1'>VORN report workspace</div>"
                "<div style='font-size:14px; color:%2'>Connect the configured USB sensor or import a "
                "device-generated report to begin.</div>"
                "<div style='font-size:12px; color:%3'>Wellness information only · No automatic diagnosis or "
                "product justification</div></div>")
                .arg(QLatin1String(WorkspaceColors::cameraNotice::kTitle),
                     QLatin1String(WorkspaceColors::cameraNotice::kText),
                     QLatin1String(WorkspaceColors::cameraNotice::kMutedText)));
}
