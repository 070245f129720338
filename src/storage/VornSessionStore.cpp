#include "storage/VornSessionStore.h"

#include "platform/ShownClientText.h"
#include "storage/JsonValues.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageConstants.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>

using namespace storage;

namespace {

// The blanks a CSV field may start with before its opening quote.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

void appendReadingItem(const QJsonValue &element, QJsonArray *readings)
{
    const QJsonObject item = element.toObject();
    const QJsonValue nameValue = item.value(QString::fromUtf8(kKeyName));
    const QString name = nameValue.isString() ? nameValue.toString() : stringMember(item, kKeyParameter);
    const QString value = memberText(item.value(QString::fromUtf8(kKeyValue)));
    if (name.trimmed().isEmpty() || value.trimmed().isEmpty())
        return;
    readings->append(VornSessionStore::makeDeviceReading(name, value, stringMember(item, kKeyUnit),
                                                         stringMember(item, kKeyReference)));
}

} // namespace

VornSessionImport VornSessionStore::importVornSession(const QByteArray &bytes, const QString &filePath,
                                                      const QJsonObject &client, const QJsonObject &device)
{
    VornSessionImport result;
    if (clientValueShowsNothing(client.value(QString::fromUtf8(kKeyName)).toString())) {
        result.message = QString::fromUtf8(kMsgVornNoClient);
        return result;
    }
    if (bytes.isEmpty() || bytes.size() > kVornExportMaxBytes || bytes.contains('\0')) {
        result.message = QString::fromUtf8("The VORN export must be readable text and no larger than 2 MB.");
        return result;
    }

    const QFileInfo info(filePath);
    QString error;
    const QJsonArray readings = parseVornExport(bytes, info.suffix().toLower(), &error);
    if (readings.isEmpty()) {
        result.message = error;
        return result;
    }

    QJsonObject record;
    record.insert(QString::fromUtf8(kKeySchema), QString::fromUtf8(kVornSessionSchema));
    record.insert(QString::fromUtf8(kKeySessionId), QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
    record.insert(QString::fromUtf8(kKeyCreatedAt), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    record.insert(QString::fromUtf8(kKeyStatus), QString::fromUtf8(kVornStatusCompleted));
    record.insert(QString::fromUtf8(kKeySourceType), QString::fromUtf8(kVornSourceDeviceExport));
    record.insert(QString::fromUtf8(kKeySourceFile), info.fileName());
    record.insert(QString::fromUtf8(kKeySourceSha256),
                  QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    record.insert(QString::fromUtf8(kKeyClient), client);
    record.insert(QString::fromUtf8(kKeyDevice), device);
    record.insert(QString::fromUtf8(kKeyReadings), readings);
    record.insert(QString::fromUtf8(kKeySourceText), QString::fromUtf8(bytes));

    result.ok = true;
    result.message = QString::fromUtf8("VORN session data validated.");
    result.record = record;
    return result;
}

QJsonArray VornSessionStore::parseVornExport(const QByteArray &bytes, const QString &suffix, QString *error)
{
    QJsonArray readings;
    if (suffix == QLatin1String(kSuffixJson)) {
        QString jsonError;
        readings = readJsonExport(bytes, &jsonError);
        if (!jsonError.isEmpty()) {
            if (error)
                *error = jsonError;
            return QJsonArray();
        }
    } else {
        QString text = QString::fromUtf8(bytes);
        // A byte-order mark belongs to the file, not to the first reading's
        // name.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (suffix == QLatin1String(kSuffixCsv)) {
            QString csvError;
            readings = readCsv(text, &csvError);
            if (!csvError.isEmpty()) {
                if (error)
                    *error = csvError;
                return QJsonArray();
            }
        } else
            readings = readTextLines(splitLines(text));
    }
    if (readings.isEmpty() && error)
        *error = QString::fromUtf8(
            "No structured VORN values were found. Export JSON with a readings array, CSV columns, or text using Name: "
            "Value lines.");
    return readings;
}

QJsonArray VornSessionStore::readJsonExport(const QByteArray &bytes, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QString::fromUtf8("Invalid JSON export: %1").arg(parseError.errorString());
        return QJsonArray();
    }

    QJsonArray readings;
    if (document.isArray()) {
        for (const QJsonValue &element : document.array())
            appendReadingItem(element, &readings);
        return readings;
    }

    const QJsonObject object = document.object();
    const QJsonArray items = object.value(QString::fromUtf8(kKeyReadings)).toArray();
    if (!items.isEmpty()) {
        for (const QJsonValue &element : items)
            appendReadingItem(element, &readings);
        return readings;
    }
    // No readings list: every plain top-level member is a reading, in key
    // order (QJsonObject iterates sorted by key).
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonValue value = it.value();
        if (value.isString() || value.isDouble() || value.isBool())
            readings.append(makeDeviceReading(it.key(), memberText(value), QString(), QString()));
    }
    return readings;
}

