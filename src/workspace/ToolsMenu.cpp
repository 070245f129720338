/*
 * Builds a fresh tools menu for each popup and turns the chosen entry into a signal. The hover
 * sound is created at the first popup and shared by later ones, while the menu and its actions
 * last only until it closes.
 */
#include "workspace/ToolsMenu.h"

#include "storage/WorkstationSettings.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/MenuKeyFilter.h"
#include "workspace/WorkspaceWidgets.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSoundEffect>
#include <QStyle>
#include <QUrl>
#include <QWidget>

namespace C = MainWindowConstants;

ToolsMenu::ToolsMenu(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{ }

void ToolsMenu::popup(const QPoint &globalPosition)
{
    auto *menu = new QMenu(m_owner);
    menu->setObjectName(QStringLiteral("workspaceToolsMenu"));
    // popup returns while the menu is still open, so the menu has to delete itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);

    const auto icon = [](const char *path) { return loadScaledIcon(QLatin1String(path), 24); };
    // Text after the tab is only displayed in the shortcut column. The key itself works through
    // the filter table below, so the two must be changed together.
    QAction *printer = menu->addAction(icon(C::kIconPrinter), QStringLiteral("Thermal Printer Setup\tP"));
    menu->addSeparator();
    QAction *device = menu->addAction(icon(C::kIconCamera), QStringLiteral("Wellness Device Setup\tM"));
    QAction *camera = menu->addAction(icon(C::kIconRetry), QStringLiteral("Retry Camera Connection\tT"));
    // Read at each opening, so a changed device mode shows the next time the menu is opened.
    camera->setEnabled(workstationSettings().deviceMode == QLatin1String(C::kDeviceModeMicroscope));
    if (!camera->isEnabled())
        camera->setToolTip(QStringLiteral("Camera reconnection is available in Live Blood Microscopy mode."));
    menu->addSeparator();
    QAction *voice =
        menu->addAction(m_owner->style()->standardIcon(QStyle::SP_MediaVolume), QStringLiteral("Offline Voice Guide"));
    voice->setToolTip(QStringLiteral("Choose the saved guide language, volume, and narration state."));
    menu->addSeparator();
    QAction *exitAction = menu->addAction(icon(C::kIconClose), QStringLiteral("Exit Application\tE"));
    // QMenu does not show its actions' tooltips unless told to.
    menu->setToolTipsVisible(true);
    menu->installEventFilter(new MenuKeyFilter(
        menu, {{Qt::Key_P, printer}, {Qt::Key_M, device}, {Qt::Key_T, camera}, {Qt::Key_E, exitAction}}));

    connect(menu, &QMenu::hovered, this, &ToolsMenu::onHovered);
    if (!m_hoverSound) {
        m_hoverSound = new QSoundEffect(this);
        const QString path = WorkspaceWidgets::applicationFolder() + QLatin1String(C::kHoverSoundPath);
        // A missing file leaves the source empty, which onHovered takes as a reason to stay
        // silent. The file is looked for at the first popup only.
        if (QFileInfo::exists(path))
            m_hoverSound->setSource(QUrl::fromLocalFile(path));
        m_hoverSound->setVolume(0.25);
    }

    // Captures by value, because the local action pointers are gone by the time an entry is
    // chosen.
    connect(menu, &QMenu::triggered, this, [=](QAction *action) {
        if (!action)
            return;
        if (action == printer)
            Q_EMIT printerSetupRequested();
        else if (action == device)
            Q_EMIT deviceSetupRequested();
        else if (action == camera)
            Q_EMIT cameraRetryRequested();
        else if (action == voice)
            Q_EMIT voiceGuideRequested();
        else if (action == exitAction)
            Q_EMIT exitRequested();
    });
    menu->popup(globalPosition);
}

void ToolsMenu::onHovered(QAction *action)
{
    // Once per change of entry, and only with a sound file to play.
    if (action == m_lastHoveredAction || !m_hoverSound || m_hoverSound->source().isEmpty())
        return;
    // Restarts a sound that is still playing when the pointer moves on quickly. The remembered
    // action is a QPointer that clears when its menu is deleted, so the first entry of the next
    // menu sounds again.
    m_hoverSound->stop();
    m_hoverSound->play();
    ++m_hoverSoundPlays;
    m_lastHoveredAction = action;
}
