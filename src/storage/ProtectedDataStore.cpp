#include "storage/ProtectedDataStore.h"

#include "platform/DataProtection.h"
#include "platform/PrivateFolders.h"
#include "platform/StoredTimeText.h"
#include "platform/UnfinishedFile.h"
#include "storage/Base64.h"
#include "storage/CompactEnvelopeFile.h"
#include "storage/JsonTextCheck.h"
#include "storage/PrivateFiles.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/RegularDataFile.h"
#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"
#include "storage/StoredDataKeyCheck.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMsgUnknownFormatKept[] =
    "The existing data is stored in a format this version does not know (%1); it was not overwritten.";
constexpr char kMsgCannotReadBeforeBackup[] = "Could not read the existing data in %1 before backup: %2";
constexpr char kMsgCannotOpenData[] = "Could not open protected data file %1: %2";
constexpr char kMsgCannotCommitTo[] = "Could not safely commit protected data to %1: %2";
constexpr char kMsgInvalidWrite[] = "Invalid protected data write request.";
constexpr char kMsgUnsafeName[] = "Unsafe data file name.";

using namespace storage;

QMutex &protectedStoreMutex()
{
    static QMutex mutex;
    return mutex;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}


QString cleanedVariablePath(const char *name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return {};
    // Decoded as the system's file names are, so the folder is the one the
    // bytes name (start-up refuses a value that does not decode).
    return QDir::cleanPath(QDir::fromNativeSeparators(QFile::decodeName(value)));
}

QString cannotCreateDataDirectory(const QString &path, const QString &why)
{
    return QString::fromUtf8("Could not create protected data directory: %1 (%2)").arg(path, why);
}

bool ensureDataDirectory(const QString &path, QString *error)
{
    int reason = 0;
    if (makePrivateFolder(path, &reason))
        return true;
    const QString why = whyNoPrivateFolder(path);
    setError(error,
             cannotCreateDataDirectory(path, why.isEmpty() ? QString::fromLocal8Bit(std::strerror(reason)) : why));
    return false;
}

bool commitProtectedWith(const QString &path, const std::function<bool(const PrivateFileAppend &)> &produce,
                         const std::function<bool()> &beforeCommit, QString *error)
{
    if (!ensureDataDirectory(QFileInfo(path).absolutePath(), error))
        return false;
    QString fileError;
    switch (commitPrivateFileWith(path, produce, beforeCommit, &fileError)) {
    case PrivateCommitResult::Committed: return true;
    case PrivateCommitResult::OpenFailed:
        setError(error, QString::fromUtf8(kMsgCannotOpenData).arg(path, fileError));
        return false;
    case PrivateCommitResult::WriteFailed: break;
    }
    // Left empty when the producer or the step before the commit declined:
    // they gave their own reason.
    if (!fileError.isEmpty())
        setError(error, QString::fromUtf8(kMsgCannotCommitTo).arg(path, fileError));
    return false;
}

bool commitProtectedBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!ensureDataDirectory(QFileInfo(path).absolutePath(), error))
        return false;
    QString fileError;
    switch (commitPrivateFile(path, bytes, &fileError)) {
    case PrivateCommitResult::Committed: return true;
    case PrivateCommitResult::OpenFailed:
        setError(error, QString::fromUtf8(kMsgCannotOpenData).arg(path, fileError));
        return false;
    case PrivateCommitResult::WriteFailed: break;
    }
    setError(error, QString::fromUtf8(kMsgCannotCommitTo).arg(path, fileError));
    return false;
}

// One backup of a data file, ranked by the time stamp in its name (not by
// its modification time: a backup that is a second name of the data file
// carries the data file's time, and a copy the time it was made).
struct Backup
{
    QString path;
    QString stamp;   // yyyyMMdd-HHmmss-zzz, sorts as text
    qint64 sequence; // the "-n" after a stamp the clock did not move past
};

bool newerBackup(const Backup &a, const Backup &b)
{
    if (a.stamp != b.stamp)
        return a.stamp > b.stamp;
    return a.sequence > b.sequence;
}

// The backups of base in folder, newest first. Files without a stamp in
// their name are not backups of this store and are never touched.
std::vector<Backup> listBackups(const QString &folder, const QString &base)
{
    static const QRegularExpression stampPattern{QString::fromUtf8(kBackupStampPattern)};
    const QString head = base + QLatin1Char('.');
    const QString tail = QStringLiteral(".json");
    std::vector<Backup> backups;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.size() <= head.size() + tail.size() || !name.startsWith(head) || !name.endsWith(tail))
            continue;
        // An older version wrote the stamp in the locale's digits: read in
        // plain digits, it ranks with the others and its backup is pruned.
        const QString middle = withPlainDigits(name.mid(head.size(), name.size() - head.size() - tail.size()));
        const QRegularExpressionMatch match = stampPattern.match(middle);
        if (!match.hasMatch())
            continue;
        backups.push_back({folder + QLatin1Char('/') + name, middle.left(kBackupStampLength),
                           match.captured(1).isEmpty() ? 0 : match.captured(1).toLongLong()});
    }
    std::sort(backups.begin(), backups.end(), newerBackup);
    return backups;
}

