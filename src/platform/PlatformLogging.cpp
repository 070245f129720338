#include "platform/PlatformLogging.h"

#include "platform/PlatformConstants.h"

Q_LOGGING_CATEGORY(lcPlatform, platform::kLoggingCategory)
