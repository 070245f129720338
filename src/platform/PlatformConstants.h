#pragma once

// Names of the platform layer: its logging category and the place of the
// data protection key. Its messages are written where they are said.

namespace platform {

inline constexpr char kLoggingCategory[] = "vornexa.platform";

// Data protection key.
inline constexpr char kKeyRelativePath[] = "/keys/data-protection.key";

} // namespace platform

// Names of the platform layer: its logging categories (each name is the tag
// its lines show).
namespace PlatformConstants {

inline constexpr char kLogCategoryKeyring[] = "Keyring";
inline constexpr char kLogCategoryDataProtection[] = "Data protection";

} // namespace PlatformConstants
