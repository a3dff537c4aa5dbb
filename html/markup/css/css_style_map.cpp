/*
 * Files selectors under lower-cased keys and finds them again through a hash index. AddSelector
 * hashes a key once, finds or appends its entry, and records the selector in that entry's List and
 * Filed and in fInOrder together. IndexLast points fSlots at the entries, and the lookups probe
 * those slots through IndexOf. Entries go only when Clear drops them all, so the indices stored in
 * the slots stay right.
 */
#include "html/markup/css/css_style_map.h"

#include "html/markup/css/css_style_sheet.h"
#include "html/markup/strings/case_fold.h"

#include <algorithm>
#include <bit>

TCSSStyleMap::TCSSStyleMap() = default;

TCSSStyleMap::~TCSSStyleMap() = default;

namespace {

// Copies the keys as they are now, so they must be worked out before s is filed. One key leaves
// Keys[1] at 0; of three, the first two are kept.
TFiledSelector Filed(TCSSSelector* s)
{
    TFiledSelector f{s, {}};
    const std::span<const size_t> keys = AncestorKeysOf(*s);
    std::copy_n(keys.begin(), std::min<size_t>(keys.size(), TFiledSelector::kKeys), f.Keys);
    return f;
}

} // namespace

int32_t TCSSStyleMap::IndexOf(QStringView Key, size_t Hash) const
{
    // Without slots fShift is 64, too wide a shift for SlotOf.
    if (fSlots.empty())
        return -1;
    const size_t mask = fSlots.size() - 1;
    for (size_t i = SlotOf(Hash); fSlots[i] != 0; i = (i + 1) & mask) {
        const TEntry& e = fEntries[fSlots[i] - 1];
        if (e.Hash == Hash && SameLowered(e.Key, Key))
            return int32_t(fSlots[i] - 1);
    }
    return -1;
}

void TCSSStyleMap::IndexLast()
{
    const auto place = [this](size_t index) {
        const size_t mask = fSlots.size() - 1;
        size_t i = SlotOf(fEntries[index].Hash);
        while (fSlots[i] != 0)
            i = (i + 1) & mask;
        fSlots[i] = uint32_t(index + 1);
    };
    if (fEntries.size() * 2 <= fSlots.size()) {
        place(fEntries.size() - 1);
        return;
    }
    // The ninth entry (9 * 2 > 16) doubles 16 slots to 32 and takes fShift from 60 to 59. That
    // changes the first slot of a hash, so all entries are placed anew.
    fSlots.assign(std::max<size_t>(16, fSlots.size() * 2), 0);
    fShift = 64 - std::countr_zero(fSlots.size());
    for (size_t i = 0; i < fEntries.size(); ++i)
        place(i);
}

void TCSSStyleMap::AddSelector(QStringView Key, TCSSSelector* SL)
{
    const size_t hash = LoweredHash(Key);
    const int32_t found = IndexOf(Key, hash);
    TEntry* entry;
    if (found >= 0) {
        entry = &fEntries[size_t(found)];
    } else {
        fEntries.push_back({LoweredText(Key.toString()), hash, std::make_unique<TCSSSelectors>(false), {}});
        IndexLast();
        entry = &fEntries.back();
    }
    TCSSSelectors& list = *entry->List;
    // A "*" selector that DistinctAdd turns down must stay out of Filed and fInOrder too, or Filed
    // would no longer match List.
    const bool added = Key.size() == 1 && Key[0] == u'*' ? list.DistinctAdd(SL) : (list.Add(SL), true);
    if (added) {
        entry->Filed.push_back(Filed(SL));
        fInOrder.Add(SL);
    }
}

TCSSSelectors* TCSSStyleMap::FindList(QStringView Key) const
{
    const int32_t i = IndexOf(Key, LoweredHash(Key));
    return i < 0 ? nullptr : fEntries[size_t(i)].List.get();
}

std::span<const TFiledSelector> TCSSStyleMap::FindFiled(QStringView Key) const
{
    return FindFiled(Key, LoweredHash(Key));
}

std::span<const TFiledSelector> TCSSStyleMap::FindFiled(QStringView Key, size_t Hash) const
{
    const int32_t i = IndexOf(Key, Hash);
    return i < 0 ? std::span<const TFiledSelector>() : fEntries[size_t(i)].Filed;
}

namespace {

void RemoveSelectorsOf(TCSSSelectors& list, const TCSSSection* SC)
{
    // Backwards, so that a deletion does not shift selectors still to be tested.
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i]->Section == SC)
            list.Delete(i);
}

} // namespace

// Reads the Section of each filed selector, so it must run while the selectors of SC still exist.
void TCSSStyleMap::RemoveSection(const TCSSSection* SC)
{
    for (TEntry& e : fEntries) {
        RemoveSelectorsOf(*e.List, SC);
        std::erase_if(e.Filed, [SC](const TFiledSelector& f) { return f.Selector->Section == SC; });
    }
    RemoveSelectorsOf(fInOrder, SC);
}

void TCSSStyleMap::Clear()
{
    fSlots.clear();
    fShift = 64;
    fEntries.clear();
    fInOrder.Clear();
}

void TCSSStyleMap::Trim()
{
    for (TEntry& e : fEntries)
        e.Filed.shrink_to_fit();
}
