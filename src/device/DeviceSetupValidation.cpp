#include "device/DeviceSetupValidation.h"

#include "device/DeviceSetupConstants.h"
#include "platform/HexId.h"

using namespace DeviceSetupConstants;

namespace {

DeviceSetupCheck failed(DeviceSetupCheck::Field field, const char *title, const char *text)
{
    DeviceSetupCheck check;
    check.field = field;
    check.title = QString::fromUtf8(title);
    check.text = QString::fromUtf8(text);
    return check;
}

} // namespace

DeviceSetupCheck checkDeviceSetup(const DeviceSetupForm &form)
{
    const bool vorn = form.workflow == QLatin1String(kWorkflowVorn);
    if (vorn && form.name.trimmed().isEmpty())
        return failed(DeviceSetupCheck::Field::Name, kNameRequiredTitle, kNameRequiredText);
    if (vorn && form.connectionMode == QLatin1String(kConnectionUsbLive) && form.endpoint.isEmpty())
        return failed(DeviceSetupCheck::Field::Endpoint, kEndpointRequiredTitle, kEndpointRequiredText);
    const QString on = normalizeHexId(form.onPacket);
    const QString off = normalizeHexId(form.offPacket);
    if (on.isEmpty() != off.isEmpty())
        return failed(DeviceSetupCheck::Field::Packets, kIncompleteTitle, kIncompleteText);
    if (on.size() % 2 != 0 || off.size() % 2 != 0)
        return failed(DeviceSetupCheck::Field::Packets, kInvalidTitle, kInvalidText);
    if (!on.isEmpty() && on == off)
        return failed(DeviceSetupCheck::Field::Packets, kSameTitle, kSameText);
    DeviceSetupCheck check;
    check.onHex = on;
    check.offHex = off;
    return check;
}
