#pragma once

#include <QByteArray>
#include <QString>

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

    // Whether a file owned by ownerId counts as this user's. The default
    // compares with the effective user id; tests replace it to stand for a
    // file of another user (root owns every file it makes). An empty check
    // restores the default.
    using OwnerCheck = std::function<bool(unsigned int ownerId)>;
    static void setKeyOwnerCheck(OwnerCheck check);
};
