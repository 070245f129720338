#include "workspace/session/SessionLogging.h"

#include "workspace/session/ScanConstants.h"

Q_LOGGING_CATEGORY(lcIntakeWellness, ScanConstants::kLogCategoryIntakeWellness)
// How each save went is a debug line, off unless enabled.
Q_LOGGING_CATEGORY(lcScanHistory, ScanConstants::kLogCategoryScanHistory, QtInfoMsg)
