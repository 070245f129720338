#pragma once

// Names and texts of the platform layer.

namespace platform {

inline constexpr char kLoggingCategory[] = "vornexa.platform";

// Data protection key.
inline constexpr char kKeyRelativePath[] = "/keys/data-protection.key";
inline constexpr char kMsgKeyNotRegular[] = "The data protection key is not a regular file: %1";
inline constexpr char kMsgKeyForeignOwner[] = "The data protection key belongs to another user: %1";
inline constexpr char kMsgKeyDamaged[] = "The data protection key is damaged.";
inline constexpr char kMsgKeyCannotOpen[] = "Cannot open the data protection key: %1";
inline constexpr char kMsgKeyNarrowed[] =
    "The data protection key was readable by others; narrowed to owner-only access: %1";
inline constexpr char kMsgKeyCannotNarrow[] =
    "The data protection key is readable by others and could not be narrowed: %1";
inline constexpr char kMsgKeyFolderFailed[] = "Cannot create the key folder %1";
inline constexpr char kMsgKeyCreateFailed[] = "Cannot create the data protection key: %1";
inline constexpr char kMsgKeyWriteFailed[] = "Cannot write the data protection key: %1";
inline constexpr char kMsgKeyStoreFailed[] = "Cannot store the data protection key: %1";
inline constexpr char kMsgNoEncryptionLibrary[] = "The encryption library is not available.";
inline constexpr char kMsgUnknownBlobForm[] = "The protected data is not in a known form.";
inline constexpr char kMsgNoKey[] = "No data protection key exists for this user.";
inline constexpr char kMsgKeyNotCreated[] = "The data protection key could not be created.";
inline constexpr char kMsgEncryptionFailed[] = "Encryption failed.";
inline constexpr char kMsgBlobDamaged[] = "The protected data is damaged or was protected with another key.";
inline constexpr char kMsgKeyFolderNotSynced[] = "Could not sync the key folder %s";

} // namespace platform

// Names of the platform layer: its logging categories (each name is the tag
// its lines show).
namespace PlatformConstants {

inline constexpr char kLogCategoryKeyring[] = "Keyring";
inline constexpr char kLogCategoryDataProtection[] = "Data protection";

} // namespace PlatformConstants
