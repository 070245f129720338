#pragma once

#include "workspace/session/ScannerStatus.h"

#include <QObject>

#include <functional>

class ScanHistoryWriter;
class ScanSession;
struct ActiveClient;

// The main window's side of the scan session, without its widgets: it owns
// the session, keeps the session's inputs (active client, signatures,
// device identity) in step with the window and the settings before every
// decision, and answers what the scanner workspace must show.
class ScanSessionController : public QObject
{
    Q_OBJECT

public:
    // client is the window's active client; linkUp says whether the device
    // link is open right now.
    ScanSessionController(ActiveClient *client, std::function<bool()> linkUp, QObject *parent = nullptr);

    ScanSession *session() const { return m_session; }
    // The thread that puts completed records into the scan history.
    ScanHistoryWriter *historyWriter() const { return m_historyWriter; }
    bool historySaveInProgress() const;
    // Blocks up to timeoutMs for the history saves in progress to end; true
    // when none is left. Their outcomes reach the session afterwards.
    bool waitForHistorySave(int timeoutMs);

    // Copies the active client's name and the configured signatures and
    // device identity into the session.
    void syncSessionInputs();
    void requestScan();
    // Empties the active client and resets the session for a new client.
    void resetForNewSession();
    bool isReadyToScan();
    bool scanInProgress() const;

    // The device link's two reports. A link change brings the inputs up to
    // date first; a packet uses them as they are.
    void onConnectionChanged(bool connected, const QString &message);
    void onPacketReceived(const QByteArray &packet);
    // A datagram of another sender than the device, which the link ignored.
    void onDatagramIgnored(const QString &sender, const QString &device);

    // Demo mode switched from the setup dialog: clears the completed scan.
    void applyDemoMode(bool enabled);
    // A saved setup: the programmed state goes back to "unknown", demo mode
    // ends and the completed scan is cleared.
    void applySavedSetup();

    // The state the scanner workspace's texts follow; an imported report
    // stands in for the device when there is one.
    ScannerState scannerState(bool importedReport);
    // The session's device flag and the live link both say connected.
    bool linkConnected() const;

private:
    ActiveClient *m_client;
    std::function<bool()> m_linkUp;
    ScanSession *m_session;
    ScanHistoryWriter *m_historyWriter;
};
