#pragma once

#include <QJsonObject>

// The document's lifestyle_continuation_scenarios: up to four prevention
// scenarios (tobacco, inactivity, food pattern, alcohol) for recorded
// routine drivers at attention level 3 or more. Food also needs a recorded
// value that normalises to "fast food", alcohol level 4. Only the profile's
// "drivers" array is read. No probability, time horizon or prediction.
QJsonObject buildLifestyleContinuationScenarios(const QJsonObject &routineDriverProfile);
