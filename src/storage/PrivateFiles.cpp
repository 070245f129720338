#include "storage/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace {
constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

bool makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'));
    QString current;
    for (int i = 0; i < parts.size(); ++i) {
        if (i == 0) {
            current = parts.at(0); // empty: the root
            continue;
        }
        if (parts.at(i).isEmpty())
            continue;
        current += QLatin1Char('/') + parts.at(i);
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    const QByteArray native = QFile::encodeName(absolute);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & 07777) != 0700)
        ::chmod(native.constData(), 0700);
    return true;
}

PrivateCommitResult commitPrivateFile(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorString)
            *errorString = file.errorString();
        return PrivateCommitResult::OpenFailed;
    }
    // The temporary file is narrowed before any content reaches it.
    file.setPermissions(kOwnerReadWrite);
    const qint64 written = file.write(bytes);
    // Qt's commit can miss an error from the last buffered bytes: flush first.
    const bool ok = written == bytes.size() && file.flush() && file.error() == QFileDevice::NoError
        && file.commit();
    if (!ok) {
        if (errorString)
            *errorString = file.errorString();
        file.cancelWriting();
        return PrivateCommitResult::WriteFailed;
    }
    QFile::setPermissions(path, kOwnerReadWrite);
    return PrivateCommitResult::Committed;
}