// A folder the program prunes, opened as itself: a folder of this user,
// never a link to one elsewhere (a linked cache or backups folder leads to
// a person's own files). -1 with why (empty when it is missing) otherwise.
int openOwnFolder(const QString &folder, QString *why)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int reason = errno;
        struct stat entry;
        if (reason == ENOENT)
            *why = QString();
        else if (::lstat(QFile::encodeName(folder).constData(), &entry) == 0 && S_ISLNK(entry.st_mode))
            *why = QStringLiteral("it is a link to %1").arg(QFileInfo(folder).symLinkTarget());
        else
            *why = QString::fromLocal8Bit(std::strerror(reason));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        *why = QStringLiteral("it belongs to %1").arg(userDescription(st.st_uid));
        ::close(fd);
        return -1;
    }
    return fd;
}

// A regular file of this user in the open folder, looked at without
// following a link: the only kind pruning may remove.
bool ownRegularFileAt(int folderFd, const QString &name, struct stat *st)
{
    return ::fstatat(folderFd, QFile::encodeName(name).constData(), st, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(st->st_mode) && st->st_uid == ::geteuid();
}

// Whether a backup is one this store made: its name's stamp is the time it
// was made, and the last change of the file (made, narrowed, or the data
// file it was a second name of replaced) came within minutes of it. A copy
// a person put there under such a name, restored or kept by hand, changed
// when it was put there.
bool madeWhenNamed(const Backup &backup, const struct stat &st)
{
    const QDateTime stamped = storedTimeFromText(backup.stamp, QLatin1String(kBackupStampFormat), Qt::UTC);
    if (!stamped.isValid())
        return false;
    const qint64 changedMs = qint64(st.st_ctim.tv_sec) * 1000 + st.st_ctim.tv_nsec / 1000000;
    const qint64 afterMs = changedMs - stamped.toMSecsSinceEpoch();
    return afterMs >= -kBackupStampSlackMs && afterMs <= kBackupChangedWithinMs;
}

bool removeInFolder(int folderFd, const QString &name)
{
    return ::unlinkat(folderFd, QFile::encodeName(name).constData(), 0) == 0;
}

// Keeps the newest keep backups of base that this store made; older ones of
// its own are removed, each logged. A link, another user's file and a copy
// a person put there under a backup's name are never removed, nor anything
// in a backups folder that is a link or another user's.
void pruneBackups(const QString &folder, const QString &base, int keep)
{
    QString why;
    const int fd = openOwnFolder(folder, &why);
    if (fd < 0) {
        if (!why.isEmpty())
            qCInfo(lcPrivateFiles).noquote()
                << QStringLiteral("Left the backups in %1 as they are: %2.").arg(folder, why);
        return;
    }
    const std::vector<Backup> backups = listBackups(folder, base);
    int own = 0;
    for (const Backup &backup : backups) {
        const QString name = QFileInfo(backup.path).fileName();
        struct stat st;
        if (!ownRegularFileAt(fd, name, &st) || !madeWhenNamed(backup, st))
            continue;
        if (++own <= std::max(keep, 0))
            continue;
        if (removeInFolder(fd, name))
            qCInfo(lcPrivateFiles).noquote()
                << QStringLiteral("Removed the backup %1: only the newest %2 of %3 are kept.")
                       .arg(name, QString::number(keep), base);
        else
            qCWarning(lcPrivateFiles).noquote() << QStringLiteral("Could not remove the backup %1 (%2).")
                                                       .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);
}

QString backupPathFor(const QString &folder, const QString &base, const QString &stamp, qint64 sequence)
{
    QString name = base + QLatin1Char('.') + stamp;
    if (sequence > 0)
        name += QLatin1Char('-') + QString::number(sequence);
    return folder + QLatin1Char('/') + name + QStringLiteral(".json");
}

// A name for the new backup that ranks above every existing one. Two saves
// within one millisecond would share a stamp: the later one waits for the
// next millisecond. A clock that stands still or was set back gets the
// newest stamp with the next sequence number, so the newest backup always
// ranks first.
QString freshBackupPath(const QString &folder, const QString &base, const Backup *newest)
{
    for (int attempt = 0; attempt < kBackupNameAttempts; ++attempt) {
        const QString stamp = storedTimeText(QDateTime::currentDateTimeUtc(), QLatin1String(kBackupStampFormat));
        if (newest && stamp < newest->stamp)
            break;
        if (!newest || stamp > newest->stamp) {
            const QString candidate = backupPathFor(folder, base, stamp, 0);
            if (!QFileInfo::exists(candidate))
                return candidate;
        }
        QThread::usleep(500);
    }
    const QString stamp =
        newest ? newest->stamp : storedTimeText(QDateTime::currentDateTimeUtc(), QLatin1String(kBackupStampFormat));
    qint64 sequence = newest ? newest->sequence : 0;
    QString candidate;
    do
        candidate = backupPathFor(folder, base, stamp, ++sequence);
    while (QFileInfo::exists(candidate));
    return candidate;
}

// The stamp an envelope's bytes name, read from the two ends of the open
// file: its header after the prefix, its tag before the suffix.
bool peekStamp(QFile *file, EnvelopeStamp *stamp)
{
    using Stream = DataProtection::Stream;
    const qint64 prefixSize = qint64(sizeof(kEnvelopePrefix) - 1);
    const qint64 suffixSize = qint64(sizeof(kEnvelopeSuffix) - 1);
    const qint64 payloadSize = file->size() - prefixSize - suffixSize;
    // The header's characters come first; at least one more group of four
    // holds text or tag.
    const qint64 headerChars = qint64((Stream::kHeaderBytes + 2) / 3 * 4);
    if (payloadSize < headerChars + 4 || payloadSize % 4 != 0)
        return false;
    char ends[4];
    if (file->read(prefixSize) != QByteArray(kEnvelopePrefix) || !file->seek(file->size() - suffixSize - 2)
        || file->read(ends, 4) != 4 || std::memcmp(ends + 2, kEnvelopeSuffix, std::size_t(suffixSize)) != 0)
        return false;
    const qint64 padding = ends[1] != '=' ? 0 : ends[0] == '=' ? 2 : 1;
    const qint64 blobSize = payloadSize / 4 * 3 - padding;
    const qint64 textLength = blobSize - qint64(Stream::kHeaderBytes + Stream::kTagBytes);
    if (textLength < 0)
        return false;

    unsigned char decoded[(Stream::kHeaderBytes + Stream::kTagBytes + 6) / 3 * 3 + 3];
    QByteArray chars(int(headerChars), Qt::Uninitialized);
    if (!file->seek(prefixSize) || file->read(chars.data(), headerChars) != headerChars
        || decodeBase64Piece(chars.constData(), std::size_t(headerChars), decoded, false) < 0)
        return false;
    const QByteArray header(reinterpret_cast<const char *>(decoded), int(Stream::kHeaderBytes));
    // The tag is the blob's last bytes: decoded from the group of four that
    // holds its first byte to the end of the payload.
    const qint64 tagAt = blobSize - qint64(Stream::kTagBytes);
    const qint64 groupAt = tagAt / 3 * 4;
    const qint64 tailChars = payloadSize - groupAt;
    chars.resize(int(tailChars));
    if (!file->seek(prefixSize + groupAt) || file->read(chars.data(), tailChars) != tailChars)
        return false;
    const std::ptrdiff_t got = decodeBase64Piece(chars.constData(), std::size_t(tailChars), decoded, true);
    const qint64 skip = tagAt - groupAt / 4 * 3;
    if (got < 0 || qint64(got) < skip + qint64(Stream::kTagBytes))
        return false;
    stamp->header = header;
    stamp->tag = QByteArray(reinterpret_cast<const char *>(decoded + skip), int(Stream::kTagBytes));
    stamp->textLength = textLength;
    return true;
}

// What a file's identity says about its content: the same device, inode,
// size, modification and change time mean the same bytes (any write or
// rename changes the change time, which no program can set back).
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified
    { };
    struct timespec changed
    { };
};

