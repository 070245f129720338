#pragma once

#include <QByteArray>
#include <QString>

// Keeps only 0-9, A-F, a-f and upper-cases them: "aa-bb cc" gives "AABBCC".
QString normalizeHexId(const QString &text);

// Upper-case hex, two digits per byte, single spaces between bytes:
// {0x0a, 0xff} gives "0A FF".
QString formatHexBytes(const QByteArray &bytes);
