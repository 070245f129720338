#pragma once

#include <QLoggingCategory>

// Diagnostics of the platform layer (name in PlatformConstants.h).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