FileIdentity identityOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool sameIdentity(const FileIdentity &a, const FileIdentity &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec
           && a.modified.tv_nsec == b.modified.tv_nsec && a.changed.tv_sec == b.changed.tv_sec
           && a.changed.tv_nsec == b.changed.tv_nsec;
}

// The envelopes this process committed or opened and authenticated, with
// the key they were made or opened with. A data file that still has the
// identity it had then holds a valid envelope of this user: its check
// before the next backup needs no read of its bytes. Guarded by the
// store's mutex.
struct CommittedEnvelope
{
    FileIdentity file;
    FileIdentity key;
    EnvelopeStamp stamp; // invalid when not known
};

QHash<QString, CommittedEnvelope> &committedEnvelopes()
{
    static QHash<QString, CommittedEnvelope> committed;
    return committed;
}

bool statIdentity(const QString &path, FileIdentity *identity)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *identity = identityOf(st);
    return true;
}

void rememberCommit(const QString &path)
{
    CommittedEnvelope entry;
    QFile committed(path);
    if (committed.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        peekStamp(&committed, &entry.stamp);
    if (statIdentity(path, &entry.file) && statIdentity(DataProtection::keyFilePath(), &entry.key))
        committedEnvelopes().insert(path, entry);
    else
        committedEnvelopes().remove(path);
}

// The file open as data (whose stat is given) authenticated under this
// user's key just now.
void rememberAuthenticated(const QString &path, const struct stat &data, const EnvelopeStamp &stamp)
{
    CommittedEnvelope entry;
    entry.file = identityOf(data);
    entry.stamp = stamp;
    if (statIdentity(DataProtection::keyFilePath(), &entry.key))
        committedEnvelopes().insert(path, entry);
    else
        committedEnvelopes().remove(path);
}

// stamp (when given) receives the known file's stamp, which may be
// invalid.
bool stillKnownGood(const QString &path, const struct stat &data, EnvelopeStamp *stamp)
{
    const auto found = committedEnvelopes().constFind(path);
    if (found == committedEnvelopes().constEnd() || !sameIdentity(found->file, identityOf(data)))
        return false;
    FileIdentity key;
    if (!statIdentity(DataProtection::keyFilePath(), &key) || !sameIdentity(found->key, key))
        return false;
    *stamp = found->stamp;
    return true;
}

// The stored bytes of the open data file, read on first need; read counts
// what the backup read of the data file.
class StoredBytes
{
public:
    StoredBytes(QFile *file, qint64 *read)
        : m_file(file)
        , m_readBytes(read)
    { }
    const QByteArray &bytes()
    {
        if (!m_read) {
            m_file->seek(0);
            m_bytes = m_file->readAll();
            *m_readBytes += m_bytes.size();
            m_read = true;
        }
        return m_bytes;
    }

private:
    QFile *m_file;
    qint64 *m_readBytes;
    QByteArray m_bytes;
    bool m_read = false;
};

// True when the files at a and b hold the same bytes (their sizes are
// equal). Stops at the first difference: two envelopes differ in their
// first bytes (the nonce), so telling them apart reads one chunk each.
// readOfA counts the bytes read of a.
bool sameBytes(QFile *a, const QString &b, qint64 *readOfA)
{
    QFile other;
    if (openRegularFile(b, &other, nullptr) != StoredOpen::Opened || !a->seek(0))
        return false;
    std::vector<char> left(kCompareChunkBytes), right(kCompareChunkBytes);
    for (;;) {
        const qint64 got = a->read(left.data(), kCompareChunkBytes);
        *readOfA += std::max<qint64>(got, 0);
        const qint64 gotOther = other.read(right.data(), kCompareChunkBytes);
        if (got != gotOther || got < 0)
            return false;
        if (got == 0)
            return true;
        if (std::memcmp(left.data(), right.data(), std::size_t(got)) != 0)
            return false;
    }
}

// Whether the newest backup already holds what the data file holds: the
// same file (a second name of it, left by a save that failed after its
// backup) or the same bytes. Another copy would only push out history. The
// inode test decides without reading either file; for a data file whose
// stamp is known, the backup's two ends tell another sealing apart without
// reading the data file.
bool newestBackupHolds(const Backup &newest, QFile *data, const struct stat &dataStat, const EnvelopeStamp &dataStamp,
                       qint64 *readOfData)
{
    struct stat st;
    if (::lstat(QFile::encodeName(newest.path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_dev == dataStat.st_dev && st.st_ino == dataStat.st_ino)
        return true;
    if (st.st_size != dataStat.st_size)
        return false;
    if (dataStamp.isValid()) {
        QFile backup;
        EnvelopeStamp backupStamp;
        if (openRegularFile(newest.path, &backup, nullptr) == StoredOpen::Opened && peekStamp(&backup, &backupStamp)
            && !(backupStamp == dataStamp))
            return false;
    }
    return sameBytes(data, newest.path, readOfData);
}

// A second name for the open data file: the file itself, not a symbolic
// link that leads to it, so a data file that is a link is backed up by its
// target's content.
bool linkBackup(int fd, const QString &backupPath)
{
    const QByteArray source = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const QByteArray target = QFile::encodeName(backupPath);
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) != 0)
        return false;
    if (::chmod(target.constData(), 0600) != 0) {
        ::unlink(target.constData());
        return false;
    }
    return true;
}

// Refuses to replace stored bytes that this version cannot read back.
bool storedBytesMayBeReplaced(const QByteArray &bytes, QString *error)
{
    const ParsedStore parsed = classifyStoredBytes(bytes);
    if (parsed.form == StoredForm::Invalid) {
        setError(error, QString::fromUtf8("The existing data is invalid JSON; it was not overwritten."));
        return false;
    }
    if (parsed.form == StoredForm::UnknownFormat) {
        setError(error, QString::fromUtf8(kMsgUnknownFormatKept).arg(parsed.formatName));
        return false;
    }
    // An envelope that does not open here (another user's key, a damaged
    // blob) is kept as it is: replacing it would give up data that may
    // still be recovered with the right key. Checking the tag is enough.
    if (parsed.form == StoredForm::Envelope && (!parsed.blobDecoded || !DataProtection::verify(parsed.blob))) {
        setError(error, withKeyProblem(kMsgCannotUnlock));
        return false;
    }
    return true;
}

// The debug line of one backup: how much of the stored file it read.
void logBackupRead(const QString &path, qint64 read, qint64 size)
{
    qCDebug(lcProtectedData).noquote() << QStringLiteral("Backup of %1 read %2 of its %3 bytes")
                                              .arg(QFileInfo(path).fileName(), QString::number(read),
                                                   QString::number(size));
}

bool backupProtectedFile(const QString &path, QString *error)
{
    QFile file;
    struct stat dataStat;
    QString openError;
    switch (openDataFile(path, &file, &openError, &dataStat)) {
    case StoredOpen::Missing: return true;
    case StoredOpen::NotRegular: setError(error, openError); return false;
    case StoredOpen::Failed:
        setError(error, QString::fromUtf8(kMsgCannotReadBeforeBackup).arg(path, openError));
        return false;
    case StoredOpen::Opened: break;
    }
    qint64 read = 0;
    StoredBytes stored(&file, &read);
    // A file this process wrote, or opened and authenticated, and that has
    // not changed since, is known to be a valid envelope of this user: it
    // is kept without reading it again.
    EnvelopeStamp knownStamp;
    if (!stillKnownGood(path, dataStat, &knownStamp) && !storedBytesMayBeReplaced(stored.bytes(), error))
        return false;

    const QString folder = dataRootPath() + QLatin1String(kBackupsFolderName);
    if (!ensureDataDirectory(folder, error))
        return false;
    const QString base = QFileInfo(path).completeBaseName();
    const std::vector<Backup> backups = listBackups(folder, base);
    const Backup *newest = backups.empty() ? nullptr : &backups.front();
    // A save that failed after its backup left the data file as it was; its
    // backup already keeps that content.
    if (newest && newestBackupHolds(*newest, &file, dataStat, knownStamp, &read)) {
        logBackupRead(path, read, qint64(dataStat.st_size));
        return true;
    }
    const QString backupPath = freshBackupPath(folder, base, newest);
    // The data file is only ever replaced by renaming a new file over it,
    // never changed in place, so a second name for the stored file is an
    // exact and lasting copy of its bytes. Where links are not possible the
    // bytes are written out.
    if (!linkBackup(file.handle(), backupPath) && !commitProtectedBytes(backupPath, stored.bytes(), error))
        return false;
    file.close();
    pruneBackups(folder, base, kBackupsKept);
    logBackupRead(path, read, qint64(dataStat.st_size));
    return true;
}

// Reads a legacy candidate; true when it is usable. An envelope is taken
// byte for byte, and only when it opens with this user's key.
bool readLegacyCandidate(const QString &path, QByteArray *storedBytes)
{
    QFile file;
    if (openRegularFile(path, &file, nullptr) != StoredOpen::Opened)
        return false;
    const QByteArray bytes = file.readAll();
    const ParsedStore parsed = classifyStoredBytes(bytes);
    switch (parsed.form) {
    case StoredForm::Invalid:
    case StoredForm::UnknownFormat: return false;
    case StoredForm::Envelope: {
        QString unlockError;
        if (unprotectJsonDocument(bytes, &unlockError).isNull())
            return false;
        *storedBytes = bytes;
        return true;
    }
    case StoredForm::Plain: break;
    }
    QString protectError;
    const QByteArray envelope = protectJsonDocument(parsed.plainDocument, &protectError);
    *storedBytes = envelope;
    return true;
}

// A save without backup still never replaces a file in a format this
// version does not know, nor one it cannot read to tell.
bool formatIsKnown(const QString &path, QString *error)
{
    QFile file;
    QString openError;
    switch (openDataFile(path, &file, &openError)) {
    case StoredOpen::NotRegular: setError(error, openError); return false;
    case StoredOpen::Missing: return true;
    case StoredOpen::Failed:
        setError(error, QString::fromUtf8("Could not read the existing data in %1, so it was not overwritten: %2")
                            .arg(path, openError));
        return false;
    case StoredOpen::Opened: break;
    }
    const ParsedStore parsed = classifyStoredBytes(file.readAll());
    if (parsed.form != StoredForm::UnknownFormat)
        return true;
    setError(error, QString::fromUtf8(kMsgUnknownFormatKept).arg(parsed.formatName));
    return false;
}


} // namespace

