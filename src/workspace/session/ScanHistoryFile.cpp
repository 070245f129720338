#include "workspace/session/ScanHistoryFile.h"

#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/SessionLogging.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <sodium.h>

#include <climits>

using namespace ScanConstants;

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The key of the text hash, made once per process: the hash tells apart
// texts this process saw, it is never stored.
struct HashKey
{
    unsigned char bytes[crypto_shorthash_KEYBYTES] = {};
    bool ready = false;
    HashKey()
    {
        if (sodium_init() < 0)
            return;
        crypto_shorthash_keygen(bytes);
        ready = true;
    }
};

const HashKey &hashKey()
{
    static const HashKey key;
    return key;
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where each element of a top-level JSON array lies in text, as [begin,
// end) pairs; false when the text is not one array with balanced brackets
// and closed strings. Only the structure is read here: each element is
// checked by the parser afterwards.
bool arrayElements(const QByteArray &text, std::vector<std::pair<int, int>> *elements)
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
    if (begin >= 0)
        elements->emplace_back(begin, end);
    else if (!elements->empty())
        return false; // a trailing comma
    for (++i; i < size; ++i) {
        if (!isJsonSpace(data[i]))
            return false;
    }
    return true;
}

// Whether one element's text is valid JSON, parsed on its own (a record is
// a few hundred kilobytes at most).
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

// The reason a text that is not an array of valid elements is refused.
QString refusalFor(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && !document.isArray())
        return QString::fromUtf8(kMsgHistoryNotArray);
    return QString::fromUtf8(kMsgHistoryNotJson);
}

} // namespace

ScanHistoryFile::Stamp ScanHistoryFile::stampOf(const QByteArray &text)
{
    Stamp stamp;
    stamp.length = text.size();
    unsigned char hash[crypto_shorthash_BYTES];
    crypto_shorthash(hash, reinterpret_cast<const unsigned char *>(text.constData()),
                     static_cast<unsigned long long>(text.size()), hashKey().bytes);
    for (const unsigned char byte : hash)
        stamp.hash = (stamp.hash << 8) | byte;
    return stamp;
}

bool ScanHistoryFile::prepend(QByteArray &&historyText, const QByteArray &recordJson, int limit, QByteArray *result,
                              QString *error)
{
    m_lastPath = Path::None;
    m_pendingRecords.clear();
    result->clear();
    QByteArray old = std::move(historyText);
    const bool hashing = hashKey().ready;

    Ranges records;
    Path path = Path::Empty;
    if (!old.isEmpty()) {
        if (hashing && m_known && old.size() == m_kept.length && stampOf(old) == m_kept) {
            records = m_keptRecords;
            path = Path::Spliced;
        } else {
            bool valid = arrayElements(old, &records);
            for (std::size_t i = 0; valid && i < records.size(); ++i)
                valid = validElement(old.constData() + records[i].first, records[i].second - records[i].first);
            if (!valid) {
                setError(error, refusalFor(old));
                return false;
            }
            path = Path::FullLoad;
        }
    }

    const int keep = int(std::min<std::size_t>(records.size(), std::size_t(qMax(limit, 1) - 1)));
    // The kept records are copied as one run: from the first one's start to
    // the last one's end, with whatever lies between them.
    const int runBegin = keep > 0 ? records.front().first : 0;
    const int runEnd = keep > 0 ? records[std::size_t(keep - 1)].second : 0;
    QByteArray text;
    text.reserve(recordJson.size() + (runEnd - runBegin) + 3);
    text.append('[');
    text.append(recordJson);
    m_pendingRecords.reserve(std::size_t(keep) + 1);
    m_pendingRecords.emplace_back(1, 1 + recordJson.size());
    if (keep > 0) {
        text.append(',');
        const int shift = text.size() - runBegin;
        text.append(old.constData() + runBegin, runEnd - runBegin);
        for (int i = 0; i < keep; ++i)
            m_pendingRecords.emplace_back(records[std::size_t(i)].first + shift,
                                          records[std::size_t(i)].second + shift);
    }
    text.append(']');
    old = QByteArray();
    if (hashing)
        m_pending = stampOf(text);
    *result = std::move(text);
    m_lastPath = path;
    return true;
}

void ScanHistoryFile::keep()
{
    if (!hashKey().ready || m_lastPath == Path::None) {
        forget();
        return;
    }
    m_kept = m_pending;
    m_keptRecords = std::move(m_pendingRecords);
    m_pendingRecords.clear();
    m_known = true;
}

void ScanHistoryFile::forget()
{
    m_known = false;
    m_kept = Stamp();
    m_keptRecords.clear();
    m_pendingRecords.clear();
}

bool ScanHistoryFile::prependToStore(const QString &name, const QJsonObject &record, int limit, QString *error)
{
    QString loadError;
    QByteArray history = loadProtectedText(name, &loadError);
    QString reason;
    if (!loadError.isEmpty())
        reason = QString::fromUtf8(kMsgHistoryUnreadable).arg(loadError);
    else if (history.isEmpty() && QFileInfo::exists(dataFilePath(name)))
        reason = QString::fromUtf8(kMsgHistoryNotJson); // an envelope that holds no text
    if (!reason.isEmpty()) {
        forget();
        qCWarning(lcScanHistory).noquote() << "Scan result not stored:" << reason;
        setError(error, reason);
        return false;
    }
    QByteArray text;
    QString refusal;
    if (!prepend(std::move(history), QJsonDocument(record).toJson(QJsonDocument::Compact), limit, &text, &refusal)) {
        forget();
        qCWarning(lcScanHistory).noquote() << "Scan result not stored:" << refusal;
        setError(error, refusal);
        return false;
    }
    QString saveError;
    if (!saveProtectedText(name, std::move(text), &saveError, true)) {
        forget();
        qCWarning(lcScanHistory).noquote() << "Scan result not stored:" << saveError;
        setError(error, saveError);
        return false;
    }
    keep();
    return true;
}
