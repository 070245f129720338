#include "storage/UnfinishedWrites.h"

#include "platform/DataProtection.h"
#include "storage/AppConfigStore.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace storage;

// The file a temporary copy belongs to: its name without the dot and the
// six letters the atomic save puts after it; empty for any other name.
QString ownerOfCopy(const QString &name)
{
    const int ownerLength = name.size() - kSaveTemporaryLetters - 1;
    if (ownerLength < 1 || name.at(ownerLength) != QLatin1Char('.'))
        return {};
    for (int i = ownerLength + 1; i < name.size(); ++i) {
        const ushort c = name.at(i).unicode();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return {};
    }
    return name.left(ownerLength);
}

bool ownRegularFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Removes the copies beside the files of folder whose names accepted
// takes, each once opens says its file opens.
QStringList clearCopiesIn(const QString &folder, const std::function<bool(const QString &owner)> &accepted,
                          const std::function<bool(const QString &owner)> &opens)
{
    QStringList removed;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString owner = ownerOfCopy(name);
        if (owner.isEmpty() || !accepted(owner))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (!ownRegularFile(path) || !opens(owner))
            continue;
        if (::unlink(QFile::encodeName(path).constData()) != 0) {
            qCWarning(lcPrivateFiles).noquote() << QStringLiteral("Could not remove %1, left beside %2 by a save that "
                                                                  "did not finish (%3).")
                                                       .arg(name, owner, QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        qCInfo(lcPrivateFiles).noquote()
            << QStringLiteral("Removed %1, left beside %2 by a save that did not finish.").arg(name, owner);
        removed.append(path);
    }
    return removed;
}

} // namespace

QStringList clearUnfinishedWrites()
{
    // The key first: a temporary key is never needed once start-up has
    // checked the key against the stored data.
    QStringList removed = DataProtection::clearUnplacedKeys();
    // A data file opens when the store reads it whole: plain JSON, or an
    // envelope this user's key opens. Until then its copy may be all
    // that is left of it, and stays.
    removed += clearCopiesIn(
        dataRootPath(), [](const QString &owner) { return owner.endsWith(QLatin1String(kDataFileSuffix)); },
        [](const QString &owner) { return !loadProtectedText(owner).isEmpty(); });
    const QFileInfo config(appConfigFilePath());
    removed += clearCopiesIn(
        config.absolutePath(), [&config](const QString &owner) { return owner == config.fileName(); },
        [&config](const QString &) {
            QString error;
            readJsonObjectFile(config.absoluteFilePath(), &error);
            return error.isEmpty();
        });
    return removed;
}
