#pragma once

#include <QString>

// The file name in the operator's Documents folder (the home folder when
// there is none): what a save dialog proposes, since the working directory
// of a desktop start may be the program's folder.
QString documentsFilePath(const QString &fileName);