QJsonArray VornSessionStore::readCsv(const QString &text, QString *error)
{
    int faultyField = -1;
    bool textAfterQuote = false;
    const QVector<QStringRef> lines = splitCsvRecords(text, &faultyField, &textAfterQuote);
    // A quote that never closes would swallow the rest of the file into one
    // cell, and text after a closing quote shows a quote went missing: the
    // file is cut off or damaged, so nothing of it is taken.
    if (faultyField >= 0) {
        *error = QString::fromUtf8(textAfterQuote ? kMsgCsvTextAfterQuote : kMsgCsvNeverClosed)
                     .arg(lineNumberAt(text, faultyField));
        return QJsonArray();
    }
    if (lines.isEmpty())
        return QJsonArray();

    const auto lineOf = [&text, &lines](int index) { return lineNumberAt(text, lines.at(index).position()); };
    // The header, where there is one, is the first line of two fields or
    // more; title lines of one field may stand before it.
    int first = -1;
    QStringList firstCells;
    for (int i = 0; i < lines.size() && first < 0; ++i) {
        QStringList cells = splitCsvCells(lines.at(i));
        if (filledFields(cells) >= 2) {
            first = i;
            firstCells = std::move(cells);
        }
    }
    if (first < 0)
        return QJsonArray();
    CsvColumns columns;
    if (!readCsvHeader(firstCells, lineOf(first), &columns, error))
        return QJsonArray();
    const int start = columns.header ? first + 1 : first;

    // Without a header the first row of at least two fields sets the width
    // the others are held to. Rows of one field (a title line) hold no
    // reading and are passed over, as are rows of one field in a file of two
    // columns.
    const int widthRow = columns.header ? -1 : first;
    const int widthFields = columns.header ? 0 : firstCells.size();
    const int widthFilled = columns.header ? 0 : filledFields(firstCells);

    QJsonArray readings;
    for (int i = start; i < lines.size(); ++i) {
        const QStringList cells = i == first ? firstCells : splitCsvCells(lines.at(i));
        // A header where the readings are (the header written twice, a
        // second export appended): the readings around it cannot be told
        // apart, so the file is refused with that line.
        if (i > first && namesHeaderColumns(cells)) {
            *error = QString::fromUtf8(kMsgCsvHeaderAmongReadings).arg(lineOf(i)).arg(lineOf(start));
            return QJsonArray();
        }
        const int filled = filledFields(cells);
        if (columns.header) {
            // A row shorter than its header is a file cut off inside it (a
            // value "5." for 5.4): the whole file is refused, nothing stored.
            if (cells.size() < columns.fields) {
                *error =
                    QString::fromUtf8(kMsgCsvRowShorterThanHeader).arg(lineOf(i)).arg(cells.size()).arg(columns.fields);
                return QJsonArray();
            }
            // A row longer than its header (a value written with a decimal
            // comma, "5,4") would be read as 5 with the next column's text.
            // It is refused whole too; empty cells after the header's last
            // name hold nothing and are allowed.
            if (filled > columns.fields) {
                *error = QString::fromUtf8(kMsgCsvRowLongerThanHeader).arg(lineOf(i)).arg(filled).arg(columns.fields);
                return QJsonArray();
            }
        } else if (i > widthRow) {
            // The same two faults without a header: a row shorter than the
            // first of a file of more than two columns, or one with more
            // filled fields than the first has fields (or than two).
            const bool shorter = widthFilled > 2 && cells.size() < widthFilled;
            const bool longer = filled > std::max(widthFields, 2);
            if (shorter || longer) {
                *error = QString::fromUtf8(kMsgCsvRowsDiffer)
                             .arg(lineOf(i))
                             .arg(shorter ? cells.size() : filled)
                             .arg(lineOf(widthRow))
                             .arg(shorter ? widthFilled : widthFields);
                return QJsonArray();
            }
        }
        if (cells.size() < 2)
            continue;
        // The cells are unquoted already, once: a field written """Total"""
        // is the text "Total" with its quotes.
        const auto cell = [&cells](int index) {
            return index >= 0 && index < cells.size() ? cells.at(index) : QString();
        };
        const QString name = cell(columns.name);
        const QString value = cell(columns.value);
        if (name.isEmpty() || value.isEmpty())
            continue;
        readings.append(makeDeviceReading(name, value, cell(columns.unit), cell(columns.reference)));
    }
    return readings;
}

