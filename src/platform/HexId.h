#pragma once

#include <QString>

// Keeps only 0-9, A-F, a-f and upper-cases them: "aa-bb cc" gives "AABBCC".
// The one compact form of a packet signature, for the stored settings and the
// device link alike.
QString normalizeHexId(const QString &text);
