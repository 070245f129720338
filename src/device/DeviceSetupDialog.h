#pragma once

#include "device/core/OnOffStateTracker.h"

#include "storage/MessagePresenter.h"
#include <QByteArray>
#include <QDialog>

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
class WorkstationContext;

// The wellness device setup dialog: names the sensor, picks its transport and
// endpoint, tests the link live, captures the ON and OFF packets and switches
// demo mode. Settings change only when the save succeeds. What it needs of
// the workstation comes through the context; what it changes there it
// reports through its signals, in the order the owner must apply them.
class DeviceSetupDialog : public QDialog
{
    Q_OBJECT

public:
    DeviceSetupDialog(VornConnection *connection, WorkstationContext &context, QWidget *parent = nullptr);
    ~DeviceSetupDialog() override;

    // The whole opening: refuses during a scan, plays the cue, runs the
    // dialog modally and applies the outcome. wire connects the dialog's
    // signals before it runs.
    static void showWellnessDeviceDialog(VornConnection *connection, WorkstationContext &context, QWidget *parent,
                                         const std::function<void(DeviceSetupDialog &)> &wire = {});

    // Where the serial transport's port list comes from (the system's serial
    // ports unless replaced; an empty function restores them).
    static void setSerialPortLister(std::function<QStringList()> lister);

    // Starts the live state from the workstation's own debounced state
    // ("on", "off" or "unknown"), so a dialog reopened on a streaming device
    // shows that state with the first packet instead of detecting afresh.
    void startLiveStateFrom(const QString &programmedState);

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

Q_SIGNALS:
    // Demo mode switched on or off: the owner sets the flag and clears the
    // completed scan, the current result and the stop reason.
    void demoModeChosen(bool enabled);
    // The setup was written: the owner resets its ON/OFF tracker to
    // "unknown", leaves demo mode and clears the completed scan and result.
    void setupSaved();
    // After an accepted dialog: the owner applies the workspace mode.
    void workspaceModeChangeRequested();
    // Demo mode is on after the dialog: the owner shows "DEMO MODE · No USB
    // measurement" in the scan status line and refreshes the client context.
    void demoModeStatusRequested();

private:
    void buildLayout();
    void connectSignals();
    void onPacketReceived(const QByteArray &packet);
    void showMessage(MessagePresenter::Kind kind, const QString &title, const QString &text);
    bool demoModeActive() const;
    QString selectedTransport() const;
    QString storedTransport() const;
    // What the closing box says after a save: the mode kept or changed.
    QString savedText() const;

    QPointer<VornConnection> m_connection;
    WorkstationContext &m_context;
    bool m_demoMode = false;
    bool m_initialDemoMode = false;
    // The connection mode stored when the dialog opened.
    QString m_initialConnectionMode;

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
