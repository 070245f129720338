/*
 * Defines the logging category its header declares, named by the shared constant.
 */
#include "sections/SectionsLogging.h"

#include "sections/SectionsConstants.h"

Q_LOGGING_CATEGORY(lcSections, SectionsConstants::kLoggingCategory)
