#include "report/CompletedUsbScan.h"

#include "report/ReportConstants.h"
#include "storage/JsonValues.h"

#include <QJsonValue>
#include <QString>

#include <cmath>

using namespace ReportConstants;

namespace {

// value() on a const object never inserts the key.
QJsonValue member(const QJsonObject &object, const char *name)
{
    return object.value(QString::fromUtf8(name));
}

QJsonObject objectMember(const QJsonObject &object, const char *name)
{
    return member(object, name).toObject();
}

// The member's text, trimmed: every text comparison of the completed-scan
// test is made on trimmed text.
QString trimmedText(const QJsonObject &object, const char *name)
{
    return memberText(member(object, name)).trimmed();
}

// Non-numeric and missing members read 0.
double memberNumber(const QJsonObject &object, const char *name)
{
    return member(object, name).toDouble(0.0);
}

} // namespace

bool isCompletedUsbScanResult(const QJsonObject &record)
{
    const QJsonObject acquisition = objectMember(record, kKeyAcquisition);
    const QJsonObject device = objectMember(record, kKeyDevice);

    if (acquisition.contains(QString::fromUtf8(kKeyElapsedMs))) {
        const double elapsed = memberNumber(acquisition, kKeyElapsedMs);
        if (!std::isfinite(elapsed) || elapsed < kMinElapsedMs)
            return false;
    }

    if (acquisition.contains(QString::fromUtf8(kKeyMaxPacketGapMs))) {
        const QJsonValue gap = member(acquisition, kKeyMaxPacketGapMs);
        if (!gap.isDouble())
            return false;
        const double value = gap.toDouble();
        if (!std::isfinite(value) || value < 0.0 || value > kMaxPacketGapMs)
            return false;
    }

    const QJsonValue demo = member(record, kKeyDemo);
    if (demo.isBool() && demo.toBool())
        return false;

    if (trimmedText(record, kKeySchema) != QLatin1String(kScanResultSchema))
        return false;

    const QString source = trimmedText(record, kKeySourceType);
    if (source == QLatin1String(kSourceDemo) || source == QLatin1String(kSourceIntakeOnly))
        return false;

    if (trimmedText(acquisition, kKeyMode) == QLatin1String(kModeDemo))
        return false;
    if (trimmedText(acquisition, kKeyStatus) != QLatin1String(kStatusComplete))
        return false;
    if (!(memberNumber(acquisition, kKeyDurationSeconds) >= kMinDurationSeconds))
        return false;
    if (!(memberNumber(acquisition, kKeyPacketCount) > 0.0))
        return false;

    if (trimmedText(device, kKeyProgrammedState) != QLatin1String(kStateOn))
        return false;
    if (trimmedText(device, kKeyHardwareId).isEmpty())
        return false;

    if (trimmedText(record, kKeySessionId).isEmpty())
        return false;
    return !trimmedText(objectMember(record, kKeyClient), kKeyName).isEmpty();
}
