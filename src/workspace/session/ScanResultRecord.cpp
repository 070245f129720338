#include "workspace/session/ScanResultRecord.h"

#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanHistoryFile.h"

#include <QMutex>
#include <QMutexLocker>

using namespace ScanConstants;

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

QString ScanResultRecord::isoUtc(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return time.toUTC().toString(QString::fromLatin1(kIsoUtcFormat));
}

QJsonObject ScanResultRecord::toJson() const
{
    const QString completed = isoUtc(completedAt);

    QJsonObject device;
    device.insert(key(kKeyDeviceName), deviceName);
    device.insert(key(kKeyDeviceModel), deviceModel);
    device.insert(key(kKeyHardwareId), hardwareId);
    device.insert(key(kKeyProgrammedState), QStringLiteral("on"));

    QJsonObject acquisition;
    acquisition.insert(key(kKeyStatus), key(kAcquisitionComplete));
    acquisition.insert(key(kKeyDurationSeconds), kScanSeconds);
    acquisition.insert(key(kKeyPacketCount), packetCount);
    acquisition.insert(key(kKeyElapsedMs), double(elapsedMs));
    acquisition.insert(key(kKeyMaxPacketGapMs), double(maxPacketGapMs));
    acquisition.insert(key(kKeyQualityScope), key(kQualityScope));
    acquisition.insert(key(kKeyStartedAt), isoUtc(startedAt));
    acquisition.insert(key(kKeyCompletedAt), completed);

    QJsonObject record;
    record.insert(key(kKeySchema), key(kRecordSchema));
    record.insert(key(kKeySessionId), sessionId);
    record.insert(key(kKeyCreatedAt), completed);
    record.insert(key(kKeyClient), client);
    record.insert(key(kKeyDevice), device);
    record.insert(key(kKeyAcquisition), acquisition);
    record.insert(key(kKeySourceType), key(kSourceUsbLive));
    record.insert(key(kKeyReadings), QJsonArray());
    record.insert(key(kKeyWellnessConsultation), consultation);
    record.insert(key(kKeyParameterSchemaStatus), key(kParameterSchemaStatus));
    record.insert(key(kKeyIntakeAssessment), assessment);
    return record;
}

QJsonArray ScanResultRecord::prepended(QJsonArray history, const QJsonObject &record, int limit)
{
    history.prepend(record);
    while (history.size() > qMax(limit, 1))
        history.removeLast();
    return history;
}

bool ScanResultRecord::prependToHistory(const QJsonObject &record, QString *error)
{
    // One history file per process, and what is known of its text is kept
    // for the next save, whichever thread makes it.
    static QMutex mutex;
    static ScanHistoryFile history;
    QMutexLocker lock(&mutex);
    return history.prependToStore(key(kHistoryFile), record, kHistoryLimit, error);
}
