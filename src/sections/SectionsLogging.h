#pragma once

#include <QLoggingCategory>

// The area's logging category ("vornexa.sections"). The section builders
// report nothing themselves: a missing or odd input only changes which fixed
// texts they choose, and the two that query the knowledge base hand their
// error text to the engine. The category is here for diagnostics around them.
Q_DECLARE_LOGGING_CATEGORY(lcSections)
