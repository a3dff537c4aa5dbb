#pragma once

#include <cstdint>

// Opaque colours as ARGB values, the way computed styles and painted pixels read them.
inline constexpr uint32_t White = 0xFFFFFFFF;
inline constexpr uint32_t Red = 0xFFFF0000;
inline constexpr uint32_t Green = 0xFF008000;
inline constexpr uint32_t Lime = 0xFF00FF00;
inline constexpr uint32_t Blue = 0xFF0000FF;
inline constexpr uint32_t Black = 0xFF000000;
inline constexpr uint32_t Yellow = 0xFFFFFF00;
