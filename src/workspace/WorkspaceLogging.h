#pragma once

#include <QLoggingCategory>

// The main window's logging categories; a category's name is the tag its
// lines show ("[Camera] ...").
Q_DECLARE_LOGGING_CATEGORY(lcCamera)
Q_DECLARE_LOGGING_CATEGORY(lcWindowDevice)
Q_DECLARE_LOGGING_CATEGORY(lcReportHistory)
