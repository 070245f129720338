#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QShortcut;
struct SessionActionAvailability;

// The "SESSION ACTIONS" card: New Client, Prepare Device, the device action
// and Edit Client, with the next-step hint in its header.
class SessionActionsCard : public QFrame
{
    Q_OBJECT

public:
    explicit SessionActionsCard(QWidget *parent = nullptr);

    QLabel *hint() const { return m_hint; }
    QPushButton *newClientButton() const { return m_newClient; }
    QPushButton *prepareDeviceButton() const { return m_prepareDevice; }
    QPushButton *deviceActionButton() const { return m_deviceAction; }
    QPushButton *editClientButton() const { return m_editClient; }
    QPushButton *wellnessResultButton() const { return m_wellnessResult; }

    // Shows the next step and its workflow state (the hint's look).
    void setNextStep(const QString &text, const QString &state);
    // Takes the device action out of the row; it stays a hidden child of
    // the given owner.
    void detachDeviceAction(QWidget *owner);
    // Puts the device action back into the row (the workspace left the
    // live USB sensor mode).
    void attachDeviceAction();
    // Enables the actions the session allows now; a refused New Client keeps
    // its shortcut, which then asks for the flow that explains the refusal.
    void applyAvailability(const SessionActionAvailability &availability);

Q_SIGNALS:
    // The New Client shortcut was pressed while its button is disabled.
    void refusedNewClientRequested();

private:
    QLabel *m_hint = nullptr;
    QPushButton *m_newClient = nullptr;
    QPushButton *m_prepareDevice = nullptr;
    QPushButton *m_deviceAction = nullptr;
    QPushButton *m_editClient = nullptr;
    QPushButton *m_wellnessResult = nullptr;
    QShortcut *m_refusedNewClient = nullptr;
};
