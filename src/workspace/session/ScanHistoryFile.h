#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <utility>
#include <vector>

// The scan history's JSON text as this program writes it: an array of
// records, newest first. Putting a record in front is an edit of the text:
// the new record's compact text, then the kept records' bytes as they are.
//
// Where each record lies in the text is remembered from the previous load
// or save, together with the text's length and a keyed hash of it. A later
// save still decrypts and authenticates the file; when its text has the
// remembered length and hash, the records are where they were and the new
// one is spliced in front without reading them again. Any other text (the
// first save of the process, a file changed by another program or restored
// from a backup) is read in full: every record is parsed, and a text that is
// not JSON or not an array is refused, so the file it came from is kept as
// it is.
class ScanHistoryFile
{
public:
    enum class Path {
        None,     // no edit made yet, or the last one was refused
        Empty,    // no stored history: the new record alone
        Spliced,  // the remembered places were used
        FullLoad, // the text was read in full
    };

    // The history text with recordJson first and at most limit records (the
    // oldest beyond it dropped), in *result; historyText is let go on the
    // way. An empty historyText is no history. False with the reason in
    // error when historyText is not a JSON array; *result is then empty.
    // The places of the new text's records wait for keep().
    bool prepend(QByteArray &&historyText, const QByteArray &recordJson, int limit, QByteArray *result,
                 QString *error = nullptr);
    // The text the last prepend made is now the stored one.
    void keep();
    // Nothing is known of the stored text (a save that failed half-way may
    // have left either text).
    void forget();

    // How the last prepend went.
    Path lastPath() const { return m_lastPath; }

    // Loads the named protected file, puts record first, keeps at most
    // limit records and saves it with a backup of the previous file. A file
    // that cannot be read, or whose text is not a JSON array, is left byte
    // for byte as it is and nothing is written.
    bool prependToStore(const QString &name, const QJsonObject &record, int limit, QString *error = nullptr);

private:
    struct Stamp
    {
        qint64 length = -1;
        quint64 hash = 0;
        bool operator==(const Stamp &other) const { return length == other.length && hash == other.hash; }
    };
    using Ranges = std::vector<std::pair<int, int>>; // [begin, end) of each record

    static Stamp stampOf(const QByteArray &text);

    Stamp m_kept;
    Ranges m_keptRecords;
    bool m_known = false;
    Stamp m_pending;
    Ranges m_pendingRecords;
    Path m_lastPath = Path::None;
};
