/*
 * Puts a new scan record at the front of the protected history, a JSON array, and cuts the list to
 * a limit. prependToStore first tries spliceIntoStore, which reuses the remembered byte places of
 * the stored records and so parses nothing. When no places are known or the stored text is another
 * one, it loads the text, and prepend checks it and builds the new array. The stamp in m_kept ties
 * the places to one stored text, so both have to change together. A failed save forgets them,
 * which sends the next one through the full read.
 */
#include "workspace/session/ScanHistoryFile.h"

#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/SessionLogging.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <climits>

using namespace ScanConstants;

namespace {

constexpr char kMsgHistoryNotJson[] = "The stored scan history is not valid JSON; it was kept unchanged";

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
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
    // depth counts the brackets open inside the outer array, and begin is -1 while no element has
    // started. For [{"a":1},2] the pairs are [1, 8) and [9, 10).
    int depth = 0;
    int begin = -1;
    int end = -1;
    bool closed = false;
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            if (depth == 0 && begin < 0)
                begin = i;
            // Brackets and commas inside a string must not count. A backslash skips the character
            // after it, so \" does not end the string.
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
            // At depth 0 a closing bracket can only end the outer array, so a brace here is a
            // mismatch.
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
            // A comma with no element before it, as in [,1] or [1,,2].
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
    // The last element has no comma to store it. An empty array has no elements and passes.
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
    // Objects and arrays are parsed where they lie, without copying their bytes.
    if (size > 0 && (data[0] == '{' || data[0] == '[')) {
        QJsonDocument::fromJson(QByteArray::fromRawData(data, size), &error);
        return error.error == QJsonParseError::NoError;
    }
    // The parser wants an object or array at the top, so a bare value such as 12 is parsed as
    // [12]. Two values without a comma fail here.
    QJsonDocument::fromJson(QByteArray(1, '[') + QByteArray(data, size) + QByteArray(1, ']'), &error);
    return error.error == QJsonParseError::NoError;
}

// Where each record of text lies, when text is one JSON array of valid
// elements; false otherwise.
bool validRecords(const QByteArray &text, std::vector<std::pair<int, int>> *records)
{
    bool valid = arrayElements(text, records);
    for (std::size_t i = 0; valid && i < records->size(); ++i)
        valid = validElement(text.constData() + (*records)[i].first, (*records)[i].second - (*records)[i].first);
    return valid;
}

// The reason a text that is not an array of valid elements is refused.
QString refusalFor(const QByteArray &text)
{
    // Parses the whole text once more, on the refusal path alone, to tell valid JSON of another
    // shape from broken JSON.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && !document.isArray())
        return QString::fromUtf8("The stored scan history is not a list of records; it was kept unchanged");
    return QString::fromUtf8(kMsgHistoryNotJson);
}

} // namespace

bool ScanHistoryFile::prepend(QByteArray &&historyText, const QByteArray &recordJson, int limit, QByteArray *result,
                              QString *error)
{
    // Cleared first, so that after a refusal keep() finds Path::None and remembers nothing.
    m_lastPath = Path::None;
    m_pendingRecords.clear();
    result->clear();
    QByteArray old = std::move(historyText);

    std::vector<std::pair<int, int>> records;
    Path path = Path::Empty;
    if (!old.isEmpty()) {
        if (!validRecords(old, &records)) {
            setError(error, refusalFor(old));
            return false;
        }
        path = Path::FullLoad;
    }

    // The new record takes one of the limit's places: with a limit of 500 and 500 stored records,
    // 499 stay and the last is dropped. A limit below 1 counts as 1, so the new record is still
    // written.
    const int keep = int(std::min<std::size_t>(records.size(), std::size_t(qMax(limit, 1) - 1)));
    // The kept records are copied as one run: from the first one's start to
    // the last one's end, with whatever lies between them.
    const int runBegin = keep > 0 ? records.front().first : 0;
    const int runEnd = keep > 0 ? records[std::size_t(keep - 1)].second : 0;
    QByteArray text;
    // The 3 extra bytes are the two brackets and the comma.
    text.reserve(recordJson.size() + (runEnd - runBegin) + 3);
    text.append('[');
    text.append(recordJson);
    m_pendingRecords.reserve(std::size_t(keep) + 1);
    m_pendingRecords.emplace_back(1, 1 + recordJson.size());
    if (keep > 0) {
        text.append(',');
        // Moves the old places to where the run lands. With a 10-byte record the text is 12 bytes
        // long here; a run that began at 1 shifts by 11, so [1, 8) becomes [12, 19).
        const int shift = text.size() - runBegin;
        text.append(old.constData() + runBegin, runEnd - runBegin);
        for (int i = 0; i < keep; ++i)
            m_pendingRecords.emplace_back(records[std::size_t(i)].first + shift,
                                          records[std::size_t(i)].second + shift);
    }
    text.append(']');
    // Frees the old history before returning, so the caller's save does not run with both large
    // texts in memory.
    old = QByteArray();
    *result = std::move(text);
    m_lastPath = path;
    return true;
}

// Belongs after a successful save of the text prepend() built, since the pending places describe
// that text. Without a valid stamp they could not be matched to the stored text later, so they are
// dropped.
void ScanHistoryFile::keep(const EnvelopeStamp &stamp)
{
    if (!stamp.isValid() || m_lastPath == Path::None) {
        forget();
        return;
    }
    m_kept = stamp;
    m_keptRecords = std::move(m_pendingRecords);
    m_pendingRecords.clear();
    m_known = true;
}

