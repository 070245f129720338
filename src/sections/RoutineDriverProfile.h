#pragma once

#include <QJsonObject>

// The document's routine_driver_profile: eight daily-routine drivers (sleep,
// stress, movement, food, meals, hydration, tobacco, alcohol) from the
// cleaned intake's structured answers, each with an attention level 0 to 4,
// plus the recorded, focus and supportive counts and the labels to discuss
// first (at most three). A value that is not text counts as not recorded.
QJsonObject buildRoutineDriverProfile(const QJsonObject &intake);
