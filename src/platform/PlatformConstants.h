#pragma once

// Names of the platform layer: its logging categories (each name is the tag
// its lines show).
namespace PlatformConstants {

inline constexpr char kLogCategoryKeyring[] = "Keyring";
inline constexpr char kLogCategoryDataProtection[] = "Data protection";

} // namespace PlatformConstants
