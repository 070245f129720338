#include "device/DeviceLinkController.h"

#include "device/VornConnection.h"
#include "device/core/DeviceConstants.h"
#include "device/core/HardwareId.h"
#include "platform/UsbDeviceList.h"
#include "storage/WorkstationSettings.h"

using DeviceConstants::kConnectionModeUsbLive;
using DeviceConstants::kDeviceModeVorn;

DeviceLinkController::DeviceLinkController(const QString &applicationFolder, QObject *parent)
    : QObject(parent)
    , m_connection(new VornConnection(this, applicationFolder))
{ }

namespace {

// The UDP listener takes as the device only a sender of the configured
// signatures (any sender while none are set up).
void useConfiguredPacketForm(VornConnection *connection)
{
    const WorkstationSettings &settings = workstationSettings();
    connection->setDevicePacketForm(settings.configuredOnPacketHex, settings.configuredOffPacketHex);
}

} // namespace

bool DeviceLinkController::isConnected() const
{
    return m_connection->isConnected();
}

DeviceLinkController::DeviceAction DeviceLinkController::deviceActionFor(const WorkstationSettings &settings)
{
    if (settings.deviceMode != QLatin1String(kDeviceModeVorn))
        return DeviceAction::AiImageReview;
    if (settings.connectionMode == QLatin1String(kConnectionModeUsbLive))
        return DeviceAction::CheckDevice;
    return DeviceAction::ImportReport;
}

QString DeviceLinkController::deviceActionCaption(DeviceAction action)
{
    switch (action) {
    case DeviceAction::AiImageReview: return QStringLiteral("AI Image Review");
    case DeviceAction::CheckDevice: return QStringLiteral("Check VORN Device");
    case DeviceAction::ImportReport: break;
    }
    return QStringLiteral("Import VORN Report");
}

QString DeviceLinkController::deviceActionToolTip(DeviceAction action)
{
    switch (action) {
    case DeviceAction::AiImageReview:
        return QStringLiteral("Review the current microscope field with AI; operator approval is required");
    case DeviceAction::CheckDevice: return QStringLiteral("Verify that the configured VORN USB sensor is connected");
    case DeviceAction::ImportReport: break;
    }
    return QStringLiteral("Import a local VORN text, CSV, or JSON export for operator review");
}

DeviceLinkController::Outcome DeviceLinkController::checkConfiguredDevice()
{
    const WorkstationSettings &settings = workstationSettings();
    const QString endpoint = settings.configuredDeviceEndpoint;
    QString displayName;
    if (!endpoint.isEmpty()) {
        for (const UsbDeviceEntry &entry : listPresentUsbDevices()) {
            if (sameHardwareId(entry.second, endpoint)) {
                displayName = entry.first;
                break;
            }
        }
    }
    if (displayName.isEmpty())
        displayName =
            settings.configuredDeviceName.trimmed().isEmpty() ? endpoint : settings.configuredDeviceName.trimmed();

    Outcome outcome;
    if (endpoint.isEmpty()) {
        outcome.step = Outcome::Step::NeedsSetup;
        outcome.statusText = QStringLiteral("Configured VORN sensor is disconnected");
        outcome.kind = MessagePresenter::Kind::Warning;
        outcome.title = QStringLiteral("VORN device not detected");
        outcome.text = QStringLiteral("No VORN USB device has been assigned. Open Wellness Device Setup, connect the "
                                      "sensor, scan USB devices, and save its hardware identity.");
        return outcome;
    }
    useConfiguredPacketForm(m_connection);
    if (m_connection->openFromSettings(endpoint)) {
        outcome.connected = true;
        outcome.statusText = QStringLiteral("VORN connected");
        outcome.title = QStringLiteral("VORN connected");
        outcome.text = QStringLiteral("%1 is connected and ready. VORNEXA monitors only the connected or disconnected "
                                      "state and will reconnect automatically after a hardware reset.")
                           .arg(displayName);
        return outcome;
    }
    outcome.step = Outcome::Step::OpenFailed;
    outcome.statusText = QStringLiteral("VORN detected · direct access unavailable");
    outcome.kind = MessagePresenter::Kind::Warning;
    outcome.title = QStringLiteral("VORN access required");
    outcome.text = QStringLiteral("%1\n\n%2\n\nIf Linux reports that the device is detected but access is denied, run "
                                  "the packaged support/linux/install-vorn-access.sh script as administrator, then "
                                  "reconnect the sensor.")
                       .arg(displayName, m_connection->statusMessage());
    return outcome;
}

DeviceLinkController::Outcome DeviceLinkController::prepareSession(bool hasClient)
{
    Outcome outcome;
    if (!hasClient) {
        outcome.step = Outcome::Step::NeedsClient;
        outcome.title = QStringLiteral("Client required");
        outcome.text = QStringLiteral("Create or select a client before starting a VORN session.");
        return outcome;
    }
    const WorkstationSettings &settings = workstationSettings();
    const QString endpoint = settings.configuredDeviceEndpoint.trimmed();
    if (endpoint.isEmpty()) {
        outcome.step = Outcome::Step::NeedsSetup;
        outcome.title = QStringLiteral("VORN setup required");
        outcome.text = QStringLiteral("Open Wellness Device Setup and assign the VORN USB sensor first.");
        return outcome;
    }
    const bool usbLive = settings.connectionMode == QLatin1String(kConnectionModeUsbLive);
    if (usbLive) {
        if (!m_connection->isConnected())
            Q_EMIT programmedStateResetNeeded();
        useConfiguredPacketForm(m_connection);
        if (!m_connection->openFromSettings(endpoint)) {
            outcome.step = Outcome::Step::OpenFailed;
            outcome.kind = MessagePresenter::Kind::Warning;
            outcome.title = QStringLiteral("Direct VORN connection failed");
            outcome.text = QStringLiteral("VORNEXA could not establish the VORN device connection.\n\n%1\n\nIf the "
                                          "device is detected but cannot be opened on Linux, run the packaged "
                                          "support/linux/install-vorn-access.sh helper as administrator, reconnect "
                                          "the sensor, and retry.")
                               .arg(m_connection->statusMessage());
            return outcome;
        }
    }
    outcome.connected = !usbLive || m_connection->isConnected();
    return outcome;
}

void DeviceLinkController::openConfiguredWhenDown()
{
    const QString endpoint = workstationSettings().configuredDeviceEndpoint;
    if (!endpoint.isEmpty() && !m_connection->isConnected()) {
        useConfiguredPacketForm(m_connection);
        m_connection->openFromSettings(endpoint);
    }
}
