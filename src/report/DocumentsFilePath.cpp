#include "report/DocumentsFilePath.h"

#include <QDir>
#include <QStandardPaths>

QString documentsFilePath(const QString &fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(fileName);
}
