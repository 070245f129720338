#pragma once

#include <QByteArray>

class QFile;
struct EnvelopeStamp;

// The text of an envelope in the compact form this store writes, opened
// piece by piece straight into one buffer of the text's size: a large file
// costs its text once, not its stored bytes, its blob and its text as
// well. Without text the envelope is only authenticated, holding no more
// than a piece of it. False for anything else, including an envelope that does not
// open: the caller then reads the file the general way, which names the
// fault.
bool openCompactEnvelope(QFile *file, QByteArray *text, EnvelopeStamp *stamp);
