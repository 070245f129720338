#pragma once

class QActionGroup;
class QDialog;
class QPushButton;
class QWidget;
class WorkspaceReadingPosition;
class WorkstationContext;

// The box listing the workspace's keyboard shortcuts.
void showReportShortcutHelp(WorkstationContext &context, QWidget *parent);

// Triggers the action a step away from the checked one, kept within the
// ends (so a step past an end triggers the end action again).
void stepCheckedAction(QActionGroup *group, int step);

// The result workspace's keys: Esc, F11, Alt+1-8, Alt+Left / Alt+Right,
// Alt+V and the text-size keys. They belong to the workspace window and
// answer whatever has the focus in it (the window itself included), in full
// screen and windowed alike.
class WorkspaceShortcuts
{
public:
    struct Targets
    {
        QDialog *window = nullptr;
        // "Exit Full Screen" / "Full Screen", which switches the window.
        QPushButton *fullScreenButton = nullptr;
        QPushButton *clientViewButton = nullptr;
        // The reading-options menu's text-size presets, smallest first.
        QActionGroup *textSizes = nullptr;
        WorkspaceReadingPosition *reading = nullptr;
    };

    // Makes the keys on the window; shortcuts its parts made on widgets
    // inside it are moved to the window too.
    static void install(const Targets &targets);
};
