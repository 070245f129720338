/*
 * Filters text one character at a time without checking length: "0x1f" gives "01F", and text
 * without hex digits gives an empty string.
 */
#include "platform/HexId.h"

QString normalizeHexId(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const ushort c = ch.unicode();
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
            result.append(ch);
        else if (c >= 'a' && c <= 'f')
            result.append(QChar(c - 'a' + 'A'));
    }
    return result;
}
