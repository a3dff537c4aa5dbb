#pragma once

#include "html/markup/strings/id_list.h"
#include "platform/lists/duplicates.h"
#include "platform/lists/object_base.h"

#include <cstdint>

namespace framework {

// Objects under unsigned 32-bit IDs (the pipeline's processor instances), kept in ID
// order unless Sorted is turned off; an ID whose top bit is set sorts after 1. A new list
// is sorted. Items with equal IDs stand side by side; only dupError refuses a second one.
// It grows by 4 items while small, by 16 up to 64 and by a quarter beyond.
//
// Errors are EStringListError "SListIndexError" (an index outside the list),
// "SSortedListError" (Put, Insert or Exchange on a sorted list) and "SDuplicateString";
// the list is unchanged after each. With FOwnsObjects the objects are freed with the list
// and by FreeObjects; Delete and Clear never free them.
class TIDList
{
public:
    explicit TIDList(bool AOwnsObjects = false) : FOwnsObjects(AOwnsObjects) {}
    TIDList(const TIDList&) = delete;
    TIDList& operator=(const TIDList&) = delete;
    virtual ~TIDList();

    int32_t Count() const { return FList.Count(); }
    int32_t Capacity() const { return FList.Capacity(); }
    void SetCapacity(int32_t Value) { FList.SetCapacity(Value); }
    bool Sorted() const { return FList.Sorted(); }
    void SetSorted(bool Value) { FList.SetSorted(Value); } // sorts first when turned on
    TDuplicates Duplicates() const { return FList.Duplicates(); }
    void SetDuplicates(TDuplicates Value) { FList.SetDuplicates(Value); }

    uint32_t Get(int32_t Index) const { return FList.Get(Index); }
    void Put(int32_t Index, uint32_t ID);
    TObjectBase* GetObject(int32_t Index) const { return static_cast<TObjectBase*>(FList.GetObject(Index)); }
    void PutObject(int32_t Index, TObjectBase* AObject) { FList.PutObject(Index, AObject); }

    // Appends to an unsorted list; on a sorted one the ID goes in beside its equals.
    int32_t Add(uint32_t ID) { return FList.Add(ID); }
    int32_t AddObject(uint32_t ID, TObjectBase* AObject) { return FList.AddObject(ID, AObject); }
    void Insert(int32_t Index, uint32_t ID) { FList.Insert(Index, ID); }
    void InsertObject(int32_t Index, uint32_t ID, TObjectBase* AObject) { FList.InsertObject(Index, ID, AObject); }
    void Delete(int32_t Index) { FList.Delete(Index); }
    void Clear() { FList.Clear(); }
    void Exchange(int32_t Index1, int32_t Index2) { FList.Exchange(Index1, Index2); }

    // Binary search: Index is an item with that ID, or where the ID would go.
    bool Find(uint32_t ID, int32_t& Index) const { return FList.Find(ID, Index); }
    int32_t IndexOf(uint32_t ID) const { return FList.IndexOf(ID); }
    int32_t IndexOfObject(const TObjectBase* AObject) const { return FList.IndexOfObject(AObject); }
    void Sort() { FList.Sort(); }

    // Frees every object and empties its slot; the IDs stay.
    void FreeObjects();

    bool FOwnsObjects;
    int32_t Tag = 0;

private:
    // The markup library's ID list keeps the same order, growth and errors.
    ::TIDList FList;
};

} // namespace framework
