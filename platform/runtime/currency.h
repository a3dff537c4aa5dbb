#pragma once

#include "platform/runtime/rounding.h"

#include <compare>
#include <cstdint>

// The platform's Currency: a signed 64-bit fixed-point number with four decimal places
// (the stored integer is the value times 10,000). Sums are exact; halving rounds to the
// nearest 1/10,000 with halves to even, as the platform's conversion from a quotient does.
class TCurrency
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr TCurrency() = default;
    constexpr TCurrency(int32_t whole) // NOLINT: whole numbers convert implicitly
        : fRaw(int64_t(whole) * Scale)
    {
    }

    static constexpr TCurrency FromRaw(int64_t raw)
    {
        TCurrency c;
        c.fRaw = raw;
        return c;
    }
    // The nearest Currency value; halves to even.
    static TCurrency FromDouble(double value) { return FromRaw(RoundHalfEven(value * Scale)); }

    constexpr int64_t Raw() const { return fRaw; }
    constexpr double ToDouble() const { return double(fRaw) / Scale; }

    friend constexpr TCurrency operator+(TCurrency a, TCurrency b) { return FromRaw(a.fRaw + b.fRaw); }
    friend constexpr TCurrency operator-(TCurrency a, TCurrency b) { return FromRaw(a.fRaw - b.fRaw); }
    friend constexpr bool operator==(TCurrency, TCurrency) = default;
    friend constexpr auto operator<=>(TCurrency, TCurrency) = default;

    // (a + b) / 2 in Currency precision.
    static constexpr TCurrency Midpoint(TCurrency a, TCurrency b)
    {
        const int64_t sum = a.fRaw + b.fRaw;
        int64_t half = sum / 2; // towards zero
        const int64_t rest = sum - half * 2; // -1, 0 or 1
        if (rest != 0 && (half & 1) != 0)
            half += rest; // an odd quotient with a remainder of one half goes to the even neighbour
        return FromRaw(half);
    }

private:
    int64_t fRaw = 0;
};
