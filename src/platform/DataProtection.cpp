#include "platform/DataProtection.h"

#include "platform/PlatformConstants.h"
#include "platform/PlatformLogging.h"
#include "platform/PrivateFolders.h"
#include "platform/UnfinishedFile.h"
#include "platform/UnfinishedWriteSweep.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platform;

// Blob layout: one version byte, the nonce, then ciphertext with its tag.
constexpr unsigned char kBlobVersion = 1;
constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kHeaderBytes = 1 + kNonceBytes;

// Bound as associated data together with the version byte, so a blob made
// for any other purpose does not open here.
constexpr char kDescription[] = "Halcyrentix protected client data";

// Failures said from more than one place below.
constexpr char kMsgKeyNotRegular[] = "The data protection key is not a regular file: %1";
constexpr char kMsgKeyDamaged[] = "The data protection key is damaged.";
constexpr char kMsgNoEncryptionLibrary[] = "The encryption library is not available.";
constexpr char kMsgBlobDamaged[] = "The protected data is damaged or was protected with another key.";

struct Key
{
    unsigned char bytes[kKeyBytes];
    Key() { std::memset(bytes, 0, sizeof bytes); }
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
};

void setError(QString *error, const QString &text)
{
    // Every failure passes here: logged with its text, never with key bytes.
    qCWarning(lcDataProtection).noquote() << text;
    if (error)
        *error = text;
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

DataProtection::OwnerCheck &ownerCheck()
{
    static DataProtection::OwnerCheck check;
    return check;
}

bool ownedByThisUser(uid_t owner)
{
    const DataProtection::OwnerCheck &check = ownerCheck();
    return check ? check(owner) : owner == ::geteuid();
}

// 0: key read; 1: no key file; -1: key file present but unusable. A key
// file is only trusted when it is a regular file of this user: anything
// else at that name may have been put there to make us encrypt with a key
// someone else knows. It is refused and left as it is.
int readKey(const QByteArray &path, Key *key, QString *error)
{
    // O_NONBLOCK: a FIFO at the key's name must not hang the program.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int openErrno = errno;
        if (openErrno == ENOENT)
            return 1;
        const QString file = QFile::decodeName(path);
        if (openErrno == ELOOP) // a symbolic link
            setError(error, QString::fromUtf8(kMsgKeyNotRegular).arg(file));
        else
            setError(error, QString::fromUtf8("Cannot open the data protection key: %1").arg(systemError(openErrno)));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, QString::fromUtf8(kMsgKeyNotRegular).arg(QFile::decodeName(path)));
        return -1;
    }
    if (!ownedByThisUser(st.st_uid)) {
        ::close(fd);
        setError(error,
                 QString::fromUtf8("The data protection key belongs to another user: %1").arg(QFile::decodeName(path)));
        return -1;
    }
    // A key with a second name elsewhere is the other name's file too:
    // narrowing it would narrow that one (keepKeyToItself gives the key a
    // file of its own at start).
    if ((st.st_mode & 077) != 0 && st.st_nlink <= 1) {
        // Our own key with group or other access (restored from a backup,
        // copied by hand): still ours, so narrow it and say so.
        if (::fchmod(fd, 0600) == 0)
            qCWarning(
                lcPlatform, "%s",
                qPrintable(QString::fromUtf8(
                               "The data protection key was readable by others; narrowed to owner-only access: %1")
                               .arg(QFile::decodeName(path))));
        else
            qCWarning(lcPlatform, "%s",
                      qPrintable(QString::fromUtf8(
                                     "The data protection key is readable by others and could not be narrowed: %1")
                                     .arg(QFile::decodeName(path))));
    }
    if (st.st_size != off_t(kKeyBytes)) {
        ::close(fd);
        setError(error, QString::fromUtf8(kMsgKeyDamaged));
        return -1;
    }
    size_t got = 0;
    while (got < kKeyBytes) {
        const ssize_t n = ::read(fd, key->bytes + got, kKeyBytes - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    if (got != kKeyBytes) {
        setError(error, QString::fromUtf8(kMsgKeyDamaged));
        return -1;
    }
    return 0;
}

// What an older version named the temporary file of a key creation: the
// key's name, a dot and what mkostemp() puts for "XXXXXX". A person's copy
// ("data-protection.key.backup", "data-protection.key.copy01") has the same
// shape, so such files are only logged, never removed.
constexpr char kOlderTemporaryPattern[] = "^%1\\.[A-Za-z0-9]{6}$";

// A lock on the key folder: shared while a key is being made, exclusive
// while unplaced temporary keys are cleared, so the clearing never takes
// the temporary file of a creation running now in another process. The
// system drops it when its holder dies.
class KeyFolderLock
{
public:
    KeyFolderLock(const QString &folder, int operation)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        int locked;
        do
            locked = ::flock(m_fd, operation);
        while (locked != 0 && errno == EINTR);
        m_held = locked == 0;
    }
    ~KeyFolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KeyFolderLock(const KeyFolderLock &) = delete;
    KeyFolderLock &operator=(const KeyFolderLock &) = delete;
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

// Creates the key once. A fresh key is written to a private file without a
// name (or, where the file system has no such files, under a name only this
// program makes) and then given the key's name; that never replaces an
// existing file, so of two racing processes one key wins and both read that
// one back. A creation killed half-way leaves no file at all, or at most
// one under the program's own name.
bool createKey(const QString &keyPath, QString *error)
{
    const QString folder = QFileInfo(keyPath).absolutePath();
    if (!makePrivateFolder(folder)) {
        setError(error, QString::fromUtf8("Cannot create the key folder %1").arg(folder));
        return false;
    }
    // Without the lock the key is still made; only the clearing of
    // leftovers could then meet its unfinished file.
    const KeyFolderLock creating(folder, LOCK_SH);

    Key fresh;
    randombytes_buf(fresh.bytes, kKeyBytes);

    UnfinishedFile file;
    int systemErrno = 0;
    if (!file.open(keyPath, &systemErrno)) {
        setError(error, QString::fromUtf8("Cannot create the data protection key: %1").arg(systemError(systemErrno)));
        return false;
    }
    if (!writeAll(file.descriptor(), fresh.bytes, kKeyBytes) || ::fsync(file.descriptor()) != 0) {
        systemErrno = errno;
        file.discard();
        setError(error, QString::fromUtf8("Cannot write the data protection key: %1").arg(systemError(systemErrno)));
        return false;
    }
    const bool placed = file.placeAsNew(keyPath, &systemErrno);
    if (!placed && systemErrno != EEXIST) {
        setError(error, QString::fromUtf8("Cannot store the data protection key: %1").arg(systemError(systemErrno)));
        return false;
    }
    // The key's bytes are on the disk; its name is only there once the
    // folder is. Without it a power loss could lose the key while files
    // encrypted with it survive.
    if (placed && !syncFolder(folder))
        qCWarning(lcPlatform, "Could not sync the key folder %s", qPrintable(folder));
    return true;
}

QByteArray associatedData()
{
    QByteArray ad;
    ad.append(char(kBlobVersion));
    ad.append(kDescription);
    return ad;
}

// Checks the blob's form and reads this user's key for it. Never creates a
// key: a blob can only be opened with a key that already exists.
// The key a new blob is sealed with: the stored one, or a new one when
// there is none yet.
bool readOrCreateSealingKey(Key *key, QString *error)
{
    const QString keyPath = DataProtection::keyFilePath();
    const QByteArray encodedKeyPath = QFile::encodeName(keyPath);
    int state = readKey(encodedKeyPath, key, error);
    if (state == 1) {
        if (!createKey(keyPath, error))
            return false;
        state = readKey(encodedKeyPath, key, error);
    }
    if (state != 0) {
        if (state == 1)
            setError(error, QString::fromUtf8("The data protection key could not be created."));
        return false;
    }
    return true;
}

bool openBlobKey(const QByteArray &blob, Key *key, QString *error)
{
    if (!sodiumReady()) {
        setError(error, QString::fromUtf8(kMsgNoEncryptionLibrary));
        return false;
    }
    if (size_t(blob.size()) < kHeaderBytes + kTagBytes || static_cast<unsigned char>(blob.at(0)) != kBlobVersion) {
        setError(error, QString::fromUtf8("The protected data is not in a known form."));
        return false;
    }
    const int state = readKey(QFile::encodeName(DataProtection::keyFilePath()), key, error);
    if (state != 0) {
        if (state == 1)
            setError(error, QString::fromUtf8("No data protection key exists for this user."));
        return false;
    }
    return true;
}

} // namespace

