#pragma once

#include <QString>

// A file name chosen in a save dialog, with ".pdf" added unless it already
// ends so (in any letter case). Every PDF export uses it.
QString withPdfSuffix(const QString &fileName);
