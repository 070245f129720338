#pragma once

#include "storage/ProtectedEnvelope.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>

// Protected data files under the data root: every file is committed
// atomically as an encrypted envelope {"_format":"dpapi-v1","payload":...},
// with time-stamped backups of the previous bytes. One process-wide mutex
// serialises every load, save and the start-up preparation.

// HALCYRENTIX_DATA_ROOT (cleaned) when set, else <per-user app data>/data.
QString dataRootPath();

// The stored document; a null document when the file is missing (error
// untouched) or on failure (error set, naming an unknown envelope format, a
// file that cannot be read, or the file and what it is when it is not a
// regular file: a named pipe, a socket, a device or a symbolic link is never
// opened in a way that could block, nor followed; a hard link to a file
// elsewhere is refused alike).
QJsonDocument loadProtectedJson(const QString &name, QString *error = nullptr);

// Replaces the file with the protected form of document. With backupFirst the
// current bytes are kept in backups/ first (newest 10 by the time stamp in
// their names), unless the newest backup already holds them; a file that is
// not valid JSON, an envelope this user cannot unlock, or an envelope of a
// format this version does not know is never overwritten. Only a regular
// file (or none) at the name is replaced: a named pipe, a socket, a device
// or a symbolic link there is refused with its name and what it is, never
// opened in a way that could block and never written through; so is a file
// with another name than its own backups (a hard link to a file elsewhere),
// which is neither narrowed nor kept as a backup. A missing file is not made
// anew while a whole unfinished copy of it lies beside it (that copy may be
// all that is left), and a refused write names the file and the system's
// reason.
bool saveProtectedJson(const QString &name, const QJsonDocument &document, QString *error = nullptr,
                       bool backupFirst = true);

// The stored JSON text of a file, for a caller that edits a large file as
// text instead of as a parsed document (which holds several times the
// file's size). Empty when the file is missing (error untouched) or on
// failure (error set), also when the stored or decrypted text is not a JSON
// object or array. stamp (when given) receives the stamp of the envelope
// the text came from, when the file holds one in the compact form this
// store writes; it stays invalid otherwise.
QByteArray loadProtectedText(const QString &name, QString *error = nullptr, EnvelopeStamp *stamp = nullptr);

// The stamp a stored envelope's bytes name (its header, its tag and its
// text's length), read from its two ends without opening it: a cheap test
// of whether the file is still a sealing the caller knows. False when the
// file is missing or not an envelope in the compact form this store
// writes. Nothing is authenticated here; a splice still is.
bool peekProtectedStamp(const QString &name, EnvelopeStamp *stamp);

// saveProtectedJson for a JSON text the caller has made and checked: the
// same protection, backup and atomic replacement. The envelope is written
// straight into the new file piece by piece, so the save holds no copy of
// the text, its encryption or its envelope. An empty text is refused.
// written (when given) receives the stamp of the new envelope.
bool saveProtectedText(const QString &name, QByteArray &&json, QString *error = nullptr, bool backupFirst = true,
                       EnvelopeStamp *written = nullptr);

enum class SpliceSaveResult {
    Saved,     // the new text replaced the stored one, after a backup
    OtherText, // the file is not the expected sealing (or does not authenticate): nothing was changed
    Failed,    // the new envelope could not be written or committed (error set); nothing was changed
};

// Replaces a stored text whose envelope has the stamp expected by a text
// made from it (EnvelopeSplice), reading, decrypting and authenticating the
// stored envelope and writing the new one piece by piece: neither text is
// held whole. The same backup and atomic replacement as saveProtectedText;
// the new file replaces the stored one only when the stored one
// authenticated with the expected stamp and is still the file at the name.
SpliceSaveResult spliceProtectedText(const QString &name, const EnvelopeStamp &expected, const EnvelopeSplice &splice,
                                     EnvelopeStamp *written, QString *error = nullptr);

// Creates the data root and backups folder, checks the data protection key
// against the stored data (checkDataProtectionKey) and migrates missing
// legacy files.
bool prepareProtectedStorage(QString *error = nullptr);

// True when the data root holds no protected envelope (in its data files or
// backups), or when this user's key opens one of them. False, naming the
// key's path, a stored file and what is wrong, when the key is missing,
// unusable or another key's; while the key is missing an envelope or a
// file that cannot be read anywhere under the data root counts as
// protected, and so does a folder there (at any depth) that cannot be
// listed or belongs to another user, named. Each
// file is classified from its head (whatever comes before its brace),
// smallest first, and the check ends at the first envelope the key opens.
// False too, naming it, when anything but a regular file or folder has a
// data file's name (*.json) in the data root, or a file there has another
// name elsewhere. Reads only; creates nothing. While protected data exists
// no save ever makes a new key.
bool checkDataProtectionKey(QString *error = nullptr);

// What prepareProtectedStorage would meet before it writes anything, read
// only: the data root and its backups folder are this user's folders (or
// can be made), and checkDataProtectionKey. Start-up asks it before it
// writes any file, so a refused start changes nothing.
bool checkProtectedStorage(QString *error = nullptr);

// The folders searched for files of older installations, in order:
// HALCYRENTIX_LEGACY_DATA_ROOT (when set), <application folder>/assets/json,
// <current folder>/assets/json.
QStringList legacyDataFolders();

// prepareProtectedStorage with the given source folders.
bool prepareProtectedStorageFrom(const QStringList &legacyFolders, QString *error = nullptr);

// Deletes cache files older than max(days, 1) days, then the oldest beyond
// maxBytes (0: no size limit), in <per-user cache>/<subfolder>: only the
// names the program writes there (ownNames), only regular files of this
// user, and never through a folder that is a link; anything else a person
// keeps in the folder stays. Each removal is logged.
void pruneCacheFiles(const QString &subfolder, int days, qint64 maxBytes, const QStringList &ownNames);

// <data root>/<name>, or an empty text when name is not a bare file name.
QString dataFilePath(const QString &name);
