/*
 * Keeps the entries in one vector of text and object pairs, and looks them up, places them and
 * sorts them there. Indexes from callers pass CheckIndex before the vector is touched. While
 * fSorted is set, AddObject takes the position from Find, a binary search that is right only for
 * entries in CompareStrings order; that is why Put and InsertObject refuse a sorted list.
 */
#include "platform/lists/string_list.h"

#include "platform/runtime/exception.h"
#include "platform/lists/sorted_search.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>
#include <numeric>

namespace {
[[noreturn]] void ListError(const char* message)
{
    throw EStringListError(QString::fromLatin1(message));
}
} // namespace

int32_t TStringList::CheckIndex(int32_t index, int32_t limit) const
{
    if (index < 0 || index >= limit)
        ListError("SListIndexError");
    return index;
}

const QString& TStringList::Strings(int32_t index) const
{
    return fItems[CheckIndex(index, Count())].Str;
}

void TStringList::Put(int32_t index, const QString& s)
{
    if (fSorted)
        ListError("SSortedListError");
    fItems[CheckIndex(index, Count())].Str = s;
}

TObjectBase* TStringList::Objects(int32_t index) const
{
    return fItems[CheckIndex(index, Count())].Obj;
}

void TStringList::PutObject(int32_t index, TObjectBase* object)
{
    fItems[CheckIndex(index, Count())].Obj = object;
}

int32_t TStringList::AddObject(const QString& s, TObjectBase* object)
{
    // An unsorted list keeps this index and appends. On a sorted one Find replaces it even when it
    // returns false: "b" added to "a", "c" goes in at 1. Under dupAccept a duplicate lands before
    // its equals.
    int32_t index = Count();
    if (fSorted && Find(s, index)) {
        // The object passed in is dropped here; the old entry keeps its own.
        if (fDuplicates == dupIgnore)
            return index;
        if (fDuplicates == dupError)
            ListError("SDuplicateString");
    }
    fItems.insert(fItems.begin() + index, Item{s, object});
    return index;
}

void TStringList::InsertObject(int32_t index, const QString& s, TObjectBase* object)
{
    if (fSorted)
        ListError("SSortedListError");
    // The limit is one higher than elsewhere because index Count() is valid here and appends.
    fItems.insert(fItems.begin() + CheckIndex(index, Count() + 1), Item{s, object});
}

void TStringList::Delete(int32_t index)
{
    fItems.erase(fItems.begin() + CheckIndex(index, Count()));
}

void TStringList::SetSorted(bool value)
{
    // Sorting comes before the flag is set, so a CompareStrings that raises leaves the list marked
    // unsorted.
    if (value && !fSorted)
        Sort();
    fSorted = value;
}

bool TStringList::Find(QStringView s, int32_t& index) const
{
    return FindFirstNotBelow(Count(), [&](int32_t i) { return CompareStrings(fItems[i].Str, s); }, index);
}

int32_t TStringList::IndexOf(QStringView s) const
{
    if (fSorted) {
        int32_t index;
        return Find(s, index) ? index : -1;
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (CompareStrings(fItems[i].Str, s) == 0)
            return i;
    return -1;
}

int32_t TStringList::IndexOfObject(const TObjectBase* object) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (fItems[i].Obj == object)
            return i;
    return -1;
}

void TStringList::Sort()
{
    if (Count() < 2)
        return;
    // Positions are sorted rather than the entries, so that a CompareStrings that raises
    // (a text that is no number, in a list sorted by value) leaves every entry in place.
    std::vector<int32_t> order(fItems.size());
    std::iota(order.begin(), order.end(), 0);
    // Afterwards order[k] is the old position of the entry that belongs at k: "c", "a", "b" give
    // 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
        return CompareStrings(fItems[a].Str, fItems[b].Str) < 0;
    });
    std::vector<Item> sorted;
    // Reserving now means that no allocation can fail once entries are being moved out of fItems.
    sorted.reserve(fItems.size());
    for (int32_t i : order)
        sorted.push_back(std::move(fItems[i]));
    fItems.swap(sorted);
}

int TStringList::CompareStrings(QStringView a, QStringView b) const
{
    return AnsiCompareText(a, b);
}
