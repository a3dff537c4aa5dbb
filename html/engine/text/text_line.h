#pragma once

#include <cstdint>

// One line piece of a text run: the characters of the run's prepared text that lie on
// one line of the container's flow.
struct TTextLine
{
    int32_t Start = 0;    // 1-based position of the piece's first character
    int32_t Count = 0;    // characters the piece took (line feeds and blanks at a break excluded)
    int32_t Width = 0;    // the piece's width in pixels
    int32_t MaxWidth = 0; // the width that was free when the piece was placed
};
