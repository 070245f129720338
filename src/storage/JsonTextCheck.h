#pragma once

#include <QByteArray>
#include <QString>

// Whether text is one JSON object or array (RFC 8259, UTF-8, nested at most
// as deep as the toolkit's parser takes; like that parser it lets control
// characters and unknown escapes in strings pass), checked in one pass without
// building a document: for a large stored text that is edited as text, a
// parsed copy would hold several times its size. On false, reason names the
// byte offset of the first fault.
bool isJsonText(const QByteArray &text, QString *reason = nullptr);

// A key that one object of a JSON text holds twice: the toolkit's parser
// keeps only the last, so a file with one would be rewritten with less
// than it held.
struct DuplicateJsonKey
{
    QString path;           // the key, after the keys of the objects around it ("wellness_device.vorn")
    qint64 firstOffset = 0; // bytes into the text where each occurrence begins
    qint64 secondOffset = 0;
};

// Finds the first key that an object of text (valid JSON, as the toolkit's
// parser read it) holds twice; false when every object's keys differ. Keys
// are compared as the parser reads them (escapes decoded).
bool findDuplicateJsonKey(const QByteArray &text, DuplicateJsonKey *found);

// The line and column (both from 1, the column in bytes) of offset in text.
void jsonTextPlace(const QByteArray &text, qint64 offset, int *line, int *column);