QString dataRootPath()
{
    const QString fromEnvironment = cleanedVariablePath(kDataRootVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String(kDataFolderName);
}

QString dataFilePath(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return {};
    return dataRootPath() + QLatin1Char('/') + name;
}

namespace {

// The stored bytes of a data file: false with the error for an unsafe name
// or a file that cannot be read, false without an error when there is no
// file. Called with the store's mutex held.
bool readStoredFile(const QString &name, QByteArray *bytes, QString *error)
{
    const QString path = dataFilePath(name);
    if (path.isEmpty()) {
        setError(error, QString::fromUtf8(kMsgUnsafeName));
        return false;
    }
    QFile file;
    QString openError;
    switch (openDataFile(path, &file, &openError)) {
    case StoredOpen::Missing: return false;
    case StoredOpen::NotRegular: setError(error, openError); return false;
    case StoredOpen::Failed:
        setError(error, QString::fromUtf8("Could not read protected data in %1: %2").arg(path, openError));
        return false;
    case StoredOpen::Opened: break;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

namespace {

// The unfinished copies beside a data file (under the name only this
// program makes) that hold a whole document. Called with the store's mutex
// held.
QStringList wholeCopiesBeside(const QString &path)
{
    const QFileInfo data(path);
    QStringList copies;
    const QStringList names = QDir(data.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (UnfinishedFile::fileOfUnfinishedWrite(name) != data.fileName())
            continue;
        const QString copy = data.absolutePath() + QLatin1Char('/') + name;
        struct stat st;
        QFile file;
        if (::lstat(QFile::encodeName(copy).constData(), &st) != 0 || st.st_uid != ::geteuid()
            || openRegularFile(copy, &file, nullptr) != StoredOpen::Opened)
            continue;
        if (!unprotectJsonDocument(file.readAll()).isNull())
            copies << copy;
    }
    return copies;
}

// A data file that is missing while a whole copy of it is left beside it
// (a save killed before it put its file in place, the file then removed)
// is never made anew from nothing: the copy may be all that is left.
bool missingFileMayBeMade(const QString &path, QString *error)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT)
        return true;
    const QStringList copies = wholeCopiesBeside(path);
    if (copies.isEmpty())
        return true;
    setError(error, QString::fromUtf8("%1 is missing, and %2 beside it holds what was saved before. Nothing was saved, "
                                      "so that nothing of it is lost: put that copy back as %3 (or move it away), "
                                      "then save again.")
                        .arg(path, QFileInfo(copies.first()).fileName(), QFileInfo(path).fileName()));
    return false;
}

} // namespace

QJsonDocument loadProtectedJson(const QString &name, QString *error)
{
    QMutexLocker lock(&protectedStoreMutex());
    QByteArray bytes;
    if (!readStoredFile(name, &bytes, error))
        return {};
    return unprotectJsonDocument(std::move(bytes), error);
}

namespace {

// Backs up (or checks) the present file and commits the envelope in its
// place. Called with the store's mutex held.
bool commitEnvelope(const QString &path, const QByteArray &bytes, QString *error, bool backupFirst)
{
    // The backup comes before the replacement, so a crash between the two
    // still leaves the previous content in a backup.
    if (backupFirst ? !backupProtectedFile(path, error) : !formatIsKnown(path, error))
        return false;
    if (!commitProtectedBytes(path, bytes, error))
        return false;
    rememberCommit(path);
    return true;
}

} // namespace

bool saveProtectedJson(const QString &name, const QJsonDocument &document, QString *error, bool backupFirst)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString path = dataFilePath(name);
    if (path.isEmpty() || document.isNull()) {
        setError(error, QString::fromUtf8(kMsgInvalidWrite));
        return false;
    }
    if (!mayReplaceAt(path, error) || !missingFileMayBeMade(path, error) || !mayProtect(dataRootPath(), error))
        return false;
    // Protected first: a save that cannot protect leaves no backup behind.
    const QByteArray bytes = protectJsonDocument(document, error);
    if (bytes.isEmpty())
        return false;
    return commitEnvelope(path, bytes, error, backupFirst);
}


QByteArray loadProtectedText(const QString &name, QString *error, EnvelopeStamp *stamp)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString path = dataFilePath(name);
    if (path.isEmpty()) {
        setError(error, QString::fromUtf8(kMsgUnsafeName));
        return {};
    }
    {
        QFile file;
        QByteArray text;
        struct stat opened;
        EnvelopeStamp found;
        if (openDataFile(path, &file, nullptr, &opened) == StoredOpen::Opened
            && openCompactEnvelope(&file, &text, &found)) {
            // Authenticated: the next backup of this very file need not
            // read it again.
            rememberAuthenticated(path, opened, found);
            // The caller edits this text and saves it back: text that is not
            // JSON would be taken for an empty store and replaced.
            QString reason;
            if (!isJsonText(text, &reason)) {
                setError(error, QString::fromUtf8(kMsgDecryptedDamaged).arg(reason));
                return {};
            }
            if (stamp)
                *stamp = found;
            return text;
        }
    }
    QByteArray bytes;
    if (!readStoredFile(name, &bytes, error))
        return {};
    return unprotectJsonText(std::move(bytes), error);
}

