#pragma once

#include <atomic>
#include <cstdint>

// The next number of a counter that threads share, never 0: callers keep 0 for "none",
// so a counter that wraps around skips it.
inline uint32_t NextSerialNumber(std::atomic<uint32_t>& Last)
{
    uint32_t number = ++Last;
    while (number == 0)
        number = ++Last;
    return number;
}
