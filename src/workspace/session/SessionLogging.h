#pragma once

#include <QLoggingCategory>

// The scan session's logging categories; a name is the tag its lines show.
Q_DECLARE_LOGGING_CATEGORY(lcIntakeWellness)
Q_DECLARE_LOGGING_CATEGORY(lcScanHistory)
