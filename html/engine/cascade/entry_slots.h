#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <tuple>

// Where a new entry goes in a small table of results kept during one walk of the
// cascade: the first slot from Next on whose entry nothing has taken yet (Taken == 0),
// else Next. A run of results of their own (rules naming one element) thus cycles
// through the untaken slots and leaves alone the results that their siblings keep taking.
template <class TEntries>
size_t UntakenSlot(const TEntries& Entries, size_t Next)
{
    for (size_t k = 0; k < Entries.size(); ++k) {
        const size_t i = (Next + k) % Entries.size();
        if (Entries[i].Taken == 0)
            return i;
    }
    return Next;
}

// The slots of such a table filled since it was last reset. Resetting empties those
// alone: a walk of the cascade over a small document (a hint, a cell of a grid) fills
// one or two slots, and emptying the whole table after each cost more than the walk.
class TFilledSlots
{
public:
    void Mark(size_t I) { fBits |= uint32_t(1) << I; }
    template <class TEntries>
    void Reset(TEntries& Entries)
    {
        static_assert(std::tuple_size_v<TEntries> <= 32);
        for (uint32_t bits = fBits; bits != 0; bits &= bits - 1)
            Entries[size_t(std::countr_zero(bits))] = typename TEntries::value_type();
        fBits = 0;
    }

private:
    uint32_t fBits = 0;
};
