#pragma once

#include <cmath>
#include <cstdint>

// The rounding rules of the system, used by name so that every call site says
// which one it means.

// The platform's Round: to nearest, halves to the even neighbour (banker's rounding).
inline int64_t RoundHalfEven(double value)
{
    return static_cast<int64_t>(std::nearbyint(value)); // default FE_TONEAREST mode
}

// Pixel lengths: to nearest, halves away from zero.
inline int64_t RoundHalfAway(double value)
{
    return static_cast<int64_t>(std::round(value));
}

// Towards zero.
inline int64_t Trunc(double value)
{
    return static_cast<int64_t>(std::trunc(value));
}

// number * numerator / denominator with a 64-bit intermediate product, rounded to
// nearest with halves away from zero; -1 when the denominator is 0.
inline int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    uint64_t p = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    uint64_t d = denominator < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(denominator))
                                 : static_cast<uint64_t>(denominator);
    uint64_t q = (p + d / 2) / d;
    int64_t result = negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return static_cast<int32_t>(result);
}
