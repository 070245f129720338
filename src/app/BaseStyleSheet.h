#pragma once

#include <QString>

// The plain style sheet set before the workstation starts; it styles the
// start-up message boxes until the application theme replaces it.
QString baseApplicationStyleSheet();
