#pragma once

#include "platform/runtime/geometry.h"

// The size of the primary screen in pixels, what a window centres itself on; 0 x 0
// without a screen.
TSize PrimaryScreenSize();
