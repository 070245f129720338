#include "workspace/session/ScanSessionController.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/session/ScanHistoryWriter.h"
#include "workspace/session/ScanSession.h"

ScanSessionController::ScanSessionController(ActiveClient *client, std::function<bool()> linkUp, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_linkUp(std::move(linkUp))
    // The session owns the 1000 ms scan tick and the 7000 ms start delay.
    , m_session(new ScanSession(this))
    // Loading, trimming, encrypting and saving the history never run on the
    // window's thread.
    , m_historyWriter(new ScanHistoryWriter(this))
{
    m_session->setLinkProbe([this] { return m_linkUp && m_linkUp(); });
    m_session->setHistoryWriter(m_historyWriter);
}

bool ScanSessionController::historySaveInProgress() const
{
    return m_historyWriter->isBusy();
}

bool ScanSessionController::waitForHistorySave(int timeoutMs)
{
    return m_historyWriter->waitUntilIdle(timeoutMs);
}

void ScanSessionController::syncSessionInputs()
{
    const WorkstationSettings &settings = workstationSettings();
    m_session->setActiveClientName(m_client->name);
    m_session->setSignatures(settings.configuredOnPacketHex, settings.configuredOffPacketHex);
    m_session->setDeviceIdentity(settings.configuredDeviceName, settings.configuredDeviceModel,
                                 settings.configuredDeviceEndpoint);
}

void ScanSessionController::requestScan()
{
    syncSessionInputs();
    m_session->requestScan();
}

void ScanSessionController::resetForNewSession()
{
    clearActiveClient(m_client);
    syncSessionInputs();
    m_session->resetScanForNewSession();
}

bool ScanSessionController::isReadyToScan()
{
    syncSessionInputs();
    return m_session->isReadyToScan();
}

bool ScanSessionController::scanInProgress() const
{
    return m_session->scanPending() || m_session->scanActive();
}

void ScanSessionController::onConnectionChanged(bool connected, const QString &message)
{
    // The session refreshes the workspace only when the link really changes.
    syncSessionInputs();
    m_session->onDeviceDisconnectedDuringScan(connected, message);
}

void ScanSessionController::onPacketReceived(const QByteArray &packet)
{
    // No settings are read per packet: the session's signatures and client
    // were brought up to date by the last event that can change them (a
    // saved setup, a readiness check, a request, a link change, a reset).
    m_session->onDevicePacketState(packet);
}

void ScanSessionController::onDatagramIgnored(const QString &sender, const QString &device)
{
    m_session->onDatagramIgnored(sender, device);
}

void ScanSessionController::applyDemoMode(bool enabled)
{
    m_session->setDemoMode(enabled);
    m_session->clearCompletedResult();
}

void ScanSessionController::applySavedSetup()
{
    m_session->resetProgrammedState();
    m_session->setDemoMode(false);
    m_session->clearCompletedResult();
    syncSessionInputs();
}

bool ScanSessionController::linkConnected() const
{
    return m_session->deviceConnected() && m_linkUp && m_linkUp();
}

ScannerState ScanSessionController::scannerState(bool importedReport)
{
    const WorkstationSettings &settings = workstationSettings();
    ScannerState state;
    state.demoMode = m_session->demoMode();
    state.scanPending = m_session->scanPending();
    state.scanActive = m_session->scanActive();
    state.scanCompleted = m_session->scanCompleted();
    state.lastStopReason = m_session->lastStopReason();
    state.hasClient = m_client->hasClient();
    state.connected = linkConnected();
    state.mappingConfigured = !settings.configuredOnPacketHex.isEmpty() && !settings.configuredOffPacketHex.isEmpty();
    state.programmedState = m_session->programmedState();
    state.deviceReady = m_session->deviceConnected() || importedReport;
    state.readyToScan = isReadyToScan();
    return state;
}
