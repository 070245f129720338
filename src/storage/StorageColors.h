#pragma once

// Colours the stored settings fall back to, by role. The theme and the
// workflow stepper read the same defaults from here.

namespace StorageColors {

// The branding colours a configuration without its own (or with an
// unreadable one) gets.
namespace branding {
inline constexpr char kDefaultBrand[] = "#3D8050";
inline constexpr char kDefaultAccent[] = "#6FA86E";
} // namespace branding

} // namespace StorageColors