bool peekProtectedStamp(const QString &name, EnvelopeStamp *stamp)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString path = dataFilePath(name);
    QFile file;
    return !path.isEmpty() && openRegularFile(path, &file, nullptr) == StoredOpen::Opened && peekStamp(&file, stamp);
}

bool saveProtectedText(const QString &name, QByteArray &&json, QString *error, bool backupFirst, EnvelopeStamp *written)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString path = dataFilePath(name);
    const QByteArray text = std::move(json);
    if (path.isEmpty() || text.isEmpty()) {
        setError(error, QString::fromUtf8(kMsgInvalidWrite));
        return false;
    }
    if (!mayReplaceAt(path, error) || !missingFileMayBeMade(path, error) || !mayProtect(dataRootPath(), error))
        return false;
    // The envelope is made straight into the new file, piece by piece; the
    // backup (or the format check) comes once it is complete, before the
    // file replaces the stored one: a save that cannot protect leaves no
    // backup behind.
    EnvelopeStamp stamp;
    const auto produce = [&](const PrivateFileAppend &append) {
        return writeJsonTextEnvelope(text, append, &stamp, error);
    };
    const auto beforeCommit = [&]() {
        return backupFirst ? backupProtectedFile(path, error) : formatIsKnown(path, error);
    };
    if (!commitProtectedWith(path, produce, beforeCommit, error))
        return false;
    rememberCommit(path);
    if (written)
        *written = stamp;
    return true;
}

