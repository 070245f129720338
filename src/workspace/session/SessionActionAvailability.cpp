/*
 * Derives the open session actions from two facts; without a client and without a scan, New
 * Client, Prepare Device and the device action stay open.
 */
#include "workspace/session/SessionActionAvailability.h"

SessionActionAvailability SessionActionAvailability::decide(bool hasActiveClient, bool scanRunning)
{
    SessionActionAvailability availability;
    availability.newClient = !scanRunning;
    availability.editClient = hasActiveClient && !scanRunning;
    availability.prepareDevice = !scanRunning;
    availability.deviceAction = !scanRunning;
    availability.wellnessResult = hasActiveClient && !scanRunning;
    availability.newClientShortcutRefused = scanRunning;
    return availability;
}
