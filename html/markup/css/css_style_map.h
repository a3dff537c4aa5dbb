#pragma once

#include "html/markup/css/css_section.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A selector of a map's list with the first of its ancestor keys (AncestorKeysOf) beside
// it: a cascade with an ancestor filter passes over most of a list reading only these,
// without reaching into the selectors, which lie all over the heap.
struct TFiledSelector
{
    static constexpr uint32_t kKeys = 2;

    TCSSSelector* Selector;
    size_t Keys[kKeys]; // the first ancestor keys; 0 where the selector has fewer
};

// Selectors filed by one key (an id, a tag, a class, a pseudo-class ordinal or an
// attribute condition). Keys are lower-cased on every add and lookup. The map owns its
// lists but not the selectors in them, which belong to their sections. Keys and the
// selectors of each list keep the order in which they were added.
class TCSSStyleMap
{
public:
    TCSSStyleMap();
    ~TCSSStyleMap();
    TCSSStyleMap(const TCSSStyleMap&) = delete;
    TCSSStyleMap& operator=(const TCSSStyleMap&) = delete;

    // Appends SL to the list of Key (created when absent); under "*" through
    // TCSSSelectors::DistinctAdd.
    void AddSelector(QStringView Key, TCSSSelector* SL);
    // The list filed under Key; null when absent.
    TCSSSelectors* FindList(QStringView Key) const;
    // The Index-th list, in the order its key was first added.
    TCSSSelectors* GetSelectors(int32_t Index) const { return fEntries.at(Index).List.get(); }
    const QString& GetKey(int32_t Index) const { return fEntries.at(Index).Key; }
    int32_t Count() const { return static_cast<int32_t>(fEntries.size()); }
    // The selectors of the list filed under Key (of the Index-th list) with their first
    // ancestor keys, in the list's order; empty when absent.
    std::span<const TFiledSelector> FindFiled(QStringView Key) const;
    // The same for a key whose LoweredHash the caller knows.
    std::span<const TFiledSelector> FindFiled(QStringView Key, size_t Hash) const;
    std::span<const TFiledSelector> FiledAt(int32_t Index) const { return fEntries.at(Index).Filed; }
    // Every selector of every list, in the order filed (whatever its key).
    const TCSSSelectors& InOrder() const { return fInOrder; }
    // Takes the selectors of SC out of every list.
    void RemoveSection(const TCSSSection* SC);
    // Frees every list.
    void Clear();
    // Gives back what the lists hold in reserve: they are read, not grown, while styles
    // are computed.
    void Trim();

private:
    struct TEntry
    {
        QString Key;  // lower-cased
        size_t Hash;  // LoweredHash of Key
        std::unique_ptr<TCSSSelectors> List;
        std::vector<TFiledSelector> Filed; // List's selectors, each with its keys
    };
    // The entry filed under Key (whose LoweredHash is Hash); -1 when none.
    int32_t IndexOf(QStringView Key, size_t Hash) const;
    // Files the last entry in the index, growing it to stay at most half full.
    void IndexLast();

    std::vector<TEntry> fEntries;
    // Open addressing over the entries: each slot holds an entry's index plus one, 0 for
    // a free slot; the size is a power of two. Every element's lookups of its id, classes
    // and tag go through it.
    std::vector<uint32_t> fSlots;
    int fShift = 64; // 64 - log2 of the slot count
    // The first slot to look at for a hash: the top bits of its product with the golden
    // ratio, so that keys alike in their last letters spread as well.
    size_t SlotOf(size_t Hash) const { return size_t((uint64_t(Hash) * 0x9E3779B97F4A7C15ull) >> fShift); }
    TCSSSelectors fInOrder{false};
};
