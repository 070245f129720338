#pragma once

#include "device/core/OnOffStateTracker.h"

#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VornConnection;

// What the setup dialog needs of the window that opens it. Every hook may be
// left empty; the message, folder and port hooks then use the standard
// boxes, the folder chooser and the system's serial port list.
struct DeviceSetupHooks
{
    std::function<bool()> scanInProgress;                 // a scan is pending or running
    std::function<void(const QString &cue)> playGuidanceCue;
    std::function<bool()> demoMode;
    // Demo mode switched on or off from the dialog: the owner sets the flag,
    // clears the completed scan, the current result and the stop reason.
    std::function<void(bool enabled)> applyDemoMode;
    // The setup was written: the owner leaves demo mode and clears the
    // completed scan and the current result.
    std::function<void()> setupSaved;
    // Reset the owner's ON/OFF tracker and programmed state to "unknown".
    std::function<void()> resetProgrammedState;
    std::function<void()> applyWorkspaceMode;
    // Demo mode is on after the dialog: show "DEMO MODE · No USB measurement"
    // in the scan status line and refresh the client context.
    std::function<void()> showDemoModeStatus;
    std::function<void(QMessageBox::Icon icon, const QString &title, const QString &text)> showMessage;
    std::function<QString(const QString &startFolder)> chooseFolder;
    std::function<QStringList()> serialPortNames;
};

// The wellness device setup dialog: names the sensor, picks its transport and
// endpoint, tests the link live, captures the ON and OFF packets and switches
// demo mode. Settings change only when the save succeeds.
class DeviceSetupDialog : public QDialog
{
    Q_OBJECT

public:
    DeviceSetupDialog(VornConnection *connection, const DeviceSetupHooks &hooks, QWidget *parent = nullptr);
    ~DeviceSetupDialog() override;

    // The whole opening: refuses during a scan, plays the cue, runs the
    // dialog modally and applies the outcome.
    static void showWellnessDeviceDialog(VornConnection *connection, const DeviceSetupHooks &hooks,
                                         QWidget *parent);

    // After the dialog closed (accepted or rejected): reopens the stored
    // endpoint or closes a trial link, and confirms a save.
    void finishAfterClose();

    QString currentComboValue() const;
    void onConnectionModeChanged();
    void connectToEndpoint();
    void updateUsbLiveControls();
    void updateConnectionBanner(bool connected, const QString &message);
    void updateLiveState();
    void evaluateLivePacket(const QByteArray &packet, bool reset);
    void saveDeviceSetup();

    QString liveState() const { return m_liveState; }
    bool wasSaved() const { return m_saved; }

private:
    void buildLayout();
    void connectSignals();
    void onPacketReceived(const QByteArray &packet);
    void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text);
    bool demoModeActive() const;
    QString selectedTransport() const;
    QString storedTransport() const;

    QPointer<VornConnection> m_connection;
    DeviceSetupHooks m_hooks;
    bool m_initialDemoMode = false;

    bool m_connected = false;
    QByteArray m_currentPacket;
    OnOffStateTracker m_liveTracker;
    QString m_liveState;
    bool m_saved = false;
    bool m_trialOpened = false;

    QComboBox *m_workflowCombo = nullptr;
    QCheckBox *m_demoCheck = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_modelEdit = nullptr;
    QComboBox *m_connectionCombo = nullptr;
    QComboBox *m_transportCombo = nullptr;
    QComboBox *m_endpointCombo = nullptr;
    QPushButton *m_connectButton = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QLabel *m_banner = nullptr;
    QLabel *m_bannerCaption = nullptr;
    QLineEdit *m_livePacketEdit = nullptr;
    QLineEdit *m_onEdit = nullptr;
    QLineEdit *m_offEdit = nullptr;
    QPushButton *m_useOnButton = nullptr;
    QPushButton *m_useOffButton = nullptr;
    QLabel *m_liveStateLabel = nullptr;
    QPushButton *m_saveButton = nullptr;
};
