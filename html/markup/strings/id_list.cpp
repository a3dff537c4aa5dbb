/*
 * Keeps pairs of key and pointer in one vector, ordered by key while FSorted is set. Add works on
 * a sorted list because it finds the place itself before InsertItem stores the entry; Put,
 * Exchange and Insert take a position from the caller and so raise an error until sorting is
 * switched off. SetSorted(true) restores the order through Sort and QuickSort. FCapacity is the
 * list's own count of reserved entries, which decides when InsertItem grows the vector.
 */
#include "html/markup/strings/id_list.h"

#include "platform/runtime/exception.h"
#include "platform/lists/sorted_search.h"

#include <utility>

namespace {
[[noreturn]] void ListError(const char* message)
{
    throw EStringListError(QString::fromLatin1(message));
}
}

void TIDList::CheckIndex(int32_t index, int32_t limit) const
{
    // limit is exclusive: Count() for an existing entry, Count() + 1 where the end is also a valid
    // place.
    if (index < 0 || index >= limit)
        ListError("SListIndexError");
}

void TIDList::CheckUnsorted() const
{
    if (FSorted)
        ListError("SSortedListError");
}

uint32_t TIDList::Get(int32_t index) const
{
    CheckIndex(index, Count());
    return FList[index].FID;
}

void TIDList::Put(int32_t index, uint32_t id)
{
    CheckIndex(index, Count());
    CheckUnsorted();
    FList[index].FID = id;
}

void* TIDList::GetObject(int32_t index) const
{
    CheckIndex(index, Count());
    return FList[index].FObject;
}

void TIDList::PutObject(int32_t index, void* object)
{
    CheckIndex(index, Count());
    FList[index].FObject = object;
}

void TIDList::SetCapacity(int32_t newCapacity)
{
    // Never below the entries in use: shrinking must not lose entries.
    if (newCapacity < Count())
        newCapacity = Count();
    if (newCapacity == FCapacity)
        return;
    if (newCapacity < FCapacity) {
        // reserve never shrinks a vector, so the entries are copied into a smaller one that is
        // swapped in.
        std::vector<TIDItem> smaller;
        smaller.reserve(newCapacity);
        smaller.assign(FList.begin(), FList.end());
        FList.swap(smaller);
    } else {
        FList.reserve(newCapacity);
    }
    FCapacity = newCapacity;
}

void TIDList::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    // Sort must run before the flag is set, because it does nothing on a list already marked as
    // sorted.
    if (value)
        Sort();
    FSorted = value;
}

void TIDList::InsertItem(int32_t index, uint32_t id, void* object)
{
    // Grows by 4 up to a capacity of 8, by 16 up to 64 and then by a quarter: 0, 4, 8, 12, 28, 44,
    // 60, 76, 95.
    if (Count() == FCapacity) {
        int32_t delta = 4;
        if (FCapacity > 64)
            delta = FCapacity / 4;
        else if (FCapacity > 8)
            delta = 16;
        SetCapacity(FCapacity + delta);
    }
    FList.insert(FList.begin() + index, TIDItem{id, object});
}

int32_t TIDList::Add(uint32_t id)
{
    const int32_t n = Count();
    int32_t index;
    if (!FSorted || n == 0) {
        // Keys outside the present range go straight to an end; being strictly smaller or larger,
        // they cannot be duplicates.
        index = n;
    } else if (id < FList.front().FID) {
        index = 0;
    } else if (id > FList.back().FID) {
        index = n;
    } else {
        // Find leaves index on the first key not below id. With keys 3, 5, 5, 9 and id 5 that is
        // 1, and the loop moves it to 3.
        if (Find(id, index) && FDuplicates == dupError)
            ListError("SDuplicateString");
        // Equal keys keep their order of addition: the new one goes after them.
        while (index < n && FList[index].FID == id)
            ++index;
    }
    InsertItem(index, id, nullptr);
    return index;
}

int32_t TIDList::AddObject(uint32_t id, void* object)
{
    const int32_t index = Add(id);
    FList[index].FObject = object;
    return index;
}

void TIDList::Clear()
{
    if (FList.empty())
        return;
    // Swapping with an empty vector releases the block, which clear() would keep.
    std::vector<TIDItem>().swap(FList);
    FCapacity = 0;
}

void TIDList::Delete(int32_t index)
{
    CheckIndex(index, Count());
    FList.erase(FList.begin() + index);
}

void TIDList::Exchange(int32_t index1, int32_t index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    CheckUnsorted();
    std::swap(FList[index1], FList[index2]);
}

bool TIDList::Find(uint32_t id, int32_t& index) const
{
    // Index ends on the first equal key.
    return FindFirstNotBelow(
        Count(), [&](int32_t i) { return FList[i].FID < id ? -1 : FList[i].FID == id ? 0 : 1; }, index);
}

int32_t TIDList::IndexOf(uint32_t id) const
{
    if (!FSorted) {
        // The binary search only holds for sorted keys.
        for (int32_t i = 0; i < Count(); ++i)
            if (FList[i].FID == id)
                return i;
        return -1;
    }
    // index is set by Find even on failure, so its result decides.
    int32_t index;
    return Find(id, index) ? index : -1;
}

int32_t TIDList::IndexOfObject(const void* object) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (FList[i].FObject == object)
            return i;
    return -1;
}

void TIDList::Insert(int32_t index, uint32_t id)
{
    InsertObject(index, id, nullptr);
}

void TIDList::InsertObject(int32_t index, uint32_t id, void* object)
{
    CheckUnsorted();
    CheckIndex(index, Count() + 1);
    InsertItem(index, id, object);
}

void TIDList::Sort()
{
    if (!FSorted && Count() > 1)
        QuickSort(0, Count() - 1);
}

void TIDList::QuickSort(int32_t low, int32_t high)
{
    while (low < high) {
        int32_t i = low;
        int32_t j = high;
        // The key is copied because the swaps below may move the pivot entry.
        const uint32_t pivot = FList[low + (high - low) / 2].FID;
        do {
            while (FList[i].FID < pivot)
                ++i;
            while (FList[j].FID > pivot)
                --j;
            // Equal keys are swapped too, so both cursors move on and the loop ends.
            if (i <= j) {
                std::swap(FList[i], FList[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (low < j)
            QuickSort(low, j);
        // Only the left part recurses; the right part is handled by the next turn of the loop.
        low = i;
    }
}
