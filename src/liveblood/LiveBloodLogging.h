#pragma once

#include <QLoggingCategory>

// The live-blood review's diagnostics: the camera, the findings catalogue,
// the education videos and the AI image review.
Q_DECLARE_LOGGING_CATEGORY(lcLiveBlood)
