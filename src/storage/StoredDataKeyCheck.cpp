#include "storage/StoredDataKeyCheck.h"

#include "platform/DataProtection.h"
#include "storage/CompactEnvelopeFile.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/RegularDataFile.h"
#include "storage/StorageConstants.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMsgKeyFileMissing[] = "The key file is missing.";

using namespace storage;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The regular files under the data root and its backups folder, smallest
// first: the cheapest to check come first. Anything else there is never
// opened by the key check; at a data file's name it stops start-up
// (storedEntriesAreFiles).
struct StoredFile
{
    QString path;
    qint64 size = 0;
};

// A folder whose content the key check cannot know: it cannot be listed,
// or it belongs to another user (what a restore run as another user
// leaves), so whatever it holds is not this user's to judge.
struct HiddenFolder
{
    QString path;
    QString why;
};

struct StoredListing
{
    std::vector<StoredFile> files;
    std::vector<HiddenFolder> hidden;
};

// Adds the regular files of one folder; a folder that is not there holds
// nothing. subfolders (when given) receives the folders in it (not the
// links to folders).
void listFolder(const QString &folder, StoredListing *listing, QStringList *subfolders = nullptr)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    const bool known = ::stat(native.constData(), &st) == 0;
    if (!known && (errno == ENOENT || errno == ENOTDIR))
        return;
    const auto notListed = [&](int reason) {
        listing->hidden.push_back({folder, QString::fromUtf8("this folder could not be listed (%1)")
                                               .arg(QString::fromLocal8Bit(std::strerror(reason)))});
    };
    DIR *dir = ::opendir(native.constData());
    if (!dir) {
        if (errno != ENOENT && errno != ENOTDIR)
            notListed(errno);
        return;
    }
    if (known && st.st_uid != ::geteuid())
        listing->hidden.push_back(
            {folder, QString::fromUtf8("this folder belongs to another user (user id %1)").arg(st.st_uid)});
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                notListed(errno);
            break;
        }
        struct stat file;
        if (::fstatat(::dirfd(dir), entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        if (S_ISREG(file.st_mode))
            listing->files.push_back({path, qint64(file.st_size)});
        else if (subfolders && S_ISDIR(file.st_mode) && std::strcmp(entry->d_name, ".") != 0
                 && std::strcmp(entry->d_name, "..") != 0)
            subfolders->append(path);
    }
    ::closedir(dir);
}

void sortSmallestFirst(StoredListing *listing)
{
    std::stable_sort(listing->files.begin(), listing->files.end(),
                     [](const StoredFile &a, const StoredFile &b) { return a.size < b.size; });
}

// The files the key is checked against: the data files and their backups.
StoredListing storedFiles(const QString &root)
{
    StoredListing listing;
    for (const QString &folder : {root, root + QLatin1String(kBackupsFolderName)})
        listFolder(folder, &listing);
    sortSmallestFirst(&listing);
    return listing;
}

// Everything under the data root, each folder at any depth (links are not
// followed): while the key is missing, protected data anywhere there (a
// "restored" folder of a restore, a copy kept by hand) forbids a new key,
// and so does a folder there that cannot be listed or belongs to another
// user.
StoredListing everythingStored(const QString &root)
{
    StoredListing listing;
    QStringList folders{root};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        QStringList subfolders;
        listFolder(folder, &listing, &subfolders);
        folders += subfolders;
    }
    sortSmallestFirst(&listing);
    return listing;
}

// What a stored file's head says; why receives the system's reason when
// it could not be read.
StoredHead headOf(const QString &path, QString *why)
{
    QFile file;
    switch (openRegularFile(path, &file, why)) {
    case StoredOpen::Missing:
    case StoredOpen::NotRegular: return StoredHead::Other;
    case StoredOpen::Failed: return StoredHead::Unreadable;
    case StoredOpen::Opened: break;
    }
    const StoredHead head = classifyStoredHead([&file](char *data, qint64 size) { return file.read(data, size); });
    if (head == StoredHead::Unreadable)
        setError(why, file.errorString());
    return head;
}

