#include "report/ReportLogging.h"

#include "report/ReportConstants.h"

Q_LOGGING_CATEGORY(lcReport, ReportConstants::kLoggingCategory)
