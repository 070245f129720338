#include "narration/OfflineNarrationGuide.h"

#include "narration/NarrationConstants.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool OfflineNarrationGuide::verifyCueFile(const QString &folder, const QJsonObject &entry,
                                          QString *absolutePath, QString *error)
{
    const QString relative = QDir::cleanPath(entry.value(narration::pathKey).toString());
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String("..")
        || relative.startsWith(QLatin1String("../")))
        return fail(error, narration::unsafePathError);

    const QString path = QFileInfo(QDir(folder).filePath(relative)).absoluteFilePath();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < narration::minimumClipBytes)
        return fail(error, narration::incompleteFileError);

    const QString expected = entry.value(narration::sha256Key).toString().toLower();
    if (expected.size() != narration::sha256HexLength)
        return fail(error, narration::checksumMissingError);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, narration::unreadableFileError);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return fail(error, narration::checksumMismatchError);
    if (QString::fromLatin1(hash.result().toHex()) != expected)
        return fail(error, narration::checksumMismatchError);

    if (absolutePath)
        *absolutePath = path;
    return true;
}