// Anything but a regular file where the store keeps its data files (a
// name ending in ".json"): a pipe would block the first read, a link would
// be written through, and a file with another name elsewhere would be
// narrowed and kept as a backup. Folders are left to the load that meets
// them.
bool storedEntriesAreFiles(const QString &root, QString *error)
{
    const QStringList names =
        QDir(root).entryList({QStringLiteral("*.json")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString path = root + QLatin1Char('/') + name;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (!S_ISREG(st.st_mode)) {
            setError(error, notARegularFile(path, st.st_mode));
            return false;
        }
        if (!hasOnlyItsOwnNames(path, st)) {
            setError(error, linkedElsewhere(path));
            return false;
        }
    }
    return true;
}

// Only a key that is not there at all is missing; anything else at its
// name (or a folder in the way) is a key that cannot be used, and the
// protection names why.
bool keyFileMissing()
{
    struct stat st;
    return ::lstat(QFile::encodeName(DataProtection::keyFilePath()).constData(), &st) != 0 && errno == ENOENT;
}

QString keyDoesNotOpen(const QString &envelope, const QString &reason)
{
    return QString::fromUtf8("The data protection key %1 cannot open the protected client data in %2: %3 No new key "
                             "was made; restore the "
                             "key file that belongs to this data.")
        .arg(DataProtection::keyFilePath(), envelope, reason);
}

// The first stored file, smallest first, that holds or may hold protected
// data while the key is missing: an envelope, or a file that cannot be
// read to tell; else the first folder whose content cannot be known.
// error names it and why no key may be made.
bool possiblyProtectedData(const StoredListing &listing, QString *error)
{
    for (const StoredFile &file : listing.files) {
        QString why;
        switch (headOf(file.path, &why)) {
        case StoredHead::Other: continue;
        case StoredHead::Envelope:
            setError(error, keyDoesNotOpen(file.path, QString::fromUtf8(kMsgKeyFileMissing)));
            return true;
        case StoredHead::Unreadable:
            setError(error, keyDoesNotOpen(file.path, QString::fromUtf8("The key file is missing, and this file could "
                                                                        "not be read (%1), so it may hold protected "
                                                                        "data.")
                                                          .arg(why)));
            return true;
        }
    }
    if (listing.hidden.empty())
        return false;
    const HiddenFolder &folder = listing.hidden.front();
    setError(error, keyDoesNotOpen(folder.path, QString::fromUtf8("The key file is missing, and %1, so it may hold "
                                                                  "protected data.")
                                                    .arg(folder.why)));
    return true;
}

} // namespace

bool checkKeyAgainstStoredData(const QString &root, QString *error)
{
    if (!storedEntriesAreFiles(root, error))
        return false;
    if (keyFileMissing())
        return !possiblyProtectedData(everythingStored(root), error);
    const StoredListing listing = storedFiles(root);
    const QString problem = DataProtection::keyFileProblem();
    // One envelope the key opens is enough; a damaged one does not decide.
    QString reason;
    QString firstChecked;
    for (const StoredFile &stored : listing.files) {
        if (headOf(stored.path, nullptr) != StoredHead::Envelope)
            continue;
        if (!problem.isEmpty()) {
            setError(error, keyDoesNotOpen(stored.path, problem));
            return false;
        }
        QFile file;
        if (openRegularFile(stored.path, &file, nullptr) != StoredOpen::Opened)
            continue;
        // The form this store writes is authenticated piece by piece; any
        // other form, or one that does not open, is read whole, which also
        // gives the reason.
        if (openCompactEnvelope(&file, nullptr, nullptr))
            return true;
        if (!file.seek(0))
            continue;
        const ParsedStore parsed = classifyStoredBytes(file.readAll());
        if (parsed.form != StoredForm::Envelope || !parsed.blobDecoded)
            continue;
        if (firstChecked.isEmpty())
            firstChecked = stored.path;
        if (DataProtection::verify(parsed.blob, &reason))
            return true;
    }
    if (firstChecked.isEmpty())
        return true; // nothing the key could be checked against
    setError(error, keyDoesNotOpen(firstChecked, reason));
    return false;
}

bool mayProtect(const QString &root, QString *error)
{
    if (!keyFileMissing())
        return true; // a key that cannot be used fails the protection itself
    return !possiblyProtectedData(everythingStored(root), error);
}
