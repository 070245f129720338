/*
 * Defines the logging category that its header declares for other sources.
 */
#include "device/DeviceLogging.h"

#include "device/core/DeviceConstants.h"

Q_LOGGING_CATEGORY(lcDeviceLink, DeviceConstants::kLogCategoryLink)
