#pragma once

#include <QLoggingCategory>

// The body report area's general diagnostics ("vornexa.report"; its lines
// show no tag).
Q_DECLARE_LOGGING_CATEGORY(lcReport)

// Categories whose name is the tag their lines show: "[Body report]" for a
// failed PDF write, "[Receipt]" for a failed receipt job, "[Settings]" for a
// failed printer save.
Q_DECLARE_LOGGING_CATEGORY(lcBodyReport)
Q_DECLARE_LOGGING_CATEGORY(lcReceipt)
Q_DECLARE_LOGGING_CATEGORY(lcPrinterSettings)
