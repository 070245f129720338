#pragma once

#include <QLoggingCategory>

// The result area's logging category (name in ResultsConstants.h): failed
// reads and writes of the intake-only assessment history.
Q_DECLARE_LOGGING_CATEGORY(lcIntakeWellnessResult)
