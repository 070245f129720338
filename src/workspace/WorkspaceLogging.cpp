/*
 * Defines the window's three logging categories, taking their names from constants in
 * MainWindowConstants.
 */
#include "workspace/WorkspaceLogging.h"

#include "workspace/MainWindowConstants.h"

Q_LOGGING_CATEGORY(lcCamera, MainWindowConstants::LogCategoryCamera)
Q_LOGGING_CATEGORY(lcWindowDevice, MainWindowConstants::LogCategoryDevice)
Q_LOGGING_CATEGORY(lcReportHistory, MainWindowConstants::LogCategoryReportHistory)
