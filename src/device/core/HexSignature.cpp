/*
 * Prints bytes as spaced hex text.
 */
#include "device/core/HexSignature.h"

QString formatHexBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    static const char digits[] = "0123456789ABCDEF";
    // Two bytes need 3 * 2 - 1 = 5 characters. The spaces are filled in here, so the loop writes
    // digits only.
    QString result(bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar *out = result.data();
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar b = static_cast<uchar>(bytes.at(i));
        out[i * 3] = QLatin1Char(digits[b >> 4]);
        out[i * 3 + 1] = QLatin1Char(digits[b & 0x0F]);
    }
    return result;
}
