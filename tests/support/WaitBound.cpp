#include "WaitBound.h"

#include <QtGlobal>

namespace vornexa::test {

int waitBoundMs()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("VORNEXA_TEST_TIME_SCALE", &ok);
    if (!ok || scale <= 1)
        return kWaitBoundMs;
    // Kept within an int of milliseconds (about 24 days).
    return int(qMin(qint64(kWaitBoundMs) * scale, qint64(2000000000)));
}

} // namespace vornexa::test