namespace {

bool namesAny(const QString &cell, const char *const *words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (cell.contains(QLatin1String(words[i]), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

template<std::size_t N> bool namesAny(const QString &cell, const char *const (&words)[N])
{
    return namesAny(cell, words, N);
}

// A lead word that begins the cell, and whether it stands alone there
// ("Test", "Analyte name", not "Testosterone").
bool startsWithLeadWord(const QString &cell, bool *alone)
{
    for (const char *word : kCsvHeaderLeadWords) {
        const QLatin1String lead(word);
        if (!cell.startsWith(lead, Qt::CaseInsensitive))
            continue;
        *alone = cell.size() == lead.size() || !cell.at(lead.size()).isLetter();
        return true;
    }
    return false;
}

// The first cell of the device's own header: it holds a header word, or a
// lead word standing alone.
bool firstCellIsHeader(const QString &cell)
{
    bool alone = false;
    return namesAny(cell, kCsvHeaderWords) || (startsWithLeadWord(cell, &alone) && alone);
}

enum CsvKind { KindValue, KindUnit, KindReference, KindName, KindCount };

// What a header cell names, reference before unit before value before
// name, so "Reference value" is a reference column, "Result unit" a unit
// column and "Parameter value" a value column; -1 for nothing.
int columnKind(const QString &cell)
{
    if (namesAny(cell, kCsvReferenceColumnWords))
        return KindReference;
    if (namesAny(cell, kCsvUnitColumnWords))
        return KindUnit;
    if (namesAny(cell, kCsvValueColumnWords))
        return KindValue;
    bool alone = false;
    if (namesAny(cell, kCsvNameColumnWords) || (startsWithLeadWord(cell, &alone) && alone))
        return KindName;
    return -1;
}

} // namespace

bool VornSessionStore::namesHeaderColumns(const QStringList &cells)
{
    bool value = false;
    bool name = false;
    for (const QString &cell : cells) {
        const int kind = columnKind(cell);
        value = value || kind == KindValue;
        name = name || kind == KindName;
    }
    return value && name;
}

bool VornSessionStore::readCsvHeader(const QStringList &cells, int line, CsvColumns *columns, QString *error)
{
    // Without a header, and under the device's own (Parameter, Value, Unit,
    // Reference), the columns are name, value, unit, reference. Any other
    // header is read by the names of its columns, wherever they stand.
    *columns = CsvColumns();
    const QString firstCell = cells.first();
    const bool deviceHeader = firstCellIsHeader(firstCell);

    // The fields the header names; empty cells after the last name name
    // nothing. A first cell of the device's own header names the readings'
    // names, whatever else it says ("Parameter value").
    const int fields = std::max(filledFields(cells), 1);
    int named[KindCount] = {-1, -1, -1, -1};
    int twice[KindCount] = {-1, -1, -1, -1};
    for (int column = 0; column < fields; ++column) {
        const int kind = column == 0 && deviceHeader ? int(KindName) : columnKind(cells.at(column));
        if (kind < 0)
            continue;
        if (named[kind] < 0)
            named[kind] = column;
        else if (twice[kind] < 0)
            twice[kind] = column;
    }
    // A first cell that only begins with a lead word ("Testosterone") holds
    // a reading unless its line names a value column.
    bool leadAlone = false;
    const bool leadWord = startsWithLeadWord(firstCell, &leadAlone);
    const bool header = deviceHeader || (named[KindValue] >= 0 && (named[KindName] >= 0 || leadWord));
    if (!header)
        return true;

    // Two columns of one kind leave the reading to a guess, and a header
    // without a value column leaves nothing to read: either way the file is
    // refused rather than read by position.
    static const char *const kindNames[KindCount] = {"value", "unit", "reference", "name"};
    for (int kind = 0; kind < KindCount; ++kind) {
        if (twice[kind] >= 0) {
            *error = QString::fromUtf8(kMsgCsvHeaderNamesColumnTwice)
                         .arg(line)
                         .arg(QString::fromUtf8(kindNames[kind]))
                         .arg(named[kind] + 1)
                         .arg(twice[kind] + 1);
            return false;
        }
    }
    if (named[KindValue] < 0) {
        *error = QString::fromUtf8(kMsgCsvHeaderNamesNoValue).arg(line);
        return false;
    }
    const int nameColumn = named[KindName] >= 0 ? named[KindName] : 0;
    if (nameColumn == named[KindValue]) {
        *error = QString::fromUtf8(kMsgCsvHeaderNamesNoName).arg(line);
        return false;
    }
    // A header laid out as the device's own, with the names first, the value
    // in the second column and a named unit or reference, if any, in the
    // third or fourth, is read by position as it always was: its third and
    // fourth columns are unit and reference whatever they are called
    // ("Ref.", "UOM"). Any other header is read by its names alone.
    const bool deviceLayout = nameColumn == 0 && named[KindValue] == 1 && (named[KindUnit] < 0 || named[KindUnit] == 2)
                              && (named[KindReference] < 0 || named[KindReference] == 3);
    columns->header = true;
    columns->fields = fields;
    columns->name = nameColumn;
    columns->value = named[KindValue];
    columns->unit = deviceLayout ? 2 : named[KindUnit];
    columns->reference = deviceLayout ? 3 : named[KindReference];
    return true;
}

int VornSessionStore::filledFields(const QStringList &cells)
{
    int filled = cells.size();
    while (filled > 0 && cells.at(filled - 1).isEmpty())
        --filled;
    return filled;
}

QJsonArray VornSessionStore::readTextLines(const QVector<QStringRef> &lines)
{
    QJsonArray readings;
    for (const QStringRef &line : lines) {
        // The first separator splits the line, so the value keeps any later
        // one ("Ratio = 2:1", "Time: 10:30"). One that starts the line
        // separates nothing and does not count.
        const int colon = line.indexOf(QLatin1Char(':'));
        const int equals = line.indexOf(QLatin1Char('='));
        int separator = colon > 0 ? colon : equals;
        if (equals > 0 && equals < separator)
            separator = equals;
        if (separator <= 0)
            continue;
        const QString name = line.left(separator).trimmed().toString();
        const QString value = line.mid(separator + 1).trimmed().toString();
        if (name.isEmpty() || value.isEmpty())
            continue;
        readings.append(makeDeviceReading(name, value, QString(), QString()));
    }
    return readings;
}

QVector<QStringRef> VornSessionStore::splitLines(const QString &text)
{
    // Every run of CR and LF ends a line; empty lines disappear with it.
    // The lines are views into text, which outlives them.
    QVector<QStringRef> lines;
    const int size = text.size();
    int start = 0;
    for (int i = 0; i <= size; ++i) {
        if (i < size && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
            continue;
        if (i > start)
            lines.append(text.midRef(start, i - start));
        start = i + 1;
    }
    return lines;
}

QVector<QStringRef> VornSessionStore::splitCsvRecords(const QString &text, int *faultyField, bool *textAfterQuote)
{
    // Like splitLines, but a line break inside a quoted field belongs to the
    // cell: the record goes on to the closing quote. Quotes are read as the
    // cell splitter reads them: only the field's first character after
    // blanks opens one, so an inch mark (71") or a quoted word inside a name
    // stays a character of its cell. A closing quote ends its field; text
    // after it before the next comma or line break ("5.4,"mmol/L") shows a
    // quote went missing there or was never meant as one ("Height" x): the
    // field is faulty, as is one still open at the end, which is told as
    // never closed.
    QVector<QStringRef> records;
    const int size = text.size();
    int start = 0;
    int fieldStart = 0;
    bool atFieldStart = true;
    bool inQuotes = false;
    bool quotedFieldClosed = false;
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c != QLatin1Char('"'))
                continue;
            if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                ++i;
                continue;
            }
            inQuotes = false;
            quotedFieldClosed = true;
            continue;
        }
        if (c == QLatin1Char(',') || isLineBreak(c)) {
            if (c != QLatin1Char(',')) {
                if (i > start)
                    records.append(text.midRef(start, i - start));
                start = i + 1;
            }
            fieldStart = i + 1;
            atFieldStart = true;
            quotedFieldClosed = false;
            continue;
        }
        if (isBlank(c))
            continue;
        if (quotedFieldClosed) {
            *faultyField = fieldStart;
            *textAfterQuote = true;
            return QVector<QStringRef>();
        }
        inQuotes = atFieldStart && c == QLatin1Char('"');
        atFieldStart = false;
    }
    if (inQuotes) {
        *faultyField = fieldStart;
        return QVector<QStringRef>();
    }
    if (size > start)
        records.append(text.midRef(start, size - start));
    return records;
}

