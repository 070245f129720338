#include "liveblood/LiveBloodLogging.h"

Q_LOGGING_CATEGORY(lcLiveBlood, "vornexa.liveblood")
