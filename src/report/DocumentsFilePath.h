#pragma once

#include <QString>

// The operator's Documents folder when it exists, else the home folder:
// where a save dialog opens. Never the working directory, which after a
// desktop start may be the program's folder.
QString documentsFolder();

// The file name in that folder: what a save dialog proposes.
QString documentsFilePath(const QString &fileName);