int VornSessionStore::lineNumberAt(const QString &text, int position)
{
    // Lines as an editor counts them: by LF, or by CR in a file without one.
    const QChar breakChar = text.contains(QLatin1Char('\n')) ? QLatin1Char('\n') : QLatin1Char('\r');
    return text.leftRef(position).count(breakChar) + 1;
}

QStringList VornSessionStore::splitCsvLine(const QString &line)
{
    return splitCsvCells(QStringRef(&line));
}

QStringList VornSessionStore::splitCsvCells(const QStringRef &line)
{
    // A quote opens a quoted part only as the cell's first character after
    // blanks; anywhere else it is a character of the cell. Plain runs
    // between quotes and commas are copied whole, not character by
    // character: exports are mostly plain text.
    QStringList cells;
    QString cell;
    bool inQuotes = false;
    bool atFieldStart = true;
    int runStart = 0;
    const int size = line.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c != QLatin1Char('"'))
                continue;
            cell.append(line.mid(runStart, i - runStart));
            if (i + 1 < size && line.at(i + 1) == QLatin1Char('"')) {
                cell.append(c);
                ++i;
            } else {
                inQuotes = false;
            }
            runStart = i + 1;
        } else if (c == QLatin1Char(',')) {
            cell.append(line.mid(runStart, i - runStart));
            cells.append(cell.trimmed());
            cell.clear();
            runStart = i + 1;
            atFieldStart = true;
        } else if (atFieldStart && c == QLatin1Char('"')) {
            cell.append(line.mid(runStart, i - runStart));
            inQuotes = true;
            atFieldStart = false;
            runStart = i + 1;
        } else if (!isBlank(c)) {
            atFieldStart = false;
        }
    }
    cell.append(line.mid(runStart, size - runStart));
    cells.append(cell.trimmed());
    return cells;
}

