#pragma once

#include <QByteArray>
#include <QString>

// Upper-case hex, two digits per byte, single spaces between bytes:
// {0x0a, 0xff} gives "0A FF". normalizeHexId (platform/HexId.h) turns it back
// into the compact form.
QString formatHexBytes(const QByteArray &bytes);
