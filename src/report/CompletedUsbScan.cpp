/*
 * Tests a scan record by elimination: each check returns false at the first mismatch, and a record
 * that passes them all gets its answer from the client name test at the end. The two timing
 * members are optional and tested only when present, while the schema, status, duration, packet
 * count, device state and ids are required.
 */
#include "report/CompletedUsbScan.h"

#include "platform/ClientValue.h"
#include "report/ReportConstants.h"
#include "storage/JsonValues.h"

#include <QJsonValue>
#include <QString>

#include <cmath>

using namespace ReportConstants;

bool isCompletedUsbScanResult(const QJsonObject &record)
{
    const QJsonObject acquisition = objectMember(record, kKeyAcquisition);
    const QJsonObject device = objectMember(record, kKeyDevice);

    if (acquisition.contains(QString::fromUtf8(kKeyElapsedMs))) {
        const double elapsed = numberMember(acquisition, kKeyElapsedMs);
        if (!std::isfinite(elapsed) || elapsed < kMinElapsedMs)
            return false;
    }

    if (acquisition.contains(QString::fromUtf8(kKeyMaxPacketGapMs))) {
        const QJsonValue gap = acquisition.value(QLatin1String(kKeyMaxPacketGapMs));
        if (!gap.isDouble())
            return false;
        const double value = gap.toDouble();
        if (!std::isfinite(value) || value < 0.0 || value > kMaxPacketGapMs)
            return false;
    }

    // Only a JSON true rejects here; an absent flag leaves the decision to the source type and
    // mode below.
    const QJsonValue demo = record.value(QLatin1String(kKeyDemo));
    if (demo.isBool() && demo.toBool())
        return false;

    if (memberText(record, kKeySchema).trimmed() != QLatin1String(kScanResultSchema))
        return false;

    const QString source = memberText(record, kKeySourceType).trimmed();
    if (source == QLatin1String(kSourceDemo) || source == QLatin1String(kSourceIntakeOnly))
        return false;

    if (memberText(acquisition, kKeyMode).trimmed() == QLatin1String(kModeDemo))
        return false;
    if (memberText(acquisition, kKeyStatus).trimmed() != QLatin1String(kStatusComplete))
        return false;
    // Written as a negated comparison so that NaN, which compares false with any number, fails as
    // well: 59.9 s fails, 60 s passes.
    if (!(numberMember(acquisition, kKeyDurationSeconds) >= kMinDurationSeconds))
        return false;
    if (!(numberMember(acquisition, kKeyPacketCount) > 0.0))
        return false;

    if (memberText(device, kKeyProgrammedState).trimmed() != QLatin1String(kStateOn))
        return false;
    if (memberText(device, kKeyHardwareId).trimmed().isEmpty())
        return false;

    if (memberText(record, kKeySessionId).trimmed().isEmpty())
        return false;
    // A name that shows nothing is no name, as on every output.
    return !ClientValue(memberText(objectMember(record, kKeyClient), kKeyName)).showsNothing();
}
