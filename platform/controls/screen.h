#pragma once

#include <cstdint>
#include <functional>

// The height of the screen in pixels, asked of the window system (its primary screen).
// Hint placement reads it through this seam, so that tests can say how tall the screen
// is.
int32_t ScreenHeight();
// Replaces where the height comes from (empty: the window system); returns the previous
// source.
std::function<int32_t()> SetScreenHeightSource(std::function<int32_t()> Source);
