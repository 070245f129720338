/*
 * Limits how large a dialog opens: fitDialog looks up the area of the parent's screen and runs
 * both the minimum and the wanted size through fittedSize.
 */
#include "report/DialogScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace DialogScreenFit {

QSize fittedSize(const QSize &wanted, const QRect &available, int margin)
{
    if (available.isEmpty())
        return wanted;
    // With the default margin, 900 x 1000 in a 1366 x 728 area becomes 900 x 680. A side never
    // drops below 1, even when the area is smaller than the margin.
    return QSize(qMax(1, qMin(wanted.width(), available.width() - margin)),
                 qMax(1, qMin(wanted.height(), available.height() - margin)));
}

QRect availableArea(const QWidget *parent)
{
    QScreen *screen = nullptr;
    // A window has no handle until its native window is created, hence the test before asking for
    // its screen.
    if (parent && parent->window() && parent->window()->windowHandle())
        screen = parent->window()->windowHandle()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void fitDialog(QWidget *dialog, const QSize &wanted, const QSize &minimum, const QWidget *parent)
{
    const QRect area = availableArea(parent);
    dialog->setMinimumSize(fittedSize(minimum, area));
    dialog->resize(fittedSize(wanted, area));
}

} // namespace DialogScreenFit
