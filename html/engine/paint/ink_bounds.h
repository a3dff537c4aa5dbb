#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class TElement;

// The children of a long container, indexed by the reach of their paint so that painting
// finds the run of children that can touch the view by a binary search. A child painting
// may not pass by counts as reaching everywhere.
struct TChildInk
{
    std::vector<int32_t> MaxBottom; // the lowest reach of the children 0..i
    std::vector<int32_t> MinTop;    // the highest reach of the children i..end
    int32_t Origin = -1;            // a child that painting may pass by: it tells the frame's place
};

struct TInkIndex
{
    std::unordered_map<const TElement*, TChildInk> Children;
};

// Containers with fewer children are scanned child by child.
inline constexpr int32_t InkIndexedChildren = 32;
