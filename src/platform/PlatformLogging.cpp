/*
 * Defines the logging categories that the header declares, with their names taken from
 * PlatformConstants.h.
 */
#include "platform/PlatformLogging.h"

#include "platform/PlatformConstants.h"

Q_LOGGING_CATEGORY(lcPlatform, platform::kLoggingCategory)

Q_LOGGING_CATEGORY(lcKeyring, PlatformConstants::kLogCategoryKeyring)
Q_LOGGING_CATEGORY(lcDataProtection, PlatformConstants::kLogCategoryDataProtection)