QString VornSessionStore::unquoteCsvField(const QString &cell)
{
    QString text = cell.trimmed();
    if (text.size() > 1 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return text.trimmed();
}

QJsonObject VornSessionStore::makeDeviceReading(const QString &name, const QString &value, const QString &unit,
                                                const QString &reference)
{
    static const QString nameKey = QString::fromUtf8(kKeyName);
    static const QString valueKey = QString::fromUtf8(kKeyValue);
    static const QString unitKey = QString::fromUtf8(kKeyUnit);
    static const QString referenceKey = QString::fromUtf8(kKeyReference);
    return QJsonObject{{nameKey, name.trimmed()},
                       {valueKey, value.trimmed()},
                       {unitKey, unit.trimmed()},
                       {referenceKey, reference.trimmed()}};
}

QJsonArray VornSessionStore::loadVornSessions(QString *error)
{
    const QJsonDocument document = loadProtectedJson(QString::fromUtf8(kVornSessionsFile), error);
    return document.isArray() ? document.array() : QJsonArray();
}

bool VornSessionStore::saveVornSession(const QJsonObject &record, QString *error)
{
    QString loadError;
    QJsonArray sessions = loadVornSessions(&loadError);
    if (!loadError.isEmpty()) {
        if (error)
            *error = loadError;
        return false;
    }
    sessions.prepend(record);
    while (sessions.size() > kVornSessionsKept)
        sessions.removeLast();
    return saveProtectedJson(QString::fromUtf8(kVornSessionsFile), QJsonDocument(sessions), error, true);
}
