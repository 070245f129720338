/*
 * Turns the facts of one finished live scan into the JSON record that is shown and stored, and
 * hands such records to the one history file of the process. toJson() reads the members as they
 * stand, so the caller fills them first. prependToHistory() and learnHistory() share one
 * ScanHistoryFile behind one mutex, so what either finds out about the stored text serves the next
 * save. prepended() works on an array in memory and touches no file.
 */
#include "workspace/session/ScanResultRecord.h"

#include "platform/StoredTimeText.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanHistoryFile.h"

#include <QMutex>
#include <QMutexLocker>

using namespace ScanConstants;

QString ScanResultRecord::isoUtc(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return storedTimeText(time.toUTC(), QString::fromUtf8(kIsoUtcFormat));
}

QJsonObject ScanResultRecord::toJson() const
{
    // Formatted once for both the acquisition's completion and the record's creation time, so the
    // two texts cannot differ.
    const QString completed = isoUtc(completedAt);

    QJsonObject device;
    device.insert(QString::fromUtf8(kKeyDeviceName), deviceName);
    device.insert(QString::fromUtf8(kKeyDeviceModel), deviceModel);
    device.insert(QString::fromUtf8(kKeyHardwareId), hardwareId);
    // A constant, not a member: ScanSession ends a live scan whose state is no longer ON, so the
    // records it builds were completed in that state.
    device.insert(QString::fromUtf8(kKeyProgrammedState), QStringLiteral("on"));

    QJsonObject acquisition;
    acquisition.insert(QString::fromUtf8(kKeyStatus), QString::fromUtf8(kAcquisitionComplete));
    acquisition.insert(QString::fromUtf8(kKeyDurationSeconds), kScanSeconds);
    acquisition.insert(QString::fromUtf8(kKeyPacketCount), packetCount);
    acquisition.insert(QString::fromUtf8(kKeyElapsedMs), double(elapsedMs));
    acquisition.insert(QString::fromUtf8(kKeyMaxPacketGapMs), double(maxPacketGapMs));
    acquisition.insert(QString::fromUtf8(kKeyQualityScope),
                       QString::fromUtf8("Transport continuity only; not medical signal accuracy"));
    acquisition.insert(QString::fromUtf8(kKeyStartedAt), isoUtc(startedAt));
    acquisition.insert(QString::fromUtf8(kKeyCompletedAt), completed);
    // These keys go in together or not at all, so a reader has to test for them.
    if (otherSenderDatagrams > 0) {
        acquisition.insert(QString::fromUtf8(kKeyDeviceAddress), deviceAddress);
        acquisition.insert(QString::fromUtf8(kKeyOtherSenders), QJsonArray::fromStringList(otherSenders));
        acquisition.insert(QString::fromUtf8(kKeyOtherSenderDatagrams), double(otherSenderDatagrams));
    }

    QJsonObject record;
    record.insert(QString::fromUtf8(kKeySchema), QString::fromUtf8(kRecordSchema));
    record.insert(QString::fromUtf8(kKeySessionId), sessionId);
    record.insert(QString::fromUtf8(kKeyCreatedAt), completed);
    record.insert(QString::fromUtf8(kKeyClient), client);
    record.insert(QString::fromUtf8(kKeyDevice), device);
    record.insert(QString::fromUtf8(kKeyAcquisition), acquisition);
    record.insert(QString::fromUtf8(kKeySourceType), QString::fromUtf8(kSourceUsbLive));
    record.insert(QString::fromUtf8(kKeyReadings), QJsonArray());
    record.insert(QString::fromUtf8(kKeyWellnessConsultation), consultation);
    record.insert(QString::fromUtf8(kKeyParameterSchemaStatus), QString::fromUtf8(kParameterSchemaStatus));
    record.insert(QString::fromUtf8(kKeyIntakeAssessment), assessment);
    return record;
}

QJsonArray ScanResultRecord::prepended(QJsonArray history, const QJsonObject &record, int limit)
{
    history.prepend(record);
    // A limit of zero or less still keeps the new record. With 500 records and a limit of 500, the
    // array grows to 501 and loses its last, the oldest.
    while (history.size() > qMax(limit, 1))
        history.removeLast();
    return history;
}

namespace {

// One history file per process, and what is known of its text is kept for
// the next save, whichever thread makes it.
QMutex &historyMutex()
{
    static QMutex mutex;
    return mutex;
}

ScanHistoryFile &historyFile()
{
    static ScanHistoryFile history;
    return history;
}

} // namespace

bool ScanResultRecord::prependToHistory(const QJsonObject &record, QString *error)
{
    // Held through the whole load and save, so a save waits for a learnHistory() still running and
    // then uses its places.
    QMutexLocker lock(&historyMutex());
    return historyFile().prependToStore(QString::fromUtf8(kHistoryFile), record, kHistoryLimit, error);
}

void ScanResultRecord::learnHistory()
{
    // The result is not needed: when nothing was learned, the next save reads the file in full.
    QMutexLocker lock(&historyMutex());
    historyFile().learn(QString::fromUtf8(kHistoryFile));
}
