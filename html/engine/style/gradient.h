#pragma once

#include "html/engine/style/measure.h"
#include "html/engine/style/style_enums.h"

#include <cstdint>
#include <vector>

class TCSSTokenSequence;

struct TGradientStop
{
    TMeasure Pos;
    uint32_t Color = 0; // ARGB
};

// A linear gradient: the side it starts from and its colour stops.
struct TGradient
{
    TGradientStart Start = gsTop;
    std::vector<TGradientStop> Colors;

    // Reads "linear-gradient(...)" with TS on the function token; the stops' lengths
    // belong to Style. Ends on the ")" (or at the end of the tokens).
    void Decode(TCSSTokenSequence& TS, TElementStyle* Style);
};

bool operator==(const TGradientStop& a, const TGradientStop& b);
bool operator==(const TGradient& a, const TGradient& b);
