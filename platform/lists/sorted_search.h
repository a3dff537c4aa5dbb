#pragma once

#include <cstdint>

// Binary search over Count sorted entries, CompareAt(i) comparing entry i with the key
// sought (negative: below it). Index becomes the first entry not below the key, so on
// success the first of equal entries; true when that entry equals the key.
template <class Compare>
bool FindFirstNotBelow(int32_t Count, Compare CompareAt, int32_t& Index)
{
    bool found = false;
    int32_t low = 0;
    int32_t high = Count - 1;
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int c = CompareAt(mid);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    Index = low;
    return found;
}
