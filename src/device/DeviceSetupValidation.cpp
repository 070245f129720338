/*
 * Turns the operator's form values into either the first failure, with a title and text to show,
 * or a pair of normalised packet signatures. It works on the passed form alone, so the caller
 * decides what to display or store.
 */
#include "device/DeviceSetupValidation.h"

#include "device/DeviceSetupConstants.h"
#include "platform/HexId.h"

using namespace DeviceSetupConstants;

namespace {

DeviceSetupCheck failed(DeviceSetupCheck::Field field, const char *title, const char *text)
{
    // The signatures stay empty in a failure, so onHex and offHex carry nothing unless the check
    // passed.
    DeviceSetupCheck check;
    check.field = field;
    check.title = QString::fromUtf8(title);
    check.text = QString::fromUtf8(text);
    return check;
}

} // namespace

DeviceSetupCheck checkDeviceSetup(const DeviceSetupForm &form)
{
    // Other workflows skip the name and endpoint checks, but the packet checks below still apply
    // to them.
    const bool vorn = form.workflow == QLatin1String(kWorkflowVorn);
    if (vorn && form.name.trimmed().isEmpty())
        return failed(DeviceSetupCheck::Field::Name, "Device name required",
                      "Enter a clear workstation name for the VORN device.");
    if (vorn && form.connectionMode == QLatin1String(kConnectionUsbLive) && form.endpoint.isEmpty())
        return failed(DeviceSetupCheck::Field::Endpoint, "Device endpoint required",
                      "Connect the VORN sensor, wait for its driver to load, then select Connect / refresh and choose "
                      "the device.");
    // Normalising first makes the comparisons ignore case and separators: "aa-bb" and "AA BB" both
    // become "AABB" and count as the same packet.
    const QString on = normalizeHexId(form.onPacket);
    const QString off = normalizeHexId(form.offPacket);
    if (on.isEmpty() != off.isEmpty())
        return failed(DeviceSetupCheck::Field::Packets, "Complete ON / OFF mapping",
                      "Capture both ON and OFF packets, or clear both fields to leave programmable state disabled.");
    if (on.size() % 2 != 0 || off.size() % 2 != 0)
        return failed(DeviceSetupCheck::Field::Packets, "Invalid packet",
                      "Packet signatures must contain complete hexadecimal byte pairs.");
    if (!on.isEmpty() && on == off)
        return failed(
            DeviceSetupCheck::Field::Packets, "Packets must be different",
            "The ON and OFF packets cannot use the same signature. Change the device state and capture again.");
    // Two empty signatures also reach this point and pass.
    DeviceSetupCheck check;
    check.onHex = on;
    check.offHex = off;
    return check;
}
