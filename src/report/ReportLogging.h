#pragma once

#include <QLoggingCategory>

// The body report area's logging category ("vornexa.report"): failed PDF
// writes, failed receipt jobs and failed printer saves.
Q_DECLARE_LOGGING_CATEGORY(lcReport)
