#pragma once

#include <QLoggingCategory>

// The device link's logging category; its name is the tag its lines show.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceLink)
