#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QStringRef>
#include <QVector>

// The result of turning one device export into a session record: ok with
// the record, or not ok with the message for the operator and an empty
// record.
struct VornSessionImport
{
    bool ok = false;
    QString message;
    QJsonObject record;
};

// Device-export sessions: the reader of the sensor software's own exports
// (JSON with a readings array or plain members, CSV rows, "Name: Value"
// text) and the protected store vorn_sessions.json, newest first, at most
// 500 records. Windowless; the main window's import is the only caller.
class VornSessionStore
{
public:
    // Checks the client and the bytes, reads the readings and builds the
    // session record (schema "halcyrentix-vorn-session-v1", eleven members).
    // The client name is checked before the file is looked at.
    static VornSessionImport importVornSession(const QByteArray &bytes, const QString &filePath,
                                               const QJsonObject &client, const QJsonObject &device);

    // The readings of an export, by its lower-case suffix ("json", "csv",
    // anything else is text); empty with the reason in error when none.
    static QJsonArray parseVornExport(const QByteArray &bytes, const QString &suffix, QString *error = nullptr);

    // One CSV line as trimmed cells; always at least one cell. A quote at a
    // cell's start (after blanks) opens a quoted part whose commas belong to
    // the cell and whose "" is one quote; the quotes around it are removed.
    // A quote anywhere else is kept as a character of the cell.
    static QStringList splitCsvLine(const QString &line);
    static QString unquoteCsvField(const QString &cell);

    // {name, value, unit, reference}, each trimmed.
    static QJsonObject makeDeviceReading(const QString &name, const QString &value, const QString &unit,
                                         const QString &reference);

    // The stored sessions, or an empty array when the file is missing or not
    // an array; a damaged file sets error.
    static QJsonArray loadVornSessions(QString *error = nullptr);

    // Puts the record first and keeps the newest 500. A store that cannot be
    // read is never overwritten, whether or not the caller asked for the
    // reason.
    static bool saveVornSession(const QJsonObject &record, QString *error = nullptr);

private:
    // Where a CSV's readings are: its header, when the first line is one,
    // and the columns (0-based) of the value, unit and reference; -1 for a
    // column the file does not have.
    struct CsvColumns
    {
        bool header = false;
        int fields = 0; // the fields the header names
        int name = 0;
        int value = 1;
        int unit = 2;
        int reference = 3;
    };

    static QJsonArray readJsonExport(const QByteArray &bytes, QString *error);
    static QJsonArray readCsv(const QString &text, QString *error);
    static QJsonArray readTextLines(const QVector<QStringRef> &lines);
    static QVector<QStringRef> splitLines(const QString &text);
    // Reads the first line as a header when it is one. A header that names
    // no value column, or a column of one kind twice, is refused with its
    // line in error.
    static bool readCsvHeader(const QStringList &cells, int line, CsvColumns *columns, QString *error);
    // Whether a line among the readings names a value column and a name
    // column, as only a header does.
    static bool namesHeaderColumns(const QStringList &cells);
    // The cells up to the last one that holds text.
    static int filledFields(const QStringList &cells);
    // CSV records: lines, except that a quoted field may hold line breaks.
    // A quoted field still open at the end, or followed by more than blanks
    // before its comma or line break, gives no records and sets faultyField
    // to where that field begins, and textAfterQuote for the second case.
    static QVector<QStringRef> splitCsvRecords(const QString &text, int *faultyField, bool *textAfterQuote);
    static int lineNumberAt(const QString &text, int position);
    static QStringList splitCsvCells(const QStringRef &line);
};