SpliceSaveResult spliceProtectedText(const QString &name, const EnvelopeStamp &expected, const EnvelopeSplice &splice,
                                     EnvelopeStamp *written, QString *error)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString path = dataFilePath(name);
    if (path.isEmpty()) {
        setError(error, QString::fromUtf8(kMsgUnsafeName));
        return SpliceSaveResult::Failed;
    }
    if (!expected.isValid())
        return SpliceSaveResult::OtherText;
    if (!mayReplaceAt(path, error))
        return SpliceSaveResult::Failed;
    QFile stored;
    struct stat storedStat;
    if (openDataFile(path, &stored, nullptr, &storedStat) != StoredOpen::Opened)
        return SpliceSaveResult::OtherText;

    SpliceOutcome outcome = SpliceOutcome::OtherText;
    EnvelopeStamp stamp;
    const auto read = [&stored](char *data, qint64 size) { return stored.read(data, size); };
    const auto produce = [&](const PrivateFileAppend &append) {
        outcome = spliceJsonTextEnvelope(read, qint64(storedStat.st_size), expected, splice, append, &stamp, error);
        return outcome == SpliceOutcome::Written;
    };
    // The file read is still the one at the data file's name (no other
    // program put another there meanwhile), then it is backed up. It has
    // just been opened and authenticated here, under the store's lock: the
    // backup keeps it without reading and decoding it a second time.
    const auto beforeCommit = [&]() {
        FileIdentity now;
        if (!statIdentity(path, &now) || !sameIdentity(now, identityOf(storedStat))) {
            outcome = SpliceOutcome::OtherText;
            return false;
        }
        if (outcome == SpliceOutcome::Written)
            rememberAuthenticated(path, storedStat, expected);
        return backupProtectedFile(path, error);
    };
    QString commitError;
    if (commitProtectedWith(path, produce, beforeCommit, &commitError)) {
        rememberCommit(path);
        if (written)
            *written = stamp;
        return SpliceSaveResult::Saved;
    }
    if (outcome == SpliceOutcome::OtherText)
        return SpliceSaveResult::OtherText;
    if (!commitError.isEmpty())
        setError(error, commitError);
    return SpliceSaveResult::Failed;
}

