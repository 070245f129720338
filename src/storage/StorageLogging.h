#pragma once

#include <QLoggingCategory>

// The storage area's logging categories (names in StorageConstants.h); a
// category's name is the tag its lines show: failed settings loads and
// saves, and failed writes of the client session, the client list and the
// report history; a private file that could not be written, with the
// system's reason (its callers say their own words).
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcClientSession)
Q_DECLARE_LOGGING_CATEGORY(lcClientData)
Q_DECLARE_LOGGING_CATEGORY(lcReportHistory)
Q_DECLARE_LOGGING_CATEGORY(lcPrivateFiles)
// What each backup of the protected store read of the file it kept: a
// debug line, off unless enabled.
Q_DECLARE_LOGGING_CATEGORY(lcProtectedData)
