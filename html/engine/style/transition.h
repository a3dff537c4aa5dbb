#pragma once

#include "html/markup/css/animation.h" // TCSSTiming
#include "html/markup/strings/fast_string_list.h"

#include <cstdint>

// One declared transition of a style: its duration and timing, and the targets of the
// colour and number transitions started last under it.
struct TTransition
{
    TTransition(int32_t ATime, TCSSTiming ATiming) : Time(ATime), Timing(ATiming) {}

    int32_t Time = 0; // milliseconds
    uint32_t Color = 0;
    float Float = 0;
    TCSSTiming Timing = tmEase;
};

// Property name -> transition, sorted by name; owns the transitions.
using TTransitionList = TFastStringListOf<TTransition, true>;
