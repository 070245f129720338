#pragma once

#include "storage/ProtectedEnvelope.h"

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
// or save, together with the stamp of the envelope that save wrote (its
// nonce, its authentication tag and the text's length). A later save still
// reads, decrypts and authenticates the whole file; when it is that very
// envelope, the text is the one whose records were placed, and the new
// record is spliced in front as the file streams from the old envelope to
// the new one, without holding or reading the records. Any other file (the
// first save of the process, a file changed by another program or restored
// from a backup, one that does not authenticate) is read in full: every
// record is parsed, and a text that is not JSON or not an array is refused,
// so the file it came from is kept as it is.
//
// learn() takes the places from the stored file ahead of the first save,
// with the same checks, so that save splices as well.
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
    // The text the last prepend made is now the stored one, sealed with
    // stamp.
    void keep(const EnvelopeStamp &stamp);
    // Nothing is known of the stored text (a save that failed half-way may
    // have left either text).
    void forget();

    // How the last prepend went.
    Path lastPath() const { return m_lastPath; }

    // Reads the named protected file in full, as a save that knows nothing
    // would, and remembers where its records lie and the stamp of its
    // envelope for the next save. Nothing is read when the places are known
    // for the envelope the file holds. A file that is missing, cannot be
    // read, is not an envelope this store writes or whose text is not a
    // JSON array leaves nothing known: the next save reads it itself, and
    // refuses it as it would have. True when the places are known.
    bool learn(const QString &name);

    // Loads the named protected file, puts record first, keeps at most
    // limit records and saves it with a backup of the previous file. A file
    // that cannot be read, or whose text is not a JSON array, is left byte
    // for byte as it is and nothing is written.
    bool prependToStore(const QString &name, const QJsonObject &record, int limit, QString *error = nullptr);

private:
    using Ranges = std::vector<std::pair<qint64, qint64>>; // [begin, end) of each record

    enum class SpliceResult { Saved, Failed, NotSpliced };
    SpliceResult spliceIntoStore(const QString &name, const QByteArray &recordJson, int limit, QString *error);
    bool fail(const QString &reason, QString *error);

    EnvelopeStamp m_kept;
    Ranges m_keptRecords;
    bool m_known = false;
    Ranges m_pendingRecords;
    Path m_lastPath = Path::None;
};