QString DataProtection::keyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String(kKeyRelativePath);
}

QString DataProtection::keyFileProblem()
{
    Key key;
    QString problem;
    if (readKey(QFile::encodeName(keyFilePath()), &key, &problem) < 0)
        return problem;
    return {};
}

QString DataProtection::keepKeyToItself()
{
    const QString keyPath = keyFilePath();
    struct stat st;
    if (::lstat(QFile::encodeName(keyPath).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1
        || !ownedByThisUser(st.st_uid))
        return {};
    // Not while a key is being made in another process.
    const KeyFolderLock unsharing(QFileInfo(keyPath).absolutePath(), LOCK_EX);
    quint64 inode = 0;
    QString reason;
    if (!unshareFile(keyPath, &inode, &reason))
        return QString::fromUtf8("The data protection key %1 has another name elsewhere (%2), through which it can "
                                 "be read or changed, and could not be given a file of its own (%3). Remove that "
                                 "other name unless it is a backup of the key you keep safe.")
            .arg(keyPath, otherNameText(inode), reason);
    qCWarning(lcPlatform, "The data protection key had another name elsewhere; it was given a file of its own.");
    return QString::fromUtf8("The data protection key %1 had another name elsewhere (%2). The key was given a file of "
                             "its own; the other name still holds a copy of it, which opens the client data: remove "
                             "it unless it is a backup of the key you keep safe.")
        .arg(keyPath, otherNameText(inode));
}

QStringList DataProtection::clearUnplacedKeys()
{
    const QFileInfo key(keyFilePath());
    const QString folder = key.absolutePath();
    if (!QFileInfo(folder).isDir())
        return {};
    const KeyFolderLock clearing(folder, LOCK_EX | LOCK_NB);
    if (!clearing.held())
        return {}; // a key is being made now: its unfinished file is not a leftover
    const QRegularExpression olderTemporaryName(
        QString::fromLatin1(kOlderTemporaryPattern).arg(QRegularExpression::escape(key.fileName())));
    using Sweep = UnfinishedWriteSweep;
    Sweep sweep;
    sweep.fileOf = [&key](const QString &written) { return written == key.fileName() ? written : QString(); };
    sweep.passedOver = [&folder, &olderTemporaryName](const QString &name, const QString &) {
        if (olderTemporaryName.match(name).hasMatch())
            qCInfo(lcDataProtection).noquote()
                << QString::fromUtf8("Left %1 as it is: it may be a copy of a key kept by hand.")
                       .arg(folder + QLatin1Char('/') + name);
    };
    sweep.ownedByThisUser = [](unsigned int owner) { return ownedByThisUser(owner); };
    // A whole key with no other name may be the only copy of a key: it
    // stays. One that is not whole never was a key, and one with another
    // name (the key file it became) is not the only copy.
    sweep.mayGo = [](const Sweep::Leftover &leftover, QString *) {
        return leftover.bytes != qint64(kKeyBytes) || leftover.links >= 2;
    };
    sweep.told = [](const Sweep::Leftover &leftover, Sweep::Outcome outcome, const QString &reason) {
        switch (outcome) {
        case Sweep::Outcome::Kept:
            qCWarning(lcDataProtection).noquote()
                << QString::fromUtf8("Left %1 as it is: a key creation did not finish, and it may be the only copy "
                                     "of a data protection key.")
                       .arg(leftover.path);
            break;
        case Sweep::Outcome::NotRemoved:
            qCWarning(lcDataProtection).noquote()
                << QString::fromUtf8("Could not remove the unplaced temporary key %1: %2").arg(leftover.path, reason);
            break;
        case Sweep::Outcome::Removed:
            qCInfo(lcDataProtection).noquote()
                << QString::fromUtf8("Removed a temporary key left by a key creation that did not finish: %1")
                       .arg(leftover.path);
            break;
        }
    };
    return sweep.clear(folder);
}

void DataProtection::setKeyOwnerCheck(OwnerCheck check)
{
    ownerCheck() = std::move(check);
}

bool DataProtection::protect(const QByteArray &plain, QByteArray *blob, QString *error)
{
    if (!blob || !sodiumReady()) {
        setError(error, QString::fromUtf8(kMsgNoEncryptionLibrary));
        return false;
    }
    Key key;
    if (!readOrCreateSealingKey(&key, error))
        return false;

    const QByteArray ad = associatedData();
    QByteArray out;
    out.resize(int(kHeaderBytes + size_t(plain.size()) + kTagBytes));
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    bytes[0] = kBlobVersion;
    randombytes_buf(bytes + 1, kNonceBytes);
    unsigned long long cipherLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_encrypt(
            bytes + kHeaderBytes, &cipherLength, reinterpret_cast<const unsigned char *>(plain.constData()),
            size_t(plain.size()), reinterpret_cast<const unsigned char *>(ad.constData()), size_t(ad.size()), nullptr,
            bytes + 1, key.bytes)
        != 0) {
        setError(error, QString::fromUtf8("Encryption failed."));
        return false;
    }
    out.resize(int(kHeaderBytes + cipherLength));
    *blob = std::move(out);
    return true;
}

