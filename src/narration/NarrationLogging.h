#pragma once

#include <QLoggingCategory>

// The voice guide's logging category; its name is the tag its lines show.
Q_DECLARE_LOGGING_CATEGORY(lcNarrator)
