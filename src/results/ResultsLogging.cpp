/*
 * Defines the declared logging category once; a second definition would break linking.
 */
#include "results/ResultsLogging.h"

#include "results/ResultsConstants.h"

Q_LOGGING_CATEGORY(lcIntakeWellnessResult, vornexa::results::kLogCategoryIntakeWellness)
