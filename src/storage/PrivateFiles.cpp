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
    for (int i = 1; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            continue;
        current += QLatin1Char('/') + parts.at(i);
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) == 0) {
            // Exactly owner-only, whatever the umask; folders that were
            // already there keep the mode their owner gave them.
            ::chmod(native.constData(), 0700);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    struct stat st;
    return ::stat(QFile::encodeName(absolute).constData(), &st) == 0 && S_ISDIR(st.st_mode);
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
