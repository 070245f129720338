#pragma once

#include <QByteArray>
#include <QString>

// "on" when the whole packet equals the ON signature, else "off" when it
// equals the OFF signature, else "unknown". Signatures may carry separators
// and lower-case digits; an empty signature never matches.
QString classifyStatusPacket(const QByteArray &packet, const QString &onSignature,
                             const QString &offSignature);
