/*
 * Defines the logging categories that the storage code shares.
 */
#include "storage/StorageLogging.h"

#include "storage/StorageConstants.h"

// QtInfoMsg on the last category sets its lowest default level, so debug lines need a logging
// rule.
Q_LOGGING_CATEGORY(lcSettings, storage::kLogCategorySettings)
Q_LOGGING_CATEGORY(lcClientSession, storage::kLogCategoryClientSession)
Q_LOGGING_CATEGORY(lcClientData, storage::kLogCategoryClientData)
Q_LOGGING_CATEGORY(lcReportHistory, storage::kLogCategoryReportHistory)
Q_LOGGING_CATEGORY(lcPrivateFiles, storage::kLogCategoryPrivateFiles)
Q_LOGGING_CATEGORY(lcProtectedData, storage::kLogCategoryProtectedData, QtInfoMsg)
