#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

// Per-user data protection: authenticated encryption (XChaCha20-Poly1305)
// with a random 256-bit key kept in the per-user application data folder,
// outside the data root. The key is created once, atomically, by the first
// protect; an unprotect never creates or replaces it.
class DataProtection
{
public:
    // Encrypts plain into an opaque blob. Creates the key on first use.
    static bool protect(const QByteArray &plain, QByteArray *blob, QString *error = nullptr);
    // Decrypts a blob made by protect() with this user's key. A damaged,
    // truncated or foreign blob fails; it never yields garbage.
    static bool unprotect(const QByteArray &blob, QByteArray *plain, QString *error = nullptr);
    // True when blob was made by protect() with this user's key and is
    // intact; checks the authentication tag without decrypting.
    static bool verify(const QByteArray &blob, QString *error = nullptr);
    // Where the key lives: <per-user app data>/keys/data-protection.key.
    static QString keyFilePath();
    // Empty when the key file is absent or usable; else why it is refused
    // (not a regular file, another user's file, damaged). Lets a caller name
    // the reason behind a failed protect or unprotect.
    static QString keyFileProblem();
    // Removes the unfinished files a key creation killed before it finished
    // left beside the key file (under the name only this program makes,
    // UnfinishedFile), each logged; returns their paths. Only a file that
    // cannot be the only copy of a key goes: one that is not a whole key,
    // or one that has another name too (the key file it became). Nothing
    // else is touched (a person's "data-protection.key.backup" stays, and
    // the older shape of such names is only logged), and nothing while a
    // key is being made in another process.
    static QStringList clearUnplacedKeys();
    // A key file with a second name elsewhere (a hard link) is never
    // narrowed or used through it: once the leftovers of a key being made
    // are cleared, the key's name gets a file of its own with the same key
    // (unshareFile). Returns the operator's words naming the key and where
    // its other name is, which still opens the client data; empty when the
    // key has one name only or there is none.
    static QString keepKeyToItself();

    // Whether a file owned by ownerId counts as this user's. The default
    // compares with the effective user id; tests replace it to stand for a
    // file of another user (root owns every file it makes). An empty check
    // restores the default.
    using OwnerCheck = std::function<bool(unsigned int ownerId)>;
    static void setKeyOwnerCheck(OwnerCheck check);

    // Seals or opens one blob piece by piece, in place, so that a large
    // blob is never held whole: the same blob protect() makes and
    // unprotect() opens. A blob is its header (version byte and nonce), the
    // ciphertext, then the tag.
    class Stream
    {
    public:
        static constexpr std::size_t kHeaderBytes = 25;
        static constexpr std::size_t kTagBytes = 16;
        // Every piece but the last is a multiple of this many bytes.
        static constexpr std::size_t kBlockBytes = 64;

        Stream();
        ~Stream();
        Stream(const Stream &) = delete;
        Stream &operator=(const Stream &) = delete;

        // Sealing: reads this user's key (made on first use, as protect()
        // does) and draws a fresh nonce; header() then holds the blob's
        // first kHeaderBytes.
        bool startSealing(QString *error = nullptr);
        // Opening: header is the blob's first kHeaderBytes. Never makes a key.
        bool startOpening(const unsigned char *header, QString *error = nullptr);
        const unsigned char *header() const { return m_header; }

        // Encrypts (sealing) or decrypts (opening) size bytes in place.
        void process(unsigned char *data, std::size_t size);

        // Sealing: the tag of everything processed, kTagBytes to tag.
        void finishSealing(unsigned char *tag);
        // Opening: true when tag authenticates everything processed. What
        // process() gave before is only to be used once this is true.
        bool finishOpening(const unsigned char *tag, QString *error = nullptr);

    private:
        void start(bool sealing);
        void authenticate(const unsigned char *data, std::size_t size);
        void finalTag(unsigned char *tag);

        unsigned char m_header[kHeaderBytes] = {};
        unsigned char m_subkey[32] = {};
        unsigned char m_nonce[12] = {};
        alignas(16) unsigned char m_mac[256] = {}; // Poly1305 state
        unsigned long long m_length = 0;           // bytes processed
        bool m_sealing = false;
        bool m_started = false;
    };
};
