/*
 * Reads and sets the geometry on Qt's platform layer, beneath the scaled units of QWidget, so both
 * rectangles are in device pixels and no rounding comes between them.
 */
#include "workspace/FullScreenFit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

bool FullScreenFit::coverScreen(QWidget *window)
{
    if (!window || !window->isFullScreen())
        return true;
    QWindow *handle = window->windowHandle();
    QScreen *screen = handle ? handle->screen() : nullptr;
    if (!handle || !handle->handle() || !screen || !screen->handle())
        return false;
    const QRect device = screen->handle()->geometry();
    QPlatformWindow *platformWindow = handle->handle();
    if (platformWindow->geometry() != device)
        platformWindow->setGeometry(device);
    // Read back, because a platform may not apply the request.
    return platformWindow->geometry() == device;
}
