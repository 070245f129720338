#include "workspace/session/SessionLogging.h"

#include "workspace/session/ScanConstants.h"

Q_LOGGING_CATEGORY(lcIntakeWellness, ScanConstants::kLogCategoryIntakeWellness)
Q_LOGGING_CATEGORY(lcScanHistory, ScanConstants::kLogCategoryScanHistory)
