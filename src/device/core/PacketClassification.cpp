/*
 * Compares a raw packet with the ON and then the OFF signature digit by digit, without building
 * the packet's hex text.
 */
#include "device/core/PacketClassification.h"

#include "device/core/DeviceConstants.h"
#include "platform/HexId.h"

namespace {

// True when the packet's upper-case hex form equals the compact signature.
bool packetMatches(const QByteArray &packet, const QString &signature)
{
    // A 3-byte packet needs exactly 6 digits, so a packet that merely starts with the signature
    // does not match. The empty test keeps an empty packet from matching a signature that is not
    // set.
    if (signature.isEmpty() || signature.size() != packet.size() * 2)
        return false;
    static const char digits[] = "0123456789ABCDEF";
    const QChar *sig = signature.constData();
    for (int i = 0; i < packet.size(); ++i) {
        const uchar b = static_cast<uchar>(packet.at(i));
        // The comparison is exact: a lower-case digit or a separator in the signature fails here,
        // which is why classifyStatusPacket normalizes first.
        if (sig[i * 2].unicode() != ushort(digits[b >> 4]) || sig[i * 2 + 1].unicode() != ushort(digits[b & 0x0F]))
            return false;
    }
    return true;
}

} // namespace

QString classifyCompactStatusPacket(const QByteArray &packet, const QString &onCompact, const QString &offCompact)
{
    // Shared texts: a classification per packet allocates nothing.
    static const QString on = QString::fromUtf8(DeviceConstants::kStateOn);
    static const QString off = QString::fromUtf8(DeviceConstants::kStateOff);
    static const QString unknown = QString::fromUtf8(DeviceConstants::kStateUnknown);
    if (packetMatches(packet, onCompact))
        return on;
    if (packetMatches(packet, offCompact))
        return off;
    return unknown;
}

QString classifyStatusPacket(const QByteArray &packet, const QString &onSignature, const QString &offSignature)
{
    return classifyCompactStatusPacket(packet, normalizeHexId(onSignature), normalizeHexId(offSignature));
}