void ScanHistoryFile::forget()
{
    m_known = false;
    m_kept = EnvelopeStamp();
    m_keptRecords.clear();
    m_pendingRecords.clear();
}

bool ScanHistoryFile::learn(const QString &name)
{
    EnvelopeStamp stored;
    // An equal stamp means the remembered places still fit, and the full load is skipped.
    if (m_known && peekProtectedStamp(name, &stored) && stored == m_kept)
        return true;
    forget();
    EnvelopeStamp stamp;
    QString error;
    const QByteArray text = loadProtectedText(name, &error, &stamp);
    std::vector<std::pair<int, int>> records;
    // A history that is empty, unreadable or refused is no error here: the places stay unknown,
    // and prependToStore reads the text itself and reports what is wrong.
    if (!error.isEmpty() || text.isEmpty() || !stamp.isValid() || !validRecords(text, &records)) {
        qCDebug(lcScanHistory) << "The stored history was left for the next save to read";
        return false;
    }
    m_keptRecords.assign(records.begin(), records.end());
    m_kept = stamp;
    m_known = true;
    qCDebug(lcScanHistory) << "Learned the places of" << records.size() << "stored records";
    return true;
}

// Returns false so that callers can end with it. The places go too, because after a failed save
// they may no longer match what is stored.
bool ScanHistoryFile::fail(const QString &reason, QString *error)
{
    forget();
    qCWarning(lcScanHistory).noquote() << "Scan result not stored:" << reason;
    setError(error, reason);
    return false;
}

ScanHistoryFile::SpliceResult ScanHistoryFile::spliceIntoStore(const QString &name, const QByteArray &recordJson,
                                                               int limit, QString *error)
{
    if (!m_known)
        return SpliceResult::NotSpliced;
    const std::size_t keep = std::min<std::size_t>(m_keptRecords.size(), std::size_t(qMax(limit, 1) - 1));
    EnvelopeSplice splice;
    splice.head.reserve(recordJson.size() + 2);
    splice.head.append('[');
    splice.head.append(recordJson);
    if (keep > 0) {
        // The kept records go over as one byte range, from the first one's start to the last one's
        // end. With nothing to keep, the range stays at its defaults and the head has no comma.
        splice.head.append(',');
        splice.keptBegin = m_keptRecords.front().first;
        splice.keptEnd = m_keptRecords[keep - 1].second;
    }
    splice.tail = QByteArray(1, ']');
    EnvelopeStamp written;
    // OtherText sends the caller on to the full read, while Failed ends the save with the error
    // set.
    switch (spliceProtectedText(name, m_kept, splice, &written, error)) {
    case SpliceSaveResult::OtherText:
        qCDebug(lcScanHistory) << "The stored history is not the one whose places are known; reading it in full";
        return SpliceResult::NotSpliced;
    case SpliceSaveResult::Failed: return SpliceResult::Failed;
    case SpliceSaveResult::Saved: break;
    }
    Ranges records;
    records.reserve(keep + 1);
    records.emplace_back(1, 1 + recordJson.size());
    // The same shift as in prepend(): the run now starts right after the head. Places and stamp
    // are replaced only once the splice is saved, so the next save can splice again.
    const qint64 shift = splice.head.size() - splice.keptBegin;
    for (std::size_t i = 0; i < keep; ++i)
        records.emplace_back(m_keptRecords[i].first + shift, m_keptRecords[i].second + shift);
    m_keptRecords = std::move(records);
    m_kept = written;
    m_lastPath = Path::Spliced;
    qCDebug(lcScanHistory) << "Scan result spliced into the stored history";
    return SpliceResult::Saved;
}

bool ScanHistoryFile::prependToStore(const QString &name, const QJsonObject &record, int limit, QString *error)
{
    m_lastPath = Path::None;
    // Both paths write these same bytes, and the record's remembered place is computed from their
    // length.
    const QByteArray recordJson = QJsonDocument(record).toJson(QJsonDocument::Compact);
    QString spliceError;
    switch (spliceIntoStore(name, recordJson, limit, &spliceError)) {
    case SpliceResult::Saved: return true;
    case SpliceResult::Failed: return fail(spliceError, error);
    case SpliceResult::NotSpliced: break;
    }

    QString loadError;
    QByteArray history = loadProtectedText(name, &loadError);
    if (!loadError.isEmpty())
        return fail(
            QString::fromUtf8("The stored scan history cannot be read (%1); it was kept unchanged").arg(loadError),
            error);
    // An empty text is a fresh start only when no file exists; otherwise the save is refused and
    // the file is not overwritten.
    if (history.isEmpty() && QFileInfo::exists(dataFilePath(name)))
        return fail(QString::fromUtf8(kMsgHistoryNotJson), error); // an envelope that holds no text
    QByteArray text;
    QString refusal;
    if (!prepend(std::move(history), recordJson, limit, &text, &refusal))
        return fail(refusal, error);
    QString saveError;
    EnvelopeStamp written;
    if (!saveProtectedText(name, std::move(text), &saveError, true, &written))
        return fail(saveError, error);
    // The stamp comes from the save just made, so this has to follow it; the next save can then
    // splice.
    keep(written);
    qCDebug(lcScanHistory) << "Scan result saved after reading the stored history in full";
    return true;
}