bool DataProtection::unprotect(const QByteArray &blob, QByteArray *plain, QString *error)
{
    Key key;
    if (!plain || !openBlobKey(blob, &key, error))
        return false;
    const QByteArray ad = associatedData();
    const auto *bytes = reinterpret_cast<const unsigned char *>(blob.constData());
    const size_t cipherLength = size_t(blob.size()) - kHeaderBytes;
    QByteArray out;
    out.resize(int(cipherLength - kTagBytes));
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(out.data()), &plainLength, nullptr, bytes + kHeaderBytes, cipherLength,
            reinterpret_cast<const unsigned char *>(ad.constData()), size_t(ad.size()), bytes + 1, key.bytes)
        != 0) {
        setError(error, QString::fromUtf8(kMsgBlobDamaged));
        return false;
    }
    out.resize(int(plainLength));
    *plain = std::move(out);
    return true;
}

bool DataProtection::verify(const QByteArray &blob, QString *error)
{
    Key key;
    if (!openBlobKey(blob, &key, error))
        return false;
    // The tag of XChaCha20-Poly1305 (IETF construction): a subkey from
    // HChaCha20 over the first 16 nonce bytes, the Poly1305 key from the
    // first ChaCha20 block under the last 8 nonce bytes, and the MAC over
    // ad, padding, ciphertext, padding and both lengths.
    const auto *bytes = reinterpret_cast<const unsigned char *>(blob.constData());
    const unsigned char *nonce = bytes + 1;
    const unsigned char *cipher = bytes + kHeaderBytes;
    const size_t cipherLength = size_t(blob.size()) - kHeaderBytes - kTagBytes;
    const unsigned char *tag = cipher + cipherLength;

    unsigned char subkey[crypto_core_hchacha20_OUTPUTBYTES];
    crypto_core_hchacha20(subkey, nonce, key.bytes, nullptr);
    unsigned char shortNonce[crypto_stream_chacha20_ietf_NONCEBYTES] = {0};
    std::memcpy(shortNonce + 4, nonce + crypto_core_hchacha20_INPUTBYTES, 8);
    unsigned char macKey[crypto_onetimeauth_poly1305_KEYBYTES];
    crypto_stream_chacha20_ietf(macKey, sizeof macKey, shortNonce, subkey);
    sodium_memzero(subkey, sizeof subkey);

    const QByteArray ad = associatedData();
    static const unsigned char zeros[16] = {0};
    crypto_onetimeauth_poly1305_state state16;
    crypto_onetimeauth_poly1305_init(&state16, macKey);
    sodium_memzero(macKey, sizeof macKey);
    crypto_onetimeauth_poly1305_update(&state16, reinterpret_cast<const unsigned char *>(ad.constData()),
                                       size_t(ad.size()));
    crypto_onetimeauth_poly1305_update(&state16, zeros, (0x10 - size_t(ad.size())) & 0xf);
    crypto_onetimeauth_poly1305_update(&state16, cipher, cipherLength);
    crypto_onetimeauth_poly1305_update(&state16, zeros, (0x10 - cipherLength) & 0xf);
    unsigned char lengths[16];
    const uint64_t adLength = uint64_t(ad.size());
    const uint64_t ctLength = uint64_t(cipherLength);
    for (int i = 0; i < 8; ++i) {
        lengths[i] = static_cast<unsigned char>(adLength >> (8 * i));
        lengths[8 + i] = static_cast<unsigned char>(ctLength >> (8 * i));
    }
    crypto_onetimeauth_poly1305_update(&state16, lengths, sizeof lengths);
    unsigned char computed[crypto_onetimeauth_poly1305_BYTES];
    crypto_onetimeauth_poly1305_final(&state16, computed);
    sodium_memzero(&state16, sizeof state16);
    if (crypto_verify_16(computed, tag) != 0) {
        setError(error, QString::fromUtf8(kMsgBlobDamaged));
        return false;
    }
    return true;
}

