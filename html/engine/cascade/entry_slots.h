#pragma once

#include <cstddef>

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
