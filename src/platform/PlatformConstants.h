#pragma once

// Names of the platform layer: its logging category, the place of the data
// protection key and the theme's opt-out property. Its messages are written
// where they are said.

namespace platform {

inline constexpr char kLoggingCategory[] = "vornexa.platform";

// Data protection key.
inline constexpr char kKeyRelativePath[] = "/keys/data-protection.key";

// The dynamic property by which a widget, or its window, keeps its own style
// sheet, margins and minimum size from the theme's polisher. Every area that
// sets it, and the polisher that reads it, takes this one spelling.
inline constexpr char kPreserveLocalThemeProperty[] = "preserveLocalTheme";

// The outline font that draws a client's emoji on paper (fonts-symbola): the
// PDF writer embeds outline glyphs only, so the colour emoji font the screen
// takes them from would print nothing.
inline constexpr char kPaperEmojiFontFamily[] = "Symbola";

} // namespace platform

// Names of the platform layer: its logging categories (each name is the tag
// its lines show).
namespace PlatformConstants {

inline constexpr char kLogCategoryKeyring[] = "Keyring";
inline constexpr char kLogCategoryDataProtection[] = "Data protection";

} // namespace PlatformConstants
