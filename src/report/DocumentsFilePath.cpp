#include "report/DocumentsFilePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString documentsFolder()
{
    // The platform names a Documents folder even where none was made; a
    // dialog given a folder that does not exist opens in the working
    // directory instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString documentsFilePath(const QString &fileName)
{
    return QDir(documentsFolder()).filePath(fileName);
}
