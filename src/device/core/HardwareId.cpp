/*
 * Reads vendor and product ids out of free-form id text, compares two such texts by those two
 * numbers alone, and prints a pair back as text.
 */
#include "device/core/HardwareId.h"

#include <QRegularExpression>

bool parseVidPid(const QString &text, quint16 *vendorId, quint16 *productId)
{
    // With several PID groups after the VID the greedy gap takes the last one. "VID_5608&PID_0808"
    // and "vid:5608 pid:0808" both give 0x5608 and 0x0808.
    static const QRegularExpression pattern(QStringLiteral("VID[_:]([0-9A-F]{4}).*PID[_:]([0-9A-F]{4})"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool vendorOk = false;
    bool productOk = false;
    const uint vendor = match.captured(1).toUInt(&vendorOk, 16);
    const uint product = match.captured(2).toUInt(&productOk, 16);
    if (!vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF)
        return false;
    if (vendorId)
        *vendorId = static_cast<quint16>(vendor);
    if (productId)
        *productId = static_cast<quint16>(product);
    return true;
}

bool sameHardwareId(const QString &first, const QString &second)
{
    quint16 v1 = 0, p1 = 0, v2 = 0, p2 = 0;
    // Two texts that do not parse are not the same id, even when they are equal character for
    // character.
    return parseVidPid(first, &v1, &p1) && parseVidPid(second, &v2, &p2) && v1 == v2 && p1 == p2;
}

QString formatVidPid(quint16 vendorId, quint16 productId)
{
    return QStringLiteral("%1:%2")
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'))
        .toUpper();
}
