#include "workspace/ResultGate.h"

#include "report/CompletedUsbScan.h"

#include <QJsonValue>

bool resultGateOpens(const QJsonObject &currentResult, bool scanCompleted)
{
    // A "demo" of "true" as text is no demo: that record meets the
    // completed-scan test like any other.
    if (currentResult.value(QLatin1String("demo")).toBool(false))
        return true;
    return scanCompleted && isCompletedUsbScanResult(currentResult);
}
