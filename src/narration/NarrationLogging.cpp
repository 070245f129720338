/*
 * Defines the logging category that the narration code writes its warnings to.
 */
#include "narration/NarrationLogging.h"

#include "narration/NarrationConstants.h"

Q_LOGGING_CATEGORY(lcNarrator, narration::logCategoryNarrator)
