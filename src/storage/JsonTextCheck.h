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
