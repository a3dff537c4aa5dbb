#pragma once

#include "platform/lists/duplicates.h"

#include <cstdint>
#include <vector>

struct TIDItem
{
    uint32_t FID = 0;
    void* FObject = nullptr;
};

// A list of pointers kept sorted by an unsigned 32-bit key. Keys compare unsigned, so a
// key made from a negative number sorts after every other. Entries with equal keys keep
// the order in which they were added; of the duplicates modes only dupError refuses a key
// already present. The list never frees what its pointers point to. A new list is sorted.
class TIDList
{
public:
    TIDList() = default;
    TIDList(const TIDList&) = delete;
    TIDList& operator=(const TIDList&) = delete;
    virtual ~TIDList() = default;

    uint32_t Get(int32_t index) const;
    void Put(int32_t index, uint32_t id);
    void* GetObject(int32_t index) const;
    void PutObject(int32_t index, void* object);
    uint32_t Ids(int32_t index) const { return Get(index); }
    void* Objects(int32_t index) const { return GetObject(index); }

    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    int32_t Capacity() const { return FCapacity; }
    void SetCapacity(int32_t newCapacity);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }

    int32_t Add(uint32_t id);
    int32_t AddObject(uint32_t id, void* object);
    void Clear();
    void Delete(int32_t index);
    void Exchange(int32_t index1, int32_t index2);
    bool Find(uint32_t id, int32_t& index) const;
    int32_t IndexOf(uint32_t id) const;
    int32_t IndexOfObject(const void* object) const;
    void Insert(int32_t index, uint32_t id);
    void InsertObject(int32_t index, uint32_t id, void* object);
    void Sort();

    int32_t Tag = 0;

private:
    void CheckIndex(int32_t index, int32_t limit) const;
    void CheckUnsorted() const;
    void InsertItem(int32_t index, uint32_t id, void* object);
    void QuickSort(int32_t low, int32_t high);

    std::vector<TIDItem> FList;
    int32_t FCapacity = 0;
    bool FSorted = true;
    TDuplicates FDuplicates = dupIgnore;
};

// A TIDList whose objects are of one type.
template <class T>
class TIDListOf : public TIDList
{
public:
    T* GetObject(int32_t index) const { return static_cast<T*>(TIDList::GetObject(index)); }
    T* Objects(int32_t index) const { return GetObject(index); }
    void PutObject(int32_t index, T* object) { TIDList::PutObject(index, object); }
    int32_t AddObject(uint32_t id, T* object) { return TIDList::AddObject(id, object); }
    void InsertObject(int32_t index, uint32_t id, T* object) { TIDList::InsertObject(index, id, object); }
    int32_t IndexOfObject(const T* object) const { return TIDList::IndexOfObject(object); }
};
