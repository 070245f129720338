#pragma once

#include <QJsonObject>

// Whether the door from the scan workflow into the result workspace opens
// for the main window's current result and its scan-completed flag: a demo
// result always (the workspace answers it with its own demo notice); any
// other only while the flag is set and the record is a completed live USB
// scan. "demo" counts only as a JSON true; the completed-scan test does not
// run while the flag is clear.
bool resultGateOpens(const QJsonObject &currentResult, bool scanCompleted);
