#pragma once

// Named colours of the workspace's own painting. A picture never writes a
// colour inline: it names it here once.

#include <QColor>
#include <QRgb>

namespace WorkspaceColors {

// Welcome picture: the pale ground from left to right, the fade that blends
// a photograph on the right into it, the shade under the texts, the texts and
// the "ready" badge with its dot.
inline constexpr QRgb kWelcomeBase = 0xFFEDF5EB;
inline constexpr QRgb kWelcomeGroundLeft = 0xFFF7FAF4;
inline constexpr QRgb kWelcomeGroundMiddle = 0xFFE8F1E5;
inline constexpr QRgb kWelcomeGroundRight = 0xFFD9E8D7;
inline constexpr QRgb kWelcomePhotoFadeFrom = qRgba(232, 241, 229, 255);
inline constexpr QRgb kWelcomePhotoFadeTo = qRgba(232, 241, 229, 0);
inline constexpr QRgb kWelcomeShadeTop = qRgba(28, 70, 39, 0);
inline constexpr QRgb kWelcomeShadeMiddle = qRgba(28, 70, 39, 105);
inline constexpr QRgb kWelcomeShadeBottom = qRgba(20, 54, 30, 225);
inline constexpr QRgb kWelcomeTitle = 0xFFFFFFFF;
inline constexpr QRgb kWelcomeSubtitle = 0xFFE1EEE0;
inline constexpr QRgb kWelcomeBadge = qRgba(255, 255, 255, 232);
inline constexpr QRgb kWelcomeBadgeDot = 0xFF4E965F;
inline constexpr QRgb kWelcomeBadgeText = 0xFF31503A;

} // namespace WorkspaceColors