namespace {

crypto_onetimeauth_poly1305_state *macState(unsigned char *bytes)
{
    static_assert(sizeof(crypto_onetimeauth_poly1305_state) <= 256, "Poly1305 state does not fit");
    return reinterpret_cast<crypto_onetimeauth_poly1305_state *>(bytes);
}

void addLength(unsigned char *out, unsigned long long value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

DataProtection::Stream::Stream() = default;

DataProtection::Stream::~Stream()
{
    sodium_memzero(m_subkey, sizeof m_subkey);
    sodium_memzero(m_mac, sizeof m_mac);
}

// XChaCha20-Poly1305 (IETF construction) as crypto_aead_xchacha20poly1305_
// ietf_encrypt computes it, in pieces: the subkey from HChaCha20 over the
// first 16 nonce bytes, the Poly1305 key from the first ChaCha20 block under
// the last 8, the text from block 1 on, and the MAC over the associated
// data, padding, ciphertext, padding and both lengths.
void DataProtection::Stream::start(bool sealing)
{
    static_assert(kHeaderBytes == ::kHeaderBytes && kTagBytes == ::kTagBytes, "blob layout");
    m_sealing = sealing;
    m_length = 0;
    m_started = true;
    std::memset(m_nonce, 0, sizeof m_nonce);
    std::memcpy(m_nonce + 4, m_header + 1 + crypto_core_hchacha20_INPUTBYTES, 8);
    unsigned char macKey[crypto_onetimeauth_poly1305_KEYBYTES];
    crypto_stream_chacha20_ietf(macKey, sizeof macKey, m_nonce, m_subkey);
    crypto_onetimeauth_poly1305_init(macState(m_mac), macKey);
    sodium_memzero(macKey, sizeof macKey);
    const QByteArray ad = associatedData();
    static const unsigned char zeros[16] = {0};
    crypto_onetimeauth_poly1305_update(macState(m_mac), reinterpret_cast<const unsigned char *>(ad.constData()),
                                       size_t(ad.size()));
    crypto_onetimeauth_poly1305_update(macState(m_mac), zeros, (0x10 - size_t(ad.size())) & 0xf);
}

bool DataProtection::Stream::startSealing(QString *error)
{
    m_started = false;
    if (!sodiumReady()) {
        setError(error, QString::fromUtf8(kMsgNoEncryptionLibrary));
        return false;
    }
    Key key;
    if (!readOrCreateSealingKey(&key, error))
        return false;
    m_header[0] = kBlobVersion;
    randombytes_buf(m_header + 1, kNonceBytes);
    crypto_core_hchacha20(m_subkey, m_header + 1, key.bytes, nullptr);
    start(true);
    return true;
}

bool DataProtection::Stream::startOpening(const unsigned char *header, QString *error)
{
    m_started = false;
    // The form check of openBlobKey() needs only the header and a length.
    const QByteArray probe =
        QByteArray(reinterpret_cast<const char *>(header), int(kHeaderBytes)) + QByteArray(int(kTagBytes), '\0');
    Key key;
    if (!openBlobKey(probe, &key, error))
        return false;
    std::memcpy(m_header, header, kHeaderBytes);
    crypto_core_hchacha20(m_subkey, m_header + 1, key.bytes, nullptr);
    start(false);
    return true;
}

void DataProtection::Stream::process(unsigned char *data, std::size_t size)
{
    if (!m_started || size == 0)
        return;
    if (!m_sealing)
        crypto_onetimeauth_poly1305_update(macState(m_mac), data, size);
    crypto_stream_chacha20_ietf_xor_ic(data, data, size, m_nonce, uint32_t(1 + m_length / kBlockBytes), m_subkey);
    if (m_sealing)
        crypto_onetimeauth_poly1305_update(macState(m_mac), data, size);
    m_length += size;
}

void DataProtection::Stream::finalTag(unsigned char *tag)
{
    static const unsigned char zeros[16] = {0};
    crypto_onetimeauth_poly1305_update(macState(m_mac), zeros, (0x10 - m_length) & 0xf);
    unsigned char lengths[16];
    addLength(lengths, static_cast<unsigned long long>(associatedData().size()));
    addLength(lengths + 8, m_length);
    crypto_onetimeauth_poly1305_update(macState(m_mac), lengths, sizeof lengths);
    crypto_onetimeauth_poly1305_final(macState(m_mac), tag);
    sodium_memzero(m_mac, sizeof m_mac);
    m_started = false;
}

void DataProtection::Stream::finishSealing(unsigned char *tag)
{
    if (!m_started || !m_sealing) {
        std::memset(tag, 0, kTagBytes);
        return;
    }
    finalTag(tag);
}

bool DataProtection::Stream::finishOpening(const unsigned char *tag, QString *error)
{
    if (!m_started || m_sealing) {
        setError(error, QString::fromUtf8(kMsgBlobDamaged));
        return false;
    }
    unsigned char computed[kTagBytes];
    finalTag(computed);
    if (crypto_verify_16(computed, tag) != 0) {
        setError(error, QString::fromUtf8(kMsgBlobDamaged));
        return false;
    }
    return true;
}
