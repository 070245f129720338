#include "device/core/HexSignature.h"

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

QString formatHexBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    static const char digits[] = "0123456789ABCDEF";
    QString result(bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar *out = result.data();
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar b = static_cast<uchar>(bytes.at(i));
        out[i * 3] = QLatin1Char(digits[b >> 4]);
        out[i * 3 + 1] = QLatin1Char(digits[b & 0x0F]);
    }
    return result;
}
