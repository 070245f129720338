/*
 * Defines the logging categories the header declares; each name becomes a function that qCWarning
 * and its kin call.
 */
#include "report/ReportLogging.h"

#include "report/ReportConstants.h"

Q_LOGGING_CATEGORY(lcReport, ReportConstants::kLoggingCategory)
Q_LOGGING_CATEGORY(lcBodyReport, ReportConstants::kLogCategoryBodyReport)
Q_LOGGING_CATEGORY(lcReceipt, ReportConstants::kLogCategoryReceipt)
Q_LOGGING_CATEGORY(lcPrinterSettings, ReportConstants::kLogCategoryPrinterSettings)
