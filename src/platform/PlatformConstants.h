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
inline constexpr char kMsgKeyNarrowed[] = "The data protection key was readable by others; narrowed to owner-only access: %1";
inline constexpr char kMsgKeyCannotNarrow[] = "The data protection key is readable by others and could not be narrowed: %1";

} // namespace platform