QStringList legacyDataFolders()
{
    QStringList folders;
    const QString legacyRoot = cleanedVariablePath(kLegacyDataRootVariable);
    if (!legacyRoot.isEmpty())
        folders << legacyRoot;
    folders << QCoreApplication::applicationDirPath() + QLatin1String(kLegacyAssetFolder)
            << QDir::currentPath() + QLatin1String(kLegacyAssetFolder);
    return folders;
}

bool prepareProtectedStorage(QString *error)
{
    return prepareProtectedStorageFrom(legacyDataFolders(), error);
}

bool prepareProtectedStorageFrom(const QStringList &legacyFolders, QString *error)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString root = dataRootPath();
    if (!ensureDataDirectory(root, error))
        return false;
    // Before the migration, which may protect and so make a key, and before
    // anything is made: a start refused for a lost key changes nothing.
    if (!checkKeyAgainstStoredData(root, error))
        return false;
    if (!ensureDataDirectory(root + QLatin1String(kBackupsFolderName), error))
        return false;

    for (const char *legacyName : kLegacyDataFiles) {
        const QString name = QString::fromLatin1(legacyName);
        const QString target = dataFilePath(name);
        struct stat st;
        if (::lstat(QFile::encodeName(target).constData(), &st) == 0)
            continue;
        QByteArray stored;
        bool found = false;
        for (const QString &folder : legacyFolders) {
            if (readLegacyCandidate(folder + QLatin1Char('/') + name, &stored)) {
                found = true;
                break;
            }
        }
        if (!found)
            continue;
        if (stored.isEmpty()) {
            setError(error, QString::fromUtf8(kMsgCannotProtect));
            return false;
        }
        if (!commitProtectedBytes(target, stored, error))
            return false;
    }
    return true;
}

