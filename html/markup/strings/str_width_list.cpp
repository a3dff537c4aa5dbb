/*
 * Stores measured widths in an open-addressed table whose keys lie in one character block. Add
 * takes a hash the caller has computed and a key known to be missing, appends the characters and
 * fills a slot; Grow rehashes from those characters. Single keys leave only during a rehash, so a
 * free slot ends a search.
 */
#include "html/markup/strings/str_width_list.h"

uint64_t TStrWidthList::Hash(QStringView s)
{
    uint64_t h = HashStart;
    for (const QChar c : s)
        h = HashStep(h, c.unicode());
    return h;
}

void TStrWidthList::Clear()
{
    fSlots.clear();
    fChars.clear();
    fCount = 0;
}

void TStrWidthList::Add(QStringView s, uint64_t Hash, float w)
{
    // Slots address the characters with 32 bits: a list that would outgrow them starts
    // again (it is a cache).
    if (fChars.size() + size_t(s.size()) >= FreeSlot)
        Clear();
    // At 64 slots the 33rd key gives 2 * 33 = 66, so the table doubles to 128.
    if (2 * (fCount + 1) > fSlots.size())
        Grow();
    const size_t mask = fSlots.size() - 1;
    size_t i = SlotOf(Hash) & mask;
    // Looks at the same 32 slots as Find; a key placed farther on would never be found.
    for (size_t probe = 0; fSlots[i].Offset != FreeSlot; ++probe, i = (i + 1) & mask)
        if (probe + 1 >= MaxProbes)
            return;
    TSlot& slot = fSlots[i];
    slot.Key = uint32_t(Hash >> 32);
    slot.Offset = uint32_t(fChars.size());
    slot.Length = uint32_t(s.size());
    slot.Width = w;
    fChars.insert(fChars.end(), s.utf16(), s.utf16() + s.size());
    ++fCount;
}

void TStrWidthList::Grow()
{
    std::vector<TSlot> old = std::move(fSlots);
    fSlots.assign(old.empty() ? 64 : 2 * old.size(), TSlot());
    const size_t mask = fSlots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.Offset == FreeSlot)
            continue;
        // A key farther than MaxProbes from its own slot is dropped.
        const QStringView key(fChars.data() + slot.Offset, qsizetype(slot.Length));
        size_t i = SlotOf(Hash(key)) & mask;
        size_t probe = 0;
        for (; probe < MaxProbes && fSlots[i].Offset != FreeSlot; ++probe)
            i = (i + 1) & mask;
        if (probe < MaxProbes)
            fSlots[i] = slot;
        else
            --fCount;
    }
}
