#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include "storage/PrivateFiles.h"

#include <functional>

// The stored form of a protected data file: plain JSON, or the envelope
// {"_format":"dpapi-v1","payload":<base64 of the data protection blob>}.
// Pure functions of the bytes (and this user's key); no file access.

// Plain: JSON without envelope members. Envelope: our format (the blob may
// still fail to open). UnknownFormat: an object that names another
// envelope format (`_format`), such as one written by a later version; it is
// not plain data, since reading it as such would show an empty store and the
// next save would replace it. Invalid: not JSON at all.
enum class StoredForm { Plain, Envelope, UnknownFormat, Invalid };

struct ParsedStore
{
    StoredForm form = StoredForm::Invalid;
    QJsonDocument plainDocument; // Plain
    QByteArray blob;             // Envelope: the decoded blob (empty when not base64)
    bool blobDecoded = false;
    QString parseError; // Invalid
    QString formatName; // UnknownFormat
};

// Tells the forms apart without building a text copy of a large payload
// when the envelope has the compact form this store writes.
ParsedStore classifyStoredBytes(const QByteArray &bytes);

// What the head of a stored file tells the key check. Envelope: the store
// would read the file as an envelope of this store's format (whatever comes
// before its brace: a byte-order mark, blank lines; its members spaced,
// reordered or with escaped names), or its head says so although the rest
// is damaged. Other: anything else (plain JSON, another format, not JSON).
// Unreadable: a read failed, so the file may be either.
enum class StoredHead { Other, Envelope, Unreadable };

// Classifies a stored file from its start, read through read (bytes read,
// 0 at the end, -1 on failure): only the top level of an object is
// followed, member by member, until its "_format" member; the values
// before it are skipped piece by piece, never held. A file that is not an
// object costs its first bytes.
StoredHead classifyStoredHead(const std::function<qint64(char *data, qint64 size)> &read);

// The document the stored bytes hold; a null document with error set when
// they are damaged, in an unknown format or cannot be unlocked.
QJsonDocument unprotectJsonDocument(const QByteArray &bytes, QString *error = nullptr);
// The same, letting go of the stored bytes as soon as they are decoded.
QJsonDocument unprotectJsonDocument(QByteArray &&bytes, QString *error = nullptr);

// The envelope of document; empty with error set when protection failed.
QByteArray protectJsonDocument(const QJsonDocument &document, QString *error = nullptr);

// The JSON text the stored bytes hold, without building a document of it:
// the decrypted text of an envelope, or the compact text of a plain file.
// Empty with error set when they are damaged, in an unknown format, cannot
// be unlocked, or the decrypted text is not a JSON object or array. The stored bytes are let go as soon as they are
// decoded. For a large file this holds the file's text once, where a
// document would hold several times its size.
QByteArray unprotectJsonText(QByteArray &&bytes, QString *error = nullptr);

// The envelope of a JSON text the caller has made (not checked here); the
// text is let go as soon as it is encrypted. Empty with error set when
// protection failed.
QByteArray protectJsonText(QByteArray &&json, QString *error = nullptr);

// The fixed message text, followed by the data protection key's problem
// when there is one (not a regular file, another user's file): a reason the
// operator can act on.
QString withKeyProblem(const char *text);

// What tells one sealing of a text from every other: the blob's header
// (version byte and a nonce drawn for this sealing), its authentication
// tag and the text's length. Two envelopes with the same stamp that both
// authenticate under this user's key hold the same text: the tag is a hash
// of the ciphertext keyed by the key and nonce.
struct EnvelopeStamp
{
    QByteArray header;
    QByteArray tag;
    qint64 textLength = -1;
    bool isValid() const { return textLength >= 0 && !header.isEmpty() && !tag.isEmpty(); }
    bool operator==(const EnvelopeStamp &other) const
    {
        return textLength == other.textLength && header == other.header && tag == other.tag;
    }
};

// Writes the envelope of json through append piece by piece, without a
// copy of the whole text, its blob or its envelope; stamp (when given)
// receives the new sealing's stamp. False with error set when protection
// failed or a write did.
bool writeJsonTextEnvelope(const QByteArray &json, const PrivateFileAppend &append, EnvelopeStamp *stamp,
                           QString *error = nullptr);

// A new text made from the stored one: head, then the stored text's bytes
// [keptBegin, keptEnd), then tail.
struct EnvelopeSplice
{
    QByteArray head;
    qint64 keptBegin = 0;
    qint64 keptEnd = 0;
    QByteArray tail;
};

enum class SpliceOutcome {
    Written,   // the stored envelope was the expected one, authenticated; the new one is written
    OtherText, // the stored bytes are not the expected sealing or do not authenticate
    Failed,    // protection or a write failed (error set)
};

// Reads the stored envelope (storedSize bytes, through read) piece by
// piece, decrypting and authenticating it, and writes the envelope of the
// spliced text through append as it goes: neither text is ever held whole.
// Only an envelope with the expected stamp is spliced; anything else ends
// early as OtherText. What was written is only good when the outcome is
// Written (a tag that fails is seen at the end). written receives the new
// stamp.
SpliceOutcome spliceJsonTextEnvelope(const std::function<qint64(char *data, qint64 size)> &read, qint64 storedSize,
                                     const EnvelopeStamp &expected, const EnvelopeSplice &splice,
                                     const PrivateFileAppend &append, EnvelopeStamp *written, QString *error = nullptr);
