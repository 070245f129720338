#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QPoint;
class QSoundEffect;
class QWidget;

// The main window's tools menu (Menu button, Alt+M): printer setup, device
// setup, camera retry, the voice guide and exit, each with its single key,
// and a soft sound when the pointer moves to another entry. It reports the
// chosen entry; the window runs it.
class ToolsMenu : public QObject
{
    Q_OBJECT

public:
    explicit ToolsMenu(QWidget *owner);

    // Opens the menu at a global position; it deletes itself on close.
    void popup(const QPoint &globalPosition);
    // How often the hover sound was started.
    int hoverSoundPlays() const { return m_hoverSoundPlays; }

Q_SIGNALS:
    void printerSetupRequested();
    void deviceSetupRequested();
    void cameraRetryRequested();
    void voiceGuideRequested();
    void exitRequested();

private:
    void onHovered(QAction *action);

    QWidget *m_owner;
    QSoundEffect *m_hoverSound = nullptr;
    QPointer<QAction> m_lastHoveredAction;
    int m_hoverSoundPlays = 0;
};
