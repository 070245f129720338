#pragma once

#include <QByteArray>
#include <QString>

// "on" when the whole packet equals the ON signature, else "off" when it
// equals the OFF signature, else "unknown". Signatures may carry separators
// and lower-case digits; an empty signature never matches.
QString classifyStatusPacket(const QByteArray &packet, const QString &onSignature, const QString &offSignature);

// The same with both signatures already in the compact upper-case form that
// normalizeHexId gives; a caller that keeps them in that form saves their
// conversion per packet.
QString classifyCompactStatusPacket(const QByteArray &packet, const QString &onCompact, const QString &offCompact);