bool checkDataProtectionKey(QString *error)
{
    QMutexLocker lock(&protectedStoreMutex());
    return checkKeyAgainstStoredData(dataRootPath(), error);
}

bool checkProtectedStorage(QString *error)
{
    QMutexLocker lock(&protectedStoreMutex());
    const QString root = dataRootPath();
    // The key first: a key that cannot open the data is the cause to tell.
    if (!checkKeyAgainstStoredData(root, error))
        return false;
    for (const QString &folder : {root, root + QLatin1String(kBackupsFolderName)}) {
        const QString why = whyNoPrivateFolder(folder);
        if (!why.isEmpty()) {
            setError(error, cannotCreateDataDirectory(folder, why));
            return false;
        }
    }
    return true;
}

void pruneCacheFiles(const QString &subfolder, int days, qint64 maxBytes, const QStringList &ownNames)
{
    const int cut = std::max(subfolder.lastIndexOf(QLatin1Char('/')), subfolder.lastIndexOf(QLatin1Char('\\')));
    const QString leaf = subfolder.mid(cut + 1);
    // Only a folder inside the cache: never the cache itself or its parent.
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/') + leaf;
    // Never through a link: a cache folder that leads to a person's pictures
    // or recordings is left as it is.
    QString why;
    const int fd = openOwnFolder(folder, &why);
    if (fd < 0) {
        if (!why.isEmpty())
            qCInfo(lcPrivateFiles).noquote()
                << QStringLiteral("Left the cache folder %1 as it is: %2.").arg(folder, why);
        return;
    }
    // The program's own names only, and of them regular files of this user:
    // a person's notes or recordings kept beside them, a link, a folder or
    // another user's file in the cache is not the program's to remove.
    struct CacheFile
    {
        QString name;
        qint64 size;
        qint64 modifiedMs;
    };
    std::vector<CacheFile> files;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        struct stat st;
        if (!ownNames.contains(name) || !ownRegularFileAt(fd, name, &st))
            continue;
        files.push_back({name, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000});
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const CacheFile &a, const CacheFile &b) { return a.modifiedMs > b.modifiedMs; });
    const qint64 cutoffMs = QDateTime::currentDateTimeUtc().addDays(-std::max(days, 1)).toMSecsSinceEpoch();
    qint64 kept = 0;
    for (const CacheFile &file : files) {
        const bool tooOld = file.modifiedMs < cutoffMs;
        const bool overBudget = maxBytes > 0 && kept + file.size > maxBytes;
        if (!tooOld && !overBudget) {
            kept += file.size;
            continue;
        }
        if (removeInFolder(fd, file.name))
            qCInfo(lcPrivateFiles).noquote()
                << (tooOld ? QStringLiteral("Removed %1 from the cache folder %2: older than %3 days.")
                                 .arg(file.name, folder, QString::number(std::max(days, 1)))
                           : QStringLiteral("Removed %1 from the cache folder %2: over its %3 bytes.")
                                 .arg(file.name, folder, QString::number(maxBytes)));
    }
    ::close(fd);
}
