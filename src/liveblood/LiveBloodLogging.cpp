/*
 * Defines the five logging category objects declared in the header; each takes its name from a
 * constant and has its single definition here.
 */
#include "liveblood/LiveBloodLogging.h"

#include "liveblood/LiveBloodConstants.h"

Q_LOGGING_CATEGORY(lcLiveBlood, LiveBloodConstants::kLoggingCategory)
Q_LOGGING_CATEGORY(lcCamera, LiveBloodConstants::kLogCategoryCamera)
Q_LOGGING_CATEGORY(lcDeviceMode, LiveBloodConstants::kLogCategoryDevice)
Q_LOGGING_CATEGORY(lcExplain, LiveBloodConstants::kLogCategoryExplain)
Q_LOGGING_CATEGORY(lcVideo, LiveBloodConstants::kLogCategoryVideo)
