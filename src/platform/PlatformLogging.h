#pragma once

#include <QLoggingCategory>

// Diagnostics of the platform layer (name in PlatformConstants.h).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

// The platform layer's logging categories; a name is the tag its lines show.
Q_DECLARE_LOGGING_CATEGORY(lcKeyring)
Q_DECLARE_LOGGING_CATEGORY(lcDataProtection)
