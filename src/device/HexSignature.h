#pragma once

#include <QByteArray>
#include <QString>

// Keeps only 0-9, A-F, a-f and upper-cases them: "aa-bb cc" gives "AABBCC".
QString normalizeHexId(const QString &text);
