#pragma once

#include <QLoggingCategory>

// The live-blood review's logging categories (names in LiveBloodConstants.h).
// General diagnostics of the area; its lines show no tag.
Q_DECLARE_LOGGING_CATEGORY(lcLiveBlood)
// A category's name is the tag its lines show: "[Camera]" for the capture
// worker's errors and a camera that does not stop, "[Device]" for a camera
// that does not stop when the workspace switches to the device, "[Explain]"
// for the explain session and the findings it cannot map, "[Video]" for the
// education video library.
Q_DECLARE_LOGGING_CATEGORY(lcCamera)
Q_DECLARE_LOGGING_CATEGORY(lcDeviceMode)
Q_DECLARE_LOGGING_CATEGORY(lcExplain)
Q_DECLARE_LOGGING_CATEGORY(lcVideo)
