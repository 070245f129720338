#pragma once

#include <QLoggingCategory>

// The scan session's logging category; its name is the tag its lines show.
Q_DECLARE_LOGGING_CATEGORY(lcIntakeWellness)
