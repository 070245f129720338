#include "workspace/session/ScanResultRecord.h"

#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/SessionLogging.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <vector>

using namespace ScanConstants;

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where each element of a top-level JSON array lies in text, as [begin,
// end) pairs, the first `wanted` of them; false when the text is not one
// array with balanced brackets and closed strings. Only the structure is
// read here: the elements kept are checked by the parser afterwards.
bool arrayElements(const QByteArray &text, int wanted, std::vector<std::pair<int, int>> *elements)
{
    const char *data = text.constData();
    const int size = text.size();
    int i = 0;
    while (i < size && isJsonSpace(data[i]))
        ++i;
    if (i >= size || data[i] != '[')
        return false;
    ++i;
    int depth = 0;
    int begin = -1;
    int end = -1;
    bool closed = false;
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            if (depth == 0 && begin < 0)
                begin = i;
            for (++i; i < size && data[i] != '"'; ++i) {
                if (data[i] == '\\')
                    ++i;
            }
            if (i >= size)
                return false;
            end = i + 1;
            continue;
        }
        if (isJsonSpace(c))
            continue;
        if (c == '[' || c == '{') {
            if (depth == 0 && begin < 0)
                begin = i;
            ++depth;
            continue;
        }
        if (c == ']' || c == '}') {
            if (depth == 0) {
                if (c != ']')
                    return false;
                closed = true;
                break;
            }
            --depth;
            end = i + 1;
            continue;
        }
        if (c == ',' && depth == 0) {
            if (begin < 0)
                return false;
            if (int(elements->size()) < wanted)
                elements->emplace_back(begin, end);
            begin = -1;
            continue;
        }
        if (depth == 0 && begin < 0)
            begin = i;
        end = i + 1;
    }
    if (!closed || depth != 0)
        return false;
    if (begin >= 0 && int(elements->size()) < wanted)
        elements->emplace_back(begin, end);
    else if (begin < 0 && !elements->empty())
        return false; // a trailing comma
    for (++i; i < size; ++i) {
        if (!isJsonSpace(data[i]))
            return false;
    }
    return true;
}

// Whether one element's text is valid JSON, parsed on its own (a record is
// a few tens of kilobytes).
bool validElement(const char *data, int size)
{
    QJsonParseError error;
    if (size > 0 && (data[0] == '{' || data[0] == '[')) {
        QJsonDocument::fromJson(QByteArray::fromRawData(data, size), &error);
        return error.error == QJsonParseError::NoError;
    }
    QJsonDocument::fromJson(QByteArray(1, '[') + QByteArray(data, size) + QByteArray(1, ']'), &error);
    return error.error == QJsonParseError::NoError;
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

QByteArray ScanResultRecord::prependedText(QByteArray &&historyText, const QJsonObject &record, int limit)
{
    const int keep = qMax(limit, 1) - 1;
    std::vector<std::pair<int, int>> elements;
    QByteArray old = std::move(historyText);
    if (!arrayElements(old, keep, &elements))
        elements.clear();
    for (const auto &element : elements) {
        if (!validElement(old.constData() + element.first, element.second - element.first)) {
            elements.clear();
            break;
        }
    }
    const QByteArray first = QJsonDocument(record).toJson(QJsonDocument::Compact);
    // The kept records are copied as one run: from the first one's start to
    // the last one's end, with the separators written between them.
    const int runBegin = elements.empty() ? 0 : elements.front().first;
    const int runEnd = elements.empty() ? 0 : elements.back().second;
    QByteArray text;
    text.reserve(first.size() + (runEnd - runBegin) + 3);
    text.append('[');
    text.append(first);
    if (!elements.empty()) {
        text.append(',');
        text.append(old.constData() + runBegin, runEnd - runBegin);
    }
    text.append(']');
    return text;
}

bool ScanResultRecord::prependToHistory(const QJsonObject &record, QString *error)
{
    // The history is edited as text: a 500-record history is tens of
    // megabytes as a file and several times that as a parsed document, and
    // the memory a parsed document scatters over the heap stays with the
    // process long after the save.
    QByteArray history;
    {
        QString loadError;
        history = loadProtectedText(key(kHistoryFile), &loadError);
    }
    history = prependedText(std::move(history), record, kHistoryLimit);
    QString saveError;
    if (!saveProtectedText(key(kHistoryFile), std::move(history), &saveError, true)) {
        qCWarning(lcScanHistory).noquote() << "Scan result not stored:" << saveError;
        if (error)
            *error = saveError;
        return false;
    }
    return true;
}
