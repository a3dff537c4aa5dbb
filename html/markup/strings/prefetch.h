#pragma once

#include <cstddef>
#include <cstdint>

// Asks the memory for the cache lines of Bytes bytes at Start, without waiting for them
// (a hint: nothing is read, and an address that is not mapped is no fault). No bytes may
// still ask for the line at Start: a test for them here led g++ 12 to drop the
// prefetches of every caller.
inline void PrefetchBytes(const void* Start, size_t Bytes)
{
    constexpr uintptr_t Line = 64;
    const auto start = reinterpret_cast<uintptr_t>(Start);
    for (uintptr_t line = start & ~(Line - 1); line < start + Bytes; line += Line)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
